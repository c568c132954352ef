// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Completeness of lines and boxes: the row and column indicators and the box check.

#include "board/board.h"

#include <array>
#include <cstdint>

namespace vexilo {

// Product of the values in signed 32-bit two's-complement arithmetic that wraps
// on overflow (computed through uint32_t: no undefined behaviour).
constexpr std::int32_t WrappedMultiply(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Wrapped product of the nine values of row 1..9, column 1..9.
std::int32_t RowProduct(const TJapanBoard &board, int row);
std::int32_t ColumnProduct(const TJapanBoard &board, int column);

// Completeness of every row and every column (product == 362880), index 0..8
// for line 1..9.
struct LineStatus {
    std::array<bool, 9> rowComplete{};
    std::array<bool, 9> columnComplete{};
    friend bool operator==(const LineStatus &, const LineStatus &) = default;
};
LineStatus ComputeLineStatus(const TJapanBoard &board);

// The box check. For each box 1..9: 1 when some digit 1..9 stands twice in it;
// otherwise the wrapped product of its nine cells (0 when a cell is empty,
// 362880 when it holds each digit once). Values outside 1..9 never repeat.
BoxProducts ComputeBoxProducts(const TJapanBoard &board);

// The solved test: all nine box values equal 362880. Rows and columns play no part.
bool AllBoxesComplete(const BoxProducts &boxes);

}  // namespace vexilo
