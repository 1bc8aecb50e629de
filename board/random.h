#pragma once
// The game's own random source and clock, used when nothing is injected.

#include <random>

#include "seams.h"

namespace krb {

class StdRandom : public RandomSource {
public:
    void reseed(double seed) override;
    double next() override;

private:
    std::mt19937_64 engine_{0};
};

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override;
};

}  // namespace krb
