// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Row and column shifting.

#include "board/board.h"

namespace vexilo {

// Rotates one line of the board by one place. Exactly one of column and row is
// -1 and the other a line number 1..9; direction -1 moves the line towards
// higher indices (a row right, a column down), +1 towards lower ones. Any other
// call changes nothing. Never touches anything outside the board.
void ShiftLine(TJapanBoard &board, int column, int row, int direction);

}  // namespace vexilo
