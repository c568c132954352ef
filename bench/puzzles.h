// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puzzles shared by the benchmarks.

#include "board/board.h"
#include "support/board_fixture.h"
#include "support/puzzles.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace vexilo::bench {

using test::BoardFromRows;

inline const char *const kEasyPuzzle = vexilo::test::kEasyPuzzle;

inline const char *const kSolution = vexilo::test::kEasySolution;

// Twenty relabelled and rearranged copies of the easy puzzle: digit
// permutations, row and column moves within bands and stacks, band and stack
// moves, transposition. Singles solve each of them as they solve the original.
inline std::vector<TJapanBoard> EasyPuzzles()
{
    const TJapanBoard base = BoardFromRows(kEasyPuzzle);
    std::vector<TJapanBoard> puzzles;
    for (unsigned k = 0; k < 20; ++k) {
        std::mt19937 g(k + 1);
        std::array<int, 10> digit{};
        std::iota(digit.begin(), digit.end(), 0);
        std::shuffle(digit.begin() + 1, digit.end(), g);
        auto lineOrder = [&] {
            std::array<int, 3> bands{0, 1, 2};
            std::shuffle(bands.begin(), bands.end(), g);
            std::array<int, 9> lines{};
            for (int b = 0; b < 3; ++b) {
                std::array<int, 3> inner{0, 1, 2};
                std::shuffle(inner.begin(), inner.end(), g);
                for (int i = 0; i < 3; ++i)
                    lines[static_cast<std::size_t>(3 * b + i)] = 3 * bands[static_cast<std::size_t>(b)] + inner[static_cast<std::size_t>(i)] + 1;
            }
            return lines;
        };
        const auto columns = lineOrder();
        const auto rows = lineOrder();
        const bool transpose = k % 2 == 1;
        TJapanBoard p;
        for (int c = 1; c <= 9; ++c) {
            for (int r = 1; r <= 9; ++r) {
                const int fromC = columns[static_cast<std::size_t>(c - 1)];
                const int fromR = rows[static_cast<std::size_t>(r - 1)];
                const int v = transpose ? base(fromR, fromC) : base(fromC, fromR);
                p(c, r) = digit[static_cast<std::size_t>(v)];
            }
        }
        puzzles.push_back(p);
    }
    return puzzles;
}

}  // namespace vexilo::bench
