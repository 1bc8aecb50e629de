#include "random.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace krb {

void StdRandom::reseed(double seed) {
    // Every bit of the time of day, fraction included, goes into the seed.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    engine_.seed(bits);
}

double StdRandom::next() {
    return std::generate_canonical<double, 53>(engine_);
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
