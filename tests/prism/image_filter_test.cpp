// Bicubic scaling and the smaller texture level on the GPU, against values worked by hand.

#include <gtest/gtest.h>

#include <vector>

#include "gpu_fixture.h"
#include "prism/shaders/effect_descriptor_sets.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kClampClamp = 8;

struct SizePair {
    uint32_t input[2];
    uint32_t output[2];
};

class ImageFilterTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
    }

    // Runs one of the two passes from an RGBA8 image of the given texels into a new one.
    std::vector<uint8_t> run(const Prism::PipelineAndLayout& pass, const std::vector<uint8_t>& texels, uint32_t width,
                             uint32_t height, uint32_t outWidth, uint32_t outHeight, const void* push) {
        auto staging = makeBuffer((texels.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
        write(*staging, texels.data(), texels.size());
        auto input = makeTexture2D(width, height, RenderFormat::R8G8B8A8_UNORM);
        auto output = makeStorageTexture(outWidth, outHeight, RenderFormat::R8G8B8A8_UNORM);
        Prism::SampledImagePairDescriptorSet set(device.get(), library->nearestSamplers.sampler(kClampClamp));
        set.set()->setTexture(set.input, input.get(), RenderTextureLayout::SHADER_READ);
        set.set()->setTexture(set.output, output.get(), RenderTextureLayout::GENERAL);

        list->begin();
        const RenderTextureBarrier copyDest{input.get(), RenderTextureLayout::COPY_DEST};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
        list->copyTextureRegion(RenderTextureCopyLocation::Subresource(input.get()),
                                RenderTextureCopyLocation::PlacedFootprint(staging.get(), RenderFormat::R8G8B8A8_UNORM,
                                                                           width, height, 1, width));
        const RenderTextureBarrier before[] = {{input.get(), RenderTextureLayout::SHADER_READ},
                                               {output.get(), RenderTextureLayout::GENERAL}};
        list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, before, 2);
        list->setPipeline(pass.pipeline.get());
        list->setComputePipelineLayout(pass.layout.get());
        list->setComputeDescriptorSet(set.set(), 0);
        list->setComputePushConstants(0, push);
        list->dispatch((outWidth + 7) / 8, (outHeight + 7) / 8, 1);
        submitAndWait(*list);
        return readTexture(*output, outWidth, outHeight, RenderFormat::R8G8B8A8_UNORM, 4);
    }
};

std::vector<uint8_t> distinctTexels(uint32_t count) {
    std::vector<uint8_t> texels(count * 4);
    for (uint32_t i = 0; i < texels.size(); i++) {
        texels[i] = uint8_t(i * 37 + 11);
    }
    return texels;
}

TEST_F(ImageFilterTest, BicubicScaleAtTheSameSizeKeepsEveryTexel) {
    // The cubic passes through the texels: at equal sizes every weight but one is zero.
    const auto texels = distinctTexels(13 * 7);
    const SizePair push{{13, 7}, {13, 7}};
    EXPECT_EQ(run(library->bicubicScale, texels, 13, 7, 13, 7, &push), texels);
}

TEST_F(ImageFilterTest, BicubicScaleOfAFlatImageStaysFlat) {
    std::vector<uint8_t> texels;
    for (uint32_t i = 0; i < 6 * 5; i++) {
        texels.insert(texels.end(), {200, 40, 128, 255});
    }
    const SizePair push{{6, 5}, {15, 11}};
    const auto result = run(library->bicubicScale, texels, 6, 5, 15, 11, &push);
    for (uint32_t i = 0; i < 15 * 11; i++) {
        ASSERT_EQ(std::vector<uint8_t>(result.begin() + i * 4, result.begin() + i * 4 + 4),
                  (std::vector<uint8_t>{200, 40, 128, 255}))
            << "texel " << i;
    }
}

struct TextureCB {
    uint32_t textureSize[2];
    float texelSize[2];
};

TEST_F(ImageFilterTest, TheSmallerLevelAveragesEachBlockAndRepeatsAnOddEdge) {
    // A 5x3 level: output texel (x, y) averages input texels 2x..2x+1, 2y..2y+1, the last column
    // and row standing in for the ones beyond. Channel values are multiples of 4 per block sum.
    constexpr uint32_t kWidth = 5;
    constexpr uint32_t kHeight = 3;
    std::vector<uint8_t> texels(kWidth * kHeight * 4);
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            for (uint32_t c = 0; c < 4; c++) {
                texels[(y * kWidth + x) * 4 + c] = uint8_t(4 * (x * 11 + y * 7 + c * 13) + (x % 2) * 8 + (y % 2) * 16);
            }
        }
    }
    auto at = [&](uint32_t x, uint32_t y, uint32_t c) {
        return uint32_t(texels[(std::min(y, kHeight - 1) * kWidth + std::min(x, kWidth - 1)) * 4 + c]);
    };
    const TextureCB push{{3, 2}, {1.0f / kWidth, 1.0f / kHeight}};
    const auto result = run(library->textureFilter, texels, kWidth, kHeight, 3, 2, &push);
    for (uint32_t y = 0; y < 2; y++) {
        for (uint32_t x = 0; x < 3; x++) {
            for (uint32_t c = 0; c < 4; c++) {
                const uint32_t sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                ASSERT_EQ(sum % 4, 0u);
                EXPECT_EQ(result[(y * 3 + x) * 4 + c], sum / 4) << x << ", " << y << " channel " << c;
            }
        }
    }
}

}  // namespace
}  // namespace prism_test
