#!/usr/bin/env bash
# The real program on a virtual X server: the editor panel shows the nine
# lines of a combination whole after the take command, even when it was
# scrolled to the end of a longer text before: no scroll bars, row 1 and
# column 1 at the top left, and the four separator lines in the blank space
# between the blocks of three lines and three cells (pixels of the window).
# Usage: editor_view.sh VEXILO_EXECUTABLE OUTPUT_DIR
# On failure the grab is kept as OUTPUT_DIR/x11_editor_view_failure.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 2)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR"
require_tools xdotool xwd
png="$2/x11_editor_view_failure.png"
failure_png=$png
rm -f "$png"

load=(572 254)         # Button8 "Загрузить комбинацию в таблицу"
show_editor=(677 254)  # Button10 ">>"
editor=(784 288)       # memo1
take=(784 388)         # Button2 "Взять комбинацию из таблицы"

start_xvfb
start_program "$1"
find_window
settle "$window" 5

click "$window" "${show_editor[@]}"
settle "$window"
click "$window" "${editor[@]}"
# Twelve lines, three of them wider than the editor: typing leaves the view
# at the end, scrolled down and to the right.
type_lines "$window" 534678912 672195348 198342567 859761423 426853791 713924856 961537284 287419635 345286179 \
  12345678901234567890 12345678901234567890 12345678901234567890
settle "$window"
click "$window" "${load[@]}"  # the editor holds text: it is read, no dialog
settle "$window"
click "$window" "${take[@]}"
settle "$window"

# The repaint follows the take: grab until the picture is right or the time is up.
deadline=$((SECONDS + 15))
while :; do
  kill -0 "$program_pid" 2>/dev/null || fail "the program exited"
  if xwd -id "$window" -silent -out "$scratch/window.xwd" 2>"$scratch/xwd.log"; then
    if report=$(run_helper check-editor "$scratch/window.xwd"); then
      note "the editor shows the nine lines whole, from the start, between the separator lines"
      exit 0
    fi
  else
    report="xwd failed: $(cat "$scratch/xwd.log")"
  fi
  ((SECONDS < deadline)) || break
  sleep 0.2
done

failure_png=''
[[ -s $scratch/window.xwd ]] && run_helper check-editor "$scratch/window.xwd" "$png" >/dev/null
echo "$report" >&2
[[ -s $png ]] && echo "the grab is in $png" >&2
fail "the editor does not show the combination as it should"
