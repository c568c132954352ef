// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/history.h"

#include <algorithm>

namespace vexilo {

BoardHistory::BoardHistory(const TJapanBoard &start, std::size_t depth) : last_(start), depth_(std::max<std::size_t>(depth, 1))
{
}

void BoardHistory::record(const TJapanBoard &board)
{
    if (board == last_)
        return;
    undo_.push_back(last_);
    if (undo_.size() > depth_)
        undo_.pop_front();
    redo_.clear();
    last_ = board;
}

std::optional<TJapanBoard> BoardHistory::undo(const TJapanBoard &current)
{
    record(current);
    if (undo_.empty())
        return std::nullopt;
    redo_.push_back(last_);
    last_ = undo_.back();
    undo_.pop_back();
    return last_;
}

std::optional<TJapanBoard> BoardHistory::redo(const TJapanBoard &current)
{
    record(current);
    if (redo_.empty())
        return std::nullopt;
    undo_.push_back(last_);
    last_ = redo_.back();
    redo_.pop_back();
    return last_;
}

}  // namespace vexilo
