#include "audio_rsp/vector_unit.h"
#include "audio_rsp/vector_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace vector_unit_test {

using namespace audio_rsp;

constexpr int kVd = 1;
constexpr int kVs = 2;
constexpr int kVt = 3;

void fill(RspVectorUnit& vu, int reg, std::uint16_t value) { vu.v[reg].e.fill(value); }

// Every lane's accumulator set to a signed 48-bit value.
void fill_accumulator(RspVectorUnit& vu, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    vu.acc_high.e.fill(static_cast<std::uint16_t>(bits >> 32));
    vu.acc_mid.e.fill(static_cast<std::uint16_t>(bits >> 16));
    vu.acc_low.e.fill(static_cast<std::uint16_t>(bits));
}

std::uint64_t acc48(const RspVectorUnit& vu, int lane) {
    return (std::uint64_t{acc_slice(vu, lane, AccumulatorSlice::high)} << 32) |
           (std::uint64_t{acc_slice(vu, lane, AccumulatorSlice::mid)} << 16) |
           acc_slice(vu, lane, AccumulatorSlice::low);
}

using Op = std::function<void(RspVectorUnit&, int, int, int, int)>;

struct ArithmeticCase {
    std::string name;
    Op op;
    std::uint16_t s;
    std::uint16_t t;
    std::int64_t acc_before;
    std::uint16_t expected;
    std::uint64_t expected_acc;  // 48 bits: high, mid, low
};

class VectorArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(VectorArithmetic, GivesResultAndAccumulator) {
    const ArithmeticCase& c = GetParam();
    RspVectorUnit vu{};
    fill(vu, kVs, c.s);
    fill(vu, kVt, c.t);
    fill_accumulator(vu, c.acc_before);
    c.op(vu, kVd, kVs, kVt, 0);
    for (int n = 0; n < kLanes; ++n) {
        EXPECT_EQ(vu.v[kVd].e[n], c.expected) << "lane " << n;
        EXPECT_EQ(acc48(vu, n), c.expected_acc) << "lane " << n;
    }
}

// Accumulator start values are given as signed 48-bit numbers.
constexpr std::int64_t kAcc(std::int64_t v) { return v; }

INSTANTIATE_TEST_SUITE_P(
    Operations, VectorArithmetic,
    ::testing::Values(
        ArithmeticCase{"vmulf_min_by_min_saturates", vmulf, 0x8000, 0x8000, 0, 0x7FFF, 0x0000'8000'8000},
        ArithmeticCase{"vmulf_half_by_half", vmulf, 0x4000, 0x4000, 0, 0x2000, 0x0000'2000'8000},
        ArithmeticCase{"vmulf_rounds_towards_floor", vmulf, 0x7FFF, 0xFFFF, 0, 0xFFFF, 0xFFFF'FFFF'8002},
        ArithmeticCase{"vmulf_ignores_old_accumulator", vmulf, 1, 1, kAcc(0x1234'5678), 0, 0x0000'0000'8002},
        ArithmeticCase{"vmudh_max_saturates", vmudh, 0x7FFF, 0x7FFF, 0, 0x7FFF, 0x3FFF'0001'0000},
        ArithmeticCase{"vmudh_min_by_max_saturates", vmudh, 0x8000, 0x7FFF, 0, 0x8000, 0xC000'8000'0000},
        ArithmeticCase{"vmudh_small", vmudh, 3, 0xFFFE, 0, 0xFFFA, 0xFFFF'FFFA'0000},
        ArithmeticCase{"vmudl_unsigned_high_half", vmudl, 0xFFFF, 0xFFFF, 0, 0xFFFE, 0x0000'0000'FFFE},
        ArithmeticCase{"vmudm_minus_one_by_ffff", vmudm, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF'FFFF'0001},
        ArithmeticCase{"vmudm_never_saturates", vmudm, 0x7FFF, 0xFFFF, 0, 0x7FFE, 0x0000'7FFE'8001},
        ArithmeticCase{"vmudn_unsigned_by_signed", vmudn, 0xFFFF, 0xFFFF, 0, 0x0001, 0xFFFF'FFFF'0001},
        ArithmeticCase{"vmacf_adds_twice_the_product", vmacf, 0x7FFF, 0x7FFF, 0, 0x7FFE, 0x0000'7FFE'0002},
        ArithmeticCase{"vmacf_negative_saturates", vmacf, 0x8000, 0x7FFF, kAcc(-0x20000), 0x8000, 0xFFFF'7FFF'0000},
        ArithmeticCase{"vmadh_wraps_at_48_bits", vmadh, 0x7FFF, 0x7FFF, kAcc(0x7FFF'0000'0000), 0x8000,
                       0xBFFE'0001'0000},
        ArithmeticCase{"vmadm_signed_by_unsigned", vmadm, 0xFFFF, 0x8000, kAcc(0x10000), 0x0000, 0x0000'0000'8000},
        ArithmeticCase{"vmadn_in_range_gives_low", vmadn, 0, 0, kAcc(0x1234'5678), 0x5678, 0x0000'1234'5678},
        ArithmeticCase{"vmadn_above_range_gives_ffff", vmadn, 0, 0, kAcc(0x8000'0000), 0xFFFF, 0x0000'8000'0000},
        ArithmeticCase{"vmadn_below_range_gives_zero", vmadn, 0, 0, kAcc(-0x8001'0000LL), 0x0000, 0xFFFF'7FFF'0000},
        ArithmeticCase{"vmadn_negative_in_range", vmadn, 0, 0, kAcc(-0x8000), 0x8000, 0xFFFF'FFFF'8000},
        ArithmeticCase{"vmadn_adds_unsigned_by_signed", vmadn, 0x8000, 2, kAcc(0), 0x0000, 0x0000'0001'0000},
        ArithmeticCase{"vadd_saturates_keeps_wrapped_low", vadd, 0x7FFF, 1, kAcc(0x0001'0002'0003), 0x7FFF,
                       0x0001'0002'8000},
        ArithmeticCase{"vsub_saturates_keeps_wrapped_low", vsub, 0x8000, 1, 0, 0x8000, 0x0000'0000'7FFF},
        ArithmeticCase{"vsubc_wraps", vsubc, 1, 2, 0, 0xFFFF, 0x0000'0000'FFFF},
        ArithmeticCase{"vand", vand, 0xF0F0, 0x3C3C, 0, 0x3030, 0x0000'0000'3030},
        ArithmeticCase{"vxor", vxor, 0xF0F0, 0x3C3C, 0, 0xCCCC, 0x0000'0000'CCCC}),
    [](const ::testing::TestParamInfo<ArithmeticCase>& info) { return info.param.name; });

TEST(VectorAccumulator, KeepsTheTrueSumWhileTheResultSaturates) {
    RspVectorUnit vu{};
    fill(vu, kVs, 0x7FFF);
    fill(vu, kVt, 0x7FFF);
    vmudh(vu, kVd, kVs, kVt, 0);
    vmadh(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(vu.v[kVd].e[0], 0x7FFF);
    fill(vu, kVt, static_cast<std::uint16_t>(-0x7FFF));
    vmadh(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(vu.v[kVd].e[0], 0x7FFF);  // still 0x3FFF0001 in bits 16-47
    vmadh(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(vu.v[kVd].e[0], 0x0000);
    EXPECT_EQ(acc48(vu, 0), 0u);
}

TEST(VectorAccumulator, CarriesFromLowThroughMiddleIntoHigh) {
    RspVectorUnit vu{};
    fill_accumulator(vu, 0xFFFF'FFFF);  // high 0, mid 0xFFFF, low 0xFFFF
    fill(vu, kVs, 1);
    fill(vu, kVt, 1);
    vmadn(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(acc48(vu, 0), 0x0001'0000'0000u);
    EXPECT_EQ(vu.v[kVd].e[0], 0xFFFF);  // now beyond the signed 32-bit range
}

TEST(VectorFlags, SubtractWithCarryRecordsBorrowAndInequality) {
    RspVectorUnit vu{};
    vu.v[kVs].e = {1, 5, 0xFFFF, 0, 0, 0, 0, 0};
    vu.v[kVt].e = {2, 5, 0x0001, 0, 0, 0, 0, 1};
    vsubc(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(vu.vco_carry, 0b1000'0001);
    EXPECT_EQ(vu.vco_not_equal, 0b1000'0101);
    // The borrow then feeds vsub, which clears the flags.
    vu.v[kVs].e.fill(10);
    vu.v[kVt].e.fill(3);
    vsub(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(vu.v[kVd].e[0], 6);
    EXPECT_EQ(vu.v[kVd].e[1], 7);
    EXPECT_EQ(vu.vco_carry, 0);
    EXPECT_EQ(vu.vco_not_equal, 0);
}

TEST(VectorFlags, AddUsesTheCarryAndClearsIt) {
    RspVectorUnit vu{};
    fill(vu, kVs, 1);
    fill(vu, kVt, 1);
    vu.vco_carry = 0b0000'0010;
    vu.vco_not_equal = 0xFF;
    vadd(vu, kVd, kVs, kVt, 0);
    EXPECT_EQ(vu.v[kVd].e[0], 2);
    EXPECT_EQ(vu.v[kVd].e[1], 3);
    EXPECT_EQ(vu.vco_carry, 0);
    EXPECT_EQ(vu.vco_not_equal, 0);
}

TEST(VectorSelect, GreaterOrEqualPicksSignedMaximumAndSetsCompareBits) {
    RspVectorUnit vu{};
    vu.v[kVs].e = {3, 2, 0x8000, 0x7FFF, 5, 5, 0xFFFF, 0};
    vu.v[kVt].e = {2, 3, 0x7FFF, 0x8000, 5, 5, 0, 0xFFFF};
    vu.vco_carry = 0b0010'0000;
    vu.vco_not_equal = 0b0010'0000;  // lane 5: equal but blocked
    vu.vcc_clip = 0xFF;
    vge(vu, kVd, kVs, kVt, 0);
    const std::array<std::uint16_t, 8> expected{3, 3, 0x7FFF, 0x7FFF, 5, 5, 0, 0};
    EXPECT_EQ(vu.v[kVd].e, expected);
    EXPECT_EQ(vu.vcc_compare, 0b1001'1001);
    EXPECT_EQ(vu.vcc_clip, 0);
    EXPECT_EQ(vu.vco_carry | vu.vco_not_equal, 0);
    EXPECT_EQ(acc_slice(vu, 3, AccumulatorSlice::low), 0x7FFF);
}

TEST(VectorSelect, ClipWithoutCarryTakesUnsignedMinimum) {
    RspVectorUnit vu{};
    vu.v[kVs].e = {0x8000, 5, 7, 0xFFFF, 0, 9, 9, 1};
    vu.v[kVt].e = {0x7FFF, 7, 7, 0x8000, 0, 3, 3, 2};
    vu.vco_not_equal = 0b0100'0000;  // lane 6 keeps its old clip bit (clear)
    vcl(vu, kVd, kVs, kVt, 0);
    const std::array<std::uint16_t, 8> expected{0x7FFF, 5, 7, 0x8000, 0, 3, 9, 1};
    EXPECT_EQ(vu.v[kVd].e, expected);
    EXPECT_EQ(vu.vcc_clip, 0b0011'1101);
    EXPECT_EQ(vu.vco_not_equal, 0);
}

TEST(VectorSelect, ClipWithCarryComparesTheSumAndNegates) {
    RspVectorUnit vu{};
    vu.v[kVs].e = {1, 1, 2, 2, 0, 0, 0, 0};
    vu.v[kVt].e = {0xFFFF, 0xFFFF, 3, 3, 0, 0, 0, 0};
    vu.vco_carry = 0b0000'1111;
    vu.vce = 0b0000'1010;
    vcl(vu, kVd, kVs, kVt, 0);
    // Lane 0: sum 0x10000 (zero with carry out), VCE clear: no compare -> S. Lane 1 with VCE: -T.
    // Lanes 2, 3: sum 5 without carry out: compare only with VCE.
    EXPECT_EQ(vu.v[kVd].e[0], 1);
    EXPECT_EQ(vu.v[kVd].e[1], 1);
    EXPECT_EQ(vu.v[kVd].e[2], 2);
    EXPECT_EQ(vu.v[kVd].e[3], static_cast<std::uint16_t>(-3));
    EXPECT_EQ(vu.vcc_compare, 0b0000'1010);
    EXPECT_EQ(vu.vce, 0);
}

TEST(VectorElementSelection, EverySelectorPicksItsElements) {
    RspVectorUnit vu{};
    vu.v[kVs].e.fill(0xFFFF);
    vu.v[kVt].e = {10, 11, 12, 13, 14, 15, 16, 17};
    const std::array<std::array<std::uint16_t, 8>, 16> expected{{
        {10, 11, 12, 13, 14, 15, 16, 17},
        {10, 11, 12, 13, 14, 15, 16, 17},
        {10, 10, 12, 12, 14, 14, 16, 16},
        {11, 11, 13, 13, 15, 15, 17, 17},
        {10, 10, 10, 10, 14, 14, 14, 14},
        {11, 11, 11, 11, 15, 15, 15, 15},
        {12, 12, 12, 12, 16, 16, 16, 16},
        {13, 13, 13, 13, 17, 17, 17, 17},
        {10, 10, 10, 10, 10, 10, 10, 10},
        {11, 11, 11, 11, 11, 11, 11, 11},
        {12, 12, 12, 12, 12, 12, 12, 12},
        {13, 13, 13, 13, 13, 13, 13, 13},
        {14, 14, 14, 14, 14, 14, 14, 14},
        {15, 15, 15, 15, 15, 15, 15, 15},
        {16, 16, 16, 16, 16, 16, 16, 16},
        {17, 17, 17, 17, 17, 17, 17, 17},
    }};
    for (int e = 0; e < 16; ++e) {
        vand(vu, kVd, kVs, kVt, e);
        EXPECT_EQ(vu.v[kVd].e, expected[e]) << "selector " << e;
    }
}

TEST(VectorResults, DestinationMayBeASource) {
    RspVectorUnit vu{};
    vu.v[kVs].e = {1, 2, 3, 4, 5, 6, 7, 8};
    vmudh(vu, kVs, kVs, kVs, 8 + 7);  // every lane times element 7, read before any lane is written
    const std::array<std::uint16_t, 8> expected{8, 16, 24, 32, 40, 48, 56, 64};
    EXPECT_EQ(vu.v[kVs].e, expected);
}

TEST(VectorTransfers, AccumulatorSlicesAndScalarMoves) {
    RspVectorUnit vu{};
    fill_accumulator(vu, static_cast<std::int64_t>(0xFFFF'1234'5678) - (std::int64_t{1} << 48));
    vsar(vu, kVd, AccumulatorSlice::high);
    EXPECT_EQ(vu.v[kVd].e[0], 0xFFFF);
    vsar(vu, kVd, AccumulatorSlice::mid);
    EXPECT_EQ(vu.v[kVd].e[3], 0x1234);
    vsar(vu, kVd, AccumulatorSlice::low);
    EXPECT_EQ(vu.v[kVd].e[7], 0x5678);
    mtc2(vu, kVt, 4, 0x1'8001);
    EXPECT_EQ(vu.v[kVt].e[4], 0x8001);
    EXPECT_EQ(mfc2(vu, kVt, 4), -0x7FFF);
}

class VectorMemory : public ::testing::Test {
protected:
    VectorMemory() {
        for (std::uint32_t a = 0; a < kDmemSize; ++a) {
            dmem.set_u8(a, static_cast<std::uint8_t>(a * 7 + 1));
        }
    }
    std::uint8_t byte_at(std::uint32_t a) const { return static_cast<std::uint8_t>((a & 0xFFF) * 7 + 1); }

    std::uint8_t image[kDmemSize]{};
    Dmem dmem{image};
    RspVectorUnit vu{};
};

TEST_F(VectorMemory, QuadLoadStopsAtTheBlockEnd) {
    vu.v[kVd].e.fill(0xAAAA);
    lqv(vu, dmem, kVd, 0, 0x5C8);
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(vu.v[kVd].byte(b), byte_at(0x5C8 + static_cast<std::uint32_t>(b)));
    }
    for (int b = 8; b < 16; ++b) {
        EXPECT_EQ(vu.v[kVd].byte(b), 0xAA);
    }
}

TEST_F(VectorMemory, RestLoadFillsTheLastBytesFromTheBlockStart) {
    vu.v[kVd].e.fill(0xAAAA);
    lrv(vu, dmem, kVd, 0x5C8);
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(vu.v[kVd].byte(b), 0xAA);
        EXPECT_EQ(vu.v[kVd].byte(8 + b), byte_at(0x5C0 + static_cast<std::uint32_t>(b)));
    }
    vu.v[kVs].e.fill(0x5555);
    lrv(vu, dmem, kVs, 0x5C0);  // aligned: nothing
    EXPECT_EQ(vu.v[kVs].e[0], 0x5555);
}

TEST_F(VectorMemory, DoubleStoreWrapsAtFourKilobytes) {
    vu.v[kVd].e = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10};
    sdv(vu, dmem, kVd, 8, 0xFFC);
    const std::uint8_t expected[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dmem.u8(0xFFC + i), expected[i]);
        EXPECT_EQ(dmem.u8(i), expected[4 + i]);
    }
    ldv(vu, dmem, kVs, 0, 0xFFC);
    EXPECT_EQ(vu.v[kVs].e[0], 0x090A);
    EXPECT_EQ(vu.v[kVs].e[3], 0x0F10);
}

TEST_F(VectorMemory, QuadStoreWritesUpToTheBlockEnd) {
    vu.v[kVd].e = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10};
    sqv(vu, dmem, kVd, 0x60C);
    EXPECT_EQ(dmem.u32(0x60C), 0x01020304u);
    EXPECT_EQ(dmem.u8(0x610), byte_at(0x610));
    ssv(vu, dmem, kVd, 14, 0x700);
    EXPECT_EQ(dmem.u16(0x700), 0x0F10);
    lsv(vu, dmem, kVs, 14, 0x700);
    EXPECT_EQ(vu.v[kVs].e[7], 0x0F10);
}

TEST_F(VectorMemory, DoubleLoadTakesTheEightBytesAtAnyAddress) {
    for (const std::uint32_t a : {0x600u, 0x602u, 0x604u, 0x606u, 0x601u, 0x5C7u, 0xFF2u, 0xFF6u, 0xFF8u, 0xFFEu}) {
        for (const int element : {0, 8}) {
            vu.v[kVd].e.fill(0xAAAA);
            ldv(vu, dmem, kVd, element, a);
            for (int b = 0; b < 16; ++b) {
                const bool loaded = b >= element && b < element + 8;
                const std::uint8_t expected = loaded ? byte_at(a + static_cast<std::uint32_t>(b - element)) : 0xAA;
                EXPECT_EQ(vu.v[kVd].byte(b), expected)
                    << std::hex << "address 0x" << a << " element " << element << " byte " << b;
            }
        }
    }
}

TEST_F(VectorMemory, QuadLoadAndStoreOfAnAlignedBlockRoundTrip) {
    lqv(vu, dmem, kVd, 0, 0xFF0);
    EXPECT_EQ(vu.v[kVd].e[0], (byte_at(0xFF0) << 8) | byte_at(0xFF1));
    EXPECT_EQ(vu.v[kVd].e[7], (byte_at(0xFFE) << 8) | byte_at(0xFFF));
    sqv(vu, dmem, kVd, 0x010);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(dmem.u8(0x010 + i), byte_at(0xFF0 + i));
    }
    sdv(vu, dmem, kVd, 8, 0x028);
    EXPECT_EQ(dmem.u8(0x028), byte_at(0xFF8));
    EXPECT_EQ(dmem.u8(0x02F), byte_at(0xFFF));
}

TEST(DmemAccess, KeepsGuestWordOrderAndWrapsEveryByte) {
    std::uint8_t image[kDmemSize]{};
    const Dmem dmem{image};
    dmem.set_u32(0x010, 0x11223344);
    std::uint32_t host_word = 0;
    std::memcpy(&host_word, image + 0x010, 4);
    EXPECT_EQ(host_word, 0x11223344u);
    EXPECT_EQ(dmem.u8(0x010), 0x11);
    EXPECT_EQ(dmem.u16(0x012), 0x3344);
    EXPECT_EQ(dmem.u16(0x011), 0x2233);  // unaligned
    dmem.set_u32(0xFFE, 0xAABBCCDD);
    EXPECT_EQ(dmem.u16(0xFFE), 0xAABB);
    EXPECT_EQ(dmem.u16(0x000), 0xCCDD);
    EXPECT_EQ(dmem.u32(0x1FFE), 0xAABBCCDDu);
    EXPECT_EQ(dmem.s16(0x1000), static_cast<std::int16_t>(0xCCDD));
}

}  // namespace vector_unit_test
