// The handlers' exact shortcuts against the step-by-step register operations they stand for, on
// operands that reach the edges: saturation both ways, sign changes, -32768 squared, the unsigned
// top half, and a different value in every lane.
#include "audio_rsp/vector_shortcuts.h"
#include "audio_rsp/vector_recursion.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vector_shortcuts_test {

using namespace audio_rsp;
using namespace audio_rsp::vu_detail;

using Lanes = std::array<std::uint16_t, kLanes>;

constexpr std::uint16_t kEdges[] = {0x8000, 0x8001, 0xC000, 0xFFFF, 0x0000, 0x0001,
                                    0x3FFF, 0x4000, 0x7FFE, 0x7FFF, 0x00FF, 0xFF00};
constexpr int kEdgeCount = static_cast<int>(std::size(kEdges));

// Operand sets: every pair of edge values over the lanes of successive rows (lane n of row r takes
// edges (r * 8 + n) and a second index walking the other way), then pseudo-random full-range rows.
std::vector<std::array<Lanes, 4>> operand_sets() {
    std::vector<std::array<Lanes, 4>> sets;
    for (int r = 0; r < kEdgeCount * kEdgeCount; r += kLanes) {
        std::array<Lanes, 4> set{};
        for (int n = 0; n < kLanes; ++n) {
            const int i = (r + n) % (kEdgeCount * kEdgeCount);
            set[0][n] = kEdges[i / kEdgeCount];
            set[1][n] = kEdges[i % kEdgeCount];
            set[2][n] = kEdges[(i + 5 * n) % kEdgeCount];
            set[3][n] = kEdges[(kEdgeCount - 1 - i / kEdgeCount + n) % kEdgeCount];
        }
        sets.push_back(set);
    }
    audio_rsp_test::TestData data{31};
    for (int r = 0; r < 200; ++r) {
        std::array<Lanes, 4> set{};
        for (auto& lanes : set) {
            for (auto& v : lanes) {
                v = static_cast<std::uint16_t>(data.next());
            }
        }
        sets.push_back(set);
    }
    return sets;
}

__m128i vector_of(const Lanes& lanes) {
    VectorRegister r;
    r.e = lanes;
    return load(r);
}
Lanes lanes_of(__m128i v) {
    VectorRegister r;
    store(r, v);
    return r.e;
}

void put(RspVectorUnit& vu, int reg, const Lanes& lanes) { vu.v[reg].e = lanes; }

TEST(VectorShortcuts, MultiplyFractionMatchesVmulf) {
    for (const auto& set : operand_sets()) {
        RspVectorUnit vu{};
        put(vu, 1, set[0]);
        put(vu, 2, set[1]);
        vmulf(vu, 3, 1, 2, 0);
        EXPECT_EQ(lanes_of(mulf_clamped(vector_of(set[0]), vector_of(set[1]))), vu.v[3].e);
    }
}

// The one-instruction form gives vmulf's lanes but where both operands are -32768, which it wraps.
TEST(VectorShortcuts, RoundedMultiplyFractionMatchesVmulfButForMinimumSquared) {
    if (!host_has_ssse3()) {
        GTEST_SKIP() << "the host has no SSSE3";
    }
    for (const auto& set : operand_sets()) {
        RspVectorUnit vu{};
        put(vu, 1, set[0]);
        put(vu, 2, set[1]);
        vmulf(vu, 3, 1, 2, 0);
        const Lanes rounded = lanes_of(mulf_rounded(vector_of(set[0]), vector_of(set[1])));
        for (int k = 0; k < kLanes; ++k) {
            const bool minimum_squared = set[0][k] == 0x8000 && set[1][k] == 0x8000;
            EXPECT_EQ(rounded[k], minimum_squared ? 0x8000 : vu.v[3].e[k]) << "lane " << k;
        }
    }
}

// The shorter form is exact only with no -32768 in the second operand: its sets have those lanes
// moved to -32767.
TEST(VectorShortcuts, MultiplyFractionThenAccumulateMatchesVmulfVmacf) {
    const struct {
        const char* name;
        __m128i (*shortcut)(__m128i, __m128i, __m128i, __m128i);
        bool avoidsMinimum;
    } forms[] = {
        {"full", mulf_macf_clamped, false},
        {"inside", mulf_macf_clamped_inside, true},
    };
    for (const auto& form : forms) {
        for (auto set : operand_sets()) {
            if (form.avoidsMinimum) {
                for (auto& v : set[1]) {
                    v = v == 0x8000 ? 0x8001 : v;
                }
            }
            RspVectorUnit vu{};
            for (int k = 0; k < 4; ++k) {
                put(vu, 1 + k, set[k]);
            }
            vmulf(vu, 5, 1, 2, 0);
            vmacf(vu, 5, 3, 4, 0);
            const __m128i shortcut =
                form.shortcut(vector_of(set[0]), vector_of(set[1]), vector_of(set[2]), vector_of(set[3]));
            EXPECT_EQ(lanes_of(shortcut), vu.v[5].e) << form.name;
        }
    }
}

// Operands 0 and 1 are the 16.16 value, 2 and 3 the rate (integer, fraction).
TEST(VectorShortcuts, RateStepMatchesItsFourProductChain) {
    for (const auto& set : operand_sets()) {
        RspVectorUnit vu{};
        for (int k = 0; k < 4; ++k) {
            put(vu, 1 + k, set[k]);
        }
        vmudl(vu, 5, 2, 4, 0);
        vmadm(vu, 5, 1, 4, 0);
        vmadn(vu, 6, 2, 3, 0);
        vmadh(vu, 7, 1, 3, 0);
        const Fixed1616 next =
            multiply_16_16(vector_of(set[0]), vector_of(set[1]), vector_of(set[2]), vector_of(set[3]));
        EXPECT_EQ(lanes_of(next.integer), vu.v[7].e);
        EXPECT_EQ(lanes_of(next.fraction), vu.v[6].e);
    }
}

// The short form for rates with integer part 0 or 1, on the same edge values: the volume's integer
// at 0x7FFE or 0x7FFF with a rate fraction near 0xFFFF takes the sum past the signed 32-bit range.
TEST(VectorShortcuts, SmallRateStepMatchesItsFourProductChain) {
    auto sets = operand_sets();
    sets.push_back({Lanes{0x7FFF, 0x7FFF, 0x7FFE, 0x7FFE, 0x7FFF, 0x8000, 0x7FFD, 0x0001},
                    Lanes{0xFFFF, 0x8000, 0xFFFF, 0x0001, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF}, Lanes{},
                    Lanes{0xFFFF, 0xFFFF, 0xFFFE, 0xFFFF, 0xFFF0, 0xFFFF, 0xFFFF, 0x7FFF}});
    for (const std::uint16_t rate_integer : {std::uint16_t{0}, std::uint16_t{1}}) {
        for (const auto& set : sets) {
            RspVectorUnit vu{};
            put(vu, 1, set[0]);
            put(vu, 2, set[1]);
            put(vu, 3,
                Lanes{rate_integer, rate_integer, rate_integer, rate_integer, rate_integer, rate_integer, rate_integer,
                      rate_integer});
            put(vu, 4, set[3]);
            vmudl(vu, 5, 2, 4, 0);
            vmadm(vu, 5, 1, 4, 0);
            vmadn(vu, 6, 2, 3, 0);
            vmadh(vu, 7, 1, 3, 0);
            const Fixed1616 next =
                multiply_16_16_small_rate(vector_of(set[0]), vector_of(set[1]), vector_of(set[3]), rate_integer == 1);
            EXPECT_EQ(lanes_of(next.integer), vu.v[7].e) << "rate integer " << rate_integer;
            EXPECT_EQ(lanes_of(next.fraction), vu.v[6].e) << "rate integer " << rate_integer;
        }
    }
}

// The resampler's position chain (vmudm, vmadh, vmadm, then vmadn) read after its third and fourth
// steps, and its lane placement (vmudn then three vmadn) read at the end.
TEST(VectorShortcuts, ProductSumsMatchTheirAccumulatorChains) {
    for (const auto& set : operand_sets()) {
        const __m128i a = vector_of(set[0]);
        const __m128i b = vector_of(set[1]);
        const __m128i c = vector_of(set[2]);
        const __m128i d = vector_of(set[3]);
        RspVectorUnit vu{};
        for (int k = 0; k < 4; ++k) {
            put(vu, 1 + k, set[k]);
        }
        vmudm(vu, 5, 1, 2, 0);
        vmadh(vu, 5, 3, 4, 0);
        vmadm(vu, 6, 2, 3, 0);
        vmadn(vu, 7, 4, 1, 0);
        ProductSum positions = ProductSum::signed_by_unsigned(a, b);
        positions.add_shifted(c, d);
        positions.add_signed_by_unsigned(b, c);
        EXPECT_EQ(lanes_of(positions.clamp_signed()), vu.v[6].e);
        positions.add_unsigned_by_signed(d, a);
        EXPECT_EQ(lanes_of(positions.clamp_low()), vu.v[7].e);

        vmudn(vu, 8, 1, 2, 0);
        vmadn(vu, 8, 3, 4, 0);
        vmadn(vu, 8, 2, 1, 0);
        vmadn(vu, 8, 4, 3, 0);
        ProductSum placement = ProductSum::unsigned_by_signed(a, b);
        placement.add_unsigned_by_signed(c, d);
        placement.add_unsigned_by_signed(b, a);
        placement.add_unsigned_by_signed(d, c);
        EXPECT_EQ(lanes_of(placement.clamp_low()), vu.v[8].e);
        EXPECT_EQ(lanes_of(ProductSum::unsigned_by_signed(a, b).low()), lanes_of(mudn(a, b).low));
    }
}

// One recursion group as the microcode steps it: vmudh and nine vmadh into the accumulator, the
// high and middle slices read back, then vmudn and vmadh by the scale.
TEST(VectorShortcuts, RecursionGroupMatchesTheStepByStepChain) {
    constexpr int kA = 1, kB = 2, kShifted = 2, kPrevious = 10, kX = 11, kScalars = 12, kHigh = 13, kMid = 14,
                  kOut = 15;
    const auto sets = operand_sets();
    for (std::size_t i = 0; i + 1 < sets.size(); ++i) {
        const auto& set = sets[i];
        const auto& next = sets[i + 1];
        // Powers of two (a shift) and other scales.
        for (const std::uint16_t scale :
             {std::uint16_t{0x0020}, std::uint16_t{0x0001}, std::uint16_t{0x0004}, std::uint16_t{0x4000},
              std::uint16_t{0x8000}, std::uint16_t{0xFFF3}, std::uint16_t{0x7FFF}, std::uint16_t{0x0028}}) {
            RspVectorUnit vu{};
            put(vu, kA, set[0]);
            put(vu, kB, set[1]);
            store_shifted_rows(vu, vector_of(set[1]), kShifted);
            put(vu, kPrevious, set[2]);
            put(vu, kX, set[3]);
            vu.v[kScalars].e = {next[0][0], scale, 0, 0, 0, 0, 0, 0};
            vmudh(vu, kHigh, kA, kPrevious, 8 + 6);
            vmadh(vu, kHigh, kB, kPrevious, 8 + 7);
            for (int j = 0; j < kLanes - 1; ++j) {
                vmadh(vu, kHigh, kShifted + j + 1, kX, 8 + j);
            }
            vmadh(vu, kHigh, kX, kScalars, 8 + 0);
            vsar(vu, kHigh, AccumulatorSlice::high);
            vsar(vu, kMid, AccumulatorSlice::mid);
            vmudn(vu, kOut, kMid, kScalars, 8 + 1);
            vmadh(vu, kOut, kHigh, kScalars, 8 + 1);

            const __m128i scalars = load(vu.v[kScalars]);
            const Recursion recursion = recursion_terms(vector_of(set[0]), vector_of(set[1]), vector_of(set[1]),
                                                        select(scalars, 8 + 0), select(scalars, 8 + 1));
            const RecursionGroup group = recursion_group(recursion, vector_of(set[2]), vector_of(set[3]));
            EXPECT_EQ(lanes_of(group.high()), vu.v[kHigh].e);
            EXPECT_EQ(lanes_of(group.mid()), vu.v[kMid].e);
            EXPECT_EQ(lanes_of(group.out), vu.v[kOut].e) << "scale " << scale;
        }
    }
}

}  // namespace vector_shortcuts_test
