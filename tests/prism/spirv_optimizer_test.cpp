#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "prism/shaders/spirv_optimizer.h"
#include "specialisable_frag.h"
#include "spirv_assembly.h"

namespace prism_test {
namespace {

using Prism::SpecConstant;
using Prism::SpirvOptimizer;
using Prism::SpirvShader;

// SpecId 0 on a one-word constant (id 3), SpecId 1 on a two-word one (id 4), and a name.
SpirvAssembly patchModule() {
    return SpirvAssembly(10)
        .op(spv::OpCapability, {spv::CapabilityShader})
        .op(spv::OpSource, {spv::SourceLanguageGLSL, 450})
        .op(spv::OpName, SpirvAssembly::string("mode"))
        .op(spv::OpDecorate, {3, spv::DecorationSpecId, 0})
        .op(spv::OpDecorate, {4, spv::DecorationSpecId, 1})
        .op(spv::OpTypeInt, {1, 32, 0})
        .op(spv::OpTypeInt, {2, 64, 0})
        .op(spv::OpSpecConstant, {1, 3, 5})
        .op(spv::OpSpecConstant, {2, 4, 6, 7});
}

struct PatchCase {
    const char* what;
    std::vector<SpecConstant> constants;
    bool succeeds;
    const char* message;
};

TEST(SpirvOptimizer, PatchesOnlyDeclaredConstantsOfTheirSize) {
    const SpirvAssembly module = patchModule();
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(module.words.data(), module.bytes()));
    const PatchCase cases[] = {
        {"SpecId nobody declares", {{7, {1}}}, true, ""},
        {"two values for a one-word constant",
         {{0, {1, 2}}},
         false,
         "Optimization error. Value count for specialization constant 0 differs from the expected size.\n"},
        {"one value for a two-word constant",
         {{1, {1}}},
         false,
         "Optimization error. Value count for specialization constant 1 differs from the expected size.\n"},
        {"both of the right size", {{0, {0x11}}, {1, {0x22, 0x33}}}, true, ""},
    };
    for (const PatchCase& c : cases) {
        std::vector<uint32_t> out;
        testing::internal::CaptureStderr();
        const bool done =
            SpirvOptimizer::optimize(shader, c.constants.data(), static_cast<uint32_t>(c.constants.size()), out, true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        EXPECT_EQ(done, c.succeeds) << c.what;
    }
}

TEST(SpirvOptimizer, RefusesToPatchAnOrdinaryConstant) {
    const SpirvAssembly module = SpirvAssembly(10)
                                     .op(spv::OpDecorate, {3, spv::DecorationSpecId, 0})
                                     .op(spv::OpTypeInt, {1, 32, 0})
                                     .op(spv::OpConstant, {1, 3, 5});
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(module.words.data(), module.bytes()));
    const SpecConstant constant{0, {1}};
    std::vector<uint32_t> out;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SpirvOptimizer::optimize(shader, &constant, 1, out, true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Optimization error. Can't patch opCode 43.\n");
}

TEST(SpirvOptimizer, WithoutDeadCodeRemovalOnlyPatchesConstants) {
    const SpirvAssembly module = patchModule();
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(module.words.data(), module.bytes()));
    const SpecConstant constants[] = {{1, {0x22, 0x33}}};
    std::vector<uint32_t> out;
    ASSERT_TRUE(SpirvOptimizer::optimize(shader, constants, 1, out, false));
    // The patched constant loses its decoration; the name, the source and the other constant stay.
    const SpirvAssembly expected = SpirvAssembly(10)
                                       .op(spv::OpCapability, {spv::CapabilityShader})
                                       .op(spv::OpSource, {spv::SourceLanguageGLSL, 450})
                                       .op(spv::OpName, SpirvAssembly::string("mode"))
                                       .op(spv::OpDecorate, {3, spv::DecorationSpecId, 0})
                                       .op(spv::OpTypeInt, {1, 32, 0})
                                       .op(spv::OpTypeInt, {2, 64, 0})
                                       .op(spv::OpSpecConstant, {1, 3, 5})
                                       .op(spv::OpConstant, {2, 4, 0x22, 0x33});
    EXPECT_EQ(out, expected.words);

    ASSERT_TRUE(SpirvOptimizer::optimize(shader, constants, 1, out, true));
    EXPECT_EQ(countOpcode(out, spv::OpName), 0u);
    EXPECT_EQ(countOpcode(out, spv::OpSource), 0u);
}

// The glslang-compiled shader: a branch on ((mode & 3) == 1 && x > 0.25) swizzles with one
// shuffle, a switch on (mode >> 2) scales one channel in each of its three arms (one multiply
// each), a loop multiplies once per pass, and a branch on (divisor != 0 && dividend / divisor < -1)
// rotates the colour.
struct FragmentCase {
    const char* what;
    uint32_t mode;
    int32_t dividend;
    int32_t divisor;
    uint32_t multiplies;  // the loop's and the switch arms' left over
    uint32_t divisions;
};

TEST(SpirvOptimizer, SpecialisedShadersPassTheValidator) {
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(specialisableFrag, sizeof(specialisableFrag)));
    const std::vector<uint32_t> input(std::begin(specialisableFrag), std::end(specialisableFrag));
    ASSERT_EQ(countOpcode(input, spv::OpFMul), 4u);
    ASSERT_EQ(countOpcode(input, spv::OpSDiv), 1u);
    const FragmentCase cases[] = {
        {"first arm, folded division", 0x1, -9, 2, 2, 0},
        {"second arm, branch cut", 0x6, 9, 2, 2, 0},
        {"no case matches: the default", 0x15, 1, 3, 2, 0},
        // Folding these would trap on the host. By zero, the division is left unfolded and goes
        // with the block the folded (divisor != 0) cuts; by -1 the block stays and so does it.
        {"division by zero", 0x0, 5, 0, 2, 0},
        {"most negative value by -1", 0x4, INT_MIN, -1, 2, 1},
    };
    for (const FragmentCase& c : cases) {
        const SpecConstant constants[] = {
            {0, {c.mode}}, {1, {3}}, {2, {static_cast<uint32_t>(c.dividend)}}, {3, {static_cast<uint32_t>(c.divisor)}}};
        std::vector<uint32_t> out;
        ASSERT_TRUE(SpirvOptimizer::optimize(shader, constants, 4, out, true)) << c.what;
        std::string messages;
        EXPECT_EQ(validateSpirv(out, &messages), 0) << c.what << "\n" << messages;
        EXPECT_EQ(countOpcode(out, spv::OpFMul), c.multiplies) << c.what;
        EXPECT_EQ(countOpcode(out, spv::OpSDiv), c.divisions) << c.what;
        EXPECT_EQ(countOpcode(out, spv::OpSpecConstant), 0u) << c.what;
        EXPECT_EQ(countOpcode(out, spv::OpLoopMerge), 1u) << c.what;
    }
}

TEST(SpirvOptimizer, OneRecordServesRepeatedSpecialisations) {
    // The record stays unchanged: the same constants give the same words after other constants.
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(specialisableFrag, sizeof(specialisableFrag)));
    const SpecConstant first[] = {{0, {0x1}}, {3, {2}}};
    const SpecConstant second[] = {{0, {0x6}}, {3, {0}}};
    std::vector<uint32_t> before, between, after;
    ASSERT_TRUE(SpirvOptimizer::optimize(shader, first, 2, before, true));
    ASSERT_TRUE(SpirvOptimizer::optimize(shader, second, 2, between, true));
    ASSERT_TRUE(SpirvOptimizer::optimize(shader, first, 2, after, true));
    EXPECT_EQ(before, after);
    EXPECT_NE(before, between);
}

// if ((a / b) == 0) over two specialisation constants a (SpecId 0) and b (SpecId 1), the division
// unsigned or signed.
SpirvAssembly divisionModule(spv::Op division) {
    return SpirvAssembly(15)
        .op(spv::OpCapability, {spv::CapabilityShader})
        .op(spv::OpMemoryModel, {spv::AddressingModelLogical, spv::MemoryModelGLSL450})
        .op(spv::OpDecorate, {4, spv::DecorationSpecId, 0})
        .op(spv::OpDecorate, {5, spv::DecorationSpecId, 1})
        .op(spv::OpTypeVoid, {1})
        .op(spv::OpTypeFunction, {2, 1})
        .op(spv::OpTypeInt, {3, 32, 0})
        .op(spv::OpSpecConstant, {3, 4, 1})
        .op(spv::OpSpecConstant, {3, 5, 1})
        .op(spv::OpTypeBool, {6})
        .op(spv::OpConstant, {3, 7, 0})
        .op(spv::OpFunction, {1, 8, 0, 2})
        .op(spv::OpLabel, {9})
        .op(division, {3, 10, 4, 5})
        .op(spv::OpIEqual, {6, 11, 10, 7})
        .op(spv::OpSelectionMerge, {14, 0})
        .op(spv::OpBranchConditional, {11, 12, 13})
        .op(spv::OpLabel, {12})
        .op(spv::OpBranch, {14})
        .op(spv::OpLabel, {13})
        .op(spv::OpBranch, {14})
        .op(spv::OpLabel, {14})
        .op(spv::OpReturn, {})
        .op(spv::OpFunctionEnd, {});
}

struct DivisionCase {
    const char* what;
    spv::Op division;
    uint32_t dividend, divisor;
    bool folded;
};

TEST(SpirvOptimizer, DivisionsTheHostCannotDoStayInTheShader) {
    // Folding by zero or INT_MIN by -1 would trap on the host and take the compile thread with it.
    const DivisionCase cases[] = {
        {"unsigned by zero", spv::OpUDiv, 7, 0, false},
        {"signed by zero", spv::OpSDiv, 7, 0, false},
        {"most negative by -1", spv::OpSDiv, 0x80000000u, 0xFFFFFFFFu, false},
        {"unsigned 7 / 8 is 0", spv::OpUDiv, 7, 8, true},
        {"unsigned 0xFFFFFFF7 / 2 is not 0", spv::OpUDiv, 0xFFFFFFF7u, 2, true},
        {"signed -9 / 2 is -4", spv::OpSDiv, 0xFFFFFFF7u, 2, true},
    };
    for (const DivisionCase& c : cases) {
        const SpirvAssembly module = divisionModule(c.division);
        SpirvShader shader;
        ASSERT_TRUE(shader.parse(module.words.data(), module.bytes())) << c.what;
        const SpecConstant constants[] = {{0, {c.dividend}}, {1, {c.divisor}}};
        std::vector<uint32_t> out;
        ASSERT_TRUE(SpirvOptimizer::optimize(shader, constants, 2, out, true)) << c.what;
        EXPECT_EQ(countOpcode(out, c.division), c.folded ? 0u : 1u) << c.what;
        EXPECT_EQ(countOpcode(out, spv::OpBranchConditional), c.folded ? 0u : 1u) << c.what;
    }
}

}  // namespace
}  // namespace prism_test
