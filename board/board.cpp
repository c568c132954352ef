// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board.h"

namespace vexilo {

void ClearBoard(UnitData &unit)
{
    unit.Board = {};
    unit.Candidates.clear();
}

}  // namespace vexilo
