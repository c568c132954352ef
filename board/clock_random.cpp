#include "board/clock_random.h"

#include <chrono>
#include <ctime>

namespace vexilo {

ClockRandom::ClockRandom() : ClockRandom(&CoarseNanoseconds) {}

ClockRandom::ClockRandom(Clock clock) : clock_(clock) { Reseed(); }

std::uint64_t ClockRandom::CoarseNanoseconds()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
#endif
    return SteadyNanoseconds();
}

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
