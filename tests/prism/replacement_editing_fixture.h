#pragma once
// A folder texture pack on the texture cache, on the machine's Vulkan driver under the validation
// layer: three database entries (0x11 named "old", 0x22 found by its hash's name, 0x33 with no
// image) and a further image the tests pick, each a small DDS of texels of its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gpu_fixture.h"
#include "pack_fixtures.h"
#include "prism/textures/texture_cache.h"

namespace prism_test {

using packs_test::Bytes;
using packs_test::put32;
using packs_test::TempFolder;

// A 2 x 2 RGBA8 DDS after the published layout ("DX10" header, DXGI format 28), texel bytes from
// `seed` up.
inline Bytes smallDDS(std::uint8_t seed) {
    Bytes out{'D', 'D', 'S', ' '};
    for (std::uint32_t word : {124u, 0x1007u, 2u, 2u, 8u, 0u, 1u}) {
        put32(out, word);
    }
    out.resize(76, 0);
    put32(out, 32);
    put32(out, 0x4);
    out.insert(out.end(), {'D', 'X', '1', '0'});
    out.resize(128, 0);
    for (std::uint32_t word : {28u, 3u, 0u, 1u, 0u}) {
        put32(out, word);
    }
    for (std::uint8_t i = 0; i < 16; ++i) {
        out.push_back(static_cast<std::uint8_t>(seed + i));
    }
    return out;
}

class ReplacementEditingTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
        direct =
            std::make_unique<Prism::CommandWorker>(device.get(), "Texture Direct", rhi::RenderCommandListType::DIRECT);
        copy = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", rhi::RenderCommandListType::COPY);
        cache = std::make_unique<Prism::TextureCache>(direct.get(), copy.get(), library.get());
        cache->setReplacementMemoryBudget(1ull << 30);
        pack.write("prism.json",
                   std::string(R"({"configuration": {"hashVersion": 5, "defaultShift": "half"}, "textures": [
            {"path": "old", "hashes": {"prism": "0000000000000011"}},
            {"hashes": {"prism": "0000000000000022"}},
            {"hashes": {"prism": "0000000000000033"}}]})"));
        pack.write("old.dds", smallDDS(0x10));
        // Found by its automatic name, the hash; nothing is named for 0x33.
        pack.write("0000000000000022.dds", smallDDS(0x20));
        pack.write("textures/a.DDS", smallDDS(0x30));
    }
    void TearDown() override {
        cache.reset();
        copy.reset();
        direct.reset();
        GpuTest::TearDown();
    }
    // The stream workers' textures are in the texture map once this returns.
    void settle() {
        cache->waitForUploads();
        cache->waitForStreamWorkers(false);
        cache->waitForUploads();
    }
    const Prism::CachedTexture* replacementOf(std::uint64_t hash) {
        const Prism::TextureUse use = cache->useTextureFull(hash, 0);
        Prism::TextureMapSnapshot snapshot;
        cache->copyMapState(snapshot);
        return use.found ? snapshot.textureReplacements[use.slot] : nullptr;
    }

    TempFolder pack;
    std::unique_ptr<Prism::CommandWorker> direct;
    std::unique_ptr<Prism::CommandWorker> copy;
    std::unique_ptr<Prism::TextureCache> cache;
};

}  // namespace prism_test
