// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/clock_random.h"

#include <chrono>

namespace vexilo {

ClockRandom::ClockRandom() : ClockRandom(nullptr) {}

ClockRandom::ClockRandom(Clock clock) : clock_(clock == &CoarseNanoseconds ? nullptr : clock) { Reseed(); }

std::uint64_t ClockRandom::SteadyNanoseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void ClockRandom::Seed(std::uint64_t seed)
{
    // splitmix64 fills the state; the words come from distinct inputs of a
    // bijection, so at most one is zero and the state is never all zero.
    for (auto &word : state_) {
        seed += kGolden;
        word = Mix64(seed);
    }
}

}  // namespace vexilo
