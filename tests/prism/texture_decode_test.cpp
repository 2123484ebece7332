// Texture-memory decode on the GPU against a CPU decoder of the console's texture formats.

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "gpu_fixture.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "rdp_formats.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kTmemBytes = 4096;
constexpr uint32_t kHighHalf = 0x800;

enum Fmt : uint32_t { RGBA = 0, CI = 2, IA = 3, I = 4 };
enum Tlut : uint32_t { NoTlut = 0, TlutRGBA16 = 2, TlutIA16 = 3 };

struct TextureDecodeCB {
    uint32_t resolution[2];
    uint32_t fmt;
    uint32_t siz;
    uint32_t address;
    uint32_t stride;
    uint32_t tlut;
    uint32_t palette;
};
static_assert(sizeof(TextureDecodeCB) == 32);

struct Tile {
    const char* name;
    uint32_t fmt;
    uint32_t siz;
    uint32_t width;
    uint32_t height;
    uint32_t address;  // 64-bit words
    uint32_t stride;   // 64-bit words per row
    uint32_t tlut;
    uint32_t palette;
};

// A texel as the console's texture unit reads it from TMEM: rows start at the tile's address plus
// the line per row; odd rows have the two 32-bit halves of every 64-bit word exchanged; 32-bit
// texels keep red and green in the low 2 KiB and blue and alpha at the same offset in the high
// 2 KiB; the look-up table holds 16-bit entries 8 bytes apart in the high half.
Texel cpuTexel(const std::vector<uint8_t>& tmem, const Tile& tile, uint32_t s, uint32_t t) {
    const uint32_t row = (tile.address + t * tile.stride) * 8;
    const uint32_t swap = t % 2 == 1 ? 4 : 0;
    auto byteAt = [&](uint32_t offset) { return tmem[((row + offset) ^ swap) % kTmemBytes]; };
    auto lookUp = [&](uint32_t entry) {
        const uint32_t v = tmem[kHighHalf + entry * 8] << 8 | tmem[kHighHalf + entry * 8 + 1];
        return tile.tlut == TlutIA16 ? fromIA16(v) : fromRGBA16(v);
    };
    if (tile.siz == 3) {
        const uint32_t low = ((row + s * 2) ^ swap) % kHighHalf;
        return {tmem[low], tmem[low + 1], tmem[low + kHighHalf], tmem[low + kHighHalf + 1]};
    }
    if (tile.siz == 2) {
        const uint32_t v = byteAt(s * 2) << 8 | byteAt(s * 2 + 1);
        return tile.fmt == IA ? fromIA16(v) : fromRGBA16(v);
    }
    if (tile.siz == 1) {
        const uint8_t b = byteAt(s);
        if (tile.tlut != NoTlut) {
            return lookUp(b);
        }
        if (tile.fmt == IA) {
            const auto i = uint8_t((b >> 4) * 17);
            return {i, i, i, uint8_t((b & 15) * 17)};
        }
        return {b, b, b, b};
    }
    const uint8_t b = byteAt(s / 2);
    const uint32_t n = s % 2 == 0 ? b >> 4 : b & 15;
    if (tile.tlut != NoTlut) {
        return lookUp(tile.palette * 16 + n);
    }
    if (tile.fmt == IA) {
        // Three intensity bits repeated across the byte, one alpha bit.
        const uint32_t i3 = n >> 1;
        const auto i = uint8_t(i3 << 5 | i3 << 2 | i3 >> 1);
        return {i, i, i, uint8_t(n & 1 ? 255 : 0)};
    }
    const auto i = uint8_t(n * 17);
    return {i, i, i, i};
}

std::vector<uint8_t> tmemImage() {
    std::vector<uint8_t> tmem(kTmemBytes);
    uint32_t state = 0x9E3779B9u;
    for (uint8_t& b : tmem) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = uint8_t(state >> 24);
    }
    return tmem;
}

class TextureDecodeTest : public GpuTest, public testing::WithParamInterface<Tile> {};

TEST_P(TextureDecodeTest, MatchesTheConsoleTextureUnit) {
    const Tile& tile = GetParam();
    setupLibrary();
    const auto tmem = tmemImage();

    RenderTextureDesc desc;
    desc.dimension = RenderTextureDimension::TEXTURE_1D;
    desc.width = kTmemBytes;
    desc.height = 1;
    desc.depth = 1;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.format = RenderFormat::R8_UINT;
    auto tmemTexture = device->createTexture(desc);
    auto staging = makeBuffer(kTmemBytes, RenderHeapType::UPLOAD);
    write(*staging, tmem.data(), tmem.size());
    auto output = makeStorageTexture(tile.width, tile.height, RenderFormat::R8G8B8A8_UNORM);

    Prism::ImagePairDescriptorSet set(device.get());
    set.set()->setTexture(set.input, tmemTexture.get(), RenderTextureLayout::SHADER_READ);
    set.set()->setTexture(set.output, output.get(), RenderTextureLayout::GENERAL);
    const TextureDecodeCB push{
        {tile.width, tile.height}, tile.fmt, tile.siz, tile.address, tile.stride, tile.tlut, tile.palette};

    list->begin();
    const RenderTextureBarrier copyDest{tmemTexture.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
    list->copyTextureRegion(
        RenderTextureCopyLocation::Subresource(tmemTexture.get()),
        RenderTextureCopyLocation::PlacedFootprint(staging.get(), RenderFormat::R8_UINT, kTmemBytes, 1, 1, kTmemBytes));
    const RenderTextureBarrier before[] = {{tmemTexture.get(), RenderTextureLayout::SHADER_READ},
                                           {output.get(), RenderTextureLayout::GENERAL}};
    list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, before, 2);
    list->setPipeline(library->textureDecode.pipeline.get());
    list->setComputePipelineLayout(library->textureDecode.layout.get());
    list->setComputeDescriptorSet(set.set(), 0);
    list->setComputePushConstants(0, &push);
    list->dispatch((tile.width + 7) / 8, (tile.height + 7) / 8, 1);
    submitAndWait(*list);

    const auto texels = readTexture(*output, tile.width, tile.height, RenderFormat::R8G8B8A8_UNORM, 4);
    for (uint32_t t = 0; t < tile.height; t++) {
        for (uint32_t s = 0; s < tile.width; s++) {
            const Texel expected = cpuTexel(tmem, tile, s, t);
            const uint8_t* got = &texels[(t * tile.width + s) * 4];
            ASSERT_EQ(std::memcmp(got, expected.data(), 4), 0)
                << "texel " << s << "," << t << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2]) << " "
                << int(got[3]) << " expected " << int(expected[0]) << " " << int(expected[1]) << " " << int(expected[2])
                << " " << int(expected[3]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TextureDecodeTest,
    testing::Values(Tile{"RGBA16", RGBA, 2, 32, 8, 0, 8, NoTlut, 0},
                    Tile{"RGBA16OddWidth", RGBA, 2, 17, 5, 3, 5, NoTlut, 0},
                    Tile{"RGBA32", RGBA, 3, 16, 8, 2, 4, NoTlut, 0}, Tile{"IA16", IA, 2, 16, 8, 64, 4, NoTlut, 0},
                    Tile{"IA8", IA, 1, 32, 8, 100, 4, NoTlut, 0}, Tile{"IA4", IA, 0, 64, 8, 7, 4, NoTlut, 0},
                    Tile{"I8", I, 1, 32, 8, 200, 4, NoTlut, 0}, Tile{"I4", I, 0, 64, 8, 300, 4, NoTlut, 0},
                    Tile{"CI4PaletteRGBA16", CI, 0, 64, 8, 0, 4, TlutRGBA16, 5},
                    Tile{"CI4PaletteIA16", CI, 0, 64, 8, 16, 4, TlutIA16, 9},
                    Tile{"CI8PaletteRGBA16", CI, 1, 32, 8, 40, 4, TlutRGBA16, 0},
                    Tile{"CI8PaletteIA16", CI, 1, 32, 8, 40, 4, TlutIA16, 0},
                    Tile{"CI8WithoutPalette", CI, 1, 32, 8, 40, 4, NoTlut, 0},
                    Tile{"I8WrapsAtTheEndOfTMEM", I, 1, 64, 8, 500, 8, NoTlut, 0},
                    Tile{"RGBA32WrapsInItsHalf", RGBA, 3, 16, 8, 250, 4, NoTlut, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prism_test
