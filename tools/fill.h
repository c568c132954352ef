// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two fills that follow no rule: the cyclic pattern over the whole board
// and random digits in the empty cells.

#include "board/board.h"
#include "board/random.h"

namespace vexilo {

// The cyclic pattern: board(c, r) = ((c + r - 2) mod 9) + 1 for all 81 cells.
void FillPattern(TJapanBoard &board);

// Re-seeds, then gives every cell that is exactly 0 a uniform digit 1..9,
// column by column; one draw per empty cell and none for the others.
void FillEmptyRandomly(TJapanBoard &board, Random &random);

}  // namespace vexilo
