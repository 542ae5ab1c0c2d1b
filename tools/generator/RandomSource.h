#pragma once

// The generator's own pseudo-random source. The state steps as
// state * 134775813 + 1 modulo 2^32; a draw below n takes the upper 16 bits
// of the new state modulo n. The game's source steps and is seeded alike
// but draws differently; each program has its own, as neither links
// anything of the other.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace vorlo {

// Advances randomSeed, then returns a value in 0 to n - 1 (0 for n = 0).
constexpr std::uint16_t RandomBelow(std::uint32_t& randomSeed, std::uint16_t n) {
    randomSeed = randomSeed * 134775813u + 1;
    return n == 0 ? 0 : static_cast<std::uint16_t>((randomSeed >> 16) % n);
}

// hour * 256 + minute in the low 16 bits, second * 256 + hundredths of a
// second in the high 16 bits.
std::uint32_t SeedFromTimeOfDay(const std::tm& local, int hundredths);

// The seed for the local time of day at moment t.
std::uint32_t TimeOfDaySeed(std::chrono::system_clock::time_point t);

} // namespace vorlo
