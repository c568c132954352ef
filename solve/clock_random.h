#pragma once
// The system's generator: xoshiro256** re-seeded from a nanosecond clock.

#include "solve/random.h"

#include <array>
#include <cstdint>

namespace vexilo {

class ClockRandom final : public Random {
public:
    // Reads a clock: nanoseconds on some fixed origin.
    using Clock = std::uint64_t (*)();

    // Reads the steady clock; the generator starts re-seeded.
    ClockRandom();
    // Reads the given clock instead (tests: a frozen or coarse clock).
    explicit ClockRandom(Clock clock);

    // New stream from one clock read mixed with a per-generator re-seed count:
    // two re-seeds never give the same stream, even within one clock tick.
    // Costs a clock read and five mixes; allocates nothing.
    void Reseed() override;
    // Uniform in 0..n-1 without modulo bias; 0 for n == 0.
    std::uint32_t Next(std::uint32_t n) override;

    // A fixed stream for the given seed, for reproducible checks.
    void Seed(std::uint64_t seed);
    // The next 64 raw bits of the stream.
    std::uint64_t NextU64();

    static std::uint64_t SteadyNanoseconds();

private:
    Clock clock_;
    std::uint64_t reseeds_ = 0;
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace vexilo
