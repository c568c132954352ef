// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards that many tests share, as nine-line texts for BoardFromRows.

namespace vexilo::test {

// A classic puzzle that naked and hidden singles solve to the end.
inline constexpr const char *kEasyPuzzle = R"(
53- -7- ---
6-- 195 ---
-98 --- -6-
8-- -6- --3
4-- 8-3 --1
7-- -2- --6
-6- --- 28-
--- 419 --5
--- -8- -79)";

// Its solution: a valid, complete grid.
inline constexpr const char *kEasySolution = R"(
534 678 912
672 195 348
198 342 567
859 761 423
426 853 791
713 924 856
961 537 284
287 419 635
345 286 179)";

// The solution with the digits 3 and 5 exchanged: another valid grid.
inline constexpr const char *kEasySolutionRelabelled = R"(
354 678 912
672 193 548
198 542 367
839 761 425
426 835 791
715 924 836
961 357 284
287 419 653
543 286 179)";

// The pattern fill: every row and column holds 1..9, every box repeats a digit.
inline constexpr const char *kCyclicPattern = R"(
123 456 789
234 567 891
345 678 912
456 789 123
567 891 234
678 912 345
789 123 456
891 234 567
912 345 678)";

// The easy solution with the rectangle of rows 4, 5 and columns 6, 9 emptied:
// every one of the four cells has the candidates 1 and 3, no single rule
// decides, and both ways of filling them complete all nine boxes. Only the
// search finishes it.
inline constexpr const char *kRectanglePuzzle = R"(
534 678 912
672 195 348
198 342 567
859 76- 42-
426 85- 79-
713 924 856
961 537 284
287 419 635
345 286 179)";

// Few givens: deduction stalls early and leaves most cells to the search.
inline constexpr const char *kSparsePuzzle = R"(
1-- --7 -9-
-3- -2- --8
--9 6-- 5--
--5 3-- 9--
-1- -8- --2
6-- --4 ---
3-- --- -1-
-4- --- --7
--7 --- 3--)";

// Twenty-one givens on which singles place (almost) nothing: the search gets
// nearly the whole board.
inline constexpr const char *kNearlyEmptyPuzzle = R"(
8-- --- ---
--3 6-- ---
-7- -9- 2--
-5- --7 ---
--- -45 7--
--- 1-- -3-
--1 --- -68
--8 5-- -1-
-9- --- 4--)";

// No digit repeats, yet cell (1,1) can take no digit: its row holds 1..4 and
// its column 5..9. No rule places a digit there and no search completes it.
inline constexpr const char *kDeadEndPuzzle = R"(
--- 123 4--
--- --- ---
--- --- ---
5-- --- ---
6-- --- ---
7-- --- ---
8-- --- ---
9-- --- ---
--- --- ---)";

}  // namespace vexilo::test
