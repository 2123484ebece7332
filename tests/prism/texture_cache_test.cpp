// The texture cache's upload thread on the test device: decoded textures against the CPU texture
// unit, and the batch bookkeeping around them.

#include <gtest/gtest.h>

#include <cstring>

#include "gpu_fixture.h"
#include "prism/textures/texture_cache.h"
#include "tmem_texels.h"

namespace prism_test {
namespace {

using namespace rhi;

class TextureCacheTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
        direct = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Direct", RenderCommandListType::DIRECT);
        copy = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", RenderCommandListType::COPY);
        cache = std::make_unique<Prism::TextureCache>(direct.get(), copy.get(), library.get());
    }
    void TearDown() override {
        cache.reset();
        copy.reset();
        direct.reset();
        GpuTest::TearDown();
    }

    std::unique_ptr<Prism::CommandWorker> direct;
    std::unique_ptr<Prism::CommandWorker> copy;
    std::unique_ptr<Prism::TextureCache> cache;
};

Prism::TileDescriptor loadTile(const Tile& tile) {
    Prism::TileDescriptor load;
    load.fmt = static_cast<std::uint8_t>(tile.fmt);
    load.siz = static_cast<std::uint8_t>(tile.siz);
    load.line = static_cast<std::uint16_t>(tile.stride);
    load.tmem = static_cast<std::uint16_t>(tile.address);
    load.palette = static_cast<std::uint8_t>(tile.palette);
    return load;
}

// The tile's TLUT mode as display lists set it.
std::uint32_t tlutMode(const Tile& tile) { return tile.tlut << 14; }

TEST_F(TextureCacheTest, DecodedTexturesEqualTheCpuTextureUnit) {
    const Tile tiles[] = {{"Rgba16", RGBA, 2, 16, 8, 4, 4, NoTlut, 0},
                          {"Ci4Ia16", CI, 0, 16, 6, 3, 2, TlutIA16, 5},
                          {"Ia8", IA, 1, 8, 4, 40, 1, NoTlut, 0}};
    const auto tmem = tmemImage();
    for (std::uint64_t i = 0; i < std::size(tiles); ++i) {
        cache->queueGPUUpload(0x100 + i, 3, tmem.data(), tmem.size(), tiles[i].width, tiles[i].height,
                              tlutMode(tiles[i]), loadTile(tiles[i]), true);
    }
    cache->waitForUploads();
    for (std::uint64_t i = 0; i < std::size(tiles); ++i) {
        const Tile& tile = tiles[i];
        const auto [found, slot] = cache->useTexture(0x100 + i, 3);
        ASSERT_TRUE(found) << tile.name;
        Prism::CachedTexture* texture = cache->getTexture(slot);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->format, RenderFormat::R8G8B8A8_UNORM);
        EXPECT_EQ(texture->bytesTMEM, tmem);
        const auto texels = readTexture(*texture->texture, tile.width, tile.height, RenderFormat::R8G8B8A8_UNORM, 4);
        for (std::uint32_t t = 0; t < tile.height; ++t) {
            for (std::uint32_t s = 0; s < tile.width; ++s) {
                const Texel expected = cpuTexel(tmem, tile, s, t);
                ASSERT_EQ(std::memcmp(&texels[(t * tile.width + s) * 4], expected.data(), 4), 0)
                    << tile.name << " texel " << s << "," << t;
            }
        }
    }
}

TEST_F(TextureCacheTest, UploadWithoutBytesKeepsAnUndecodedOneByteTexture) {
    cache->queueGPUUpload(0x55, 1, nullptr, 0, 32, 32, 0, {}, true);
    cache->waitForUploads();
    const auto [found, slot] = cache->useTexture(0x55, 1);
    ASSERT_TRUE(found);
    Prism::CachedTexture* texture = cache->getTexture(slot);
    EXPECT_EQ(texture->texture, nullptr);
    EXPECT_EQ(texture->format, RenderFormat::R8_UINT);
    EXPECT_TRUE(texture->bytesTMEM.empty());
}

TEST_F(TextureCacheTest, UploadsFromManyThreadsAllArrive) {
    const auto tmem = tmemImage();
    std::vector<std::thread> threads;
    for (std::uint64_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (std::uint64_t i = 0; i < 8; ++i) {
                cache->queueGPUUpload(t * 100 + i + 1, i, tmem.data(), 64, 8, 4, 0, {}, i % 2 == 0);
                if (i % 3 == 0) {
                    cache->waitForUploads();
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    cache->waitForUploads();
    for (std::uint64_t t = 0; t < 4; ++t) {
        for (std::uint64_t i = 0; i < 8; ++i) {
            EXPECT_TRUE(cache->useTexture(t * 100 + i + 1, 10).first) << t << " " << i;
        }
    }
}

TEST_F(TextureCacheTest, EvictedTexturesWaitForTheLastUnlock) {
    const auto tmem = tmemImage();
    cache->queueGPUUpload(0x77, 0, tmem.data(), tmem.size(), 8, 8, 0, {}, false);
    cache->waitForUploads();
    cache->incrementLock();
    cache->incrementLock();
    std::vector<std::uint64_t> evicted;
    ASSERT_TRUE(cache->evict(8, evicted));
    EXPECT_EQ(cache->evictedCount(), 1u);
    cache->decrementLock();
    EXPECT_EQ(cache->evictedCount(), 1u);
    cache->decrementLock();
    EXPECT_EQ(cache->evictedCount(), 0u);
}

TEST_F(TextureCacheTest, DestructionWithUploadsQueuedEndsTheThread) {
    const auto tmem = tmemImage();
    for (std::uint64_t i = 0; i < 64; ++i) {
        cache->queueGPUUpload(i + 1, 0, tmem.data(), tmem.size(), 32, 32, 0, {}, true);
    }
    cache.reset();
    SUCCEED();
}

}  // namespace
}  // namespace prism_test
