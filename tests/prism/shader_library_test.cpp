// The shader library's pipelines on the test device, and the multisampling description.

#include <gtest/gtest.h>

#include "gpu_fixture.h"

namespace prism_test {
namespace {

using Prism::Multisampling;
using Prism::PipelineAndLayout;

void expectUsable(const PipelineAndLayout& member, const char* name) {
    ASSERT_NE(member.pipeline, nullptr) << name;
    ASSERT_NE(member.layout, nullptr) << name;
    EXPECT_TRUE(member.layout->isValid()) << name;
    EXPECT_TRUE(member.pipeline->isValid()) << name;
    EXPECT_EQ(member.pipeline->getStatus(), 0u) << name;
}

void expectCleared(const PipelineAndLayout& member, const char* name) {
    EXPECT_EQ(member.pipeline, nullptr) << name;
    EXPECT_EQ(member.layout, nullptr) << name;
}

#define PIPELINE(member) \
    { &Prism::ShaderLibrary::member, #member }
struct Member {
    PipelineAndLayout Prism::ShaderLibrary::*pointer;
    const char* name;
};
const Member kAlwaysCreated[] = {
    PIPELINE(bicubicScale),
    PIPELINE(boxFilter),
    PIPELINE(compose),
    PIPELINE(reinterpret),
    PIPELINE(textureFilter),
    PIPELINE(histogramAverage),
    PIPELINE(histogramClear),
    PIPELINE(histogramSet),
    PIPELINE(luminanceHistogram),
    PIPELINE(postProcess),
    PIPELINE(idleWork),
    PIPELINE(rspModify),
    PIPELINE(rspProcess),
    PIPELINE(rspSmoothNormal),
    PIPELINE(rspVertexTestZ),
    PIPELINE(rspVertexTestZMS),
    PIPELINE(rspWorld),
    PIPELINE(changesClear),
    PIPELINE(ramReadChanges),
    PIPELINE(ramReadFull),
    PIPELINE(ramWriteColor),
    PIPELINE(ramWriteDepth),
    PIPELINE(ramWriteDepthMS),
    PIPELINE(textureCopy),
    PIPELINE(textureDecode),
    PIPELINE(videoInterfaceNearest),
    PIPELINE(videoInterfaceLinear),
    PIPELINE(videoInterfacePixelScaling),
    PIPELINE(changesDrawColor),
    PIPELINE(changesDrawDepth),
    PIPELINE(depthToColor),
    PIPELINE(colorToDepth),
};
const Member kPerSampleCount[] = {PIPELINE(depthToColorMS), PIPELINE(colorToDepthMS), PIPELINE(resolve)};
#undef PIPELINE

class ShaderLibraryTest : public GpuTest {};

TEST_F(ShaderLibraryTest, OneSampleCreatesEverySingleSamplePipelineAndNoMultisampledOne) {
    setupLibrary();
    for (const Member& m : kAlwaysCreated) {
        expectUsable((*library).*m.pointer, m.name);
    }
    for (const Member& m : kPerSampleCount) {
        expectCleared((*library).*m.pointer, m.name);
    }
    // The G-buffer's texture arrays are variable-sized.
    if (device->getCapabilities().descriptorIndexing) {
        expectUsable(library->gBufferRaster, "gBufferRaster");
    } else {
        expectCleared(library->gBufferRaster, "gBufferRaster");
    }
    // Lavapipe blends with two sources, so draws write coverage themselves.
    ASSERT_TRUE(device->getCapabilities().dualSourceBlending);
    expectCleared(library->coverageRestore, "coverageRestore");
    for (uint32_t i = 0; i < Prism::SamplerSet::kCount; i++) {
        ASSERT_NE(library->linearSamplers.sampler(i), nullptr);
        EXPECT_TRUE(library->linearSamplers.sampler(i)->isValid());
        EXPECT_TRUE(library->nearestSamplers.sampler(i)->isValid());
    }
}

TEST_F(ShaderLibraryTest, HighPrecisionColourTargetsAreSixteenBitsPerChannel) {
    setupLibrary(true);
    EXPECT_EQ(library->colorFormat(), rhi::RenderFormat::R16G16B16A16_UNORM);
    expectUsable(library->changesDrawColor, "changesDrawColor");
    expectUsable(library->textureCopy, "textureCopy");
}

TEST_F(ShaderLibraryTest, WithoutDualSourceBlendingTheCoverageRestoreExistsForEachSampleCount) {
    vulkanDevice->capabilities.dualSourceBlending = false;
    setupLibrary();
    expectUsable(library->coverageRestore, "coverageRestore");
    Multisampling four = Multisampling::make(4, true);
    library->setupMultisamplingPipelines(vulkanInterface.get(), device.get(), four);
    expectUsable(library->coverageRestore, "coverageRestore");
}

TEST_F(ShaderLibraryTest, AChangeBackToOneSampleClearsThePipelinesMadeForTheOldCount) {
    setupLibrary();
    const rhi::RenderPipeline* singleSampleDraw = library->changesDrawColor.pipeline.get();
    library->setupMultisamplingPipelines(vulkanInterface.get(), device.get(), Multisampling::make(4, true));
    for (const Member& m : kPerSampleCount) {
        expectUsable((*library).*m.pointer, m.name);
    }
    EXPECT_NE(library->changesDrawColor.pipeline.get(), singleSampleDraw);

    library->setupMultisamplingPipelines(vulkanInterface.get(), device.get(), Multisampling::make(1, true));
    for (const Member& m : kPerSampleCount) {
        expectCleared((*library).*m.pointer, m.name);
    }
    for (const Member& m : kAlwaysCreated) {
        expectUsable((*library).*m.pointer, m.name);
    }
}

struct MultisamplingCase {
    const char* name;
    uint32_t requested;
    bool locationsSupported;
    uint32_t sampleCount;
    bool locationsEnabled;
    std::vector<std::pair<int8_t, int8_t>> locations;
};

class MultisamplingTest : public testing::TestWithParam<MultisamplingCase> {};

TEST_P(MultisamplingTest, MakeGivesTheCountAndPositions) {
    const MultisamplingCase& c = GetParam();
    const Multisampling m = Multisampling::make(c.requested, c.locationsSupported);
    EXPECT_EQ(m.sampleCount, c.sampleCount);
    EXPECT_EQ(m.sampleLocationsEnabled, c.locationsEnabled);
    for (size_t i = 0; i < 16; i++) {
        const auto expected = i < c.locations.size() ? c.locations[i] : std::pair<int8_t, int8_t>{0, 0};
        EXPECT_EQ(m.sampleLocations[i].x, expected.first) << i;
        EXPECT_EQ(m.sampleLocations[i].y, expected.second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, MultisamplingTest,
    testing::Values(MultisamplingCase{"UnsupportedLocations", 8, false, 1, false, {}},
                    MultisamplingCase{"One", 1, true, 1, false, {}},
                    MultisamplingCase{"Two", 2, true, 2, true, {{2, 2}, {6, 6}}},
                    MultisamplingCase{"Four", 4, true, 4, true, {{3, 1}, {7, 3}, {1, 5}, {5, 7}}},
                    MultisamplingCase{
                        "Eight", 8, true, 8, true, {{4, 2}, {3, 5}, {6, 4}, {2, 1}, {1, 6}, {0, 3}, {5, 7}, {7, 0}}},
                    MultisamplingCase{"Three", 3, true, 3, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prism_test
