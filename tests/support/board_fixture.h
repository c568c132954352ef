// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards written as nine lines of nine cells, one line per row, top row first:
// '1'..'9' a digit, '-', '.' or '0' an empty cell; spaces are ignored, and a
// leading line break (from a raw string literal) is skipped.
//
//   auto b = BoardFromRows(R"(
//   53- -7- ---
//   ...)");

#include "board/board.h"

#include <ostream>
#include <stdexcept>
#include <string_view>

namespace vexilo {

// Test failures show a board as its nine rows.
inline void PrintTo(const TJapanBoard &board, std::ostream *out)
{
    for (int r = 1; r <= 9; ++r) {
        *out << '\n';
        for (int c = 1; c <= 9; ++c)
            *out << ' ' << board(c, r);
    }
}

}  // namespace vexilo

namespace vexilo::test {

inline TJapanBoard BoardFromRows(std::string_view text)
{
    if (!text.empty() && text.front() == '\n')
        text.remove_prefix(1);
    TJapanBoard board;
    int row = 1;
    int column = 1;
    for (char ch : text) {
        if (ch == ' ')
            continue;
        if (ch == '\n') {
            if (column > 1) {  // a line with cells ends its row
                ++row;
                column = 1;
            }
            continue;
        }
        if (row > 9 || column > 9)
            throw std::invalid_argument("board fixture larger than 9x9");
        if (ch >= '1' && ch <= '9')
            board(column, row) = ch - '0';
        else if (ch != '-' && ch != '.' && ch != '0')
            throw std::invalid_argument("bad board fixture character");
        ++column;
    }
    return board;
}

}  // namespace vexilo::test
