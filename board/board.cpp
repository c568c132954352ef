#include "board/board.h"

namespace vexilo {

void ClearBoard(UnitData &unit)
{
    unit.Board = {};
    unit.Candidates.clear();
}

}  // namespace vexilo
