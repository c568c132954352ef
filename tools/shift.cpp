// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shift.h"

#include <utility>

namespace vexilo {

namespace {

constexpr bool IsLineNumber(int n) { return n >= 1 && n <= 9; }

// Rotates the nine cells that cell(1..9) addresses by one place: towards higher
// positions when towardsHigher, else towards lower ones. One carried value:
// take the cell that wraps around, then walk from the opposite end.
template <typename Cell>
void RotateLine(Cell cell, bool towardsHigher)
{
    if (towardsHigher) {
        std::int32_t carried = cell(9);
        for (int i = 1; i <= 9; ++i)
            std::swap(carried, cell(i));
    } else {
        std::int32_t carried = cell(1);
        for (int i = 9; i >= 1; --i)
            std::swap(carried, cell(i));
    }
}

}  // namespace

void ShiftLine(TJapanBoard &board, int column, int row, int direction)
{
    if (direction != -1 && direction != 1)
        return;
    const bool towardsHigher = direction == -1;
    if (row == -1 && IsLineNumber(column)) {
        RotateLine([&](int r) -> std::int32_t & { return board(column, r); }, towardsHigher);
    } else if (column == -1 && IsLineNumber(row)) {
        RotateLine([&](int c) -> std::int32_t & { return board(c, row); }, towardsHigher);
    }
}

}  // namespace vexilo
