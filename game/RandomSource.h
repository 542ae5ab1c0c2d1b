#pragma once

// The game's own pseudo-random source: a linear congruential generator on a
// 32-bit seed, seeded once at start-up from the time of day.

#include <chrono>
#include <cstdint>

namespace vorlo {

class RandomSource {
public:
    void Seed(std::uint32_t seed) { seed_ = seed; }

    // Advances the seed, then maps the new seed onto 0 to 23 by its share of
    // 2^32 (the high word of seed * 24), not by a remainder.
    std::uint8_t Draw() {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<std::uint8_t>((std::uint64_t{seed_} * 24) >> 32);
    }

private:
    std::uint32_t seed_ = 0;
};

// Hour * 256 + minute in the low 16 bits, second * 256 + hundredths in the high.
constexpr std::uint32_t SeedFromTimeOfDay(int hour, int minute, int second, int hundredths) {
    const auto low = static_cast<std::uint32_t>(hour * 256 + minute) & 0xFFFFu;
    const auto high = static_cast<std::uint32_t>(second * 256 + hundredths) & 0xFFFFu;
    return high << 16 | low;
}

// The seed for the local time of day at moment t.
std::uint32_t TimeOfDaySeed(std::chrono::system_clock::time_point t);

} // namespace vorlo
