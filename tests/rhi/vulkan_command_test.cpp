#include <gtest/gtest.h>

#include "rhi/vulkan/vulkan_command_list.h"
#include "rhi/vulkan/vulkan_queue.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

using VulkanCommandTest = VulkanTest;

TEST(BarrierStages, CoarseStagesWidenWithTheDeviceFeatures) {
    RenderDeviceCapabilities plain;
    plain.geometryShader = false;
    RenderDeviceCapabilities rich;
    rich.geometryShader = true;
    rich.raytracing = true;
    EXPECT_EQ(toVkPipelineStages(RenderBarrierStage::GRAPHICS, plain), 0x78Eu);
    EXPECT_EQ(toVkPipelineStages(RenderBarrierStage::GRAPHICS, rich), 0x7CEu);
    EXPECT_EQ(toVkPipelineStages(RenderBarrierStage::COMPUTE, plain), 0x800u);
    EXPECT_EQ(toVkPipelineStages(RenderBarrierStage::COMPUTE, rich), 0x2200800u);
    EXPECT_EQ(toVkPipelineStages(RenderBarrierStage::COPY, plain), 0x5000u);
    EXPECT_EQ(toVkPipelineStages(RenderBarrierStage::NONE, plain), 0u);
}

TEST_F(VulkanCommandTest, TexturesRememberTheirLayoutAndLastStages) {
    auto texture = makeTexture2D(4, 4, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    auto buffer = makeBuffer(64, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    auto* vulkanTexture = static_cast<VulkanTexture*>(texture.get());
    auto* vulkanBuffer = static_cast<VulkanBuffer*>(buffer.get());
    EXPECT_EQ(vulkanTexture->textureLayout, RenderTextureLayout::UNKNOWN);

    list->begin();
    RenderTextureBarrier toDest{texture.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toDest, 1);
    EXPECT_EQ(vulkanTexture->textureLayout, RenderTextureLayout::COPY_DEST);
    EXPECT_EQ(vulkanTexture->barrierStages, RenderBarrierStage::COPY);

    RenderTextureBarrier toShader{texture.get(), RenderTextureLayout::SHADER_READ};
    const RenderBufferBarrier bufferBarrier{buffer.get(), RenderBufferAccess::WRITE};
    list->barriers(RenderBarrierStage::COMPUTE | RenderBarrierStage::GRAPHICS, &bufferBarrier, 1, &toShader, 1);
    EXPECT_EQ(vulkanTexture->textureLayout, RenderTextureLayout::SHADER_READ);
    EXPECT_EQ(vulkanTexture->barrierStages, RenderBarrierStage::COMPUTE | RenderBarrierStage::GRAPHICS);
    EXPECT_EQ(vulkanBuffer->barrierStages, RenderBarrierStage::COMPUTE | RenderBarrierStage::GRAPHICS);
    submitAndWait(*list);
}

TEST_F(VulkanCommandTest, RenderPassesOpenLazilyAndCloseBeforeOutsideWork) {
    auto texture = makeTexture2D(8, 8, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    const RenderTexture* colors[] = {texture.get()};
    RenderFramebufferDesc desc;
    desc.colorAttachments = colors;
    desc.colorAttachmentsCount = 1;
    auto framebuffer = device->createFramebuffer(desc);
    ASSERT_TRUE(framebuffer->isValid());
    auto* commands = static_cast<VulkanCommandList*>(list.get());
    auto queries = device->createQueryPool(1);

    list->begin();
    RenderTextureBarrier toTarget{texture.get(), RenderTextureLayout::COLOR_WRITE};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
    list->setFramebuffer(framebuffer.get());
    EXPECT_FALSE(commands->renderPassOpen());
    list->clearColor(0, {0, 0, 1, 1});
    EXPECT_TRUE(commands->renderPassOpen()) << "the first clear opens it";
    list->resetQueryPool(queries.get(), 0, 1);
    EXPECT_FALSE(commands->renderPassOpen()) << "resetting queries inside a render pass is invalid Vulkan";
    list->clearColor(0, {1, 0, 0, 1});
    EXPECT_TRUE(commands->renderPassOpen());
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(commands->renderPassOpen()) << "an empty barrier call records nothing";
    list->setFramebuffer(nullptr);
    EXPECT_FALSE(commands->renderPassOpen());

    list->setFramebuffer(framebuffer.get());
    list->clearColor(0, {0, 1, 0, 1});
    RenderTextureBarrier toSource{texture.get(), RenderTextureLayout::COPY_SOURCE};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toSource, 1);
    EXPECT_FALSE(commands->renderPassOpen());
    submitAndWait(*list);
}

TEST_F(VulkanCommandTest, ResolveEndsAnOpenRenderPass) {
    RenderTextureDesc msDesc;
    msDesc.dimension = RenderTextureDimension::TEXTURE_2D;
    msDesc.width = msDesc.height = 4;
    msDesc.depth = msDesc.mipLevels = msDesc.arraySize = 1;
    msDesc.multisampling.sampleCount = 4;
    msDesc.format = RenderFormat::R8G8B8A8_UNORM;
    msDesc.flags = RenderTextureFlag::RENDER_TARGET;
    auto multisampled = device->createTexture(msDesc);
    auto resolved = makeTexture2D(4, 4, RenderFormat::R8G8B8A8_UNORM);
    auto target = makeTexture2D(4, 4, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    ASSERT_TRUE(multisampled->isValid() && resolved->isValid() && target->isValid());
    auto framebufferOf = [&](const RenderTexture* texture) {
        const RenderTexture* colors[] = {texture};
        RenderFramebufferDesc desc;
        desc.colorAttachments = colors;
        desc.colorAttachmentsCount = 1;
        return device->createFramebuffer(desc);
    };
    auto multisampledFramebuffer = framebufferOf(multisampled.get());
    auto targetFramebuffer = framebufferOf(target.get());
    auto* commands = static_cast<VulkanCommandList*>(list.get());
    auto readback = makeBuffer(64, RenderHeapType::READBACK);

    list->begin();
    RenderTextureBarrier toTarget{multisampled.get(), RenderTextureLayout::COLOR_WRITE};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
    list->setFramebuffer(multisampledFramebuffer.get());
    list->clearColor(0, {1, 1, 0, 1});
    RenderTextureBarrier layouts[] = {{multisampled.get(), RenderTextureLayout::RESOLVE_SOURCE},
                                      {resolved.get(), RenderTextureLayout::RESOLVE_DEST},
                                      {target.get(), RenderTextureLayout::COLOR_WRITE}};
    list->barriers(RenderBarrierStage::COPY | RenderBarrierStage::GRAPHICS, nullptr, 0, layouts, 3);
    list->setFramebuffer(targetFramebuffer.get());
    list->clearColor(0, {0, 0, 0, 1});
    ASSERT_TRUE(commands->renderPassOpen());
    list->resolveTexture(resolved.get(), multisampled.get());
    EXPECT_FALSE(commands->renderPassOpen()) << "a resolve inside a render pass is invalid Vulkan";
    RenderTextureBarrier toSource{resolved.get(), RenderTextureLayout::COPY_SOURCE};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toSource, 1);
    list->copyTextureRegion(
        RenderTextureCopyLocation::PlacedFootprint(readback.get(), RenderFormat::R8G8B8A8_UNORM, 4, 4, 1, 4),
        RenderTextureCopyLocation::Subresource(resolved.get()));
    submitAndWait(*list);
    const auto pixels = read(*readback, 64);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[2], 0);
}

TEST_F(VulkanCommandTest, SemaphoreOrdersTwoSubmissionsAndTheFenceIsReusable) {
    auto source = makeBuffer(256, RenderHeapType::UPLOAD);
    auto middle = makeBuffer(256, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    auto destination = makeBuffer(256, RenderHeapType::READBACK);
    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = static_cast<uint8_t>(255 - i);
    write(*source, bytes.data(), bytes.size());

    auto copyQueue = device->createCommandQueue(RenderCommandListType::COPY);
    auto first = copyQueue->createCommandList();
    auto second = list.get();
    auto semaphore = device->createCommandSemaphore();
    ASSERT_TRUE(semaphore->isValid());

    first->begin();
    first->copyBuffer(middle.get(), source.get());
    first->end();
    second->begin();
    second->copyBuffer(destination.get(), middle.get());
    second->end();

    RenderCommandSemaphore* semaphores[] = {semaphore.get()};
    const RenderCommandList* firstLists[] = {first.get()};
    const RenderCommandList* secondLists[] = {second};
    copyQueue->executeCommandLists(firstLists, 1, nullptr, 0, semaphores, 1, nullptr);
    queue->executeCommandLists(secondLists, 1, semaphores, 1, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
    EXPECT_EQ(read(*destination, 256), bytes);
    EXPECT_EQ(vkGetFenceStatus(vulkanDevice->vk, static_cast<VulkanCommandFence*>(fence.get())->vk), VK_NOT_READY)
        << "a successful wait leaves the fence unsignalled";

    // An empty submission still signals, and the same fence serves again.
    queue->executeCommandLists(nullptr, 0, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
}

}  // namespace
}  // namespace rhi::test
