#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server against hostile input, one table of
# cases for each way in:
# - cell texts that are not integers: the error box each time;
# - combination files that are binary, hold NUL bytes or non-ASCII text, are
#   very long or huge, or are a folder: the error box or the board the text
#   stands for, never a crash;
# - databases that hold a fragment or garbage, cannot be written, are a folder
#   a dangling link, a FIFO or a link to an endless device: "Подумать" on a
#   solved board still announces it, a
#   store that cannot land shows only the first announcement, and nothing
#   stored before is lost or rewritten.
# After every case the program is alive and its window answers within
# FREEZE_LIMIT seconds.
# Usage: hostile_inputs.sh VEXILO_EXECUTABLE OUTPUT_DIR FREEZE_LIMIT
# On failure a grab of the screen is kept as OUTPUT_DIR/x11_hostile_inputs_failure.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 3)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR FREEZE_LIMIT"
require_tools xdotool xwd xclip cmp truncate
failure_png="$2/x11_hostile_inputs_failure.png"
freeze_limit=$3
rm -f "$failure_png"

puzzle=(53--7---- 6--195--- -98----6- 8---6---3 4--8-3--1 7---2---6 -6----28- ---419--5 ----8--79)
solution=(534678912 672195348 198342567 859761423 426853791 713924856 961537284 287419635 345286179)

start_xvfb  # first: the helper serves the rest of the test

db="$scratch/app/sudokusolv.db"
files="$scratch/files"
mkdir -p "$files"
run_helper combination "$files/puzzle.expected" "${puzzle[@]}"
run_helper record "$files/record.expected" "${solution[@]}"

immutable=''
test_cleanup() { [[ -z $immutable ]] || chattr -i "$immutable" 2>/dev/null; }

alive() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program died ($1)"
  settle "$window" "$freeze_limit"
}

no_dialogs() {
  local open
  open=$(dialogs_of "$program_pid")
  [[ -z $open ]] || fail "$1; open: $open"
}

# Saves the board through the save dialog and prints it as nine rows.
board_rows() {
  click "$window" "${save[@]}"
  wait_window "$program_pid" dialog 'Сохранить как' 10 "the save dialog"
  choose_file "$window" "$found_window" board.saved
  settle "$window"
  tr -d ' \r' <"$files/board.saved" | tr '\n' ' '
}

program_dir=$files  # the file dialogs open there
start_program "$1"
find_window

# ---- cell texts: name | typed or pasted | text
cell_cases=(
  "a letter|type|x"
  "a blank|type| "
  "a digit and a blank|type|5 "
  "20 digits|type|12345678901234567890"
  "10 000 digits|paste|$(printf '7%.0s' {1..10000})"
  "a Cyrillic letter|paste|Ж"
)
declare -A box_width
for entry in "${cell_cases[@]}"; do
  IFS='|' read -r name how text <<<"$entry"
  click "$window" "${erase[@]}"  # no rejected text of the case before stays in the grid
  settle "$window"
  focus "$window"
  click "$window" $(cell 2 2)
  if [[ $how == type ]]; then
    xdotool type --delay 1 "$text" || fail "xdotool could not type $name"
  else
    printf '%s' "$text" >"$files/clipboard"
    set_clipboard "$files/clipboard"
    xdotool key F2 key ctrl+v || fail "xdotool could not paste $name"  # F2 opens the cell's editor
  fi
  click "$window" $(cell 6 6)
  wait_window "$program_pid" dialog vexilo 10 "the error box for $name in a cell"
  box_width[$name]=$found_width
  answer_box "$found_window" "the error box for $name"
  end_clipboard
  alive "after the error box for $name in a cell"
  note "cell text, $name: the error box (${found_width}px wide)"
done
# The box names the rejected text: the longer the text, the wider the box.
short=${box_width[a letter]} twenty=${box_width[20 digits]} long=${box_width[10 000 digits]}
((twenty > short && long > twenty)) ||
  fail "the error box does not widen with the rejected text: ${short}px for x, ${twenty}px for 20 digits, ${long}px for 10 000"

# ---- combination files: name | file | expected (error, puzzle, or stays-open)
printf '\x01\x80\xff\xfe\x00\x7f\x1b[2J\r\n\xc3\xa9' >"$files/binary.txt"
{ printf '5'; head -c 4096 /dev/zero; printf '\r\n%s' "${puzzle[@]:1}"; } >"$files/nul.txt"
printf 'Ж5-\r\n%s\r\n' "${puzzle[@]:1}" >"$files/cyrillic.txt"
{ printf '%s\r\n' "${puzzle[@]}"; yes 9 | head -n 9991; } >"$files/many-lines.txt"
{ printf '%s' "${puzzle[0]}"; head -c 99991 /dev/zero | tr '\0' 1; printf '\r\n%s' "${puzzle[@]:1}"; } >"$files/long-line.txt"
truncate -s 100M "$files/huge.txt"
mkdir -p "$files/folder.txt"
file_cases=(
  "binary bytes|binary.txt|error"
  "NUL bytes|nul.txt|error"
  "UTF-8 Cyrillic|cyrillic.txt|error"
  "10 000 lines|many-lines.txt|puzzle"
  # Only the first nine cells of a line count; a file this size may also be refused.
  "a 100 000-character line|long-line.txt|puzzle error"
  "100 MB of zeros|huge.txt|error"
  "a folder|folder.txt|stays-open"
)
for entry in "${file_cases[@]}"; do
  IFS='|' read -r name file expected <<<"$entry"
  click "$window" "${erase[@]}"  # an empty editor: "Загрузить…" opens the dialog
  settle "$window"
  click "$window" "${load[@]}"
  wait_window "$program_pid" dialog 'Открыть' 10 "the open dialog for $name"
  dialog=$found_window
  focus "$dialog"
  settle "$window"  # the dialog has the focus before the typing starts (see choose_file)
  xdotool key ctrl+a && xdotool type --delay 1 "$file" || fail "xdotool could not type into the open dialog"
  if [[ $expected == stays-open ]]; then
    # Qt's dialog goes into a folder rather than return it.
    ! confirm_dialog "$window" "$dialog" 3 || fail "the open dialog returned $name as a file"
    for _ in 1 2 3; do  # the first Escape may only close the name's completion list
      timeout 5 xdotool windowfocus --sync "$dialog" key Escape 2>/dev/null || break
      settle "$window"
      run_helper wait-gone "$dialog" 0 && break
    done
    run_helper wait-gone "$dialog" 0 || fail "Escape does not close the open dialog after $name"
    alive "after $name in the open dialog"
    no_dialogs "cancelling the open dialog after $name showed a window"
    note "combination file, $name: the dialog does not take it; Escape cancels"
    continue
  fi
  confirm_dialog "$window" "$dialog" 3 || fail "the open dialog does not close after choosing $name"
  alive "after loading $name"
  error_box=$(dialogs_of "$program_pid" | awk '$3 == "vexilo" { print $1 }')
  if [[ -n $error_box ]]; then
    outcome=error
    answer_box "$error_box" "the error box for $name"
    alive "after the error box for $name"
  else
    no_dialogs "loading $name showed a window that is not the error box"
    rows=$(board_rows)
    [[ $rows == "$(printf '%s ' "${puzzle[@]}" | sed 's/ $//')" ]] ||
      fail "loading $name gave the board $rows, expected the puzzle"
    outcome=puzzle
  fi
  [[ " $expected " == *" $outcome "* ]] || fail "loading $name: $outcome, expected $expected"
  note "combination file, $name: $outcome"
done

# ---- databases: the solved board goes into the editor once; each case puts a
# database in place, loads the board from the editor and presses "Подумать".
click "$window" "${show_editor[@]}"
click "$window" "${editor[@]}"
xdotool click --repeat 2 --delay 80 1  # a double click empties the editor
type_lines "$window" "${solution[@]}"

"$py" -c 'import random; random.seed(1000); open("'"$files/garbage.db"'", "wb").write(bytes(random.randrange(256) for _ in range(1000)))'
head -c 1 /dev/urandom >"$files/fragment.db"
if touch "$files/probe" && chattr +i "$files/probe" 2>/dev/null; then
  chattr -i "$files/probe"
  can_make_immutable=1
else
  can_make_immutable=0
fi
mkdir -p "$scratch/link-target"

# name | how the database is made | announcements expected
db_cases=(
  "a 1-byte fragment|cp $files/fragment.db $db|2"
  "1000 bytes of garbage|cp $files/garbage.db $db|2"
  "a folder|mkdir $db|1"
  "a link to a missing file|ln -s $scratch/link-target/solved.db $db|2"
  "a link into a missing folder|ln -s $scratch/no-such-folder/solved.db $db|1"
  "a FIFO|mkfifo $db|1"
  "a link to /dev/zero|ln -s /dev/zero $db|1"
)
# Tests run as root, whom file modes do not stop; an immutable file stops everyone.
if ((can_make_immutable)); then
  db_cases+=("a read-only file holding this board|cp $files/record.expected $db && chattr +i $db && immutable=$db|1")
else
  note "chattr +i does not work here: no case of a read-only database file"
fi

for entry in "${db_cases[@]}"; do
  IFS='|' read -r name make expected <<<"$entry"
  test_cleanup
  immutable=''
  rm -rf "$db" "$scratch/link-target/solved.db"
  eval "$make" || fail "could not make the database as $name"
  before="$files/db.before"
  rm -f "$before"
  [[ -f $db && ! -L $db ]] && cp "$db" "$before"

  click "$window" "${load[@]}"  # the editor holds the solution: no dialog
  settle "$window"
  no_dialogs "\"Загрузить…\" with a full editor showed a window"
  click "$window" "${think[@]}"
  wait_window "$program_pid" dialog ' ' 15 "the first announcement with a database that is $name"
  first=$found_window
  answer_box "$first" "the first announcement"
  alive "after storing into a database that is $name"
  second=$(dialogs_of "$program_pid" | awk '$3 == "" { print $1 }')
  shown=1
  if [[ -n $second ]]; then
    shown=2
    answer_box "$second" "the second announcement"
    alive "after the second announcement"
  fi
  no_dialogs "more windows after the announcements"
  ((shown == expected)) || fail "a database that is $name: $shown announcement(s), expected $expected"

  case $name in
    "a 1-byte fragment" | "1000 bytes of garbage")
      whole=$(($(stat -c %s "$before") / 324 * 324))
      cmp -n "$whole" "$before" "$db" >&2 || fail "the records stored before were changed ($name)"
      cmp -i "$whole:0" "$db" "$files/record.expected" >&2 ||
        fail "the new record is not at byte $whole, or the file ($(stat -c %s "$db") bytes) is not $((whole + 324)) bytes long ($name)"
      ;;
    "a folder")
      [[ -d $db && -z $(ls -A "$db") ]] || fail "the folder in place of the database changed"
      ;;
    "a link to a missing file")
      [[ -L $db ]] || fail "the link in place of the database was replaced"
      cmp "$files/record.expected" "$scratch/link-target/solved.db" >&2 ||
        fail "the file the link names is not the one record of the board"
      ;;
    "a link into a missing folder")
      [[ -L $db && ! -e $scratch/no-such-folder ]] || fail "the link in place of the database was replaced, or its folder made"
      ;;
    "a FIFO")
      [[ -p $db ]] || fail "the FIFO in place of the database was replaced"
      ;;
    "a link to /dev/zero")
      [[ -L $db && -c $db ]] || fail "the link in place of the database was replaced"
      ;;
    "a read-only file holding this board")
      cmp "$files/record.expected" "$db" >&2 || fail "the read-only database changed"
      ;;
  esac
  note "database, $name: $shown announcement(s), stored records intact"
done

# The program survived it all and ends cleanly.
close_program "$window" "$program_pid" program
