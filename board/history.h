// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The undo and redo steps of the working board: a small value type, no window.
// The owner reports every board it has settled on (record); a board that
// differs from the last one reported becomes a new step. Undo and redo move
// between the recorded boards.

#include "board/board.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace vexilo {

class BoardHistory {
public:
    // At least this many steps back are kept; older ones are dropped first.
    static constexpr std::size_t kDefaultDepth = 1000;

    // start: the board as it stands now. depth: steps kept back, at least 1.
    explicit BoardHistory(const TJapanBoard &start = {}, std::size_t depth = kDefaultDepth);

    // The board is now `board`. When it differs from the last board recorded
    // or returned, that one becomes the newest undo step and every redo step
    // is dropped; an equal board changes nothing.
    void record(const TJapanBoard &board);

    // Records `current` first, then steps back: the board before the newest
    // step, with `current` kept for redo. nullopt (and nothing else changed
    // but the record) when there is no step back.
    std::optional<TJapanBoard> undo(const TJapanBoard &current);
    // Records `current` first (a change since the last undo drops the redo
    // steps), then steps forward again; nullopt when there is none.
    std::optional<TJapanBoard> redo(const TJapanBoard &current);

    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t redoSteps() const { return redo_.size(); }

private:
    TJapanBoard last_;
    std::deque<TJapanBoard> undo_;  // oldest first
    std::deque<TJapanBoard> redo_;  // newest undone last
    std::size_t depth_;
};

}  // namespace vexilo
