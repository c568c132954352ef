#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak of the random-fill search with the full window on screen:
#   scripts/soak.sh [iterations]      (default 1000000)
# Builds the release soak program in build-soak/ when needed, runs it on a
# virtual X server (Xvfb, the real xcb platform) or, when Xvfb is missing,
# offscreen, and prints its figures: iterations per second, the resident
# memory curve, the growth after warm-up and the stop latency. Exits non-zero
# when memory grows more than 1 MiB after warm-up, the stop click takes more
# than 10 ms, or the program reports another failure.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

iterations=${1:-1000000}
if ! [[ $iterations =~ ^[1-9][0-9]*$ ]] || ((iterations < 20)); then
  echo "usage: $0 [iterations, at least 20]" >&2
  exit 2
fi

scripts/install-deps.sh

echo "== release build (build-soak/)"
cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXILO_GUI=ON -DVEXILO_TESTS=OFF -DVEXILO_BENCH=ON \
  >/dev/null
cmake --build build-soak -j 2 --target soak_search
program=$repo/build-soak/bench/soak_search

if command -v Xvfb >/dev/null && command -v setpriv >/dev/null; then
  # The X11 tests' session: Xvfb on a free display, ended on every way out.
  # Its clean-up runs commands that may fail, so -e stays off from here.
  source "$repo/tests/x11/x11_session.sh"
  set +e
  start_xvfb
  platform=xcb
else
  echo "-- Xvfb is not installed: running offscreen"
  platform=offscreen
fi

echo "== soak: $iterations iterations"
status=0
QT_QPA_PLATFORM=$platform "$program" "$iterations" || status=$?
exit "$status"
