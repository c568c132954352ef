// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random-fill search written the plain way, cell by cell, as the model the
// fast search in solve/ must agree with draw for draw: the same calls on the
// generator in the same order, the same boards, restarts and solved checks.
// With it, for the benchmarks, the generator the search first had.

#include "board/board.h"
#include "board/display.h"
#include "board/clock_random.h"
#include "board/random.h"
#include "solve/deduction.h"
#include "solve/search.h"

#include <array>
#include <cstdint>

namespace vexilo::reference {

// The generator as the search first had it, for measuring against: every
// re-seed reads the steady clock through a function pointer and fills the
// whole state with splitmix64 (five mixes); the draws are ClockRandom's.
class SteadyClockRandom final : public Random {
public:
    SteadyClockRandom() { Reseed(); }
    void Reseed() override
    {
        ++reseeds_;
        std::uint64_t seed = Mix64(clock_()) + reseeds_ * kGolden;
        for (auto &word : state_) {
            seed += kGolden;
            word = Mix64(seed);
        }
    }
    std::uint32_t Next(std::uint32_t n) override
    {
        if (n == 0)
            return 0;
        std::uint64_t m = (NextU64() >> 32) * std::uint64_t{n};
        if (static_cast<std::uint32_t>(m) < n) {
            const std::uint32_t threshold = (0u - n) % n;
            while (static_cast<std::uint32_t>(m) < threshold)
                m = (NextU64() >> 32) * std::uint64_t{n};
        }
        return static_cast<std::uint32_t>(m >> 32);
    }

private:
    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    static constexpr std::uint64_t Mix64(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t NextU64()
    {
        auto &s = state_;
        const std::uint64_t result = ((s[1] * 5) << 7 | (s[1] * 5) >> 57) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = s[3] << 45 | s[3] >> 19;
        return result;
    }

    std::uint64_t (*clock_)() = &ClockRandom::SteadyNanoseconds;
    std::uint64_t reseeds_ = 0;
    std::array<std::uint64_t, 4> state_{};
};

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
