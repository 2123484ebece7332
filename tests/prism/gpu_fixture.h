#pragma once
// The renderer's GPU objects on the machine's Vulkan driver under the validation layer: the shader
// library set up on the test device, and helpers that move bytes and textures to and from it.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/shaders/shader_library.h"
#include "vulkan_fixture.h"

namespace prism_test {

// The bytes of `values` as they lie in memory, for an upload.
template <typename T>
std::vector<uint8_t> bytesOf(const std::vector<T>& values) {
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

class GpuTest : public rhi::test::VulkanTest {
protected:
    void TearDown() override;

    // Sets up the library with one sample; tests that change the device's capabilities call it
    // after doing so.
    void setupLibrary(bool highPrecision = false);
    // The library's samplers alone, for a fixture whose draws use none of its pipelines: the
    // raster programs' layouts take their samplers from it.
    void setupLibrarySamplers();

    // A device-local buffer with `bytes` copied in and a formatted view of `format`.
    std::unique_ptr<rhi::RenderBuffer> uploadBuffer(const std::vector<uint8_t>& bytes, rhi::RenderBufferFlags flags);
    std::unique_ptr<rhi::RenderTexture> makeStorageTexture(uint32_t width, uint32_t height, rhi::RenderFormat format);
    // A sampled 2D texture holding `bytes` (tightly packed texels), left readable by shaders.
    std::unique_ptr<rhi::RenderTexture> uploadTexture2D(const std::vector<uint8_t>& bytes, uint32_t width,
                                                        uint32_t height, rhi::RenderFormat format);
    // The buffer's first `size` bytes once the GPU work recorded so far has finished.
    std::vector<uint8_t> readBuffer(rhi::RenderBuffer& buffer, uint64_t size);
    // Tightly packed texels of a 2D texture of `bytesPerTexel`, left in the copy-source layout.
    std::vector<uint8_t> readTexture(rhi::RenderTexture& texture, uint32_t width, uint32_t height,
                                     rhi::RenderFormat format, uint32_t bytesPerTexel);

    std::unique_ptr<Prism::ShaderLibrary> library;
    std::vector<std::unique_ptr<rhi::RenderBufferFormattedView>> views;
};

}  // namespace prism_test
