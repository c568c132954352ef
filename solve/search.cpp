#include "solve/search.h"

#include "solve/deduction.h"
#include "tools/shift.h"

namespace vexilo {

int RandomCandidate(const UnitData &unit, Random &random, int column, int row)
{
    const CandidateString &entry = unit.Candidates(column, row);
    if (entry.empty())
        return 0;
    const std::uint32_t k = random.Next(static_cast<std::uint32_t>(entry.size()));
    const int digit = entry[k] - '0';
    return digit >= 1 && digit <= 9 ? digit : 0;
}

bool PlaceIfFreeInLines(TJapanBoard &board, int column, int row, int digit)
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

bool FillBoxRandomly(UnitData &unit, Random &random, int box)
{
    random.Reseed();
    if (box < 1 || box > 9)
        return false;
    bool placed = false;
    ForEachCellOfBox(box, [&](int c, int r) {
        if (unit.Board(c, r) != 0)
            return;
        const int digit = RandomCandidate(unit, random, c, r);
        if (digit != 0 && DigitFreeInBox(unit.Board, box, digit) && PlaceIfFreeInLines(unit.Board, c, r, digit))
            placed = true;
    });
    return placed;
}

bool RandomFillPass(UnitData &unit, Random &random)
{
    bool placed = false;
    for (int visit = 0; visit < 90; ++visit) {
        const int box = static_cast<int>(random.Next(9)) + 1;
        if (FillBoxRandomly(unit, random, box))
            placed = true;
    }
    return placed;
}

bool FillBoard(UnitData &unit, Random &generator, bool random)
{
    if (!random) {
        FillPattern(unit.Board);
        return false;
    }
    generator.Reseed();
    return RandomFillPass(unit, generator);
}

void RunSearchLoop(UnitData &unit, SearchHost &host, Random &random, const bool &stopSearch)
{
    SearchCounts counts;
    while (!stopSearch) {
        DisplayStep(unit, host);
        if (!FillBoard(unit, random, true)) {
            unit.Board = unit.SavedBoard;
            ++counts.attempts;
        }
        host.CheckSolved();
        ++counts.iterations;
        host.SearchProgress(counts);
        host.ProcessEvents();
    }
}

}  // namespace vexilo
