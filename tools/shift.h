#pragma once
// Row and column shifting, the pattern fill and the random fill of empty cells.

#include "board/board.h"
#include "solve/random.h"

namespace vexilo {

// Rotates one line of the board by one place. Exactly one of column and row is
// -1 and the other a line number 1..9; direction -1 moves the line towards
// higher indices (a row right, a column down), +1 towards lower ones. Any other
// call changes nothing. Never touches anything outside the board.
void ShiftLine(TJapanBoard &board, int column, int row, int direction);

// The cyclic pattern: board(c, r) = ((c + r - 2) mod 9) + 1 for all 81 cells.
void FillPattern(TJapanBoard &board);

// Re-seeds, then gives every cell that is exactly 0 a uniform digit 1..9,
// column by column; one draw per empty cell and none for the others.
void FillEmptyRandomly(TJapanBoard &board, Random &random);

}  // namespace vexilo
