#pragma once
// The random-fill search written the plain way, cell by cell, as the model the
// fast search in solve/ must agree with draw for draw: the same calls on the
// generator in the same order, the same boards, restarts and solved checks.

#include "board/board.h"
#include "board/display.h"
#include "board/random.h"
#include "solve/deduction.h"
#include "solve/search.h"

namespace vexilo::reference {

inline int RandomCandidate(const UnitData &unit, Random &random, int column, int row)
{
    const CandidateString &entry = unit.Candidates(column, row);
    if (entry.empty())
        return 0;
    const std::uint32_t k = random.Next(static_cast<std::uint32_t>(entry.size()));
    const int digit = entry[k] - '0';
    return digit >= 1 && digit <= 9 ? digit : 0;
}

inline bool PlaceIfFreeInLines(TJapanBoard &board, int column, int row, int digit)
{
    if (board(column, row) != 0)
        return false;
    for (int r = 1; r <= 9; ++r)
        if (board(column, r) == digit)
            return false;
    for (int c = 1; c <= 9; ++c)
        if (board(c, row) == digit)
            return false;
    board(column, row) = digit;
    return true;
}

inline bool FillBoxRandomly(UnitData &unit, Random &random, int box)
{
    random.Reseed();
    if (box < 1 || box > 9)
        return false;
    bool placed = false;
    ForEachCellOfBox(box, [&](int c, int r) {
        if (unit.Board(c, r) != 0)
            return;
        const int digit = reference::RandomCandidate(unit, random, c, r);
        if (digit != 0 && DigitFreeInBox(unit.Board, box, digit) && reference::PlaceIfFreeInLines(unit.Board, c, r, digit))
            placed = true;
    });
    return placed;
}

inline bool RandomFillPass(UnitData &unit, Random &random)
{
    bool placed = false;
    for (int visit = 0; visit < 90; ++visit) {
        const int box = static_cast<int>(random.Next(9)) + 1;
        if (reference::FillBoxRandomly(unit, random, box))
            placed = true;
    }
    return placed;
}

inline bool FillBoard(UnitData &unit, Random &random)
{
    random.Reseed();
    return reference::RandomFillPass(unit, random);
}

inline void RunSearchLoop(UnitData &unit, SearchHost &host, Random &random, const bool &stopSearch)
{
    SearchCounts counts;
    while (!stopSearch) {
        DisplayStep(unit, host);
        if (!reference::FillBoard(unit, random)) {
            unit.Board = unit.SavedBoard;
            ++counts.attempts;
        }
        host.CheckSolved();
        ++counts.iterations;
        host.SearchProgress(counts);
        host.ProcessEvents();
    }
}

}  // namespace vexilo::reference
