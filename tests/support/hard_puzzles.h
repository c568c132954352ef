// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puzzles that tests and benchmarks share to try a solver on the hardest
// cases, as nine-line texts for BoardFromRows.

#include "support/puzzles.h"

#include <array>

namespace vexilo::test {

// Seventeen givens, the fewest that a puzzle with one solution can have; one
// solution each.
inline constexpr std::array<const char *, 8> kSeventeenGivenPuzzles{
    R"(
--- --- -1-
4-- --- ---
-2- --- ---
--- -5- 4-7
--8 --- 3--
--1 -9- ---
3-- 4-- 2--
-5- 1-- ---
--- 8-6 ---)",
    R"(
--- --- -12
--- -35 ---
--- 6-- -7-
7-- --- 3--
--- 4-- 8--
1-- --- ---
--- 12- ---
-8- --- -4-
-5- --- 6--)",
    R"(
--- --- -12
--3 6-- ---
--- --7 ---
41- -2- ---
--- 5-- 3--
7-- --- 6--
28- --- -4-
--- 3-- 5--
--- --- ---)",
    R"(
4-- --- 8-5
-3- --- ---
--- 7-- ---
-2- --- -6-
--- -8- 4--
--- -1- ---
--- 6-3 -7-
5-- 2-- ---
1-4 --- ---)",
    R"(
52- --6 ---
--- --- 7-1
3-- --- ---
--- 4-- 8--
6-- --- -5-
--- --- ---
-41 8-- ---
--- -3- -2-
--8 7-- ---)",
    R"(
6-- --- 8-3
-4- 7-- ---
--- --- ---
--- 5-4 -7-
3-- 2-- ---
1-6 --- ---
-2- --- -5-
--- -8- 6--
--- -1- ---)",
    R"(
48- 3-- ---
--- --- -71
-2- --- ---
7-5 --- -6-
--- 2-- 8--
--- --- ---
--1 -76 ---
3-- --- 4--
--- -5- ---)",
    R"(
--- -14 ---
-3- --- 2--
-7- --- ---
--- 9-- -3-
6-1 --- ---
--- --- -8-
2-- --- 1-4
--- -5- 6--
--- 7-8 ---)",
};

// Among the hardest puzzles published, for people and for backtracking
// solvers; one solution each.
inline constexpr std::array<const char *, 9> kHardestPuzzles{
    kSparsePuzzle,  // AI Escargot
    kNearlyEmptyPuzzle,  // Arto Inkala's puzzle of 2010
    // Golden Nugget
    R"(
--- --- -39
--- --1 --5
--3 -5- 8--
--8 -9- --6
-7- --2 ---
1-- 4-- ---
--9 -8- -5-
-2- --- 6--
4-- 7-- ---)",
    // Easter Monster
    R"(
1-- --- --2
-9- 4-- -5-
--6 --- 7--
-5- 9-3 ---
--- -7- ---
--- 85- -4-
7-- --- 6--
-3- --9 -8-
--2 --- --1)",
    // Platinum Blonde
    R"(
--- --- -12
--- --- --3
--2 3-- 4--
--1 8-- --5
-6- -7- 8--
--- --9 ---
--8 5-- ---
9-- -4- 5--
47- --6 ---)",
    R"(
-2- 4-3 7--
--- --- -32
--- --- --4
-4- 2-- -7-
8-- -5- ---
--- --1 ---
5-- --- 9--
-3- 9-- --7
--1 --8 6--)",
    R"(
12- 3-- --4
35- --- 1--
--4 --- ---
--5 4-- 2--
6-- -7- ---
--- --8 -9-
--3 1-- 5--
--- --9 -7-
--- -6- --8)",
    R"(
12- 3-- ---
4-- --- 3--
--3 -5- ---
--4 2-- 5--
--- -8- --9
-6- --5 -7-
--1 5-- 2--
--- -9- -6-
--- --7 --8)",
    // made against plain backtracking: its first row is 987654321
    R"(
--- --- ---
--- --3 -85
--1 -2- ---
--- 5-7 ---
--4 --- 1--
-9- --- ---
5-- --- -73
--2 -1- ---
--- -4- --9)",
};

// Not proper puzzles: sparse boards, the slowest of some 600 000 random ones,
// on which a wrong early guess of a search hides a large tree without
// solutions. Their counts were found by a search without limits.
inline constexpr std::array<const char *, 5> kSlowSparseBoards{
    // several solutions; the fixed order meets 280 000 nodes before the first
    R"(
76- --- ---
--- --- ---
--8 -5- ---
--5 --- 4-7
--- --- ---
4-- --- 56-
--- -7- ---
--- --- 7--
6-2 --- --1)",
    // several solutions
    R"(
-7- -8- 9--
-9- --1 ---
-3- --- ---
--- --- --6
--- --- ---
8-- --- 3--
--2 --- -6-
--- 6-- ---
--- -1- -4-)",
    // no solution
    R"(
--- --3 --1
2-- --- --9
7-- --- -4-
--8 --9 -14
3-- --- ---
--7 -8- -9-
--- --- 7--
--- --- ---
--6 --- ---)",
    // no solution
    R"(
--- --7 23-
2-- 9-- ---
--6 --- -8-
7-- --- -5-
--- --- -1-
8-- -9- ---
--- 842 --7
--- --- ---
-49 --- 8--)",
    // no solution
    R"(
9-- -6- 5--
-7- --- ---
-42 1-- 37-
59- -3- ---
76- --- ---
--- --9 ---
--- --- -3-
--- --- -1-
--- -76 -9-)",
};

}  // namespace vexilo::test
