#include "score.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace krb {

double ScoreValue(std::string_view text) {
    // Keep only the characters that may form a number, dropping the blanks
    // that do not break one, then take the longest number at the front.
    std::string compact;
    compact.reserve(text.size() < 64 ? text.size() : 64);
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n') continue;
        compact.push_back(ch);
        if (compact.size() >= 64) break;  // no score needs more digits than this
    }
    std::size_t i = 0;
    const std::size_t n = compact.size();
    auto digit = [&](std::size_t k) { return k < n && compact[k] >= '0' && compact[k] <= '9'; };
    std::size_t end = 0;
    if (i < n && (compact[i] == '+' || compact[i] == '-')) ++i;
    bool digits = false;
    while (digit(i)) { ++i; digits = true; }
    if (i < n && compact[i] == '.') {
        ++i;
        while (digit(i)) { ++i; digits = true; }
    }
    if (!digits) return 0.0;
    end = i;
    if (i < n && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < n && (compact[j] == '+' || compact[j] == '-')) ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            compact[i] = 'e';
            end = j;
        }
    }
    // from_chars, unlike strtod, does not follow the locale's decimal point.
    std::size_t start = compact[0] == '+' ? 1 : 0;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(compact.data() + start, compact.data() + end, value);
    (void)ptr;
    if (ec != std::errc{} || !std::isfinite(value)) return 0.0;
    return value;
}

std::string AddPoints(const std::string& score, int points) {
    const double sum = ScoreValue(score) + points;
    if (std::trunc(sum) == sum && std::fabs(sum) < 9007199254740992.0) {
        return std::to_string(static_cast<std::int64_t>(sum));
    }
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, sum);
    return ec == std::errc{} ? std::string(buf, ptr) : std::string("0");
}

}  // namespace krb
