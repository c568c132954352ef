// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one seam between the logic and the window. The long operations (a
// deduction pass, the think loop, the random-fill search) talk to the window
// only through this interface; the main window implements it and tests fake it.

#include "board/board.h"
#include "board/status.h"

namespace vexilo {

class Display {
public:
    virtual ~Display() = default;

    // Writes the board into the 81 cells of the board grid (values below 1 blank).
    // While a long loop runs the window may write it later, but always before
    // any handler runs or anyone reads the grid.
    virtual void ShowBoard(const TJapanBoard &board) = 0;
    // Colours the 36 indicator tabs and repaints the whole board grid with the
    // given box values before returning. While a long loop runs, the window
    // may instead put only the latest state on the screen, once per frame.
    virtual void ShowStatus(const LineStatus &lines, const BoxProducts &boxes) = 0;
    // Copies the 81 candidate strings into the candidate grid.
    virtual void ShowCandidates(const CandidateTable &candidates) = 0;
    // Processes pending window events once and returns; handlers may run
    // nested inside and may change the unit data. While a long loop runs the
    // window may return at once when it processed events less than a
    // millisecond ago; handlers then run at a later call.
    virtual void ProcessEvents() = 0;
};

// The refresh cycle: row and column indicators, BoxProduct := the box check of
// Board, then an immediate repaint, all through display. Reads Board only.
void RefreshStatus(UnitData &unit, Display &display);

// The display step: ShowBoard(Board), then RefreshStatus.
void DisplayStep(UnitData &unit, Display &display);

}  // namespace vexilo
