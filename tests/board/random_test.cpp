// The game's own generator and clock: draws stay in [0, 1) and spread
// evenly over the cells and colours; a seed decides the whole sequence.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "board/random.h"

namespace krb {
namespace {

std::vector<double> Draws(StdRandom& random, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(random.next());
    return out;
}

TEST(StdRandom, SameSeedSameDrawsOtherSeedOtherDraws) {
    StdRandom a, b;
    a.reseed(43200.25);
    b.reseed(43200.25);
    EXPECT_EQ(Draws(a, 50), Draws(b, 50));
    // Seeds a microsecond apart, as two givings in quick succession would be.
    b.reseed(43200.250001);
    a.reseed(43200.25);
    EXPECT_NE(Draws(a, 50), Draws(b, 50));
    // A reseed starts the sequence over, wherever it had got to.
    a.reseed(7.5);
    const auto first = Draws(a, 20);
    Draws(a, 1000);
    a.reseed(7.5);
    EXPECT_EQ(Draws(a, 20), first);
}

TEST(StdRandom, DrawsCoverCellsAndColoursEvenly) {
    for (double seed : {0.0, 1.0, 43200.25, 86399.999999}) {
        StdRandom random;
        random.reseed(seed);
        std::array<int, 101> cells{};
        std::array<int, 6> colours{};
        constexpr int kDraws = 50000;
        for (int i = 0; i < kDraws; ++i) {
            const double r = random.next();
            ASSERT_GE(r, 0.0);
            ASSERT_LT(r, 1.0);
            ++cells[static_cast<int>(std::floor(r * 100 + 1))];
            ++colours[static_cast<int>(std::floor(random.next() * 5 + 1))];
        }
        // Expected 500 per cell and 10000 per colour; the bounds lie about
        // six standard deviations out, so a fair generator never fails them.
        for (int k = 1; k <= 100; ++k) {
            EXPECT_GT(cells[k], 370) << "seed " << seed << " cell " << k;
            EXPECT_LT(cells[k], 630) << "seed " << seed << " cell " << k;
        }
        for (int c = 1; c <= 5; ++c) {
            EXPECT_GT(colours[c], 9400) << "seed " << seed << " colour " << c;
            EXPECT_LT(colours[c], 10600) << "seed " << seed << " colour " << c;
        }
    }
}

TEST(SystemClock, SecondsSinceMidnightWithAFraction) {
    SystemClock clock;
    const double t = clock.secondsSinceMidnight();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 86400.0);
    // Two readings a little apart differ: the fraction of a second counts,
    // so two givings within one second are seeded differently.
    double later = t;
    for (int i = 0; i < 1000000 && later == t; ++i) later = clock.secondsSinceMidnight();
    EXPECT_NE(later, t);
}

}  // namespace
}  // namespace krb
