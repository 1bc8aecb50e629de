#pragma once
// The game's own random source and clock, used when nothing is injected.

#include <cstdint>
#include <random>

#include "board/seams.h"

namespace krb {

class StdRandom : public RandomSource {
public:
    void reseed(double seed) override;
    double next() override;

private:
    // xoshiro256** state, as seeded with 0 until the first reseed. Seeding it
    // takes four steps, which matters because every giving of balls re-seeds.
    std::uint64_t state_[4] = {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full,
                               0xf88bb8a8724c81ecull};
};

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override;
};

}  // namespace krb
