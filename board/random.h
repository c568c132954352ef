// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pseudo-random generator. The system re-seeds it from the clock right
// before each use; tests inject a deterministic one to pin outcomes.

#include <cstdint>

namespace vexilo {

class Random {
public:
    virtual ~Random() = default;
    // Re-seeds from the clock (a deterministic generator may ignore this).
    virtual void Reseed() = 0;
    // A uniform integer in 0..n-1, for n >= 1; no modulo bias.
    virtual std::uint32_t Next(std::uint32_t n) = 0;
};

}  // namespace vexilo
