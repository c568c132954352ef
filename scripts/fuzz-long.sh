#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The long fuzzing run: each target for 10 minutes, one after another, then a
# summary of executions, crashes and corpus size per target:
#   scripts/fuzz-long.sh [seconds-per-target]      (default 600)
# Set VEXILO_FUZZ_OUT to a directory to keep the grown corpora and any crashes.
set -euo pipefail
exec "$(dirname "$0")/fuzz.sh" "${1:-600}"
