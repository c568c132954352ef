#include "solve/clock_random.h"

#include <chrono>

namespace vexilo {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;  // odd: adding multiples of it never repeats

// The splitmix64 finaliser: a bijection on 64-bit values.
constexpr std::uint64_t Mix64(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

ClockRandom::ClockRandom() : ClockRandom(&SteadyNanoseconds) {}

ClockRandom::ClockRandom(Clock clock) : clock_(clock) { Reseed(); }

std::uint64_t ClockRandom::SteadyNanoseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void ClockRandom::Reseed()
{
    ++reseeds_;
    // For one clock value distinct counts give distinct seeds (kGolden is odd),
    // and Seed maps distinct seeds to distinct first state words.
    Seed(Mix64(clock_()) + reseeds_ * kGolden);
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

std::uint64_t ClockRandom::NextU64()
{
    auto &s = state_;
    const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

std::uint32_t ClockRandom::Next(std::uint32_t n)
{
    if (n == 0)
        return 0;
    // Lemire: the high half of x * n, rejecting the few low halves that would bias it.
    std::uint64_t m = (NextU64() >> 32) * std::uint64_t{n};
    if (static_cast<std::uint32_t>(m) < n) {
        const std::uint32_t threshold = (0u - n) % n;
        while (static_cast<std::uint32_t>(m) < threshold)
            m = (NextU64() >> 32) * std::uint64_t{n};
    }
    return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace vexilo
