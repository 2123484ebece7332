// Every embedded shader module is valid SPIR-V and declares exactly the resources, push-constant
// block and work-group size that its pipeline's layout gives it, as an independent reflection
// tool (spirv-cross) reads them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "prism/shaders/embedded_shaders.h"
#include "test_support/temp_folder.h"

namespace prism_test {
namespace {

using Prism::ShaderId;

// The kinds of the layouts' ranges: tex sampled texture, ms multisampled texture, tex1d 1D
// texture, fbuf formatted buffer, rwtex storage texture, rwfbuf storage formatted buffer, sbuf
// storage buffer, sampler.
struct Resource {
    uint32_t set;
    uint32_t binding;
    std::string kind;
    std::string name;
    auto operator<=>(const Resource&) const = default;
};

void PrintTo(const Resource& r, std::ostream* os) {
    *os << r.set << "/" << r.binding << " " << r.kind << " " << r.name;
}

struct Expected {
    ShaderId id;
    std::set<Resource> resources;
    uint32_t pushConstantBytes;
    std::array<uint32_t, 3> workGroup;  // 0 for graphics shaders
};

void PrintTo(const Expected& e, std::ostream* os) { *os << Prism::embeddedShader(e.id).name; }

const std::vector<Expected>& expectations() {
    static const std::set<Resource> fbRead = {{0, 1, "fbuf", "gNewInput"},
                                              {1, 0, "rwtex", "gOutputChangeColor"},
                                              {1, 1, "rwtex", "gOutputChangeDepth"},
                                              {1, 2, "rwtex", "gOutputChangeBoolean"}};
    static std::set<Resource> fbChanges = [] {
        auto r = fbRead;
        r.insert({0, 2, "fbuf", "gCurInput"});
        r.insert({0, 3, "sbuf", "gOutputCount"});
        return r;
    }();
    static const std::set<Resource> ramWrite = {{0, 1, "rwfbuf", "gOutput"}, {1, 0, "tex", "gInput"}};
    static const std::set<Resource> ramWriteMS = {{0, 1, "rwfbuf", "gOutput"}, {1, 0, "ms", "gInput"}};
    static const std::set<Resource> input = {{0, 1, "tex", "gInput"}};
    static const std::set<Resource> inputMS = {{0, 1, "ms", "gInput"}};
    static const std::set<Resource> changes = {
        {0, 1, "tex", "gColor"}, {0, 2, "tex", "gDepth"}, {0, 3, "tex", "gBoolean"}};
    static const std::set<Resource> video = {{0, 1, "tex", "gInput"}, {0, 2, "sampler", "gSampler"}};
    static const std::set<Resource> sampledPair = {
        {0, 1, "tex", "gInput"}, {0, 2, "rwtex", "gOutput"}, {0, 3, "sampler", "gSampler"}};
    static const std::set<Resource> gBuffer = [] {
        std::set<Resource> r = {{0, 25, "ubos", "RtParams"}};
        const std::pair<uint32_t, const char*> images[] = {{46, "gShadingPosition"},
                                                           {47, "gShadingNormal"},
                                                           {48, "gShadingSpecular"},
                                                           {49, "gDiffuse"},
                                                           {50, "gInstanceId"},
                                                           {51, "gDirectLightAccum"},
                                                           {52, "gIndirectLightAccum"},
                                                           {53, "gReflection"},
                                                           {54, "gRefraction"},
                                                           {55, "gTransparent"},
                                                           {56, "gFlow"},
                                                           {57, "gReactiveMask"},
                                                           {58, "gLockMask"},
                                                           {60, "gDepth"},
                                                           {65, "gFilteredDirectLight"},
                                                           {66, "gFilteredIndirectLight"}};
        for (const auto& [binding, name] : images) {
            r.insert({0, binding, "rwtex", name});
        }
        return r;
    }();
    // Formatted buffers first, then the read-only and the written storage buffers.
    const auto bufferBindings = [](std::initializer_list<std::pair<const char*, const char*>> kindsAndNames) {
        std::set<Resource> r;
        uint32_t binding = 1;
        for (const auto& [kind, name] : kindsAndNames) {
            r.insert({0, binding++, kind, name});
        }
        return r;
    };
    static const std::set<Resource> rspProcess = bufferBindings({{"fbuf", "srcPos"},
                                                                 {"fbuf", "srcVel"},
                                                                 {"fbuf", "srcTc"},
                                                                 {"fbuf", "srcTcVel"},
                                                                 {"fbuf", "srcCol"},
                                                                 {"fbuf", "srcNorm"},
                                                                 {"fbuf", "srcViewProjIndices"},
                                                                 {"fbuf", "srcWorldIndices"},
                                                                 {"fbuf", "srcFogIndices"},
                                                                 {"fbuf", "srcLightIndices"},
                                                                 {"fbuf", "srcLightCounts"},
                                                                 {"fbuf", "srcLookAtIndices"},
                                                                 {"sbuf", "rspViewportVector"},
                                                                 {"sbuf", "rspFogVector"},
                                                                 {"sbuf", "rspLightVector"},
                                                                 {"sbuf", "rspLookAtVector"},
                                                                 {"sbuf", "viewProjTransforms"},
                                                                 {"sbuf", "worldTransforms"},
                                                                 {"sbuf", "dstPos"},
                                                                 {"sbuf", "dstTc"},
                                                                 {"sbuf", "dstCol"}});
    static const std::set<Resource> vertexTest = {{0, 1, "sbuf", "screenPos"},
                                                  {0, 2, "sbuf", "srcFaceIndices"},
                                                  {0, 3, "sbuf", "dstFaceIndices"},
                                                  {1, 2, "tex", "gBackgroundDepth"}};
    static const std::set<Resource> vertexTestMS = {{0, 1, "sbuf", "screenPos"},
                                                    {0, 2, "sbuf", "srcFaceIndices"},
                                                    {0, 3, "sbuf", "dstFaceIndices"},
                                                    {1, 2, "ms", "gBackgroundDepth"}};
    static const std::set<Resource> rspWorld = bufferBindings({{"fbuf", "srcPos"},
                                                               {"fbuf", "srcVel"},
                                                               {"fbuf", "srcNorm"},
                                                               {"fbuf", "srcIndices"},
                                                               {"sbuf", "worldMats"},
                                                               {"sbuf", "invTWorldMats"},
                                                               {"sbuf", "prevWorldMats"},
                                                               {"sbuf", "dstPos"},
                                                               {"sbuf", "dstNorm"},
                                                               {"sbuf", "dstVel"}});
    static const std::vector<Expected> table = {
        {ShaderId::FullscreenVS, {}, 0, {0, 0, 0}},
        {ShaderId::BoxFilterCS, {{0, 1, "tex", "gInput"}, {0, 2, "rwtex", "gOutput"}}, 24, {8, 8, 1}},
        {ShaderId::IdleWorkCS, {}, 0, {1, 1, 1}},
        {ShaderId::ChangesClearCS, {{0, 0, "sbuf", "gOutputCount"}}, 0, {1, 1, 1}},
        {ShaderId::RamReadChangesCS, fbChanges, 36, {8, 8, 1}},
        {ShaderId::RamReadFullCS, fbRead, 36, {8, 8, 1}},
        {ShaderId::RamWriteColorCS, ramWrite, 36, {8, 8, 1}},
        {ShaderId::RamWriteDepthCS, ramWrite, 36, {8, 8, 1}},
        {ShaderId::RamWriteDepthMSCS, ramWriteMS, 36, {8, 8, 1}},
        {ShaderId::TextureDecodeCS, {{0, 1, "tex1d", "TMEM"}, {0, 2, "rwtex", "RGBA32"}}, 32, {8, 8, 1}},
        {ShaderId::TextureCopyPS, input, 16, {0, 0, 0}},
        {ShaderId::VideoInterfacePS, video, 20, {0, 0, 0}},
        {ShaderId::VideoInterfacePixelScalingPS, video, 20, {0, 0, 0}},
        {ShaderId::CoverageRestorePS, input, 0, {0, 0, 0}},
        {ShaderId::CoverageRestoreMSPS, inputMS, 0, {0, 0, 0}},
        {ShaderId::ChangesDrawColorPS, changes, 8, {0, 0, 0}},
        {ShaderId::ChangesDrawDepthPS, changes, 8, {0, 0, 0}},
        {ShaderId::DepthToColorPS, input, 4, {0, 0, 0}},
        {ShaderId::ColorToDepthPS, input, 4, {0, 0, 0}},
        {ShaderId::DepthToColorMS2PS, inputMS, 4, {0, 0, 0}},
        {ShaderId::DepthToColorMS4PS, inputMS, 4, {0, 0, 0}},
        {ShaderId::DepthToColorMS8PS, inputMS, 4, {0, 0, 0}},
        {ShaderId::ColorToDepthMS2PS, inputMS, 4, {0, 0, 0}},
        {ShaderId::ColorToDepthMS4PS, inputMS, 4, {0, 0, 0}},
        {ShaderId::ColorToDepthMS8PS, inputMS, 4, {0, 0, 0}},
        {ShaderId::ResolveMS2PS, inputMS, 16, {0, 0, 0}},
        {ShaderId::ResolveMS4PS, inputMS, 16, {0, 0, 0}},
        {ShaderId::ResolveMS8PS, inputMS, 16, {0, 0, 0}},
        {ShaderId::BicubicScaleCS, sampledPair, 16, {8, 8, 1}},
        {ShaderId::ComposePS,
         {{0, 0, "sampler", "gSampler"},
          {0, 2, "tex", "gDiffuse"},
          {0, 3, "tex", "gDirectLight"},
          {0, 4, "tex", "gIndirectLight"},
          {0, 5, "tex", "gReflection"},
          {0, 6, "tex", "gRefraction"},
          {0, 7, "tex", "gTransparent"}},
         0,
         {0, 0, 0}},
        {ShaderId::GBufferRasterPS, gBuffer, 0, {0, 0, 0}},
        {ShaderId::ReinterpretCS,
         {{0, 1, "tex", "gInputColor"}, {0, 2, "tex1d", "gInputTLUT"}, {0, 3, "rwtex", "gOutput"}},
         52,
         {8, 8, 1}},
        {ShaderId::TextureFilterCS, sampledPair, 16, {8, 8, 1}},
        {ShaderId::HistogramAverageCS,
         {{0, 1, "sbuf", "LuminanceHistogram"}, {0, 2, "rwtex", "LuminanceOutput"}},
         20,
         {8, 8, 1}},
        {ShaderId::HistogramClearCS, {{0, 0, "sbuf", "LuminanceHistogram"}}, 0, {8, 8, 1}},
        {ShaderId::HistogramSetCS, {{0, 1, "rwtex", "LuminanceOutput"}}, 4, {1, 1, 1}},
        {ShaderId::LuminanceHistogramCS,
         {{0, 1, "tex", "HDRTexture"}, {0, 2, "sbuf", "LuminanceHistogram"}},
         16,
         {8, 8, 1}},
        {ShaderId::PostProcessPS,
         {{0, 0, "ubos", "RtParams"},
          {0, 1, "tex", "gInput"},
          {0, 2, "tex", "gFlow"},
          {0, 3, "tex", "gLumaAvg"},
          {0, 4, "sampler", "gSampler"}},
         0,
         {0, 0, 0}},
        {ShaderId::RspModifyCS, {{0, 1, "fbuf", "srcModifyPos"}, {0, 2, "sbuf", "screenPos"}}, 4, {64, 1, 1}},
        {ShaderId::RspProcessCS, rspProcess, 16, {64, 1, 1}},
        {ShaderId::RspSmoothNormalCS,
         {{0, 1, "sbuf", "srcWorldPos"},
          {0, 2, "sbuf", "srcCol"},
          {0, 3, "sbuf", "srcFaceIndices"},
          {0, 4, "sbuf", "dstWorldNorm"}},
         8,
         {64, 1, 1}},
        {ShaderId::RspVertexTestZCS, vertexTest, 24, {1, 1, 1}},
        {ShaderId::RspVertexTestZMSCS, vertexTestMS, 24, {1, 1, 1}},
        {ShaderId::RspWorldCS, rspWorld, 16, {64, 1, 1}},
    };
    return table;
}

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// Into the case's own folder: the program's whole run and its single cases run side by side, and a
// module another process is rewriting would be read half-written.
std::string writeModule(const test_support::TempFolder& folder, const Prism::EmbeddedShader& shader) {
    const std::string path = (folder / (std::string(shader.name) + ".spv")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(shader.spirv), shader.spirvBytes);
    return path;
}

std::string kindOf(const std::string& category, const std::string& type) {
    const bool buffer = type.ends_with("Buffer");
    if (category == "separate_images") {
        return buffer ? "fbuf" : type.ends_with("MS") ? "ms" : type.ends_with("1D") ? "tex1d" : "tex";
    }
    if (category == "images") {
        return buffer ? "rwfbuf" : "rwtex";
    }
    return category == "ssbos" ? "sbuf" : category == "separate_samplers" ? "sampler" : category;
}

uint32_t typeBytes(const std::string& type) {
    static const std::map<std::string, uint32_t> sizes = {{"uint", 4},  {"float", 4}, {"int", 4},
                                                          {"uvec2", 8}, {"vec2", 8},  {"ivec2", 8}};
    return sizes.at(type);
}

class ShaderReflectionTest : public testing::TestWithParam<Expected> {};

TEST_P(ShaderReflectionTest, ModuleDeclaresItsLayout) {
    const Expected& expected = GetParam();
    const Prism::EmbeddedShader& shader = Prism::embeddedShader(expected.id);
    ASSERT_EQ(shader.id, expected.id);
    const test_support::TempFolder folder;
    const std::string path = writeModule(folder, shader);
    run("spirv-val --target-env vulkan1.0 " + path);
    const auto reflection = nlohmann::json::parse(run("spirv-cross " + path + " --reflect"));

    ASSERT_EQ(reflection["entryPoints"].size(), 1u);
    EXPECT_EQ(reflection["entryPoints"][0]["name"], shader.entryPoint);
    if (expected.workGroup[0] != 0) {
        const auto workGroup = reflection["entryPoints"][0]["workgroup_size"].get<std::array<uint32_t, 3>>();
        EXPECT_EQ(workGroup, expected.workGroup);
    }

    std::set<Resource> declared;
    for (const char* category : {"separate_images", "images", "ssbos", "ubos", "separate_samplers", "textures"}) {
        for (const auto& r : reflection.value(category, nlohmann::json::array())) {
            declared.insert({r["set"], r["binding"], kindOf(category, r["type"]), r["name"]});
        }
    }
    EXPECT_EQ(declared, expected.resources);

    uint32_t pushBytes = 0;
    for (const auto& block : reflection.value("push_constants", nlohmann::json::array())) {
        for (const auto& member : reflection["types"][block["type"].get<std::string>()]["members"]) {
            pushBytes = std::max(pushBytes, member["offset"].get<uint32_t>() + typeBytes(member["type"]));
        }
    }
    EXPECT_EQ(pushBytes, expected.pushConstantBytes);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedShaders, ShaderReflectionTest, testing::ValuesIn(expectations()),
                         [](const auto& info) { return std::string(Prism::embeddedShader(info.param.id).name); });

TEST(EmbeddedShaderTableTest, EveryShaderIsCheckedAndOnlySPIRVHasCode) {
    EXPECT_EQ(expectations().size(), Prism::embeddedShaders().size());
    for (const auto& shader : Prism::embeddedShaders()) {
        EXPECT_EQ(Prism::shaderBytes(shader.id, rhi::RenderShaderFormat::SPIRV).size, shader.spirvBytes);
        EXPECT_EQ(Prism::shaderBytes(shader.id, rhi::RenderShaderFormat::DXIL).data, nullptr);
        EXPECT_EQ(Prism::shaderBytes(shader.id, rhi::RenderShaderFormat::DXIL).size, 0u);
    }
}

}  // namespace
}  // namespace prism_test
