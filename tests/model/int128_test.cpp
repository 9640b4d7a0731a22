/*
 * Unit tests for a signed 128-bit integer whose value is held as a signed high half and an
 * unsigned low half. They check truncating division and remainder, carries and borrows between the
 * halves, overflow into the sign bit, decimal text, three-way comparison and sosa_generation.
 */
#include "model/int128.h"

#include <gtest/gtest.h>

#include <cstdint>

using quorvel::model::Int128;
using quorvel::model::sosa_generation;

namespace {
// All 64 bits set: the largest low half, so adding one must carry into the high half.
constexpr std::uint64_t kOnes = ~std::uint64_t(0);
}

TEST(Int128, DivisionAndRemainderTruncateTowardZero) {
    struct Case {
        // Each case is dividend, divisor, quotient and remainder. The remainder takes the
        // dividend's sign, e.g. -7 / 2 gives -3 remainder -1, since -3 * 2 - 1 = -7.
        long long a, b, q, r;
    } cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
        {5, 9, 0, 5}, {9, 9, 1, 0},    {123456789, 1, 123456789, 0}, {123456789, -1, -123456789, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int128(c.a) / Int128(c.b), Int128(c.q)) << c.a << "/" << c.b;
        EXPECT_EQ(Int128(c.a) % Int128(c.b), Int128(c.r)) << c.a << "%" << c.b;
    }
    Int128 big = Int128::pow10(30);
    EXPECT_EQ((big / Int128(1000)).to_string(), "1000000000000000000000000000");
}

TEST(Int128, DivisionByZeroExitsWithStatusOne) {
    // Division by zero must end the process with exit code 1; the empty pattern accepts any stderr
    // output.
    EXPECT_EXIT((void)(Int128(1) / Int128(0)), testing::ExitedWithCode(1), "");
}

TEST(Int128, CarryBorrowAndIncrementAcrossHalves) {
    // High 0 and low all ones is 2^64 - 1, so adding one gives high 1, low 0.
    Int128 a(0, kOnes);
    Int128 s = a + Int128(1);
    EXPECT_EQ(s.high, 1);
    EXPECT_EQ(s.low, 0u);
    // 0 - 1 borrows through both halves, leaving every bit set, which is -1.
    Int128 m = Int128(0) - Int128(1);
    EXPECT_EQ(m.high, -1);
    EXPECT_EQ(m.low, kOnes);
    Int128 d(1, 0);
    --d;
    EXPECT_EQ(d.high, 0);
    EXPECT_EQ(d.low, kOnes);
    ++d;
    EXPECT_EQ(d, Int128(1, 0));
    Int128 p(5);
    EXPECT_EQ(p++, Int128(5));
    EXPECT_EQ(p, Int128(6));
    EXPECT_EQ((-Int128(12)).high, -1);
}

TEST(Int128, DoublingReachesTheSignBit) {
    Int128 v(1);
    // After 126 doublings the value is 2^126, bit 62 of the high half. One more doubling sets bit
    // 63, the sign bit.
    for (int i = 0; i < 126; ++i) v *= Int128(2);
    EXPECT_EQ(v.high, std::int64_t(1) << 62);
    EXPECT_FALSE(v.is_negative());
    v *= Int128(2);
    EXPECT_TRUE(v.is_negative());
    EXPECT_EQ(static_cast<std::uint64_t>(v.high), std::uint64_t(1) << 63);
    EXPECT_EQ(v.low, 0u);
    EXPECT_EQ(Int128(-3) * Int128(4), Int128(-12));
    EXPECT_EQ(Int128(-3) * Int128(-4), Int128(12));
}

TEST(Int128, DecimalText) {
    EXPECT_EQ(Int128().to_wstring(), u"0");
    EXPECT_EQ(Int128(-12).to_wstring(), u"-12");
    // High INT64_MAX with low all ones is the largest value, 2^127 - 1.
    EXPECT_EQ(Int128(INT64_MAX, kOnes).to_wstring(), u"170141183460469231731687303715884105727");
    EXPECT_EQ(Int128::pow10(0), Int128(1));
    EXPECT_EQ(Int128::pow10(1), Int128(10));
    EXPECT_EQ(Int128::pow10(19).to_string(), "10000000000000000000");
    EXPECT_EQ(Int128::pow10(38).to_string(), "1" + std::string(38, '0'));
}

TEST(Int128, CompareAndSosaGeneration) {
    EXPECT_EQ(Int128::compare(Int128(3), Int128(5)), -1);
    EXPECT_EQ(Int128::compare(Int128(5), Int128(3)), 1);
    EXPECT_EQ(Int128::compare(Int128(4), Int128(4)), 0);
    struct Case {
        long long n;
        int generation;
    } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {7, 3}, {64, 7}, {127, 7}, {128, 8}};
    for (const auto& c : cases) {
        Int128 n(c.n);
        EXPECT_EQ(sosa_generation(n), c.generation) << c.n;
    }
}
