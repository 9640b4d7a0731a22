/*
 * Int128 arithmetic converts the two 64-bit halves to the compiler's unsigned 128-bit integer,
 * does the operation there and splits the result back. So addition, subtraction, multiplication
 * and negation wrap modulo 2^128 with no sign handling. Division works on magnitudes and reapplies
 * the sign, and remainder, comparison, text and Sosa generations are built on these operators.
 */
#include "model/int128.h"

#include <cstdlib>

namespace quorvel::model {

namespace {
using u128 = unsigned __int128;

// high is cast to unsigned before the shift, so a negative value keeps its two's-complement bits.
u128 to_u(const Int128& v) { return (static_cast<u128>(static_cast<std::uint64_t>(v.high)) << 64) | v.low; }
Int128 from_u(u128 v) {
    return Int128(static_cast<std::int64_t>(static_cast<std::uint64_t>(v >> 64)), static_cast<std::uint64_t>(v));
}
// Negation modulo 2^128, so the most negative value still maps to 2^127.
u128 magnitude(const Int128& v) { return v.is_negative() ? u128(0) - to_u(v) : to_u(v); }
}  // namespace

Int128 Int128::operator-() const { return from_u(u128(0) - to_u(*this)); }
Int128 Int128::operator+(const Int128& b) const { return from_u(to_u(*this) + to_u(b)); }
Int128 Int128::operator-(const Int128& b) const { return from_u(to_u(*this) - to_u(b)); }
Int128 Int128::operator*(const Int128& b) const { return from_u(to_u(*this) * to_u(b)); }

Int128 Int128::operator/(const Int128& b) const {
    if (b.is_zero()) std::exit(1);
    const bool negate = is_negative() != b.is_negative();
    // Example: -7 / 2 gives magnitudes 7 / 2 = 3, and the signs differ, so the result is -3.
    const u128 q = magnitude(*this) / magnitude(b);
    return negate ? from_u(u128(0) - q) : from_u(q);
}

// Example: -7 % 2 = -7 - (-3 * 2) = -1.
Int128 Int128::operator%(const Int128& b) const { return *this - (*this / b) * b; }
Int128 Int128::operator+=(const Int128& b) { return *this = *this + b; }
Int128 Int128::operator*=(const Int128& b) { return *this = *this * b; }
Int128 Int128::operator/=(const Int128& b) { return *this = *this / b; }

Int128& Int128::operator++() {
    if (++low == 0) high = static_cast<std::int64_t>(static_cast<std::uint64_t>(high) + 1);
    return *this;
}
Int128& Int128::operator--() {
    if (low-- == 0) high = static_cast<std::int64_t>(static_cast<std::uint64_t>(high) - 1);
    return *this;
}
Int128 Int128::operator++(int) {
    Int128 old = *this;
    ++*this;
    return old;
}
Int128 Int128::operator--(int) {
    Int128 old = *this;
    --*this;
    return old;
}

int Int128::compare(const Int128& a, const Int128& b) {
    const Int128 d = a - b;
    if (d.is_zero()) return 0;
    return d.is_negative() ? -1 : 1;
}

Int128 Int128::pow10(int n) {
    if (n <= 0) return Int128(1);
    if (n == 1) return Int128(10);
    // Example: n = 5 gives h = 10^2, r = 10^4, and odd n makes it 10^5.
    Int128 h = pow10(n / 2);
    Int128 r = h * h;
    if (n % 2) r = r * Int128(10);
    return r;
}

std::u16string Int128::to_wstring() const {
    const std::string s = to_string();
    return std::u16string(s.begin(), s.end());
}

std::string Int128::to_string() const {
    u128 v = magnitude(*this);
    std::string digits;
    do {
        // Prepends the lowest digit first, and do-while still yields "0" for zero.
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    if (is_negative()) digits.insert(digits.begin(), '-');
    return digits;
}

std::uint16_t sosa_generation(Int128& n) {
    if ((n - Int128(1)).is_negative()) return 0;
    std::uint16_t g = 1;
    const Int128 one(1), two(2);
    // Example: n = 5 halves to 2 and then to 1, so g goes from 1 to 3.
    while (n != one) {
        n = n / two;
        ++g;
    }
    return g;
}

}  // namespace quorvel::model
