// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/deduction.h"

#include "board/display.h"
#include "board/status.h"
#include "support/board_fixture.h"
#include "support/puzzles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vexilo {
namespace {

using test::BoardFromRows;

// Records every call through the seam: 'C' candidates, 'B' board, 'S' status,
// 'E' events, with a copy of every board and candidate table written.
class RecordingDisplay : public Display {
public:
    void ShowBoard(const TJapanBoard &board) override
    {
        log += 'B';
        boards.push_back(board);
    }
    void ShowStatus(const LineStatus &, const BoxProducts &) override { log += 'S'; }
    void ShowCandidates(const CandidateTable &candidates) override
    {
        log += 'C';
        tables.push_back(candidates);
    }
    void ProcessEvents() override
    {
        log += 'E';
        ++events;
        if (onEvents)
            onEvents();
    }

    int Count(char what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }

    // Collection steps between two display steps, one number per display step.
    std::vector<int> CollectionsPerStep() const
    {
        std::vector<int> counts;
        int pending = 0;
        for (char ch : log) {
            if (ch == 'C')
                ++pending;
            else if (ch == 'S') {
                counts.push_back(pending);
                pending = 0;
            }
        }
        return counts;
    }

    std::string log;
    std::vector<TJapanBoard> boards;
    std::vector<CandidateTable> tables;
    int events = 0;
    std::function<void()> onEvents;
};

class NullDisplay : public Display {
public:
    void ShowBoard(const TJapanBoard &) override {}
    void ShowStatus(const LineStatus &, const BoxProducts &) override {}
    void ShowCandidates(const CandidateTable &) override {}
    void ProcessEvents() override {}
};

UnitData UnitWith(const TJapanBoard &board)
{
    UnitData unit;
    unit.Board = board;
    return unit;
}

const char *const kClassicPuzzle = vexilo::test::kEasyPuzzle;

const char *const kClassicSolution = vexilo::test::kEasySolution;

// Box 1 lacks 5 and 9; the 9s in row 1 and column 1 leave 5 as the only
// candidate of both (1,3) and (2,1).
const char *const kTwoSinglesInBoxOne = R"(
1-2 -9- ---
346 --- ---
-78 --- ---
--- --- ---
9-- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)";

TEST(DeductionHelpers, BoxTestAndItsGuardedPlacement)
{
    TJapanBoard board = BoardFromRows(R"(
--- --- ---
-7- --- ---
--- --- ---
--- --- ---
--- -3- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)");
    board(3, 3) = 12;
    board(1, 1) = -3;
    EXPECT_FALSE(DigitFreeInBox(board, 1, 7));
    EXPECT_TRUE(DigitFreeInBox(board, 2, 7));
    EXPECT_TRUE(DigitFreeInBox(board, 1, 1));  // 12 and -3 match no digit
    EXPECT_TRUE(DigitFreeInBox(board, 1, 2));

    // The box test alone decides: the cell's lines and its own value are not looked at.
    EXPECT_FALSE(PlaceIfFreeInBox(board, 7, 3, 1));
    EXPECT_EQ(board(3, 1), 0);
    EXPECT_TRUE(PlaceIfFreeInBox(board, 3, 5, 1));  // 3 already stands in column 5, another box
    EXPECT_EQ(board(5, 1), 3);
    EXPECT_TRUE(PlaceIfFreeInBox(board, 4, 1, 1));
    EXPECT_EQ(board(1, 1), 4);
}

TEST(DeductionHelpers, CollectionSkipsFilledCellsAndIgnoresTheBox)
{
    UnitData unit = UnitWith(BoardFromRows(R"(
5-- --- ---
--- --- -6-
--- --- ---
-6- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)"));
    unit.Board(3, 3) = -1;
    CollectCandidatesInBox(unit, 1, 6);
    CollectCandidatesInBox(unit, 1, 5);  // 5 is in the box: added all the same where lines allow
    EXPECT_EQ(unit.Candidates(1, 1).view(), "");   // filled
    EXPECT_EQ(unit.Candidates(3, 3).view(), "");   // negative: filled, not empty
    EXPECT_EQ(unit.Candidates(1, 2).view(), "");   // 6 in row 2, 5 in column 1
    EXPECT_EQ(unit.Candidates(2, 1).view(), "");   // 6 in column 2, 5 in row 1
    EXPECT_EQ(unit.Candidates(3, 1).view(), "6");  // 5 in row 1
    EXPECT_EQ(unit.Candidates(1, 3).view(), "6");  // 5 in column 1
    EXPECT_EQ(unit.Candidates(3, 2).view(), "5");  // 6 in row 2
    EXPECT_EQ(unit.Candidates(2, 3).view(), "5");  // 6 in column 2
    EXPECT_EQ(unit.Candidates(4, 1).view(), "");   // outside the box

    for (int digit = 1; digit <= 9; ++digit)
        AddCandidate(unit.Candidates, digit, 9, 9);
    AddCandidate(unit.Candidates, 1, 9, 9);
    EXPECT_EQ(unit.Candidates(9, 9).view(), "123456789");
}

TEST(DeductionPass, EmptyBoardListsEveryDigitEverywhere)
{
    UnitData unit;
    RecordingDisplay display;
    EXPECT_FALSE(BuildCandidatesAndSingles(unit, display));
    EXPECT_EQ(unit.Board, TJapanBoard{});
    for (const auto &entry : unit.Candidates.cells)
        EXPECT_EQ(entry.view(), "123456789");
    EXPECT_EQ(display.CollectionsPerStep(), std::vector<int>(9, 9));
    EXPECT_EQ(display.Count('B'), 9);
    ASSERT_EQ(display.tables.size(), 81u);
    // The grid is written after each collection step, not once per box.
    const CandidateTable &first = display.tables.front();
    EXPECT_EQ(first(1, 1).view(), "1");
    EXPECT_EQ(first(3, 3).view(), "1");
    EXPECT_EQ(first(4, 1).view(), "");
    EXPECT_EQ(display.tables[9](4, 1).view(), "1");
    EXPECT_EQ(display.tables[9](1, 1).view(), "123456789");
}

TEST(DeductionPass, BoardWithEveryBoxFullCollectsNothing)
{
    UnitData unit = UnitWith(BoardFromRows(kClassicSolution));
    unit.Candidates(4, 4).append('7');  // left from an earlier board
    RecordingDisplay display;
    EXPECT_FALSE(BuildCandidatesAndSingles(unit, display));
    EXPECT_EQ(unit.Board, BoardFromRows(kClassicSolution));
    EXPECT_TRUE(unit.Candidates(4, 4).empty());
    EXPECT_EQ(display.Count('C'), 0);
    EXPECT_EQ(display.log, "BSBSBSBSBSBSBSBSBS");
}

TEST(DeductionPass, FirstOfTwoEqualSinglesInABoxWinsAndLaterBoxesSeeIt)
{
    UnitData unit = UnitWith(BoardFromRows(kTwoSinglesInBoxOne));
    RecordingDisplay display;
    EXPECT_TRUE(BuildCandidatesAndSingles(unit, display));

    EXPECT_EQ(unit.Board(1, 3), 5);
    EXPECT_EQ(unit.Board(2, 1), 0);
    EXPECT_EQ(unit.Candidates(1, 3).view(), "5");  // a filled cell keeps what it was filled with
    EXPECT_EQ(unit.Candidates(2, 1).view(), "5");  // refused, keeps its entry
    // Box 1 lacks two digits, boxes 2 and 4 hold a 9; a box collects only digits it lacks.
    EXPECT_EQ(display.CollectionsPerStep(), (std::vector<int>{2, 8, 9, 8, 9, 9, 9, 9, 9}));
    // Placed before box 2 was collected: the display step after box 1 shows it.
    ASSERT_EQ(display.boards.size(), 9u);
    EXPECT_EQ(display.boards.front()(1, 3), 5);
    // Later boxes leave the placed 5 out along row 3 and column 1, not along row 1.
    EXPECT_EQ(unit.Candidates(4, 3).view(), "12346");
    EXPECT_EQ(unit.Candidates(1, 4).view(), "24678");
    EXPECT_EQ(unit.Candidates(4, 1).view(), "345678");
    EXPECT_TRUE(display.tables.back().cells == unit.Candidates.cells);
}

struct PassCase {
    const char *name;
    const char *board;
    bool placed;
    std::vector<std::tuple<int, int, int>> writes;  // (column, row, digit) expected to change
};

class DeductionPassCases : public testing::TestWithParam<PassCase> {};

TEST_P(DeductionPassCases, PlacesExactlyTheExpectedDigits)
{
    const PassCase &p = GetParam();
    UnitData unit = UnitWith(BoardFromRows(p.board));
    TJapanBoard expected = unit.Board;
    for (auto [c, r, d] : p.writes)
        expected(c, r) = d;
    NullDisplay display;
    EXPECT_EQ(BuildCandidatesAndSingles(unit, display), p.placed);
    EXPECT_EQ(unit.Board, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DeductionPassCases,
    testing::Values(
        PassCase{"SingleEmptyCell", R"(
534 678 912
672 195 348
198 342 567
859 761 423
426 8-3 791
713 924 856
961 537 284
287 419 635
345 286 179)", true, {{5, 5, 5}}},
        // (9,1): row 1 holds 1..8, column 9 the 9 — an empty entry, and the pass goes on.
        PassCase{"CellWithoutCandidates", R"(
123 456 78-
--- --- ---
--- --- ---
--- --- ---
--- --- --9
--- --- ---
--- --- ---
--- --- ---
--- --- ---)", false, {}},
        PassCase{"BoxWithRepeatedDigitAndNoEmptyCell", R"(
115 --- ---
234 --- ---
678 --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)", false, {}}),
    [](const auto &info) { return info.param.name; });

TEST(DeductionPass, BoxWithRepeatedDigitStillCollectsWhatItLacks)
{
    UnitData unit = UnitWith(BoardFromRows(R"(
115 --- ---
234 --- ---
678 --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)"));
    RecordingDisplay display;
    BuildCandidatesAndSingles(unit, display);
    EXPECT_EQ(display.CollectionsPerStep().front(), 1);  // digit 9, with nowhere to put it
}

// Hidden singles start from the table of a pass that placed nothing.
void PrepareTable(UnitData &unit)
{
    NullDisplay display;
    ASSERT_FALSE(BuildCandidatesAndSingles(unit, display)) << "fixture must leave no naked single";
}

struct HiddenCase {
    const char *name;
    const char *board;
    bool placed;
    std::vector<std::tuple<int, int, int>> writes;  // (column, row, digit) expected to change
    int boardWrites;                                // ShowBoard calls during the call
};

class HiddenSinglesCases : public testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenSinglesCases, PlacesExactlyTheExpectedDigits)
{
    const HiddenCase &p = GetParam();
    UnitData unit = UnitWith(BoardFromRows(p.board));
    PrepareTable(unit);
    TJapanBoard expected = unit.Board;
    for (auto [c, r, d] : p.writes)
        expected(c, r) = d;
    RecordingDisplay display;
    EXPECT_EQ(ApplyHiddenSingles(unit, display), p.placed);
    EXPECT_EQ(unit.Board, expected);
    // 1 display step + the pass's 9 + one per cell the column-and-row rule qualifies.
    EXPECT_EQ(display.Count('B'), p.boardWrites);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, HiddenSinglesCases,
    testing::Values(
        HiddenCase{"EmptyBoard", "", false, {}, 10},
        // 1 has one place in box 1, at (3,3), a cell with three candidates. The
        // renewing pass then fills (8,3), whose candidates were 1 and 9. The
        // column-and-row rule does not run (no qualifying-cell display steps).
        HiddenCase{"BoxRuleThenRenewingPass", R"(
--2 -1- ---
345 --- ---
67- --- ---
--- --- -2-
--- --- -3-
--- --- -4-
--- --- -5-
--- --- -8-
--- --- ---)", true, {{3, 3, 1}, {8, 3, 9}}, 10},
        // 4 can go in column 3 only at row 7 and in row 7 only at column 3, while
        // box 7 has three places for it. Column 2, examined first, has five.
        HiddenCase{"ColumnAndRowRule", R"(
4-- --- ---
--- 4-- ---
--- --- ---
--5 --- ---
--6 --- ---
--7 --- ---
-1- -35 678
--3 --- ---
--8 --- ---)", true, {{3, 7, 4}}, 11},
        // The column-and-row board plus 1s that leave (3,3) the only place for 1
        // in box 1: the box rule places it and the call ends, so (3,7) stays empty.
        HiddenCase{"BoxRuleSuccessSkipsColumnAndRowRule", R"(
4-- 1-- ---
--- 4-- 1--
--- --- ---
1-5 --- ---
--6 --- ---
--7 --- ---
-1- -35 678
--3 --- ---
--8 --- ---)", true, {{3, 3, 1}}, 10},
        // The column-and-row board without the 4 in column 4: (4,7) is a second
        // place for 4 in row 7.
        HiddenCase{"ColumnAndRowRuleNeedsASingleRowPlace", R"(
4-- --- ---
--- --- ---
--- --- ---
--5 --- ---
--6 --- ---
--7 --- ---
-1- -35 678
--3 --- ---
--8 --- ---)", false, {}, 10},
        // No solution: (1,2) and (2,3) both qualify for 4 in box 1; the second
        // placement is refused but still gets its display step.
        HiddenCase{"RefusedPlacementIsNotProgress", R"(
123 -4- -4-
-56 --- ---
7-8 --- ---
--- --- ---
--4 --- ---
--- --- ---
--- --- ---
--4 --- ---
--- --- ---)", true, {{1, 2, 4}}, 12},
        // No solution: (1,1) is the only place in box 1 for both 2 and 3. The box
        // rule writes both from the same table; the later, larger digit remains.
        HiddenCase{"BoxRuleWritesFromTheTableAsItStood", R"(
-14 --- ---
567 --- ---
89- -3- ---
--- --- ---
--2 --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)", true, {{1, 1, 3}}, 10}),
    [](const auto &info) { return info.param.name; });

TEST(HiddenSingles, CountCandidatePlacesReportsTheOnlyCell)
{
    CandidateTable table;
    table(2, 3).append('4');
    int column = -1;
    int row = -1;
    EXPECT_EQ(CountCandidatePlaces(table, 1, 4, column, row), 1);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(2, 3));
    table(3, 1).append('4');
    EXPECT_EQ(CountCandidatePlaces(table, 1, 4, column, row), 2);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
    EXPECT_EQ(CountCandidatePlaces(table, 5, 4, column, row), 0);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
}

struct LoopCase {
    const char *name;
    const char *board;
    const char *result;
    int events;
};

class DeductionLoopCases : public testing::TestWithParam<LoopCase> {};

TEST_P(DeductionLoopCases, EndsWithTheExpectedBoard)
{
    const LoopCase &p = GetParam();
    UnitData unit = UnitWith(BoardFromRows(p.board));
    RecordingDisplay display;
    const bool abandon = false;
    RunDeductionLoop(unit, display, abandon);
    EXPECT_EQ(unit.Board, BoardFromRows(p.result));
    EXPECT_EQ(display.events, p.events);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DeductionLoopCases,
    testing::Values(
        // A naked pass that placed is followed by event processing...
        LoopCase{"OneNakedSingle", R"(
534 678 912
672 195 348
198 342 567
859 761 423
426 8-3 791
713 924 856
961 537 284
287 419 635
345 286 179)", kClassicSolution, 1},
        // ...a hidden single is not: the loop goes straight on to the next pass.
        LoopCase{"OneHiddenSingle", R"(
--- 1-- ---
--- --- 1--
--- --- ---
1-- --- ---
--- --- ---
--- --- ---
-1- --- ---
--- --- ---
--- --- ---)", R"(
--- 1-- ---
--- --- 1--
--1 --- ---
1-- --- ---
--- --- ---
--- --- ---
-1- --- ---
--- --- ---
--- --- ---)", 0}),
    [](const auto &info) { return info.param.name; });

TEST(DeductionLoop, SolvesAClassicEasyPuzzleAndShowsEveryPass)
{
    UnitData unit = UnitWith(BoardFromRows(kClassicPuzzle));
    RecordingDisplay display;
    const bool abandon = false;
    RunDeductionLoop(unit, display, abandon);
    EXPECT_EQ(unit.Board, BoardFromRows(kClassicSolution));
    EXPECT_GT(display.events, 0);
    EXPECT_EQ(display.boards.back(), unit.Board);
}

TEST(DeductionLoop, AbandonFlagEndsTheLoopAfterEventProcessing)
{
    UnitData unit = UnitWith(BoardFromRows(kClassicPuzzle));
    UnitData onePass = unit;
    NullDisplay null;
    ASSERT_TRUE(BuildCandidatesAndSingles(onePass, null));

    RecordingDisplay display;
    bool abandon = false;
    display.onEvents = [&] { abandon = true; };  // the window was closed during this call
    RunDeductionLoop(unit, display, abandon);
    EXPECT_EQ(display.events, 1);
    EXPECT_EQ(unit.Board, onePass.Board);
    EXPECT_EQ(display.log.back(), 'E');
}

TEST(DeductionLoop, GoesOnFromABoardChangedDuringEventProcessing)
{
    UnitData unit = UnitWith(BoardFromRows(kClassicPuzzle));
    RecordingDisplay display;
    const bool abandon = false;
    display.onEvents = [&] {
        if (display.events == 1)
            unit.Board = BoardFromRows(kTwoSinglesInBoxOne);  // a handler replaced the board
    };
    RunDeductionLoop(unit, display, abandon);
    EXPECT_EQ(unit.Board(1, 3), 5);
    EXPECT_EQ(unit.Board(5, 1), 9);
}

// Values outside 0..9, repeated digits, boards without a solution: the loop
// ends, never writes a non-empty cell and writes only digits.
class DeductionLoopBadBoards : public testing::TestWithParam<const char *> {};

TEST_P(DeductionLoopBadBoards, EndsAndWritesOnlyDigitsIntoEmptyCells)
{
    UnitData unit = UnitWith(BoardFromRows(GetParam()));
    unit.Board(9, 9) = 12;
    unit.Board(8, 9) = -3;
    unit.Board(7, 9) = std::numeric_limits<std::int32_t>::min();
    const TJapanBoard before = unit.Board;
    NullDisplay display;
    const bool abandon = false;
    RunDeductionLoop(unit, display, abandon);
    for (std::size_t i = 0; i < before.cells.size(); ++i) {
        if (before.cells[i] != 0) {
            EXPECT_EQ(unit.Board.cells[i], before.cells[i]);
        } else {
            EXPECT_TRUE(unit.Board.cells[i] >= 0 && unit.Board.cells[i] <= 9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DeductionLoopBadBoards,
    testing::Values(
        "",
        kClassicPuzzle,
        R"(
55- --- ---
--- -5- ---
--- --- --5
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---
--- --- ---)",
        R"(
123 -4- -4-
-56 --- ---
7-8 --- ---
--- --- ---
--4 --- ---
--- --- ---
--- --- ---
--4 --- ---
--- --- ---)",
        R"(
123 456 78-
--- --- ---
--- --- ---
--- --- ---
--- --- --9
--- --- ---
--- --- ---
--- --- ---
--- --- ---)"));

}  // namespace
}  // namespace vexilo
