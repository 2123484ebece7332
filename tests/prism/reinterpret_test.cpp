// A framebuffer's tile copy read under another pixel size or format shows what a texture load of
// the framebuffer's RAM bytes would: the expected texels are decoded on the CPU from those bytes.

#include <gtest/gtest.h>

#include <vector>

#include "gpu_fixture.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "rdp_formats.h"

namespace prism_test {
namespace {

using namespace rhi;

enum Fmt : uint32_t { RGBA = 0, CI = 2, IA = 3, I = 4, Depth = 5 };
enum Tlut : uint32_t { TlutRGBA16 = 2, TlutIA16 = 3 };
constexpr uint32_t kNoDither = 3;
constexpr uint32_t kSourceWidth16 = 6;  // pixels of a 16-bit source row
constexpr uint32_t kRowBytes = kSourceWidth16 * 2;
constexpr uint32_t kHeight = 5;
constexpr uint32_t kPaletteBytes = 512;

struct FbReinterpretCB {
    uint32_t resolution[2];
    float sampleScale;
    uint32_t srcSiz;
    uint32_t srcFmt;
    uint32_t dstSiz;
    uint32_t dstFmt;
    uint32_t tlutFormat;
    uint32_t ditherPattern;
    uint32_t ditherRandomSeed;
    uint32_t ditherOffset[2];
    uint32_t usesHDR;
};
static_assert(sizeof(FbReinterpretCB) == 52);

struct Case {
    const char* name;
    uint32_t srcSiz;
    uint32_t srcFmt;
    uint32_t dstSiz;
    uint32_t dstFmt;
    uint32_t tlutFormat;  // 0 or the look-up type + 1
};

uint32_t texelsPerRow(uint32_t siz) { return kRowBytes * 2 >> siz; }

// Distinct bytes everywhere, so a texel taken from the wrong place or half shows.
std::vector<uint8_t> patternBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    uint32_t x = seed;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return bytes;
}

// The source framebuffer's pixels as its render target holds them.
std::vector<uint8_t> sourceTexels(const std::vector<uint8_t>& ram, uint32_t siz) {
    std::vector<uint8_t> texels;
    for (uint32_t offset = 0; offset < ram.size(); offset += (1u << siz) / 2) {
        Texel t;
        if (siz == 3) {
            t = {ram[offset], ram[offset + 1], ram[offset + 2], ram[offset + 3]};
        } else if (siz == 2) {
            t = fromRGBA16(uint32_t(ram[offset]) << 8 | ram[offset + 1]);
        } else {
            t = {ram[offset], ram[offset], ram[offset], ram[offset]};
        }
        texels.insert(texels.end(), t.begin(), t.end());
    }
    return texels;
}

// A texel of the destination format read from the RAM bytes, as the console's texture unit
// decodes it.
Texel cpuTexel(const std::vector<uint8_t>& ram, const std::vector<uint8_t>& palette, const Case& c, uint32_t x,
               uint32_t y) {
    const uint8_t* row = ram.data() + y * kRowBytes;
    auto paletteEntry = [&](uint32_t index) {
        const uint32_t v = uint32_t(palette[index * 2]) << 8 | palette[index * 2 + 1];
        return c.tlutFormat == TlutIA16 + 1 ? fromIA16(v) : fromRGBA16(v);
    };
    if (c.dstSiz == 3) {
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    if (c.dstSiz == 2) {
        const uint32_t v = uint32_t(row[x * 2]) << 8 | row[x * 2 + 1];
        return c.dstFmt == IA ? fromIA16(v) : fromRGBA16(v);
    }
    if (c.dstSiz == 1) {
        const uint8_t b = row[x];
        if (c.dstFmt == CI && c.tlutFormat != 0) {
            return paletteEntry(b);
        }
        if (c.dstFmt == IA) {
            const auto i = uint8_t((b >> 4) * 17);
            return {i, i, i, uint8_t((b & 15) * 17)};
        }
        return {b, b, b, b};
    }
    const uint32_t n = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
    if (c.dstFmt == CI && c.tlutFormat != 0) {
        return paletteEntry(n);
    }
    if (c.dstFmt == IA) {
        const uint32_t i = n >> 1;
        const auto v = uint8_t(i << 5 | i << 2 | i >> 1);
        return {v, v, v, uint8_t(n & 1 ? 255 : 0)};
    }
    const auto v = uint8_t(n * 17);
    return {v, v, v, v};
}

class ReinterpretTest : public GpuTest, public testing::WithParamInterface<Case> {
protected:
    std::unique_ptr<RenderTexture> uploadTexture(const std::vector<uint8_t>& bytes, RenderTextureDimension dimension,
                                                 uint32_t width, uint32_t height, RenderFormat format,
                                                 std::unique_ptr<RenderBuffer>& staging) {
        RenderTextureDesc desc;
        desc.dimension = dimension;
        desc.width = width;
        desc.height = height;
        desc.depth = 1;
        desc.mipLevels = 1;
        desc.arraySize = 1;
        desc.format = format;
        auto texture = device->createTexture(desc);
        staging = makeBuffer((bytes.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
        write(*staging, bytes.data(), bytes.size());
        const RenderTextureBarrier copyDest{texture.get(), RenderTextureLayout::COPY_DEST};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
        list->copyTextureRegion(
            RenderTextureCopyLocation::Subresource(texture.get()),
            RenderTextureCopyLocation::PlacedFootprint(staging.get(), format, width, height, 1, width));
        return texture;
    }
};

TEST_P(ReinterpretTest, ShowsTheFramebufferBytesInTheLoadedFormat) {
    const Case& c = GetParam();
    setupLibrary();
    const auto ram = patternBytes(kRowBytes * kHeight, 0x5EED + c.srcSiz * 16 + c.dstSiz);
    const auto palette = patternBytes(kPaletteBytes, 0xC0105);
    const uint32_t sourceWidth = texelsPerRow(c.srcSiz);
    const uint32_t width = texelsPerRow(c.dstSiz);

    list->begin();
    std::unique_ptr<RenderBuffer> sourceStaging, paletteStaging;
    auto source = uploadTexture(sourceTexels(ram, c.srcSiz), RenderTextureDimension::TEXTURE_2D, sourceWidth, kHeight,
                                RenderFormat::R8G8B8A8_UNORM, sourceStaging);
    auto lookUp = uploadTexture(palette, RenderTextureDimension::TEXTURE_1D, kPaletteBytes, 1, RenderFormat::R8_UINT,
                                paletteStaging);
    auto output = makeStorageTexture(width, kHeight, RenderFormat::R8G8B8A8_UNORM);

    Prism::ReinterpretDescriptorSet set(device.get());
    set.set()->setTexture(set.source, source.get(), RenderTextureLayout::SHADER_READ);
    set.set()->setTexture(set.palette, lookUp.get(), RenderTextureLayout::SHADER_READ);
    set.set()->setTexture(set.destination, output.get(), RenderTextureLayout::GENERAL);
    const float sampleScale =
        c.srcSiz < c.dstSiz ? float(1u << (c.dstSiz - c.srcSiz)) : 1.0f / float(1u << (c.srcSiz - c.dstSiz));
    const FbReinterpretCB push{{width, kHeight}, sampleScale, c.srcSiz, c.srcFmt, c.dstSiz, c.dstFmt,
                               c.tlutFormat,     kNoDither,   0x1234u,  {3, 1},   0};

    const RenderTextureBarrier before[] = {{source.get(), RenderTextureLayout::SHADER_READ},
                                           {lookUp.get(), RenderTextureLayout::SHADER_READ},
                                           {output.get(), RenderTextureLayout::GENERAL}};
    list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, before, 3);
    list->setPipeline(library->reinterpret.pipeline.get());
    list->setComputePipelineLayout(library->reinterpret.layout.get());
    list->setComputeDescriptorSet(set.set(), 0);
    list->setComputePushConstants(0, &push);
    list->dispatch((width + 7) / 8, (kHeight + 7) / 8, 1);
    submitAndWait(*list);

    const auto texels = readTexture(*output, width, kHeight, RenderFormat::R8G8B8A8_UNORM, 4);
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const Texel expected = cpuTexel(ram, palette, c, x, y);
            const uint8_t* got = &texels[(y * width + x) * 4];
            ASSERT_EQ((Texel{got[0], got[1], got[2], got[3]}), expected) << "texel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReinterpretTest,
                         testing::Values(Case{"RGBA16AsI8", 2, RGBA, 1, I, 0}, Case{"RGBA16AsIA8", 2, RGBA, 1, IA, 0},
                                         Case{"RGBA16AsI4", 2, RGBA, 0, I, 0}, Case{"RGBA16AsIA4", 2, RGBA, 0, IA, 0},
                                         Case{"RGBA16AsCI8ThroughAnRGBA16Palette", 2, RGBA, 1, CI, TlutRGBA16 + 1},
                                         Case{"RGBA16AsCI4ThroughAnIA16Palette", 2, RGBA, 0, CI, TlutIA16 + 1},
                                         Case{"RGBA16AsCI8WithoutPalette", 2, RGBA, 1, CI, 0},
                                         Case{"DepthAsI8", 2, Depth, 1, I, 0}, Case{"I8AsRGBA16", 1, I, 2, RGBA, 0},
                                         Case{"I8AsIA16", 1, I, 2, IA, 0}, Case{"RGBA32AsIA16", 3, RGBA, 2, IA, 0},
                                         Case{"RGBA16AsRGBA32", 2, RGBA, 3, RGBA, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prism_test
