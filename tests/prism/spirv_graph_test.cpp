#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prism/shaders/spirv_shader.h"
#include "spirv_assembly.h"

namespace prism_test {
namespace {

using Prism::SpirvShader;

struct ParseCase {
    const char* what;
    std::vector<uint32_t> words;
    size_t bytes;
    const char* message;
};

std::vector<ParseCase> parseCases() {
    std::vector<ParseCase> cases;
    auto add = [&](const char* what, const SpirvAssembly& module, const char* message) {
        cases.push_back({what, module.words, module.bytes(), message});
    };
    SpirvAssembly header(10);
    cases.push_back({"one byte short of a header", header.words, 19, "Not enough words in SPIR-V.\n"});
    SpirvAssembly badMagic(10);
    badMagic.words[0] = 0x03022307;
    add("wrong magic", badMagic, "Invalid SPIR-V Magic Number on header.\n");
    add("version 1.6 and a bit", SpirvAssembly(10, 0x10601),
        "SPIR-V Version is too new for the library. Max version for the library is 0x10600.\n");
    add("id bound above the universal limit", SpirvAssembly(0x400001),
        "SPIR-V Parsing error. Id bound 4194305 is too large.\n");
    SpirvAssembly zeroCount(10);
    zeroCount.words.push_back(0);
    add("word count 0", zeroCount, "SPIR-V Parsing error. Invalid word count 0 at word 5.\n");
    SpirvAssembly pastEnd(10);
    pastEnd.words.push_back((3u << 16) | spv::OpCapability);
    pastEnd.words.push_back(spv::CapabilityShader);
    add("instruction running past the end", pastEnd, "SPIR-V Parsing error. Invalid word count 3 at word 5.\n");
    add("result id at the bound", SpirvAssembly(10).op(spv::OpTypeInt, {10, 32, 0}),
        "SPIR-V Parsing error. Invalid Result ID: 10.\n");
    add("boolean specialisation constant",
        SpirvAssembly(10).op(spv::OpTypeBool, {1}).op(spv::OpSpecConstantTrue, {1, 2}),
        "OpSpecConstantTrue is not supported yet.\n");
    add("type id beyond the bound", SpirvAssembly(10).op(spv::OpConstant, {11, 2, 5}),
        "SPIR-V Parsing error. Invalid Type ID: 11.\n");
    add("type defined nowhere", SpirvAssembly(10).op(spv::OpConstant, {3, 2, 5}),
        "SPIR-V Parsing error. Result 3 is not valid.\n");
    add("operand beyond the bound",
        SpirvAssembly(10).op(spv::OpTypeInt, {1, 32, 0}).op(spv::OpTypePointer, {2, spv::StorageClassFunction, 40}),
        "SPIR-V Parsing error. Invalid Operand ID: 40.\n");
    add("operand defined nowhere",
        SpirvAssembly(10).op(spv::OpTypeInt, {1, 32, 0}).op(spv::OpTypePointer, {2, spv::StorageClassFunction, 5}),
        "SPIR-V Parsing error. Result 5 is not valid.\n");
    add("branch to a label defined nowhere", SpirvAssembly(10).op(spv::OpLabel, {1}).op(spv::OpBranch, {6}),
        "SPIR-V Parsing error. Invalid Operand ID: 6.\n");
    add("phi with a parent defined nowhere",
        SpirvAssembly(10)
            .op(spv::OpTypeBool, {1})
            .op(spv::OpConstantTrue, {1, 2})
            .op(spv::OpLabel, {4})
            .op(spv::OpPhi, {1, 3, 2, 7}),
        "SPIR-V Parsing error. Invalid Parent ID: 7.\n");
    add("switch without an integer constant",
        SpirvAssembly(10)
            .op(spv::OpTypeInt, {1, 32, 0})
            .op(spv::OpUndef, {1, 2})
            .op(spv::OpLabel, {3})
            .op(spv::OpSwitch, {2, 3}),
        "Unable to find an OpConstantInt to use as replacement for switches. Adding this instruction automatically "
        "is not supported yet.\n");
    add("loop phi fed from the loop body",
        SpirvAssembly(10)
            .op(spv::OpTypeInt, {1, 32, 0})
            .op(spv::OpConstant, {1, 2, 0})
            .op(spv::OpLabel, {3})
            .op(spv::OpPhi, {1, 4, 2, 3, 5, 3})
            .op(spv::OpIAdd, {1, 5, 4, 2}),
        "Sorting shader failed, possibly due to a cyclic dependency in the instruction graph (possibly from loop "
        "operations).\n");
    return cases;
}

TEST(SpirvGraph, RefusesDamagedModulesWithTheirMessage) {
    for (const ParseCase& c : parseCases()) {
        SpirvShader shader;
        testing::internal::CaptureStderr();
        const bool parsed = shader.parse(c.words.data(), c.bytes);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        EXPECT_FALSE(parsed) << c.what;
    }
}

TEST(SpirvGraph, TakesAHeaderOnlyModuleUpToVersionOneSix) {
    for (uint32_t version : {0x10000u, 0x10600u}) {
        const SpirvAssembly module(10, version);
        SpirvShader shader;
        ASSERT_TRUE(shader.parse(module.words.data(), module.bytes())) << std::hex << version;
        EXPECT_TRUE(shader.instructions.empty());
        EXPECT_EQ(shader.resultInstruction.size(), 10u);
    }
}

TEST(SpirvGraph, EqualDepthKeepsModuleOrder) {
    // Three types without operands (depth 0) around two pointers to them (depth 1).
    const SpirvAssembly module = SpirvAssembly(10)
                                     .op(spv::OpTypeInt, {1, 32, 0})
                                     .op(spv::OpTypeFloat, {2, 32})
                                     .op(spv::OpTypePointer, {3, spv::StorageClassFunction, 2})
                                     .op(spv::OpTypeBool, {4})
                                     .op(spv::OpTypePointer, {5, spv::StorageClassFunction, 1});
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(module.words.data(), module.bytes()));
    EXPECT_EQ(shader.order, (std::vector<uint32_t>{0, 1, 3, 2, 4}));
    EXPECT_EQ(shader.outDegree, (std::vector<uint32_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(shader.inDegree, (std::vector<uint32_t>{0, 0, 1, 0, 1}));
}

TEST(SpirvGraph, RecordsSpecialisationConstantsAndTheSwitchReplacement) {
    // A 64-bit constant comes first: any integer type qualifies, so it is the replacement.
    const SpirvAssembly module = SpirvAssembly(20)
                                     .op(spv::OpDecorate, {4, spv::DecorationSpecId, 3})
                                     .op(spv::OpTypeInt, {1, 64, 0})
                                     .op(spv::OpTypeInt, {2, 32, 0})
                                     .op(spv::OpConstant, {1, 3, 7, 0})
                                     .op(spv::OpSpecConstant, {2, 4, 9})
                                     .op(spv::OpConstant, {2, 5, 1});
    SpirvShader shader;
    ASSERT_TRUE(shader.parse(module.words.data(), module.bytes()));
    ASSERT_EQ(shader.specializations.size(), 4u);
    EXPECT_EQ(shader.specializations[3].constantInstruction, 4u);
    EXPECT_EQ(shader.specializations[3].decorationInstruction, 0u);
    EXPECT_EQ(shader.specializations[0].constantInstruction, Prism::kSpirvNone);
    EXPECT_EQ(shader.defaultSwitchConstant, 3u);
    EXPECT_EQ(shader.decorations, (std::vector<uint32_t>{0}));
    EXPECT_EQ(shader.resultInstruction[4], 4u);
}

}  // namespace
}  // namespace prism_test
