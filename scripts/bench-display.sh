#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The search and the think command with the full window against the same work
# without a display, side by side in one run of the same binary:
#   scripts/bench-display.sh
# Builds the release benchmark in build-bench/ when needed, runs it on a
# virtual X server (Xvfb, the real xcb platform, started here) and then
# offscreen, and prints the rates, the ratios and the stop latency with their
# targets (see bench/bench_display.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/install-deps.sh

echo "== release build (build-bench/)"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXILO_GUI=ON -DVEXILO_TESTS=OFF -DVEXILO_BENCH=ON \
  >/dev/null
cmake --build build-bench -j 2 --target bench_display
program=$repo/build-bench/bench/bench_display

status=0
if command -v Xvfb >/dev/null && command -v setpriv >/dev/null; then
  # The X11 tests' session: Xvfb on a free display, ended on every way out.
  source "$repo/tests/x11/x11_session.sh"
  set +e
  start_xvfb
  echo "== on Xvfb"
  QT_QPA_PLATFORM=xcb "$program" || status=$?
else
  echo "-- Xvfb is not installed: offscreen only"
fi
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$program" || status=$?
exit "$status"
