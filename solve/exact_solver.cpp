#include "solve/exact_solver.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace vexilo {

namespace {

// Inside the solver cells are numbered 0..80 in reading order, digits are
// bits 0..8 of a mask, and the 27 units are the rows 0..8, the columns 9..17
// and the boxes 18..26.
using Mask = std::uint16_t;
constexpr Mask kAllDigits = 0x1FF;
constexpr int kCells = 81;
constexpr int kUnits = 27;
constexpr int kPeers = 20;

constexpr int RowOf(int cell) { return cell / 9; }
constexpr int ColumnOf(int cell) { return cell % 9; }
constexpr int BoxIndexOf(int cell) { return 3 * (RowOf(cell) / 3) + ColumnOf(cell) / 3; }
constexpr Mask DigitBit(int digit) { return static_cast<Mask>(1u << (digit - 1)); }
constexpr int DigitOf(Mask single) { return std::countr_zero(single) + 1; }
constexpr bool IsSingle(Mask m) { return m != 0 && (m & (m - 1)) == 0; }

struct Geometry {
    std::array<std::array<std::uint8_t, 9>, kUnits> unitCells{};
    std::array<std::array<std::uint8_t, 3>, kCells> cellUnits{};
    std::array<std::array<std::uint8_t, kPeers>, kCells> peers{};
};

constexpr Geometry MakeGeometry()
{
    Geometry g;
    std::array<int, kUnits> filled{};
    for (int cell = 0; cell < kCells; ++cell) {
        const std::array<int, 3> units{RowOf(cell), 9 + ColumnOf(cell), 18 + BoxIndexOf(cell)};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto unit = static_cast<std::size_t>(units[k]);
            g.cellUnits[static_cast<std::size_t>(cell)][k] = static_cast<std::uint8_t>(unit);
            g.unitCells[unit][static_cast<std::size_t>(filled[unit]++)] = static_cast<std::uint8_t>(cell);
        }
        std::size_t count = 0;
        for (int other = 0; other < kCells; ++other) {
            const bool shares = RowOf(other) == RowOf(cell) || ColumnOf(other) == ColumnOf(cell) ||
                                BoxIndexOf(other) == BoxIndexOf(cell);
            if (other != cell && shares)
                g.peers[static_cast<std::size_t>(cell)][count++] = static_cast<std::uint8_t>(other);
        }
    }
    return g;
}

constexpr Geometry kGeometry = MakeGeometry();

// A partly filled grid during the search. A filled cell has value 1..9 and no
// candidates; an empty one has value 0 and the digits its peers allow.
struct Grid {
    std::array<Mask, kCells> candidates{};
    std::array<std::uint8_t, kCells> value{};
    std::array<Mask, kUnits> placed{};  // digits already standing in each unit
    int empties = kCells;
};

// Cells whose candidates have just shrunk to one digit, waiting to be filled.
struct PendingSingles {
    std::array<std::uint8_t, kCells> cells{};
    int size = 0;
};

// Writes the digit into the empty cell and takes it from the peers'
// candidates, noting peers left with one. False when a peer is left with none.
bool Place(Grid &grid, PendingSingles &pending, int cell, int digit)
{
    const Mask bit = DigitBit(digit);
    const auto at = static_cast<std::size_t>(cell);
    grid.value[at] = static_cast<std::uint8_t>(digit);
    grid.candidates[at] = 0;
    --grid.empties;
    for (std::uint8_t unit : kGeometry.cellUnits[at])
        grid.placed[unit] |= bit;
    for (std::uint8_t peer : kGeometry.peers[at]) {
        Mask &c = grid.candidates[peer];
        if ((c & bit) == 0)
            continue;
        c &= static_cast<Mask>(~bit);
        if (c == 0)
            return false;
        if (IsSingle(c))
            pending.cells[static_cast<std::size_t>(pending.size++)] = peer;
    }
    return true;
}

// Fills every waiting single. False on a contradiction.
bool FillNakedSingles(Grid &grid, PendingSingles &pending)
{
    while (pending.size > 0) {
        const int cell = pending.cells[static_cast<std::size_t>(--pending.size)];
        const Mask c = grid.candidates[static_cast<std::size_t>(cell)];
        if (grid.value[static_cast<std::size_t>(cell)] != 0)
            continue;
        if (!Place(grid, pending, cell, DigitOf(c)))
            return false;
    }
    return true;
}

// Fills every digit that has one place left in a unit. Sets progress when it
// fills one. False when a unit has no place left for a digit it lacks.
bool FillHiddenSingles(Grid &grid, PendingSingles &pending, bool &progress)
{
    for (std::size_t unit = 0; unit < kUnits; ++unit) {
        Mask once = 0;
        Mask twice = 0;
        for (std::uint8_t cell : kGeometry.unitCells[unit]) {
            const Mask c = grid.candidates[cell];
            twice |= once & c;
            once |= c;
        }
        if ((once | grid.placed[unit]) != kAllDigits)
            return false;
        for (Mask hidden = once & static_cast<Mask>(~twice); hidden != 0; hidden &= hidden - 1) {
            const Mask bit = hidden & static_cast<Mask>(-hidden);
            int target = -1;
            for (std::uint8_t cell : kGeometry.unitCells[unit])
                if (grid.candidates[cell] & bit)
                    target = cell;
            if (target < 0)
                return false;  // an earlier hidden single of this unit took the cell
            if (!Place(grid, pending, target, DigitOf(bit)))
                return false;
            progress = true;
        }
        if (!FillNakedSingles(grid, pending))
            return false;
    }
    return true;
}

// Fills the singles of both kinds until none is left. False on a contradiction.
bool Propagate(Grid &grid, PendingSingles &pending)
{
    if (!FillNakedSingles(grid, pending))
        return false;
    bool progress = true;
    while (progress && grid.empties > 0) {
        progress = false;
        if (!FillHiddenSingles(grid, pending, progress))
            return false;
    }
    return true;
}

// The empty cell with the fewest candidates, the first in reading order among equals.
int BranchCell(const Grid &grid)
{
    int best = -1;
    int bestCount = 10;
    for (int cell = 0; cell < kCells; ++cell) {
        const Mask c = grid.candidates[static_cast<std::size_t>(cell)];
        if (c == 0)
            continue;
        const int count = std::popcount(c);
        if (count < bestCount) {
            best = cell;
            bestCount = count;
            if (count == 2)
                break;
        }
    }
    return best;
}

struct SearchResult {
    int solutions = 0;
    Grid first;
};

// Depth-first search over the digits of the branch cell, from 1 up; stops at
// the second solution.
void Search(const Grid &grid, SearchResult &result)
{
    if (grid.empties == 0) {
        if (result.solutions++ == 0)
            result.first = grid;
        return;
    }
    const int cell = BranchCell(grid);
    for (Mask options = grid.candidates[static_cast<std::size_t>(cell)]; options != 0; options &= options - 1) {
        Grid next = grid;
        PendingSingles pending;
        if (Place(next, pending, cell, DigitOf(options & static_cast<Mask>(-options))) && Propagate(next, pending))
            Search(next, result);
        if (result.solutions >= 2)
            return;
    }
}

// The grid of a checked board with the candidates of its empty cells. False
// when an empty cell has none.
bool StartGrid(const TJapanBoard &board, Grid &grid, PendingSingles &pending)
{
    for (int cell = 0; cell < kCells; ++cell) {
        const int digit = board(ColumnOf(cell) + 1, RowOf(cell) + 1);
        if (digit == 0)
            continue;
        const auto at = static_cast<std::size_t>(cell);
        grid.value[at] = static_cast<std::uint8_t>(digit);
        --grid.empties;
        for (std::uint8_t unit : kGeometry.cellUnits[at])
            grid.placed[unit] |= DigitBit(digit);
    }
    for (std::size_t at = 0; at < kCells; ++at) {
        if (grid.value[at] != 0)
            continue;
        Mask taken = 0;
        for (std::uint8_t unit : kGeometry.cellUnits[at])
            taken |= grid.placed[unit];
        const Mask c = kAllDigits & static_cast<Mask>(~taken);
        if (c == 0)
            return false;
        grid.candidates[at] = c;
        if (IsSingle(c))
            pending.cells[static_cast<std::size_t>(pending.size++)] = static_cast<std::uint8_t>(at);
    }
    return true;
}

TJapanBoard BoardOf(const Grid &grid)
{
    TJapanBoard board;
    for (int cell = 0; cell < kCells; ++cell)
        board(ColumnOf(cell) + 1, RowOf(cell) + 1) = grid.value[static_cast<std::size_t>(cell)];
    return board;
}

// The later of two cells that share a unit, where the earlier one holds the
// same digit; the unit they share is set. Cells in reading order, 0-based.
bool FindEarlierTwin(const TJapanBoard &board, int cell, int &twin, Unit &unit)
{
    const int digit = board(ColumnOf(cell) + 1, RowOf(cell) + 1);
    for (int other = 0; other < cell; ++other) {
        if (board(ColumnOf(other) + 1, RowOf(other) + 1) != digit)
            continue;
        if (RowOf(other) == RowOf(cell))
            unit = Unit::Row;
        else if (ColumnOf(other) == ColumnOf(cell))
            unit = Unit::Column;
        else if (BoxIndexOf(other) == BoxIndexOf(cell))
            unit = Unit::Box;
        else
            continue;
        twin = other;
        return true;
    }
    return false;
}

CellRef RefOf(int cell) { return {ColumnOf(cell) + 1, RowOf(cell) + 1}; }

std::string CellName(const CellRef &cell)
{
    return "(строка " + std::to_string(cell.row) + ", столбец " + std::to_string(cell.column) + ")";
}

std::string UnitName(const BoardCheck &check)
{
    switch (check.unit) {
    case Unit::Row:
        return "строке " + std::to_string(check.first.row);
    case Unit::Column:
        return "столбце " + std::to_string(check.first.column);
    case Unit::Box:
        return "квадрате " + std::to_string(BoxOf(check.first.column, check.first.row));
    }
    return {};
}

}  // namespace

BoardCheck CheckBoard(const TJapanBoard &board)
{
    BoardCheck check;
    for (int cell = 0; cell < kCells; ++cell) {
        const std::int32_t value = board(ColumnOf(cell) + 1, RowOf(cell) + 1);
        if (value < 0 || value > 9) {
            check.fault = BoardFault::BadValue;
            check.first = RefOf(cell);
            check.value = value;
            return check;
        }
    }
    for (int cell = 0; cell < kCells; ++cell) {
        const std::int32_t value = board(ColumnOf(cell) + 1, RowOf(cell) + 1);
        int twin = 0;
        if (value != 0 && FindEarlierTwin(board, cell, twin, check.unit)) {
            check.fault = BoardFault::Repeated;
            check.first = RefOf(twin);
            check.second = RefOf(cell);
            check.value = value;
            return check;
        }
    }
    return check;
}

std::string BoardFaultMessage(const BoardCheck &check)
{
    switch (check.fault) {
    case BoardFault::None:
        return {};
    case BoardFault::BadValue:
        return "В клетке " + CellName(check.first) + " стоит " + std::to_string(check.value) +
               ", а может стоять только цифра от 1 до 9.";
    case BoardFault::Repeated:
        return "Цифра " + std::to_string(check.value) + " стоит дважды в " + UnitName(check) + ": в клетках " +
               CellName(check.first) + " и " + CellName(check.second) + ".";
    }
    return {};
}

ExactSolution SolveExact(const TJapanBoard &board)
{
    ExactSolution answer;
    answer.board = board;
    answer.check = CheckBoard(board);
    if (!answer.check.ok())
        return answer;
    Grid grid;
    PendingSingles pending;
    if (!StartGrid(board, grid, pending) || !Propagate(grid, pending))
        return answer;
    SearchResult result;
    Search(grid, result);
    if (result.solutions == 0)
        return answer;
    answer.count = result.solutions == 1 ? SolutionCount::One : SolutionCount::Several;
    answer.board = BoardOf(result.first);
    return answer;
}

}  // namespace vexilo
