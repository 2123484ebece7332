// The renderer's GPU objects on the machine's Vulkan driver, shared by the benchmarks: the
// interface, the device, the shader library and one worker, with helpers that make buffers and
// textures.
#pragma once

#include <memory>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/texture_desc.h"
#include "prism/shaders/shader_library.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace prism_bench {

struct Gpu {
    Gpu() {
        interface = rhi::createVulkanInterface(rhi::VulkanInterfaceOptions{});
        device = interface->createDevice("");
        library = std::make_unique<Prism::ShaderLibrary>(false, false);
        library->setup(interface.get(), device.get());
        worker = std::make_unique<Prism::CommandWorker>(device.get(), "Bench", rhi::RenderCommandListType::DIRECT);
    }

    std::unique_ptr<rhi::RenderBuffer> buffer(uint64_t size, rhi::RenderHeapType heap, rhi::RenderBufferFlags flags) {
        rhi::RenderBufferDesc desc;
        desc.size = size;
        desc.heapType = heap;
        desc.flags = flags;
        return device->createBuffer(desc);
    }

    std::unique_ptr<rhi::RenderTexture> texture(rhi::RenderTextureDimension dimension, uint32_t width, uint32_t height,
                                                rhi::RenderFormat format, rhi::RenderTextureFlags flags) {
        rhi::RenderTextureDesc desc = Prism::textureDesc2D(width, height, format, flags);
        desc.dimension = dimension;
        return device->createTexture(desc);
    }

    std::unique_ptr<rhi::RenderInterface> interface;
    std::unique_ptr<rhi::RenderDevice> device;
    std::unique_ptr<Prism::ShaderLibrary> library;
    std::unique_ptr<Prism::CommandWorker> worker;
};

}  // namespace prism_bench
