// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the solving core without a window (no-op display and host).
//
//   SearchIteration     one iteration of the search loop (display step on a
//                       no-op display, FillBoard(true) with 91 clock re-seeds,
//                       restart, solved check) on a position deduction leaves
//                       with ~25 empty cells.
//   SearchIterationModel  the same with the plain search that the tests keep
//                       as the model, on the steady clock (the search as it was).
//   FillBoardOnly       FillBoard(true) alone on the same position.
//   Reseed, ReseedSteady  one re-seed of the generator (and one draw) on the
//                       default coarse clock and on the steady clock.
//   ThinkDeduction20    the think command's deduction loop on 20 easy puzzles
//                       that naked and hidden singles solve; time per puzzle.
//   DeductionPass       one BuildCandidatesAndSingles pass on an easy puzzle.
//
// After the table a summary gives per-iteration and per-puzzle times, and the
// search iteration's share of 200 us: the most one iteration may take, display
// included, for 5000 iterations per second. Then the search against its model
// in interleaved rounds by CPU time (the machine is shared), on three
// positions, with the ratios and their targets: >= 2x on the same clock, >= 4x
// against the model on the steady clock.
//
// Run: build-dir/bench/bench_solve    (with --benchmark_filter, only the chosen ones)

#include "board/display.h"
#include "board/status.h"
#include "board/clock_random.h"
#include "solve/deduction.h"
#include "solve/search.h"
#include "puzzles.h"
#include "support/board_fixture.h"
#include "support/puzzles.h"
#include "support/reference_search.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vexilo {
namespace {

using test::BoardFromRows;
using bench::EasyPuzzles;
using bench::kEasyPuzzle;
using bench::kSolution;

class QuietHost final : public SearchHost {
public:
    explicit QuietHost(UnitData &unit, bool &stop) : unit_(unit), stop_(stop) {}
    void ShowBoard(const TJapanBoard &) override {}
    void ShowStatus(const LineStatus &, const BoxProducts &) override {}
    void ShowCandidates(const CandidateTable &) override {}
    void ProcessEvents() override { stop_ = true; }  // one iteration per call
    bool CheckSolved() override
    {
        if (!AllBoxesComplete(unit_.BoxProduct))
            return false;
        ++solved;
        return true;  // keeps searching from the restored board, like a real restart
    }
    long solved = 0;

private:
    UnitData &unit_;
    bool &stop_;
};

int EmptyCells(const TJapanBoard &board) { return static_cast<int>(std::count(board.cells.begin(), board.cells.end(), 0)); }

// The board the deduction loop leaves, with its candidate table.
UnitData Deduce(const TJapanBoard &board)
{
    UnitData unit;
    unit.Board = board;
    bool stop = false;
    QuietHost quiet(unit, stop);
    const bool abandon = false;
    RunDeductionLoop(unit, quiet, abandon);
    return unit;
}

// Empties cells of the solution in a fixed shuffled order until deduction
// leaves at least minEmpty cells open; the search starts from that position.
UnitData StalledPosition(int minEmpty)
{
    const TJapanBoard solution = BoardFromRows(kSolution);
    std::array<int, 81> order{};
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(12345);
    std::shuffle(order.begin(), order.end(), shuffle);
    TJapanBoard puzzle = solution;
    for (int cell : order) {
        puzzle.cells[static_cast<std::size_t>(cell)] = 0;
        UnitData unit = Deduce(puzzle);
        if (EmptyCells(unit.Board) >= minEmpty)
            return unit;
    }
    return Deduce(puzzle);
}

void SearchIteration(benchmark::State &state)
{
    UnitData unit = StalledPosition(25);
    unit.SavedBoard = unit.Board;
    const int empty = EmptyCells(unit.Board);
    bool stop = false;
    QuietHost host(unit, stop);
    ClockRandom random;
    for (auto _ : state) {
        stop = false;
        RunSearchLoop(unit, host, random, stop);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["empty"] = empty;
    state.counters["solved"] = static_cast<double>(host.solved);
}
BENCHMARK(SearchIteration)->Unit(benchmark::kMicrosecond);

void SearchIterationModel(benchmark::State &state)
{
    UnitData unit = StalledPosition(25);
    unit.SavedBoard = unit.Board;
    bool stop = false;
    QuietHost host(unit, stop);
    ClockRandom random(&ClockRandom::SteadyNanoseconds);
    for (auto _ : state) {
        stop = false;
        reference::RunSearchLoop(unit, host, random, stop);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SearchIterationModel)->Unit(benchmark::kMicrosecond);

void FillBoardOnly(benchmark::State &state)
{
    const UnitData start = StalledPosition(25);
    UnitData unit = start;
    ClockRandom random;
    for (auto _ : state) {
        if (!FillBoard(unit, random, true))
            unit.Board = start.Board;
        benchmark::DoNotOptimize(unit.Board);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FillBoardOnly)->Unit(benchmark::kMicrosecond);

void Reseed(benchmark::State &state)
{
    ClockRandom random;
    for (auto _ : state) {
        random.Reseed();
        benchmark::DoNotOptimize(random.Next(9));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Reseed);

void ReseedSteady(benchmark::State &state)
{
    ClockRandom random(&ClockRandom::SteadyNanoseconds);
    for (auto _ : state) {
        random.Reseed();
        benchmark::DoNotOptimize(random.Next(9));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReseedSteady);

void ThinkDeduction20(benchmark::State &state)
{
    const std::vector<TJapanBoard> puzzles = EasyPuzzles();
    for (const TJapanBoard &p : puzzles) {
        if (EmptyCells(Deduce(p).Board) != 0) {
            state.SkipWithError("an easy puzzle was not solved by deduction");
            return;
        }
    }
    bool stop = false;
    for (auto _ : state) {
        for (const TJapanBoard &p : puzzles) {
            UnitData unit;
            unit.Board = p;
            QuietHost quiet(unit, stop);
            const bool abandon = false;
            RunDeductionLoop(unit, quiet, abandon);
            benchmark::DoNotOptimize(unit.Board);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(puzzles.size()));
}
BENCHMARK(ThinkDeduction20)->Unit(benchmark::kMicrosecond);

void DeductionPass(benchmark::State &state)
{
    const TJapanBoard puzzle = BoardFromRows(kEasyPuzzle);
    bool stop = false;
    UnitData unit;
    QuietHost quiet(unit, stop);
    for (auto _ : state) {
        unit.Board = puzzle;
        benchmark::DoNotOptimize(BuildCandidatesAndSingles(unit, quiet));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DeductionPass)->Unit(benchmark::kMicrosecond);

// The console table, then a few lines of per-item times and ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double toMicro = 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            times_.push_back({run.run_name.function_name, run.GetAdjustedRealTime() * toMicro,
                              run.GetAdjustedCPUTime() * toMicro});
        }
    }

    void PrintSummary() const
    {
        std::printf("\nSummary (wall / CPU):\n");
        for (const Time &t : times_) {
            if (t.name == "SearchIteration")
                std::printf("  search iteration, no display: %.2f / %.2f us = %.0f / %.0f iterations/s; "
                            "%.1f%% / %.1f%% of the 200 us an iteration may take at 5000/s\n",
                            t.wallUs, t.cpuUs, 1e6 / t.wallUs, 1e6 / t.cpuUs, t.wallUs / 2.0, t.cpuUs / 2.0);
            else if (t.name == "SearchIterationModel")
                std::printf("  search iteration, plain model on the steady clock: %.2f / %.2f us\n", t.wallUs, t.cpuUs);
            else if (t.name == "ReseedSteady")
                std::printf("  re-seed + one draw on the steady clock: %.1f / %.1f ns\n", t.wallUs * 1e3, t.cpuUs * 1e3);
            else if (t.name == "FillBoardOnly")
                std::printf("  FillBoard(true) alone: %.2f / %.2f us\n", t.wallUs, t.cpuUs);
            else if (t.name == "Reseed")
                std::printf("  re-seed + one draw: %.1f / %.1f ns; 91 per iteration: %.2f / %.2f us\n",
                            t.wallUs * 1e3, t.cpuUs * 1e3, t.wallUs * 91, t.cpuUs * 91);
            else if (t.name == "ThinkDeduction20")
                std::printf("  think deduction: %.1f / %.1f us per easy puzzle (%.0f / %.0f us for all 20)\n",
                            t.wallUs / 20, t.cpuUs / 20, t.wallUs, t.cpuUs);
            else if (t.name == "DeductionPass")
                std::printf("  one deduction pass: %.2f / %.2f us\n", t.wallUs, t.cpuUs);
        }
    }

private:
    struct Time {
        std::string name;
        double wallUs;
        double cpuUs;
    };
    std::vector<Time> times_;
};

// ---- the search against its model, interleaved

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs a fixed number of iterations, then stops the loop.
class CountedHost final : public SearchHost {
public:
    CountedHost(bool &stop, int iterations) : stop_(stop), left_(iterations) {}
    void ShowBoard(const TJapanBoard &) override {}
    void ShowStatus(const LineStatus &, const BoxProducts &) override {}
    void ShowCandidates(const CandidateTable &) override {}
    void ProcessEvents() override
    {
        if (--left_ <= 0)
            stop_ = true;
    }
    bool CheckSolved() override { return false; }

private:
    bool &stop_;
    int left_;
};

// Deduction as far as it goes, then one empty cell without candidates, so the
// search never ends (as the display benchmark prepares its puzzles).
UnitData EndlessPosition(const char *puzzle)
{
    UnitData unit = Deduce(BoardFromRows(puzzle));
    for (auto &cell : unit.Candidates.cells)
        if (!cell.empty()) {
            cell.clear();
            break;
        }
    unit.SavedBoard = unit.Board;
    return unit;
}

template <typename Loop>
double CpuMicrosecondsPerIteration(const UnitData &start, Random &random, Loop loop, int iterations)
{
    UnitData unit = start;
    bool stop = false;
    CountedHost host(stop, iterations);
    const double begin = ThreadCpuSeconds();
    loop(unit, host, random, stop);
    return (ThreadCpuSeconds() - begin) * 1e6 / iterations;
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool CompareWithModel()
{
    constexpr int kRounds = 9;
    constexpr int kIterations = 5000;
    const auto fast = [](UnitData &u, SearchHost &h, Random &r, const bool &s) { RunSearchLoop(u, h, r, s); };
    const auto model = [](UnitData &u, SearchHost &h, Random &r, const bool &s) { reference::RunSearchLoop(u, h, r, s); };
    // The targets are for the two benchmark puzzles, where a search runs
    // long; on the nearly solved grid most visits find no open cell, and the
    // 91 re-seeds and the display step, the same in both, take most of it.
    struct Position {
        const char *name;
        UnitData unit;
        bool judged;
    };
    const Position positions[] = {{"solution with 25 open", StalledPosition(25), false},
                                  {"sparse puzzle, endless", EndlessPosition(test::kSparsePuzzle), true},
                                  {"nearly empty, endless", EndlessPosition(test::kNearlyEmptyPuzzle), true}};
    std::printf("\nThe search against its model, CPU us per iteration, median of %d interleaved rounds of %d\n"
                "(generators: coarse = ClockRandom as it is, steady = ClockRandom on the steady clock,\n"
                "first = the generator the search first had, on the steady clock):\n",
                kRounds, kIterations);
    std::printf("  %-24s %7s %7s %7s %7s %7s   %-6s %-6s %-6s\n", "position", "fast", "fast", "model", "model", "model",
                "same", "same", "as it");
    std::printf("  %-24s %7s %7s %7s %7s %7s   %-6s %-6s %-6s\n", "", "coarse", "steady", "coarse", "steady", "first",
                "coarse", "steady", "was");
    bool met = true;
    for (const Position &p : positions) {
        std::vector<double> fc, fs, mc, ms, mf;
        for (int round = 0; round < kRounds; ++round) {
            ClockRandom coarse;
            ClockRandom steady(&ClockRandom::SteadyNanoseconds);
            reference::SteadyClockRandom first;
            fc.push_back(CpuMicrosecondsPerIteration(p.unit, coarse, fast, kIterations));
            mf.push_back(CpuMicrosecondsPerIteration(p.unit, first, model, kIterations));
            fs.push_back(CpuMicrosecondsPerIteration(p.unit, steady, fast, kIterations));
            mc.push_back(CpuMicrosecondsPerIteration(p.unit, coarse, model, kIterations));
            ms.push_back(CpuMicrosecondsPerIteration(p.unit, steady, model, kIterations));
        }
        const double f1 = MedianOf(fc), f2 = MedianOf(fs), m1 = MedianOf(mc), m2 = MedianOf(ms), m3 = MedianOf(mf);
        std::printf("  %-24s %7.2f %7.2f %7.2f %7.2f %7.2f   %5.2fx %5.2fx %5.2fx\n", p.name, f1, f2, m1, m2, m3, m1 / f1,
                    m2 / f2, m3 / f1);
        if (p.judged)
            met = met && m1 / f1 >= 2.0 && m3 / f1 >= 4.0;
    }
    std::printf("  targets on the two endless puzzles: >= 2x on the same clock (coarse), >= 4x against the search "
                "as it was: %s\n",
                met ? "met" : "missed");
    return met;
}

}  // namespace
}  // namespace vexilo

int main(int argc, char **argv)
{
    // A run of chosen benchmarks (--benchmark_filter) leaves out the comparison.
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).starts_with("--benchmark_filter");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    vexilo::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    if (!chosen)
        vexilo::CompareWithModel();
    benchmark::Shutdown();
    return 0;
}
