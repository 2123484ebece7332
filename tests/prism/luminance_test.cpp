// The auto-exposure passes: the luminance histogram of an HDR image, its average with the
// adaptation towards it, and setting the adapted luminance outright.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu_fixture.h"
#include "prism/shaders/effect_descriptor_sets.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kBins = 256;
constexpr uint32_t kHistogramBytes = kBins * 4;
constexpr RenderBufferFlags kHistogramFlags = RenderBufferFlag::STORAGE | RenderBufferFlag::UNORDERED_ACCESS;

struct LuminanceHistogramCB {
    uint32_t inputWidth;
    uint32_t inputHeight;
    float minLuminance;
    float oneOverLuminanceRange;
};

struct HistogramAverageCB {
    uint32_t pixelCount;
    float minLuminance;
    float luminanceRange;
    float timeDelta;
    float tau;
};

class LuminanceTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
    }

    std::vector<uint8_t> bytesOf(const std::vector<uint32_t>& words) {
        std::vector<uint8_t> bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    }

    std::vector<uint32_t> wordsOf(const std::vector<uint8_t>& bytes) {
        std::vector<uint32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        return words;
    }

    void bind(const Prism::PipelineAndLayout& pass, Prism::DescriptorSetBuilder& set) {
        list->setPipeline(pass.pipeline.get());
        list->setComputePipelineLayout(pass.layout.get());
        list->setComputeDescriptorSet(set.set(), 0);
    }

    void setLuminance(RenderTexture& output, float value) {
        Prism::HistogramSetDescriptorSet set(device.get());
        set.set()->setTexture(set.luminance, &output, RenderTextureLayout::GENERAL);
        list->begin();
        const RenderTextureBarrier general{&output, RenderTextureLayout::GENERAL};
        list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, &general, 1);
        bind(library->histogramSet, set);
        list->setComputePushConstants(0, &value);
        list->dispatch(1, 1, 1);
        submitAndWait(*list);
    }

    void average(RenderBuffer& histogram, RenderTexture& output, const HistogramAverageCB& push) {
        Prism::HistogramAverageDescriptorSet set(device.get());
        set.set()->setBuffer(set.histogram, &histogram, kHistogramBytes);
        set.set()->setTexture(set.luminance, &output, RenderTextureLayout::GENERAL);
        list->begin();
        const RenderTextureBarrier general{&output, RenderTextureLayout::GENERAL};
        list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, &general, 1);
        bind(library->histogramAverage, set);
        list->setComputePushConstants(0, &push);
        list->dispatch(1, 1, 1);
        submitAndWait(*list);
    }

    float readLuminance(RenderTexture& output) {
        const auto bytes = readTexture(output, 1, 1, RenderFormat::R32_FLOAT, 4);
        float value;
        std::memcpy(&value, bytes.data(), 4);
        return value;
    }
};

// Luminance at the middle of bin b (1..254) of the log2 range [-8, 8): far from either edge, so
// the bin does not depend on how the GPU rounds log2.
float middleOfBin(uint32_t bin) { return float(std::exp2((double(bin) - 0.5) / 254.0 * 16.0 - 8.0)); }

TEST_F(LuminanceTest, EveryPixelIsCountedInTheBinOfItsLogLuminance) {
    constexpr uint32_t kWidth = 10;
    constexpr uint32_t kHeight = 9;
    struct Group {
        float gray;
        uint32_t bin;
        uint32_t pixels;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Below 0.005 (which lies in bin 6 of this range) and NaN go to bin 0, beyond the range to
    // bin 255.
    const Group groups[] = {{0.001f, 0, 5},
                            {nan, 0, 9},
                            {middleOfBin(9), 9, 14},
                            {middleOfBin(77), 77, 20},
                            {middleOfBin(201), 201, 17},
                            {1000.0f, 255, 11},
                            {middleOfBin(130), 130, 14}};
    std::vector<float> texels;
    std::array<uint32_t, kBins> expected = {};
    for (const Group& g : groups) {
        expected[g.bin] += g.pixels;
        for (uint32_t i = 0; i < g.pixels; i++) {
            texels.insert(texels.end(), {g.gray, g.gray, g.gray, 1.0f});
        }
    }
    ASSERT_EQ(texels.size(), kWidth * kHeight * 4);

    std::vector<uint8_t> texelBytes(texels.size() * 4);
    std::memcpy(texelBytes.data(), texels.data(), texelBytes.size());
    auto staging = makeBuffer((texelBytes.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
    write(*staging, texelBytes.data(), texelBytes.size());
    auto image = makeTexture2D(kWidth, kHeight, RenderFormat::R32G32B32A32_FLOAT);
    // A histogram left over from another frame, which the clear empties.
    auto histogram = uploadBuffer(bytesOf(std::vector<uint32_t>(kBins, 0xABCD)), kHistogramFlags);

    Prism::HistogramClearDescriptorSet clearSet(device.get());
    clearSet.set()->setBuffer(clearSet.histogram, histogram.get(), kHistogramBytes);
    Prism::LuminanceHistogramDescriptorSet countSet(device.get());
    countSet.set()->setTexture(countSet.input, image.get(), RenderTextureLayout::SHADER_READ);
    countSet.set()->setBuffer(countSet.histogram, histogram.get(), kHistogramBytes);
    const LuminanceHistogramCB push{kWidth, kHeight, -8.0f, 1.0f / 16.0f};

    list->begin();
    const RenderTextureBarrier copyDest{image.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
    list->copyTextureRegion(RenderTextureCopyLocation::Subresource(image.get()),
                            RenderTextureCopyLocation::PlacedFootprint(staging.get(), RenderFormat::R32G32B32A32_FLOAT,
                                                                       kWidth, kHeight, 1, kWidth));
    const RenderTextureBarrier shaderRead{image.get(), RenderTextureLayout::SHADER_READ};
    const RenderBufferBarrier writable{histogram.get(), RenderBufferAccess::WRITE};
    list->barriers(RenderBarrierStage::COMPUTE, &writable, 1, &shaderRead, 1);
    bind(library->histogramClear, clearSet);
    list->dispatch(1, 1, 1);
    list->barriers(RenderBarrierStage::COMPUTE, &writable, 1, nullptr, 0);
    bind(library->luminanceHistogram, countSet);
    list->setComputePushConstants(0, &push);
    list->dispatch((kWidth + 7) / 8, (kHeight + 7) / 8, 1);
    submitAndWait(*list);

    const auto bins = wordsOf(readBuffer(*histogram, kHistogramBytes));
    for (uint32_t b = 0; b < kBins; b++) {
        EXPECT_EQ(bins[b], expected[b]) << "bin " << b;
    }
}

TEST_F(LuminanceTest, AverageLeavesOutTheDarkBinAndAdaptsByTheTimeConstant) {
    // 7 unmeasured pixels, 10 in bin 64 and 10 in bin 192: the mean measured bin is 128, which
    // maps to 2^(127 / 254 * 8 - 4) = 1. Counting the dark pixels would give another mean.
    std::vector<uint32_t> bins(kBins, 0);
    bins[0] = 7;
    bins[64] = 10;
    bins[192] = 10;
    auto histogram = uploadBuffer(bytesOf(bins), kHistogramFlags);
    auto output = makeStorageTexture(1, 1, RenderFormat::R32_FLOAT);

    setLuminance(*output, 0.3f);
    EXPECT_EQ(readLuminance(*output), 0.3f);

    // No time constant: 1 - e^0 is 0, and the stored luminance stays as it is.
    average(*histogram, *output, {27, -4.0f, 8.0f, 1.0f / 60.0f, 0.0f});
    EXPECT_EQ(readLuminance(*output), 0.3f);

    // A time constant far beyond the frame: e^-1000 is 0, and 0.5 moves all the way to 1.
    setLuminance(*output, 0.5f);
    average(*histogram, *output, {27, -4.0f, 8.0f, 1.0f, 1000.0f});
    EXPECT_EQ(readLuminance(*output), 1.0f);
}

}  // namespace
}  // namespace prism_test
