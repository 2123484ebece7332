// Textures per frame on the machine's Vulkan driver: 100 distinct 32 x 32 16-bit tiles hashed by
// the texture manager and uploaded and decoded by the texture cache, one frame per iteration.

#include <benchmark/benchmark.h>

#include <memory>

#include "prism/framebuffers/command_worker.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/texture_manager.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace {

using namespace rhi;

constexpr std::uint32_t kTexturesPerFrame = 100;

void hashAndUpload100Textures(benchmark::State& state) {
    auto interface = createVulkanInterface(VulkanInterfaceOptions{});
    auto device = interface->createDevice("");
    Prism::ShaderLibrary library(false, false);
    library.setup(interface.get(), device.get());
    Prism::CommandWorker direct(device.get(), "Texture Direct", RenderCommandListType::DIRECT);
    Prism::CommandWorker copy(device.get(), "Texture Copy", RenderCommandListType::COPY);
    Prism::TextureCache cache(&direct, &copy, &library);
    Prism::TextureManager manager;

    Prism::Tmem tmem{};
    std::vector<Prism::LoadOperation> loads(512);
    const Prism::TextureSource source{tmem, loads.data(), nullptr, 0};
    Prism::TileDescriptor tile;
    tile.siz = 2;
    tile.line = 8;
    std::uint64_t frame = 0;
    std::uint32_t serial = 0;
    std::vector<std::uint64_t> evicted;
    for (auto _ : state) {
        ++frame;
        for (std::uint32_t i = 0; i < kTexturesPerFrame; ++i) {
            // A fresh texel pattern every time, so each tile is a new texture.
            ++serial;
            for (std::uint32_t b = 0; b < 2048; b += 4) {
                tmem[b] = std::uint8_t(serial);
                tmem[b + 1] = std::uint8_t(serial >> 8);
                tmem[b + 2] = std::uint8_t(serial >> 16);
                tmem[b + 3] = std::uint8_t(b);
            }
            manager.uploadTile(source, tile, cache, frame, 32, 32, 0);
        }
        cache.waitForUploads();
        cache.evict(frame, evicted);
        manager.removeHashes(evicted);
        cache.incrementLock();
        cache.decrementLock();
    }
    state.counters["textures/frame"] = kTexturesPerFrame;
}
BENCHMARK(hashAndUpload100Textures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
