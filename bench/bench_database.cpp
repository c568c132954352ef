// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Look-up and store over a 100 000-record database (32 MB, in a temporary
// directory), each against a plain sequential read of the same file in the
// same run. Prints the throughput of every operation as a share of the plain
// read's; the aim is at least 50 % for the look-up and the store.

#include "storage/database.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vexilo::TJapanBoard;

constexpr std::size_t kRecords = 100'000;
constexpr std::size_t kMiddle = kRecords / 2;

fs::path databaseFile;
std::vector<TJapanBoard> records;

void AppendRecord(std::string &bytes, const TJapanBoard &board)
{
    for (std::int32_t cell : board.cells) {
        const auto bits = static_cast<std::uint32_t>(cell);
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
    }
}

// Random digit grids; record 0, the middle one and the last one are the targets
// of the look-ups below.
void CreateDatabase(const fs::path &file)
{
    std::mt19937 random(4711);
    std::uniform_int_distribution<std::int32_t> digit(1, 9);
    records.resize(kRecords);
    for (auto &board : records)
        for (auto &cell : board.cells)
            cell = digit(random);
    records.back() = records.front();

    std::string bytes;
    bytes.reserve(kRecords * vexilo::kRecordSize);
    for (const auto &board : records)
        AppendRecord(bytes, board);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write the benchmark database");
}

// Twenty cells of a record, the rest empty: a puzzle whose solution is stored.
TJapanBoard CluesOf(const TJapanBoard &record)
{
    TJapanBoard board;
    for (std::size_t i = 0; i < 81; i += 4)
        board.cells[i] = record.cells[i];
    return board;
}

void SetFileBytes(benchmark::State &state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRecords * vexilo::kRecordSize));
}

void BM_SequentialRead(benchmark::State &state)
{
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        const int fd = ::open(databaseFile.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += static_cast<std::size_t>(got);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    SetFileBytes(state);
}

void LookUp(benchmark::State &state, const TJapanBoard &board, std::size_t expected)
{
    for (auto _ : state) {
        const vexilo::TArrayJapan matches = vexilo::FindSolvedMatches(board, databaseFile);
        if (matches.size() != expected)
            state.SkipWithError("unexpected number of matches");
        benchmark::DoNotOptimize(matches.data());
    }
    SetFileBytes(state);
}

// No record agrees: the second pass has nothing to do.
void BM_LookUpNoMatch(benchmark::State &state)
{
    TJapanBoard board = CluesOf(records[kMiddle]);
    board.cells[80] = 10;
    LookUp(state, board, 0);
}

// The one agreeing record is in the middle of the file.
void BM_LookUpMatchInMiddle(benchmark::State &state)
{
    LookUp(state, CluesOf(records[kMiddle]), 1);
}

// Agreeing records at both ends: the second pass reads the whole file again.
void BM_LookUpMatchesAtBothEnds(benchmark::State &state)
{
    LookUp(state, CluesOf(records.front()), 2);
}

// Two clues: about one record in 81 agrees, in every part of the file, so the
// second pass reads it all again.
void BM_LookUpFewClues(benchmark::State &state)
{
    TJapanBoard board;
    board.cells[0] = records[kMiddle].cells[0];
    board.cells[40] = records[kMiddle].cells[40];
    std::size_t expected = 0;
    for (const auto &record : records)
        expected += record.cells[0] == board.cells[0] && record.cells[40] == board.cells[40] ? 1 : 0;
    LookUp(state, board, expected);
}

// The board is the last record: a full scan, nothing written.
void BM_StoreKnownBoard(benchmark::State &state)
{
    for (auto _ : state) {
        if (vexilo::StoreSolved(records.back(), databaseFile) != 1)
            state.SkipWithError("the known board was not found");
    }
    SetFileBytes(state);
}

// A new board: a full scan and one appended record, taken off again untimed.
void BM_StoreNewBoard(benchmark::State &state)
{
    const auto size = static_cast<off_t>(kRecords * vexilo::kRecordSize);
    TJapanBoard board;
    board.cells.fill(0);
    for (auto _ : state) {
        if (vexilo::StoreSolved(board, databaseFile) != 0)
            state.SkipWithError("the new board was not appended");
        state.PauseTiming();
        if (::truncate(databaseFile.c_str(), size) != 0)
            state.SkipWithError("cannot restore the file size");
        state.ResumeTiming();
    }
    SetFileBytes(state);
}

struct Times {
    double real = 0;
    double cpu = 0;
};

// Console output as usual, and the median times of every benchmark kept.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                medians[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    std::map<std::string, Times> medians;
};

}  // namespace

int main(int argc, char **argv)
{
    std::string pattern = (fs::temp_directory_path() / "vexilo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    databaseFile = dir / "sudokusolv.db";
    CreateDatabase(databaseFile);

    const char *const names[] = {"BM_SequentialRead", "BM_LookUpNoMatch", "BM_LookUpMatchInMiddle",
                                 "BM_LookUpMatchesAtBothEnds", "BM_LookUpFewClues", "BM_StoreKnownBoard", "BM_StoreNewBoard"};
    void (*const functions[])(benchmark::State &) = {BM_SequentialRead, BM_LookUpNoMatch,
                                                     BM_LookUpMatchInMiddle, BM_LookUpMatchesAtBothEnds,
                                                     BM_LookUpFewClues, BM_StoreKnownBoard, BM_StoreNewBoard};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        benchmark::RegisterBenchmark(names[i], functions[i])
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    const auto baseline = reporter.medians.find("BM_SequentialRead");
    if (baseline == reporter.medians.end())
        return 0;
    std::printf("\nThroughput over %zu records (%zu MB) as a share of the plain sequential read,\n"
                "medians of 5; process time counts our own work on a busy machine:\n",
                kRecords, kRecords * vexilo::kRecordSize / 1'000'000);
    std::printf("  %-28s %10s %7s %10s %7s\n", "", "real", "share", "process", "share");
    const Times base = baseline->second;
    for (const char *name : names) {
        const auto found = reporter.medians.find(name);
        if (found == reporter.medians.end())
            continue;
        const Times t = found->second;
        std::printf("  %-28s %7.2f ms %6.0f%% %7.2f ms %6.0f%%\n", name, t.real, 100.0 * base.real / t.real, t.cpu,
                    100.0 * base.cpu / t.cpu);
    }
    return 0;
}
