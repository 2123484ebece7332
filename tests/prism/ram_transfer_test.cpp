// RAM framebuffer decode into a change and encode back into the console's pixel formats.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "gpu_fixture.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "rdp_formats.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kRows = 240;
constexpr uint32_t kDepthFmt = 5;

struct FbCommonCB {
    uint32_t offset[2] = {0, 0};
    uint32_t resolution[2] = {kWidth, kRows};
    uint32_t fmt = 0;
    uint32_t siz = 0;
    uint32_t ditherPattern = kDitherNone;
    uint32_t ditherRandomSeed = 0;
    uint32_t usesHDR = 0;
};
static_assert(sizeof(FbCommonCB) == 36);

RenderFormat viewFormat(uint32_t siz) {
    return siz == 3 ? RenderFormat::R32_UINT : siz == 2 ? RenderFormat::R16_UINT : RenderFormat::R8_UINT;
}

uint32_t bytesPerPixel(uint32_t siz) { return siz == 3 ? 4 : siz == 2 ? 2 : 1; }

// Console-order bytes of width x rows pixels whose value is valueOf(pixel index).
template <typename F>
std::vector<uint8_t> image(uint32_t siz, F valueOf) {
    const uint32_t bpp = bytesPerPixel(siz);
    std::vector<uint8_t> bytes(kWidth * kRows * bpp);
    for (uint32_t i = 0; i < kWidth * kRows; i++) {
        const uint32_t value = valueOf(i);
        for (uint32_t b = 0; b < bpp; b++) {
            bytes[i * bpp + b] = uint8_t(value >> (8 * (bpp - 1 - b)));
        }
    }
    return bytes;
}

// Every 16-bit code appears, and neighbouring pixels differ.
uint32_t distinct16(uint32_t i) { return (i * 40503u + 12345u) & 0xFFFF; }

uint32_t distinct32(uint32_t i) { return i * 2654435761u + 0x01234567u; }

uint32_t distinct8(uint32_t i) { return (i * 167u + 13u) & 0xFF; }

constexpr uint32_t kBufferFlags =
    RenderBufferFlag::FORMATTED | RenderBufferFlag::STORAGE | RenderBufferFlag::UNORDERED_ACCESS;

class RamTransferTest : public GpuTest {
protected:
    struct Change {
        std::unique_ptr<RenderTexture> texture;
        std::unique_ptr<RenderTexture> mask;
    };

    RenderFormat changeFormat(uint32_t fmt) const {
        return fmt == kDepthFmt ? RenderFormat::R32_FLOAT : library->colorFormat();
    }

    // Decodes `bytes` into a new change; with `previous` only the pixels that differ are marked,
    // and the returned count is the shader's.
    uint32_t decode(const std::vector<uint8_t>& bytes, uint32_t fmt, uint32_t siz, Change& change,
                    const std::vector<uint8_t>* previous = nullptr) {
        auto current = uploadBuffer(bytes, kBufferFlags);
        auto currentView = current->createBufferFormattedView(viewFormat(siz));
        std::unique_ptr<RenderBuffer> history;
        std::unique_ptr<RenderBufferFormattedView> historyView;
        auto counter =
            makeBuffer(256, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE | RenderBufferFlag::UNORDERED_ACCESS);
        change.texture = makeStorageTexture(kWidth, kRows, changeFormat(fmt));
        change.mask = makeStorageTexture(kWidth, kRows, RenderFormat::R8_UINT);

        Prism::RAMWriteDescriptorSet ramSet(device.get());
        ramSet.set()->setBuffer(ramSet.currentRAM, current.get(), 0, nullptr, currentView.get());
        ramSet.set()->setBuffer(ramSet.counter, counter.get(), 4);
        if (previous != nullptr) {
            history = uploadBuffer(*previous, kBufferFlags);
            historyView = history->createBufferFormattedView(viewFormat(siz));
            ramSet.set()->setBuffer(ramSet.previousRAM, history.get(), 0, nullptr, historyView.get());
        }
        Prism::FramebufferChangeDescriptorSet changeSet(device.get(), RenderDescriptorRangeType::READ_WRITE_TEXTURE, 0);
        changeSet.set()->setTexture(changeSet.color, change.texture.get(), RenderTextureLayout::GENERAL);
        changeSet.set()->setTexture(changeSet.depth, change.texture.get(), RenderTextureLayout::GENERAL);
        changeSet.set()->setTexture(changeSet.mask, change.mask.get(), RenderTextureLayout::GENERAL);

        list->begin();
        if (previous != nullptr) {
            Prism::CounterDescriptorSet counterSet(device.get());
            counterSet.set()->setBuffer(counterSet.counter, counter.get(), 4);
            const RenderBufferBarrier writable{counter.get(), RenderBufferAccess::WRITE};
            list->barriers(RenderBarrierStage::COMPUTE, &writable, 1, nullptr, 0);
            list->setPipeline(library->changesClear.pipeline.get());
            list->setComputePipelineLayout(library->changesClear.layout.get());
            list->setComputeDescriptorSet(counterSet.set(), 0);
            list->dispatch(1, 1, 1);
            list->barriers(RenderBarrierStage::COMPUTE, &writable, 1, nullptr, 0);
            submitAndWait(*list);
            list->begin();
        }
        const RenderTextureBarrier general[] = {{change.texture.get(), RenderTextureLayout::GENERAL},
                                                {change.mask.get(), RenderTextureLayout::GENERAL}};
        list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, general, 2);
        const Prism::PipelineAndLayout& pass = previous != nullptr ? library->ramReadChanges : library->ramReadFull;
        FbCommonCB push;
        push.fmt = fmt;
        push.siz = siz;
        push.usesHDR = library->highPrecisionColor;
        list->setPipeline(pass.pipeline.get());
        list->setComputePipelineLayout(pass.layout.get());
        list->setComputeDescriptorSet(ramSet.set(), 0);
        list->setComputeDescriptorSet(changeSet.set(), 1);
        list->setComputePushConstants(0, &push);
        list->dispatch((kWidth + 7) / 8, (kRows + 7) / 8, 1);
        submitAndWait(*list);
        const auto count = readBuffer(*counter, 4);
        uint32_t value;
        std::memcpy(&value, count.data(), 4);
        return value;
    }

    // Encodes a texture in the shader-read layout into console-order bytes.
    std::vector<uint8_t> encode(RenderTexture& texture, const Prism::PipelineAndLayout& pass, FbCommonCB push) {
        const uint64_t size = uint64_t(kWidth) * kRows * bytesPerPixel(push.siz);
        auto output = makeBuffer((size + 255) / 256 * 256, RenderHeapType::DEFAULT, kBufferFlags);
        auto outputView = output->createBufferFormattedView(viewFormat(push.siz));
        Prism::ReadbackOutputDescriptorSet outputSet(device.get());
        outputSet.set()->setBuffer(outputSet.output, output.get(), 0, nullptr, outputView.get());
        Prism::ReadbackInputDescriptorSet inputSet(device.get());
        inputSet.set()->setTexture(inputSet.input, &texture, RenderTextureLayout::SHADER_READ);

        list->begin();
        const RenderBufferBarrier writable{output.get(), RenderBufferAccess::WRITE};
        const RenderTextureBarrier readable{&texture, RenderTextureLayout::SHADER_READ};
        list->barriers(RenderBarrierStage::COMPUTE, &writable, 1, &readable, 1);
        list->setPipeline(pass.pipeline.get());
        list->setComputePipelineLayout(pass.layout.get());
        list->setComputeDescriptorSet(outputSet.set(), 0);
        list->setComputeDescriptorSet(inputSet.set(), 1);
        list->setComputePushConstants(0, &push);
        list->dispatch((push.resolution[0] + 7) / 8, (push.resolution[1] + 7) / 8, 1);
        submitAndWait(*list);
        return readBuffer(*output, size);
    }

    // A float texture holding `values`, ready to be read by the encoders.
    std::unique_ptr<RenderTexture> floatTexture(const std::vector<float>& values) {
        auto texture = makeTexture2D(kWidth, kRows, RenderFormat::R32_FLOAT, 0);
        std::vector<uint8_t> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return fill(std::move(texture), bytes, RenderFormat::R32_FLOAT);
    }

    std::unique_ptr<RenderTexture> fill(std::unique_ptr<RenderTexture> texture, const std::vector<uint8_t>& bytes,
                                        RenderFormat format) {
        auto staging = makeBuffer((bytes.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
        write(*staging, bytes.data(), bytes.size());
        list->begin();
        const RenderTextureBarrier copyDest{texture.get(), RenderTextureLayout::COPY_DEST};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
        list->copyTextureRegion(
            RenderTextureCopyLocation::Subresource(texture.get()),
            RenderTextureCopyLocation::PlacedFootprint(staging.get(), format, kWidth, kRows, 1, kWidth));
        submitAndWait(*list);
        return texture;
    }
};

struct ColorCase {
    const char* name;
    uint32_t fmt;
    uint32_t siz;
    uint32_t (*valueOf)(uint32_t);
    bool highPrecision;
};

class RamRoundTripTest : public RamTransferTest, public testing::WithParamInterface<ColorCase> {};

TEST_P(RamRoundTripTest, DecodeThenEncodeGivesBackEveryByte) {
    const ColorCase& c = GetParam();
    setupLibrary(c.highPrecision);
    const auto bytes = image(c.siz, c.valueOf);
    Change change;
    decode(bytes, c.fmt, c.siz, change);
    FbCommonCB push;
    push.fmt = c.fmt;
    push.siz = c.siz;
    const auto encoded = encode(*change.texture, library->ramWriteColor, push);
    ASSERT_EQ(encoded.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); i++) {
        ASSERT_EQ(encoded[i], bytes[i]) << "byte " << i;
    }
    const auto mask = readTexture(*change.mask, kWidth, kRows, RenderFormat::R8_UINT, 1);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), kWidth * kRows);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RamRoundTripTest,
    testing::Values(ColorCase{"RGBA16", 0, 2, distinct16, false}, ColorCase{"IA16", 3, 2, distinct16, false},
                    ColorCase{"RGBA32", 0, 3, distinct32, false}, ColorCase{"I8", 4, 1, distinct8, false},
                    ColorCase{"CI8", 2, 1, distinct8, false}, ColorCase{"RGBA16HighPrecision", 0, 2, distinct16, true},
                    ColorCase{"RGBA32HighPrecision", 0, 3, distinct32, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RamTransferTest, SixteenBitPixelsDecodeToWidenedChannels) {
    setupLibrary();
    // 0xF83F: red 31, green 0, blue 31, alpha 1; 0x0842: red 1, green 1, blue 1, alpha 0.
    const auto bytes = image(2, [](uint32_t i) { return i % 2 == 0 ? 0xF83Fu : 0x0842u; });
    Change change;
    decode(bytes, 0, 2, change);
    const auto texels = readTexture(*change.texture, kWidth, kRows, RenderFormat::R8G8B8A8_UNORM, 4);
    const uint8_t even[4] = {255, 0, 255, 255};
    const uint8_t odd[4] = {8, 8, 8, 0};
    EXPECT_EQ(std::memcmp(texels.data(), even, 4), 0);
    EXPECT_EQ(std::memcmp(texels.data() + 4, odd, 4), 0);
}

TEST_F(RamTransferTest, DepthDecodesToZOverTwoToThe18) {
    setupLibrary();
    const auto bytes = image(2, distinct16);
    Change change;
    decode(bytes, kDepthFmt, 2, change);
    const auto texels = readTexture(*change.texture, kWidth, kRows, RenderFormat::R32_FLOAT, 4);
    for (uint32_t i = 0; i < kWidth * kRows; i++) {
        const float expected = float(decompressZ(distinct16(i))) / 262144.0f;
        uint32_t got;
        std::memcpy(&got, texels.data() + i * 4, 4);
        ASSERT_EQ(got, std::bit_cast<uint32_t>(expected)) << "pixel " << i;
    }
}

TEST_F(RamTransferTest, DepthEncodesRoundedZCompressed) {
    setupLibrary();
    std::vector<float> depths(kWidth * kRows);
    for (uint32_t i = 0; i < depths.size(); i++) {
        depths[i] = float(i) / float(depths.size() - 1);
    }
    depths[1] = -0.25f;
    depths[2] = 1.5f;
    depths[3] = std::numeric_limits<float>::quiet_NaN();
    depths[4] = 1.0f;
    auto texture = floatTexture(depths);
    FbCommonCB push;
    push.fmt = kDepthFmt;
    push.siz = 2;
    const auto encoded = encode(*texture, library->ramWriteDepth, push);
    for (uint32_t i = 0; i < depths.size(); i++) {
        const float d = depths[i] >= 0.0f ? std::min(depths[i], 1.0f) : 0.0f;
        const uint32_t z = std::min(uint32_t(std::floor(d * 262144.0f + 0.5f)), 0x3FFFFu);
        const uint32_t expected = compressZ(z);
        const uint32_t got = uint32_t(encoded[2 * i]) << 8 | encoded[2 * i + 1];
        ASSERT_EQ(got, expected) << "pixel " << i << " depth " << depths[i];
    }
}

struct DitherCase {
    const char* name;
    uint32_t pattern;
    const uint32_t (*rows)[4];
};

class RamDitherTest : public RamTransferTest, public testing::WithParamInterface<DitherCase> {};

TEST_P(RamDitherTest, SixteenBitEncodeRoundsUpWhereTheDroppedBitsExceedTheMatrix) {
    setupLibrary();
    std::vector<uint8_t> texels(kWidth * kRows * 4);
    for (uint32_t i = 0; i < texels.size(); i++) {
        texels[i] = uint8_t(i * 7 + i / 1024);
    }
    auto texture =
        fill(makeTexture2D(kWidth, kRows, RenderFormat::R8G8B8A8_UNORM, 0), texels, RenderFormat::R8G8B8A8_UNORM);
    FbCommonCB push;
    push.fmt = 0;
    push.siz = 2;
    push.ditherPattern = GetParam().pattern;
    const auto encoded = encode(*texture, library->ramWriteColor, push);
    for (uint32_t y = 0; y < kRows; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const uint32_t i = y * kWidth + x;
            const uint32_t dither = GetParam().rows != nullptr ? GetParam().rows[y % 4][x % 4] : 8;
            const uint8_t* c = &texels[i * 4];
            const uint32_t expected = narrowWithDither(c[0], dither) << 11 | narrowWithDither(c[1], dither) << 6 |
                                      narrowWithDither(c[2], dither) << 1 | c[3] >> 7;
            const uint32_t got = uint32_t(encoded[2 * i]) << 8 | encoded[2 * i + 1];
            ASSERT_EQ(got, expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, RamDitherTest,
                         testing::Values(DitherCase{"MagicSquare", 0, kMagicSquareRows},
                                         DitherCase{"Bayer", 1, kBayerRows}, DitherCase{"None", 3, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RamTransferTest, ChangesMarkAndCountOnlyThePixelsThatDiffer) {
    setupLibrary();
    const auto previous = image(2, distinct16);
    auto current = previous;
    const uint32_t changed[] = {0, 1, 319, 320, 40000, kWidth * kRows - 1};
    for (uint32_t pixel : changed) {
        current[pixel * 2 + 1] ^= 0x10;
    }
    Change change;
    EXPECT_EQ(decode(current, 0, 2, change, &previous), std::size(changed));
    const auto mask = readTexture(*change.mask, kWidth, kRows, RenderFormat::R8_UINT, 1);
    for (uint32_t i = 0; i < kWidth * kRows; i++) {
        const bool expected = std::find(std::begin(changed), std::end(changed), i) != std::end(changed);
        ASSERT_EQ(mask[i], expected ? 1 : 0) << "pixel " << i;
    }
}

TEST_F(RamTransferTest, ReadbackFromARowStartWritesThoseRowsInPlace) {
    setupLibrary();
    const auto bytes = image(2, distinct16);
    Change change;
    decode(bytes, 0, 2, change);
    FbCommonCB push;
    push.siz = 2;
    push.offset[1] = 10;
    push.resolution[1] = 10;
    const auto encoded = encode(*change.texture, library->ramWriteColor, push);
    const size_t rowBytes = kWidth * 2;
    for (size_t i = 0; i < 10 * rowBytes; i++) {
        ASSERT_EQ(encoded[10 * rowBytes + i], bytes[10 * rowBytes + i]) << i;
    }
}

}  // namespace
}  // namespace prism_test
