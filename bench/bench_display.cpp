// The search as the user waits for it: one iteration of the search loop with
// the real window (offscreen), against a bare synchronous repaint of the board
// grid and against the same iteration without any display.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_display

#include "app/dialogs.h"
#include "app/vexilo_u.h"
#include "solve/clock_random.h"
#include "solve/deduction.h"
#include "solve/search.h"
#include "puzzles.h"
#include "support/board_fixture.h"
#include "support/puzzles.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

using namespace vexilo;
using vexilo_u::unit;

namespace {

// Few givens: deduction stalls early and leaves most cells to the search.
const char *const kHardPuzzle = R"(
1-- --7 -9-
-3- -2- --8
--9 6-- 5--
--5 3-- 9--
-1- -8- --2
6-- --4 ---
3-- --- -1-
-4- --- --7
--7 --- 3--)";

class NoDisplay : public SearchHost {
public:
    void ShowBoard(const TJapanBoard &) override {}
    void ShowStatus(const LineStatus &, const BoxProducts &) override {}
    void ShowCandidates(const CandidateTable &) override {}
    void ProcessEvents() override {}
    bool CheckSolved() override { return false; }
};

// Passes everything to the host and stops the loop after a number of iterations.
class Counted : public SearchHost {
public:
    Counted(SearchHost &host, bool &stop) : host_(host), stop_(stop) {}
    void run(int iterations)
    {
        left_ = iterations;
        stop_ = false;
    }
    void ShowBoard(const TJapanBoard &b) override { host_.ShowBoard(b); }
    void ShowStatus(const LineStatus &l, const BoxProducts &b) override { host_.ShowStatus(l, b); }
    void ShowCandidates(const CandidateTable &c) override { host_.ShowCandidates(c); }
    void ProcessEvents() override
    {
        host_.ProcessEvents();
        if (--left_ <= 0)
            stop_ = true;
    }
    bool CheckSolved() override { return host_.CheckSolved(); }

private:
    SearchHost &host_;
    bool &stop_;
    int left_ = 0;
};

using Clock = std::chrono::steady_clock;

template <typename F>
double MicrosecondsPer(int count, F &&f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// Deduction as far as it goes, then one empty cell without candidates, so the
// search fills and restarts for ever instead of finishing.
void PrepareStalledSearch()
{
    unit = {};
    unit.Board = test::BoardFromRows(kHardPuzzle);
    NoDisplay none;
    const bool never = false;
    RunDeductionLoop(unit, none, never);
    for (auto &cell : unit.Candidates.cells)
        if (!cell.empty()) {
            cell.clear();
            break;
        }
    unit.SavedBoard = unit.Board;
}

double SearchIteration(SearchHost &host, int iterations)
{
    bool stop = false;
    Counted counted(host, stop);
    ClockRandom random;
    counted.run(200);  // warm-up
    RunSearchLoop(unit, counted, random, stop);
    unit.Board = unit.SavedBoard;
    counted.run(iterations);
    return MicrosecondsPer(iterations, [&] { RunSearchLoop(unit, counted, random, stop); });
}

// The think command's deduction on puzzles that singles solve; time per puzzle.
double ThinkPerPuzzle(vexilo::Display &display)
{
    const std::vector<TJapanBoard> puzzles = bench::EasyPuzzles();
    const bool never = false;
    return MicrosecondsPer(static_cast<int>(puzzles.size()), [&] {
        for (const TJapanBoard &puzzle : puzzles) {
            unit = {};
            unit.Board = puzzle;
            RunDeductionLoop(unit, display, never);
        }
    });
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ui::Dialogs::Script quiet;  // nothing modal can appear
    TForm1 form;
    form.setDatabaseFile(std::filesystem::temp_directory_path() / "vexilo-bench-display.db");
    form.show();
    QApplication::processEvents();

    PrepareStalledSearch();
    int empties = 0;
    for (std::int32_t v : unit.Board.cells)
        empties += v == 0;

    const int iterations = 5000;
    const double withDisplay = SearchIteration(form, iterations);

    PrepareStalledSearch();
    NoDisplay none;
    const double core = SearchIteration(none, iterations);

    unit.Board = test::BoardFromRows(vexilo::test::kEasySolution);
    form.ShowBoard(unit.Board);
    form.RefreshStatus();
    // A full synchronous repaint of all 81 cells, whatever changed.
    for (int i = 0; i < 200; ++i)
        form.setka->repaint();
    const double repaint = MicrosecondsPer(iterations, [&] {
        for (int i = 0; i < iterations; ++i)
            form.setka->repaint();
    });

    ThinkPerPuzzle(form);  // warm-up
    const double thinkDisplay = ThinkPerPuzzle(form);
    const double thinkCore = ThinkPerPuzzle(none);

    std::printf("search board: %d empty cells after deduction\n", empties);
    std::printf("(a) search iteration, full display: %8.2f us  %8.0f iterations/s  (target >= 5000/s)\n", withDisplay,
                1e6 / withDisplay);
    std::printf("(b) full repaint of the board grid: %8.2f us\n", repaint);
    std::printf("(c) search iteration, no display:   %8.2f us  %8.0f iterations/s\n", core, 1e6 / core);
    std::printf("ratio (a)/(b): %.2f  (target <= 1.5)\n", withDisplay / repaint);
    std::printf("ratio (a)/(c): %.2f\n", withDisplay / core);
    std::printf("think, 20 easy puzzles, full display: %8.1f us a puzzle\n", thinkDisplay);
    std::printf("think, 20 easy puzzles, core only:    %8.1f us a puzzle  (display costs %.1fx)\n", thinkCore,
                thinkDisplay / thinkCore);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "vexilo-bench-display.db");
    return 0;
}
