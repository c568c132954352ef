// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/deduction.h"

namespace vexilo {

namespace {

bool DigitInColumn(const TJapanBoard &board, int column, int digit)
{
    for (int r = 1; r <= 9; ++r)
        if (board(column, r) == digit)
            return true;
    return false;
}

bool DigitInRow(const TJapanBoard &board, int row, int digit)
{
    for (int c = 1; c <= 9; ++c)
        if (board(c, row) == digit)
            return true;
    return false;
}

// The box rule: every digit that is a candidate in exactly one cell of a box,
// written there without further test, all from the table as it stands.
bool PlaceBoxHiddenSingles(UnitData &unit)
{
    bool placed = false;
    for (int digit = 1; digit <= 9; ++digit) {
        for (int box = 1; box <= 9; ++box) {
            int column = 0;
            int row = 0;
            if (CountCandidatePlaces(unit.Candidates, box, digit, column, row) == 1) {
                unit.Board(column, row) = digit;
                placed = true;
            }
        }
    }
    return placed;
}

// The column-and-row rule: a digit whose only candidate cell in a column is
// also its only candidate cell in that cell's row.
bool PlaceLineHiddenSingles(UnitData &unit, Display &display)
{
    const CandidateTable &candidates = unit.Candidates;
    bool placed = false;
    for (int digit = 1; digit <= 9; ++digit) {
        for (int column = 1; column <= 9; ++column) {
            int inColumn = 0;
            int row = 0;
            for (int r = 1; r <= 9; ++r) {
                if (candidates(column, r).contains(digit)) {
                    ++inColumn;
                    row = r;
                }
            }
            if (inColumn != 1)
                continue;
            int inRow = 0;
            for (int c = 1; c <= 9; ++c)
                if (candidates(c, row).contains(digit))
                    ++inRow;
            if (inRow != 1)
                continue;
            if (PlaceIfFreeInBox(unit.Board, digit, column, row))
                placed = true;
            DisplayStep(unit, display);
        }
    }
    return placed;
}

}  // namespace

bool DigitFreeInBox(const TJapanBoard &board, int box, int digit)
{
    return ForEachCellOfBox(box, [&](int c, int r) { return board(c, r) != digit; });
}

bool PlaceIfFreeInBox(TJapanBoard &board, int digit, int column, int row)
{
    if (!DigitFreeInBox(board, BoxOf(column, row), digit))
        return false;
    board(column, row) = digit;
    return true;
}

void AddCandidate(CandidateTable &candidates, int digit, int column, int row)
{
    candidates(column, row).append(static_cast<char>('0' + digit));
}

void CollectCandidatesInBox(UnitData &unit, int box, int digit)
{
    const TJapanBoard &board = unit.Board;
    ForEachCellOfBox(box, [&](int c, int r) {
        if (board(c, r) == 0 && !DigitInColumn(board, c, digit) && !DigitInRow(board, r, digit))
            AddCandidate(unit.Candidates, digit, c, r);
    });
}

bool BuildCandidatesAndSingles(UnitData &unit, Display &display)
{
    unit.Candidates.clear();
    bool placed = false;
    for (int box = 1; box <= 9; ++box) {
        for (int digit = 1; digit <= 9; ++digit) {
            if (DigitFreeInBox(unit.Board, box, digit)) {
                CollectCandidatesInBox(unit, box, digit);
                display.ShowCandidates(unit.Candidates);
            }
        }
        // Every one-character entry collected so far is offered again; those of
        // earlier boxes are refused by the box test, since their digit already
        // stands in their box. The first single of a box is always accepted,
        // so "some placement accepted" is the same as "some single seen".
        for (int c = 1; c <= 9; ++c) {
            for (int r = 1; r <= 9; ++r) {
                const CandidateString &entry = unit.Candidates(c, r);
                if (entry.size() == 1 && PlaceIfFreeInBox(unit.Board, entry[0] - '0', c, r))
                    placed = true;
            }
        }
        DisplayStep(unit, display);
    }
    return placed;
}

int CountCandidatePlaces(const CandidateTable &candidates, int box, int digit, int &column, int &row)
{
    column = 0;
    row = 0;
    int count = 0;
    int foundColumn = 0;
    int foundRow = 0;
    ForEachCellOfBox(box, [&](int c, int r) {
        if (candidates(c, r).contains(digit)) {
            ++count;
            foundColumn = c;
            foundRow = r;
        }
    });
    if (count == 1) {
        column = foundColumn;
        row = foundRow;
    }
    return count;
}

bool ApplyHiddenSingles(UnitData &unit, Display &display)
{
    const bool placedByBox = PlaceBoxHiddenSingles(unit);
    DisplayStep(unit, display);
    BuildCandidatesAndSingles(unit, display);  // renews the table; its result is not wanted
    if (placedByBox)
        return true;
    return PlaceLineHiddenSingles(unit, display);
}

void RunDeductionLoop(UnitData &unit, Display &display, const bool &abandon)
{
    for (;;) {
        if (BuildCandidatesAndSingles(unit, display)) {
            display.ProcessEvents();
            if (abandon)
                return;
            continue;
        }
        if (!ApplyHiddenSingles(unit, display))
            return;
    }
}

}  // namespace vexilo
