// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/status.h"
#include "board/display.h"

namespace vexilo {

std::int32_t RowProduct(const TJapanBoard &board, int row)
{
    std::int32_t product = 1;
    for (int c = 1; c <= 9; ++c)
        product = WrappedMultiply(product, board(c, row));
    return product;
}

std::int32_t ColumnProduct(const TJapanBoard &board, int column)
{
    std::int32_t product = 1;
    for (int r = 1; r <= 9; ++r)
        product = WrappedMultiply(product, board(column, r));
    return product;
}

LineStatus ComputeLineStatus(const TJapanBoard &board)
{
    LineStatus status;
    for (int line = 1; line <= 9; ++line) {
        status.rowComplete[static_cast<std::size_t>(line - 1)] = RowProduct(board, line) == kCompleteProduct;
        status.columnComplete[static_cast<std::size_t>(line - 1)] = ColumnProduct(board, line) == kCompleteProduct;
    }
    return status;
}

BoxProducts ComputeBoxProducts(const TJapanBoard &board)
{
    BoxProducts boxes;
    for (int box = 1; box <= 9; ++box) {
        // One pass: the wrapped product, and whether a digit 1..9 came twice.
        std::int32_t product = 1;
        unsigned seen = 0;
        unsigned repeated = 0;
        ForEachCellOfBox(box, [&](int c, int r) {
            const std::int32_t v = board(c, r);
            product = WrappedMultiply(product, v);
            const unsigned bit = v >= 1 && v <= 9 ? 1u << v : 0u;
            repeated |= seen & bit;
            seen |= bit;
        });
        boxes[box] = repeated != 0 ? 1 : product;
    }
    return boxes;
}

bool AllBoxesComplete(const BoxProducts &boxes)
{
    for (int box = 1; box <= 9; ++box)
        if (boxes[box] != kCompleteProduct)
            return false;
    return true;
}

void RefreshStatus(UnitData &unit, Display &display)
{
    const LineStatus lines = ComputeLineStatus(unit.Board);
    unit.BoxProduct = ComputeBoxProducts(unit.Board);
    display.ShowStatus(lines, unit.BoxProduct);
}

void DisplayStep(UnitData &unit, Display &display)
{
    display.ShowBoard(unit.Board);
    RefreshStatus(unit, display);
}

}  // namespace vexilo
