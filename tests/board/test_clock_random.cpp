// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/clock_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace vexilo {
namespace {

std::uint64_t FrozenClock() { return 1'000'000'007ull; }

// A clock that ticks once every 1000 reads, like a coarse timer read in a tight loop.
std::uint64_t CoarseClock()
{
    static std::uint64_t reads = 0;
    return reads++ / 1000;
}

const char *const kClockNames[] = {"KernelCoarse", "Steady", "Frozen", "EveryThousandReads"};

// The search re-seeds 91 times per iteration, often within one clock tick:
// every re-seed must still start a stream of its own.
class ReseedStreams : public testing::TestWithParam<ClockRandom::Clock> {};

TEST_P(ReseedStreams, NinetyOneReseedsGiveNinetyOneStreams)
{
    ClockRandom random(GetParam());
    std::set<std::pair<std::uint64_t, std::uint64_t>> starts;
    for (int i = 0; i < 91; ++i) {
        random.Reseed();
        const std::uint64_t first = random.NextU64();
        starts.emplace(first, random.NextU64());
    }
    EXPECT_EQ(starts.size(), 91u);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ReseedStreams,
                         testing::Values(&ClockRandom::CoarseNanoseconds, &ClockRandom::SteadyNanoseconds, &FrozenClock,
                                         &CoarseClock),
                         [](const auto &info) { return std::string(kClockNames[info.index]); });

TEST(ClockRandom, NextStaysInRange)
{
    ClockRandom random;
    random.Seed(42);
    const std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
    for (std::uint32_t n : {1u, 2u, 3u, 9u, 1000u, (1u << 31) + 1, max}) {
        for (int i = 0; i < 10000; ++i)
            ASSERT_LT(random.Next(n), n) << "n = " << n;
    }
    EXPECT_EQ(random.Next(0), 0u);
}

// Pearson's statistic over nine cells from a fixed seed; 8 degrees of freedom,
// so anything near 8 is fine and 40 would be a one-in-a-million outcome.
TEST(ClockRandom, NineWayDrawsAreRoughlyUniform)
{
    ClockRandom random;
    random.Seed(20240611);
    constexpr int kDraws = 90000;
    std::array<int, 9> counts{};
    for (int i = 0; i < kDraws; ++i)
        ++counts[random.Next(9)];
    double chi2 = 0;
    for (int count : counts) {
        const double diff = count - kDraws / 9.0;
        chi2 += diff * diff / (kDraws / 9.0);
    }
    EXPECT_LT(chi2, 40.0);
}

// n = 3 * 2^30: a draw taken modulo n would land in the lowest third half the time.
TEST(ClockRandom, LargeRangeHasNoModuloBias)
{
    ClockRandom random;
    random.Seed(7);
    constexpr std::uint32_t n = 3u << 30;
    constexpr int kDraws = 30000;
    std::array<int, 3> thirds{};
    for (int i = 0; i < kDraws; ++i)
        ++thirds[random.Next(n) >> 30];
    for (int count : thirds)
        EXPECT_NEAR(count, kDraws / 3, 600);
}

}  // namespace
}  // namespace vexilo
