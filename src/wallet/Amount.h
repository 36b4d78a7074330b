// An amount of money: one double with the wallet's ordering and text form.
#pragma once

#include <any>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace Vorn::Wallet {

// A value type. Made implicitly from a 32-bit integer or a double and turned back into a
// double implicitly. Equality is the doubles' equality (so not-a-number equals nothing); the
// ordering is the total order of doubles in which not-a-number lies below every other value.
class Amount {
public:
    constexpr Amount() = default;
    constexpr Amount(std::int32_t value) : value_(static_cast<double>(value)) {}
    constexpr Amount(double value) : value_(value) {}
    constexpr operator double() const { return value_; }
    constexpr double value() const { return value_; }

    // Below 1000 (every negative value too) the value truncated toward zero, in digits ("999");
    // otherwise the value in thousands, millions... with two decimals and a suffix ("1.50k",
    // "2.50M"), up to "Gg" (1000^15); from 1000^16 on "Infinity". Not-a-number is "NaN".
    std::string ToString() const;

    // -1, 0 or 1 by the total order.
    int CompareTo(const Amount& other) const;
    // The same for an object of any kind: nothing (an empty any) is below every amount (1);
    // anything that is not an Amount throws std::invalid_argument "Object must be of type
    // Amount".
    int CompareTo(const std::any& other) const;

    // With plain numbers of any arithmetic type: exact matches, so that mixing an Amount with
    // a number never weighs the number against the conversion of the Amount to a double.
    template <class N>
    static constexpr bool kNumber = std::is_arithmetic_v<N>;

    friend constexpr bool operator==(const Amount& a, const Amount& b) { return a.value_ == b.value_; }
    template <class N>
        requires kNumber<N>
    friend constexpr bool operator==(const Amount& a, N b) {
        return a.value_ == static_cast<double>(b);
    }
    friend std::strong_ordering operator<=>(const Amount& a, const Amount& b) { return Order(a.value_, b.value_); }
    template <class N>
        requires kNumber<N>
    friend std::strong_ordering operator<=>(const Amount& a, N b) {
        return Order(a.value_, static_cast<double>(b));
    }

    friend constexpr Amount operator+(const Amount& a, const Amount& b) { return Amount(a.value_ + b.value_); }
    template <class N>
        requires kNumber<N>
    friend constexpr Amount operator+(const Amount& a, N b) {
        return Amount(a.value_ + static_cast<double>(b));
    }
    template <class N>
        requires kNumber<N>
    friend constexpr Amount operator+(N a, const Amount& b) {
        return Amount(static_cast<double>(a) + b.value_);
    }
    friend constexpr Amount operator-(const Amount& a, const Amount& b) { return Amount(a.value_ - b.value_); }
    template <class N>
        requires kNumber<N>
    friend constexpr Amount operator-(const Amount& a, N b) {
        return Amount(a.value_ - static_cast<double>(b));
    }
    template <class N>
        requires kNumber<N>
    friend constexpr Amount operator-(N a, const Amount& b) {
        return Amount(static_cast<double>(a) - b.value_);
    }
    constexpr Amount operator-() const { return Amount(-value_); }

private:
    static std::strong_ordering Order(double a, double b);

    double value_ = 0.0;
};

}  // namespace Vorn::Wallet

template <>
struct std::hash<Vorn::Wallet::Amount> {
    std::size_t operator()(const Vorn::Wallet::Amount& amount) const noexcept { return std::hash<double>{}(amount.value()); }
};
