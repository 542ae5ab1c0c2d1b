#pragma once

// The generator's own pseudo-random source. The state steps as
// state * 134775813 + 1 modulo 2^32; a draw below n takes the upper 16 bits
// of the new state modulo n. The game draws differently and shares nothing
// of this.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace vorlo {

inline constexpr std::uint32_t RandomMultiplier = 0x08088405;

// What a draw below n returns once the state has become `state`.
constexpr std::uint16_t DrawnBelow(std::uint32_t state, std::uint16_t n) {
    const auto high = static_cast<std::uint16_t>(state >> 16);
    return n == 0 ? 0 : static_cast<std::uint16_t>(high % n);
}

// Advances randomSeed, then returns a value in 0 to n - 1 (0 for n = 0).
constexpr std::uint16_t RandomBelow(std::uint32_t& randomSeed, std::uint16_t n) {
    randomSeed = randomSeed * RandomMultiplier + 1;
    return DrawnBelow(randomSeed, n);
}

// The state i steps on from state s is s * Multiplier + Increment, so the
// states of a run of draws can be worked out side by side.
struct RandomJump {
    std::uint32_t Multiplier = 1;
    std::uint32_t Increment = 0;

    constexpr std::uint32_t From(std::uint32_t s) const { return s * Multiplier + Increment; }
    constexpr RandomJump Next() const {
        return {Multiplier * RandomMultiplier, Increment * RandomMultiplier + 1};
    }
};

// hour * 256 + minute in the low 16 bits, second * 256 + hundredths of a
// second in the high 16 bits.
std::uint32_t SeedFromTimeOfDay(const std::tm& local, int hundredths);

// The seed for the local time of day at moment t.
std::uint32_t SeedFromTimePoint(std::chrono::system_clock::time_point t);

// The seed for the local time of day at this moment.
std::uint32_t SeedFromClock();

} // namespace vorlo
