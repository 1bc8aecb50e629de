#include "board/score.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace krb {

namespace {

constexpr long long kMostExponent = 4096;

// The number a score text starts with, as written: its sign, the digits
// before and after the point, and the power of ten after them.
struct Written {
    bool found = false;  // the text starts with a number
    bool negative = false;
    std::string whole;
    std::string fraction;
    long long exponent = 0;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

Written Read(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\n') compact.push_back(ch);

    Written w;
    const std::size_t n = compact.size();
    std::size_t i = 0;
    if (i < n && (compact[i] == '+' || compact[i] == '-')) w.negative = compact[i++] == '-';
    while (i < n && IsDigit(compact[i])) w.whole.push_back(compact[i++]);
    if (i < n && compact[i] == '.') {
        ++i;
        while (i < n && IsDigit(compact[i])) w.fraction.push_back(compact[i++]);
    }
    if (w.whole.empty() && w.fraction.empty()) return {};
    w.found = true;

    // An exponent counts only with a digit after its letter and sign; "1e"
    // is the number 1 followed by a letter.
    if (i < n && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::size_t j = i + 1;
        const bool down = j < n && compact[j] == '-';
        if (j < n && (compact[j] == '+' || compact[j] == '-')) ++j;
        if (j < n && IsDigit(compact[j])) {
            long long power = 0;
            const char* first = compact.data() + j;
            const char* last = compact.data() + n;
            const auto [end, error] = std::from_chars(first, last, power);
            (void)end;
            if (error == std::errc::result_out_of_range) power = std::numeric_limits<long long>::max();
            w.exponent = down ? -power : power;
        }
    }
    if (w.exponent > kMostExponent || w.exponent < -kMostExponent) return {};
    return w;
}

// Whole decimal digits, most significant first, without leading zeros; the
// empty string is 0.
std::string Trimmed(std::string digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

int Compare(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

std::string Sum(const std::string& a, const std::string& b) {
    std::string out;
    int carry = 0;
    for (std::size_t k = 0; k < a.size() || k < b.size() || carry != 0; ++k) {
        int d = carry;
        if (k < a.size()) d += a[a.size() - 1 - k] - '0';
        if (k < b.size()) d += b[b.size() - 1 - k] - '0';
        out.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    return Trimmed(std::string(out.rbegin(), out.rend()));
}

// a − b for a ≥ b.
std::string Difference(const std::string& a, const std::string& b) {
    std::string out;
    int borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        int d = a[a.size() - 1 - k] - '0' - borrow;
        if (k < b.size()) d -= b[b.size() - 1 - k] - '0';
        borrow = d < 0 ? 1 : 0;
        out.push_back(static_cast<char>('0' + d + 10 * borrow));
    }
    return Trimmed(std::string(out.rbegin(), out.rend()));
}

// 1 − 0.fraction, as the digits after the point; the fraction's last digit
// is not 0.
std::string Complement(const std::string& fraction) {
    std::string out = fraction;
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = static_cast<char>('0' + (k + 1 == out.size() ? 10 : 9) - (out[k] - '0'));
    return out;
}

// A number as the game writes it: sign, whole digits, fraction digits.
struct Decimal {
    bool negative = false;
    std::string whole;     // no leading zeros; empty for 0
    std::string fraction;  // no trailing zeros
};

Decimal DecimalOf(const Written& w) {
    Decimal x;
    if (!w.found) return x;
    // The exponent moves the point; the bound on it keeps the digits few.
    const std::string digits = w.whole + w.fraction;
    const long long point = static_cast<long long>(w.whole.size()) + w.exponent;
    if (point <= 0) {
        x.fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<long long>(digits.size())) {
        x.whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        x.whole = digits.substr(0, static_cast<std::size_t>(point));
        x.fraction = digits.substr(static_cast<std::size_t>(point));
    }
    x.whole = Trimmed(x.whole);
    while (!x.fraction.empty() && x.fraction.back() == '0') x.fraction.pop_back();
    x.negative = w.negative;
    return x;
}

// x + p for whole p ≥ 0.
Decimal Plus(Decimal x, const std::string& p) {
    if (!x.negative) {
        x.whole = Sum(x.whole, p);
        return x;
    }
    // −(w.f) + p
    const int order = Compare(x.whole, p);
    if (order > 0 || (order == 0 && !x.fraction.empty())) {
        x.whole = Difference(x.whole, p);  // still below zero: −((w − p).f)
        return x;
    }
    Decimal y;  // p − w.f ≥ 0
    if (x.fraction.empty()) {
        y.whole = Difference(p, x.whole);
    } else {
        y.whole = Difference(Difference(p, x.whole), "1");
        y.fraction = Complement(x.fraction);
    }
    return y;
}

std::string Text(const Decimal& x) {
    const bool zero = x.whole.empty() && x.fraction.empty();
    std::string out = x.negative && !zero ? "-" : "";
    out += x.whole.empty() ? "0" : x.whole;
    if (!x.fraction.empty()) out += "." + x.fraction;
    return out;
}

}  // namespace

double ScoreValue(std::string_view text) {
    const Written w = Read(text);
    if (!w.found) return 0.0;
    std::string number = w.negative ? "-" : "";
    number += w.whole + "." + w.fraction + "e" + std::to_string(w.exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one, the place of the
        // first digit that is not 0 tells.
        const std::string digits = w.whole + w.fraction;
        const std::size_t lead = digits.find_first_not_of('0');
        const bool large = lead != std::string::npos &&
                           static_cast<long long>(w.whole.size()) - static_cast<long long>(lead) + w.exponent > 0;
        const double size = large ? std::numeric_limits<double>::infinity() : 0.0;
        return w.negative ? -size : size;
    }
    return error == std::errc() ? value : 0.0;
}

namespace {

std::string SumText(const std::string& score, int points) {
    Decimal x = DecimalOf(Read(score));
    // A negative amount is the same sum with both signs turned.
    const bool down = points < 0;
    if (down) x.negative = !x.negative;
    const long long amount = down ? -static_cast<long long>(points) : points;
    Decimal sum = Plus(x, Trimmed(std::to_string(amount)));
    if (down) sum.negative = !sum.negative;
    return Text(sum);
}

}  // namespace

std::string AddPoints(const std::string& score, int points) {
    std::string sum = SumText(score, points);
    return sum.size() <= kLongestScore ? sum : score;
}

int CompareScores(std::string_view a, std::string_view b) {
    const Decimal x = DecimalOf(Read(a));
    const Decimal y = DecimalOf(Read(b));
    auto zero = [](const Decimal& d) { return d.whole.empty() && d.fraction.empty(); };
    // The sign of each, 0 for any form of zero.
    const int sx = zero(x) ? 0 : x.negative ? -1 : 1;
    const int sy = zero(y) ? 0 : y.negative ? -1 : 1;
    if (sx != sy) return sx < sy ? -1 : 1;
    if (sx == 0) return 0;
    // Same sign: compare the sizes, then negate for two numbers below zero.
    int order = Compare(x.whole, y.whole);
    if (order == 0) {
        // Fractions without trailing zeros order as their digit strings.
        const int c = x.fraction.compare(y.fraction);
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return sx > 0 ? order : -order;
}

}  // namespace krb
