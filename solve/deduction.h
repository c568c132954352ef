// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The candidate table and the two deduction rules: naked singles (one pass of
// BuildCandidatesAndSingles) and hidden singles, plus the think command's
// deduction loop. Digits, columns, rows and boxes are 1..9 unless said otherwise.
// None of these allocate; all talk to the window through Display only.

#include "board/board.h"
#include "board/display.h"

namespace vexilo {

// True when no cell of the box holds digit; stops at the first cell that does.
// Values outside 0..9 match no digit.
bool DigitFreeInBox(const TJapanBoard &board, int box, int digit);

// Writes digit into (column, row) when it is free in that cell's box and
// returns true; otherwise changes nothing. Looks neither at the cell's own
// value nor at its column and row.
bool PlaceIfFreeInBox(TJapanBoard &board, int digit, int column, int row);

// Appends the digit's character to the cell's entry; an entry that already
// holds nine characters stays as it is.
void AddCandidate(CandidateTable &candidates, int digit, int column, int row);

// For each cell of the box whose value is exactly 0 (columns ascending, rows
// ascending within a column): adds digit when it stands nowhere in the cell's
// column or row. Does not test the box itself.
void CollectCandidatesInBox(UnitData &unit, int box, int digit);

// One deduction pass. Empties Candidates, then for each box 1..9: collects the
// digits the box lacks (display.ShowCandidates after every collection step),
// places every one-candidate cell of the whole board that its box test
// accepts, and runs the display step (nine display steps per pass). True
// exactly when a digit was written into an empty cell. Processes no events.
bool BuildCandidatesAndSingles(UnitData &unit, Display &display);

// Number of cells of the box whose entry holds digit. column and row are set
// to 0, and to that cell when the count is exactly 1.
int CountCandidatePlaces(const CandidateTable &candidates, int box, int digit, int &column, int &row);

// Hidden singles from the table the last pass left, which must match Board
// (call right after a pass that placed nothing). Box rule first (digits outer,
// boxes inner, direct writes), then the display step and one more pass; only
// when the box rule wrote nothing, the column-and-row rule, guarded by the box
// test, with a display step after each qualifying cell. True exactly when a
// digit was written; a refused placement is not progress. Processes no events.
bool ApplyHiddenSingles(UnitData &unit, Display &display);

// The think command's deduction: repeats naked passes, processing events after
// each pass that placed a digit, and hidden singles when a pass placed nothing
// (without processing events), until neither rule places a digit. abandon is
// read after every display.ProcessEvents(); when true the loop ends at once.
// Ends on every board unless handlers run during ProcessEvents keep emptying cells.
void RunDeductionLoop(UnitData &unit, Display &display, const bool &abandon);

}  // namespace vexilo
