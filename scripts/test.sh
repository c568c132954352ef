#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds in release mode and runs every test, checks
# the desktop files and the Debian package made from that build, then builds
# and runs the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

echo "== release build and tests"
scripts/build.sh release
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== desktop files and the Debian package"
scripts/check-package.sh

echo "== sanitizer build and tests"
scripts/build.sh asan
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing"
scripts/fuzz.sh
