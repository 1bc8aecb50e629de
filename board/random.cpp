#include "board/random.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace krb {

namespace {

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void StdRandom::reseed(double seed) {
    // Every bit of the time of day, fraction included, goes into the seed,
    // spread over the four words of the state by splitmix64; neighbouring
    // seeds give unrelated sequences, and the state is never all zero.
    std::uint64_t x = 0;
    std::memcpy(&x, &seed, sizeof x);
    for (std::uint64_t& word : state_) {
        x += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        word = z ^ (z >> 31);
    }
}

double StdRandom::next() {
    // xoshiro256**; the top 53 bits make a double in [0, 1), never 1.
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

double SystemClock::secondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double micros =
        static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micros / 1e6;
}

}  // namespace krb
