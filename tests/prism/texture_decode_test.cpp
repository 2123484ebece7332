// Texture-memory decode on the GPU against a CPU decoder of the console's texture formats.

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "gpu_fixture.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "tmem_texels.h"

namespace prism_test {
namespace {

using namespace rhi;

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
