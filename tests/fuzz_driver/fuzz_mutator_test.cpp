// The fuzz runs' mutations: each operation on a small input (expected bytes worked out by hand),
// sizes that never pass the bound, and a seed that names one sequence.

#include "test_support/fuzz_mutator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace fuzz_mutator_test {

using test_support::fuzz::apply_mutation;
using test_support::fuzz::mutate_once;
using test_support::fuzz::Mutation;
using test_support::fuzz::MutationKind;
using test_support::fuzz::SeededGenerator;

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

struct MutationCase {
    const char* name;
    const char* input;
    Mutation mutation;
    std::size_t max_size;
    std::string expected;
};

void PrintTo(const MutationCase& mutation_case, std::ostream* out) { *out << mutation_case.name; }

class FuzzMutation : public testing::TestWithParam<MutationCase> {};

TEST_P(FuzzMutation, ChangesTheInputAsItSaysWithinTheBound) {
    const MutationCase& c = GetParam();
    Bytes bytes = bytes_of(c.input);
    apply_mutation(c.mutation, bytes, bytes_of("wxyz"), c.max_size);
    EXPECT_EQ(bytes, bytes_of(c.expected));
}

// Input "ABCD" is 41 42 43 44; the splices take from "wxyz". The boundary numbers by index:
// 4 is 0xFF, 6 is 0x7FFF, 11 is 0x80000000.
INSTANTIATE_TEST_SUITE_P(
    Operations, FuzzMutation,
    testing::Values(
        MutationCase{"FlipBit", "ABCD", {MutationKind::FlipBit, 1, 1, 3}, 6, "AJCD"},
        MutationCase{"FlipBitPastTheEndChangesNothing", "ABCD", {MutationKind::FlipBit, 9, 1, 0}, 6, "ABCD"},
        MutationCase{"SetByteTakesTheLowByte", "ABCD", {MutationKind::SetByte, 3, 1, 0x17A}, 6, "ABCz"},
        MutationCase{"InsertStopsAtTheBound", "ABCD", {MutationKind::InsertBytes, 2, 5, '!'}, 6, "AB!!CD"},
        MutationCase{"InsertAtTheEnd", "ABCD", {MutationKind::InsertBytes, 4, 1, '.'}, 6, "ABCD."},
        MutationCase{"InsertIntoEmpty", "", {MutationKind::InsertBytes, 3, 2, 'q'}, 6, "qq"},
        MutationCase{"Erase", "ABCD", {MutationKind::EraseBytes, 1, 2, 0}, 6, "AD"},
        MutationCase{"ErasePastTheEndStopsThere", "ABCD", {MutationKind::EraseBytes, 3, 10, 0}, 6, "ABC"},
        MutationCase{"Splice", "ABCD", {MutationKind::Splice, 2, 0, 1}, 6, "ABxyz"},
        MutationCase{"SpliceStopsAtTheBound", "ABCD", {MutationKind::Splice, 3, 0, 0}, 6, "ABCwxy"},
        MutationCase{"SpliceFromPastTheOthersEndCuts", "ABCD", {MutationKind::Splice, 2, 0, 99}, 6, "AB"},
        MutationCase{"InterestingValueBigEndian",
                     "ABCD",
                     {MutationKind::InterestingValue, 0, 2, 13},
                     6,
                     "\x7F\xFF"
                     "CD"},
        MutationCase{"InterestingValueLittleEndianCutAtTheEnd",
                     "ABCD",
                     {MutationKind::InterestingValue, 1, 4, 22},
                     6,
                     std::string("A\0\0\0", 4)},
        MutationCase{"InterestingByte", "ABCD", {MutationKind::InterestingValue, 3, 1, 9}, 6, "ABC\xFF"},
        MutationCase{"AnInputPastTheBoundIsCutFirst", "ABCDEFGH", {MutationKind::SetByte, 0, 1, 'a'}, 6, "aBCDEF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Many seeds' stacked mutations, from an empty input and from a full one, never pass the bound.
TEST(FuzzMutationSizes, StackedMutationsStayWithinTheBound) {
    struct Start {
        Bytes input;
        std::size_t max_size;
    };
    for (const Start& start : {Start{{}, 16}, Start{bytes_of("0123456789abcdef"), 16}, Start{{}, 0},
                               Start{bytes_of("0123456789abcdef0123"), 16}}) {
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            SeededGenerator generator(seed);
            Bytes bytes = start.input;
            const Bytes other(40, 0x5A);
            for (int i = 0; i < 500; ++i) {
                mutate_once(generator, bytes, other, start.max_size);
                ASSERT_LE(bytes.size(), start.max_size) << "seed " << seed << ", mutation " << i;
            }
        }
    }
}

// SplitMix64's published first outputs from the seed 0.
TEST(FuzzSeed, TheGeneratorGivesSplitMix64sReferenceSequence) {
    SeededGenerator generator(0);
    EXPECT_EQ(generator.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(generator.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(generator.next(), 0x06C45D188009454Full);
    EXPECT_EQ(generator.below(0), 0u);
}

// One seed names one sequence of inputs; another seed gives another.
TEST(FuzzSeed, ASeedRepeatsItsMutations) {
    const auto run = [](std::uint64_t seed) {
        SeededGenerator generator(seed);
        std::vector<Bytes> inputs;
        Bytes bytes = bytes_of("seeded input");
        for (int i = 0; i < 200; ++i) {
            mutate_once(generator, bytes, bytes_of("the other input"), 64);
            inputs.push_back(bytes);
        }
        return inputs;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

}  // namespace fuzz_mutator_test
