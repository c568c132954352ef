#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each one in turn for the given time:
#   scripts/fuzz.sh [seconds-per-target]      (default 10: about 40 s in all)
# Each target starts from a copy of its seed corpus in a scratch directory; the
# repository is never written to (build-fuzz/ aside). Prints executions,
# crashes and corpus size per target and exits non-zero when any target found
# a crash, keeping the scratch directory with the crashing inputs.
# Set VEXILO_FUZZ_OUT to a directory to keep corpora, logs and crashes there.
set -euo pipefail
out=${VEXILO_FUZZ_OUT:-}
[[ -z $out || $out == /* ]] || out=$PWD/$out
cd "$(dirname "$0")/.."
repo=$PWD

seconds=${1:-10}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds-per-target]" >&2
  exit 2
fi

scripts/install-deps.sh

echo "== fuzz build (clang, -fsanitize=fuzzer,address,undefined)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXILO_GUI=OFF -DVEXILO_TESTS=OFF -DVEXILO_BENCH=OFF -DVEXILO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j 2 --target fuzz_cell_text fuzz_combination fuzz_database fuzz_search

keep=0
if [[ -n $out ]]; then
  work=$out
  mkdir -p "$work"
  keep=1
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-fuzz.XXXXXX")
fi
cleanup() { ((keep)) || rm -rf "$work"; }
trap cleanup EXIT

# A small quarantine keeps the database target fast (it allocates large buffers).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
summary=()
for name in cell_text combination database search; do
  dir=$work/$name
  rm -rf "$dir/crashes" "$dir/tmp"
  mkdir -p "$dir/corpus" "$dir/crashes" "$dir/tmp"
  if [[ $name == database ]]; then
    python3 fuzz/make_database_seeds.py "$dir/corpus"
  else
    cp -n fuzz/corpus/$name/* "$dir/corpus/"
  fi
  seeds=$(find "$dir/corpus" -type f | wc -l)
  args=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/crashes/")
  [[ -f fuzz/$name.dict ]] && args+=(-dict="$repo/fuzz/$name.dict")
  [[ $name == database ]] && args+=(-max_len=4096)

  echo "== fuzz_$name for ${seconds} s"
  status=0
  # Run from the scratch directory, so nothing the fuzzer writes lands in the repository.
  (cd "$dir" && TMPDIR=$dir/tmp "$repo/build-fuzz/fuzz/fuzz_$name" "${args[@]}" "$dir/corpus") \
    >"$dir/log" 2>&1 || status=$?

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  crashes=$(find "$dir/crashes" -type f | wc -l)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  if ((status != 0 && crashes == 0)); then
    crashes=1  # died without leaving an input behind: count it and show the log
  fi
  line=$(printf 'fuzz_%-12s executions %10s  crashes %d  corpus %d -> %d' \
    "$name" "${executions:-?}" "$crashes" "$seeds" "$corpus")
  echo "$line"
  summary+=("$line")
  if ((crashes > 0)); then
    failed=1
    keep=1
    grep -E 'property violated|ERROR: (AddressSanitizer|libFuzzer)|runtime error|SUMMARY' "$dir/log" | head -n 20 || true
    for input in "$dir"/crashes/*; do
      [[ -f $input ]] && echo "crashing input: $input" && od -A d -c "$input" | head -n 20
    done
    echo "full log: $dir/log"
  fi
done

echo "== fuzz summary (${seconds} s per target)"
printf '%s\n' "${summary[@]}"
if ((failed)); then
  echo "fuzzing found crashes; inputs and logs kept in $work" >&2
  exit 1
fi
