// The ordering and the text form of amounts.
#include "src/wallet/Amount.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Vorn::Wallet {

namespace {

constexpr std::array<const char*, 16> kSuffixes = {"",  "k",  "M",  "B",  "T",  "P",  "E",  "Z",
                                                   "Y", "Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg"};

// The nearest integer, ties to the even one, whatever the floating-point rounding mode.
double RoundHalfEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

}  // namespace

std::strong_ordering Amount::Order(double a, double b) {
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    if (nanA || nanB) return nanA == nanB ? std::strong_ordering::equal : nanA ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a < b) return std::strong_ordering::less;
    if (a > b) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

int Amount::CompareTo(const Amount& other) const {
    const auto order = Order(value_, other.value_);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int Amount::CompareTo(const std::any& other) const {
    if (!other.has_value()) return 1;
    if (const Amount* amount = std::any_cast<Amount>(&other)) return CompareTo(*amount);
    throw std::invalid_argument("Object must be of type Amount");
}

std::string Amount::ToString() const {
    if (std::isnan(value_)) return "NaN";
    if (value_ < 1000.0) {
        // NOTE: saturated to the 32-bit range: a cast of a larger magnitude has no defined result.
        constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
        const double truncated = std::trunc(value_);
        return std::to_string(truncated < lowest ? std::numeric_limits<std::int32_t>::min() : static_cast<std::int32_t>(truncated));
    }
    double a = value_;
    std::size_t n = 0;
    // NOTE: stops at the first index past the suffixes, which the text can not show anyway,
    // so that an infinite value ends the loop.
    while (RoundHalfEven(a) >= 1000.0 && n < kSuffixes.size()) {
        a /= 1000.0;
        ++n;
    }
    if (n >= kSuffixes.size()) return "Infinity";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", RoundHalfEven(a * 100.0) / 100.0, kSuffixes[n]);
    return text;
}

}  // namespace Vorn::Wallet
