// The raster programs' specialisation modules as the build makes them: every one parses, and
// specialising it for descriptions of each cycle type gives a module the independent validator
// accepts, with the description's constants in place of the specialisation constants.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "prism/shaders/raster_shader.h"
#include "prism/shaders/spirv_optimizer.h"
#include "spirv_assembly.h"

namespace prism_test {
namespace {

using Prism::RasterPixelTarget;
using Prism::ShaderDescription;

struct DescriptionCase {
    const char* what;
    ShaderDescription description;
};

const DescriptionCase kDescriptions[] = {
    {"one cycle, texel x shade", {0x00121824, 0x8833FFFF, 0x00000030, 0x00002000, 0}},
    {"two cycles, forced memory blend", {0x00129A0A, 0x380E38BA, 0x02104030, 1u << 20, 1u << 3}},
    {"copy, alpha compare", {0x00121824, 0x8833FFFF, 0x00000301, 2u << 20, 1u << 3}},
    {"one cycle, decal depth, coverage times alpha", {0xFFFFFFFF, 0xFFFFFFFF, 0x00003C1D, 0x00300000, 1u << 8}},
};

TEST(RasterSpecialisation, EveryModuleSpecialisesIntoAValidModule) {
    for (const bool dualSource : {true, false}) {
        for (const bool bounded : {false, true}) {
            const RasterPixelTarget target{dualSource, bounded, false};
            Prism::RasterSpecialisationModules modules;
            ASSERT_TRUE(modules.parse(target)) << dualSource << bounded;
            for (const bool flat : {false, true}) {
                for (const auto& [primitiveDepth, multisampled] :
                     {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}, std::pair{true, true}}) {
                    const Prism::SpirvShader* shaders[] = {&modules.vertex(flat),
                                                           &modules.pixel(flat, primitiveDepth, multisampled)};
                    for (const DescriptionCase& c : kDescriptions) {
                        const ShaderDescription& d = c.description;
                        const Prism::SpecConstant constants[] = {
                            {0, {d.omL}}, {1, {d.omH}}, {2, {d.ccL}}, {3, {d.ccH}}, {4, {d.flags}}};
                        for (const Prism::SpirvShader* shader : shaders) {
                            std::vector<uint32_t> out;
                            ASSERT_TRUE(Prism::SpirvOptimizer::optimize(*shader, constants, 5, out, true)) << c.what;
                            std::string messages;
                            EXPECT_EQ(validateSpirv(out, &messages), 0) << c.what << "\n" << messages;
                            EXPECT_EQ(countOpcode(out, spv::OpSpecConstant), 0u) << c.what;
                            EXPECT_LT(out.size(), shader->wordCount) << c.what;
                        }
                    }
                }
            }
        }
    }
}

// Whether the module decorates a variable as the pixel's depth output.
bool declaresDepthOutput(const std::vector<uint32_t>& words) {
    for (size_t i = 5; i < words.size(); i += words[i] >> 16) {
        if ((words[i] & 0xFFFF) == spv::OpDecorate && (words[i] >> 16) >= 4 && words[i + 2] == spv::DecorationBuiltIn &&
            words[i + 3] == spv::BuiltInFragDepth) {
            return true;
        }
        if ((words[i] >> 16) == 0) {
            break;
        }
    }
    return false;
}

// A pixel program with a depth output loses the driver's early depth test, so hidden layers are
// shaded in full: only the primitive-depth modules may declare one.
TEST(RasterSpecialisation, OnlyPrimitiveDepthModulesWriteDepth) {
    for (const bool dualSource : {true, false}) {
        for (const bool bounded : {false, true}) {
            for (const bool flat : {false, true}) {
                for (const bool primitiveDepth : {false, true}) {
                    for (const bool multisampled : {false, true}) {
                        const RasterPixelTarget target{dualSource, bounded, multisampled};
                        const auto words =
                            Prism::rasterShaderSpirv(Prism::specialisationPixelShader(flat, primitiveDepth, target));
                        EXPECT_EQ(declaresDepthOutput({words.begin(), words.end()}), primitiveDepth)
                            << dualSource << bounded << flat << primitiveDepth << multisampled;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace prism_test
