#pragma once
// Signed 128-bit integer for Sosa numbers, descendant counts and powers of two. Arithmetic wraps
// modulo 2^128 and never reports overflow.
#include <cstdint>
#include <string>

namespace quorvel::model {

struct Int128 {
    std::int64_t high = 0;  ///< upper 64 bits (two's complement: the sign is its top bit)
    std::uint64_t low = 0;  ///< lower 64 bits

    constexpr Int128() = default;
    constexpr Int128(std::int64_t h, std::uint64_t l) : high(h), low(l) {}
    /// From a non-negative integer n: high 0, low n. A negative n is sign-extended.
    constexpr Int128(long long n) : high(n < 0 ? -1 : 0), low(static_cast<std::uint64_t>(n)) {}
    constexpr Int128(int n) : Int128(static_cast<long long>(n)) {}

    Int128 operator-() const;
    Int128 operator+(const Int128& b) const;
    Int128 operator-(const Int128& b) const;
    Int128 operator*(const Int128& b) const;
    /// Quotient truncated toward zero; a zero divisor ends the process with status 1.
    Int128 operator/(const Int128& b) const;
    /// Remainder with the sign of the dividend.
    Int128 operator%(const Int128& b) const;
    Int128 operator+=(const Int128& b);
    Int128 operator*=(const Int128& b);
    Int128 operator/=(const Int128& b);
    Int128& operator++();
    Int128& operator--();
    Int128 operator++(int);
    Int128 operator--(int);
    bool operator!=(const Int128& b) const { return high != b.high || low != b.low; }
    bool operator==(const Int128& b) const { return high == b.high && low == b.low; }

    bool is_negative() const { return high < 0; }
    bool is_zero() const { return high == 0 && low == 0; }

    /// 0 when a - b is zero, -1 when the wrapping difference is negative, 1 otherwise.
    static int compare(const Int128& a, const Int128& b);
    /// 10^n for n >= 0.
    static Int128 pow10(int n);
    /// Decimal text ("-12", "0").
    std::u16string to_wstring() const;
    /// Decimal text in UTF-8, for dumps.
    std::string to_string() const;
};

/// Generation of a Sosa number: 0 for n < 1, then 1 for 1, 2 for 2..3, k+1 for 2^k..2^(k+1)-1.
/// Halves n in place; pass a copy.
std::uint16_t sosa_generation(Int128& n);

}  // namespace quorvel::model
