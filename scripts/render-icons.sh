#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon into the PNGs that are installed beside the SVG
# (dist/icons/<size>x<size>/org.vexilo.sudoku.png): 16 and 24 px from their
# own pixel drawings, 32 and 48 px from the scalable icon. Run after changing
# an icon source and commit the PNGs. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../dist"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is not installed (apt install librsvg2-bin)" >&2; exit 1; }
for size in 16 24 32 48; do
  source=org.vexilo.sudoku.svg
  [[ -f icons/org.vexilo.sudoku-$size.svg ]] && source=icons/org.vexilo.sudoku-$size.svg
  mkdir -p "icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" "$source" --output "icons/${size}x${size}/org.vexilo.sudoku.png"
  echo "icons/${size}x${size}/org.vexilo.sudoku.png from $source"
done
