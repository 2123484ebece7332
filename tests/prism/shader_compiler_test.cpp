#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "prism/shaders/shader_compiler.h"
#include "spirv_assembly.h"

namespace prism_test {
namespace {

constexpr const char* kVertexSource =
    "float4 VSMain(float4 position : POSITION) : SV_POSITION { return position * float4(0.5, 0.25, 1.0, 1.0); }";
constexpr const char* kPixelSource = "float4 PSMain() : SV_TARGET0 { return float4(0.125, 0.25, 0.5, 1.0); }";

std::vector<uint32_t> wordsOf(const std::vector<uint8_t>& blob) {
    std::vector<uint32_t> words(blob.size() / 4);
    std::memcpy(words.data(), blob.data(), words.size() * 4);
    return words;
}

TEST(ShaderCompiler, CompilesHlslToValidSpirv) {
    const Prism::ShaderCompiler compiler;
    struct Case {
        const char* source;
        const char* entry;
        const char* profile;
        spv::ExecutionModel model;
    };
    const Case cases[] = {{kVertexSource, "VSMain", "vs_6_3", spv::ExecutionModelVertex},
                          {kPixelSource, "PSMain", "ps_6_3", spv::ExecutionModelFragment}};
    for (const Case& c : cases) {
        std::vector<uint8_t> blob;
        compiler.compile(c.source, c.entry, c.profile, rhi::RenderShaderFormat::SPIRV, blob);
        const std::vector<uint32_t> words = wordsOf(blob);
        ASSERT_GT(words.size(), 5u) << c.profile;
        std::string messages;
        EXPECT_EQ(validateSpirv(words, &messages), 0) << c.profile << "\n" << messages;
        // The entry point keeps its name and stage.
        bool found = false;
        for (size_t w = 5; w < words.size() && (words[w] >> 16) != 0; w += words[w] >> 16) {
            if ((words[w] & 0xFFFF) == spv::OpEntryPoint)
                found = words[w + 1] == static_cast<uint32_t>(c.model) &&
                        std::string(reinterpret_cast<const char*>(&words[w + 3])) == c.entry;
        }
        EXPECT_TRUE(found) << c.profile;
    }
}

TEST(ShaderCompiler, RaisesTheCompilersMessage) {
    const Prism::ShaderCompiler compiler;
    std::vector<uint8_t> blob;
    try {
        compiler.compile("float4 PSMain() : SV_TARGET0 { return undefinedName; }", "PSMain", "ps_6_3",
                         rhi::RenderShaderFormat::SPIRV, blob);
        FAIL() << "no error raised";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Shader compilation error: ", 0), 0u) << message;
        EXPECT_NE(message.find("undefinedName"), std::string::npos) << message;
    }
}

TEST(ShaderCompiler, DxilYieldsNoBytes) {
    const Prism::ShaderCompiler compiler;
    std::vector<uint8_t> blob{1, 2, 3};
    compiler.compile(kPixelSource, "PSMain", "lib_6_3", rhi::RenderShaderFormat::DXIL, blob);
    EXPECT_TRUE(blob.empty());
    blob = {1, 2, 3};
    compiler.link("PSMain", "ps_6_3", {}, {}, blob);
    EXPECT_TRUE(blob.empty());
}

}  // namespace
}  // namespace prism_test
