#include <gtest/gtest.h>

#include "gather_comp.h"
#include "rhi/vulkan/vulkan_descriptors.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

using VulkanDescriptorTest = VulkanTest;

TEST_F(VulkanDescriptorTest, FlatIndicesAddressRangesInDeclarationOrder) {
    const RenderDescriptorRange ranges[] = {
        {RenderDescriptorRangeType::TEXTURE, 3, 0},
        {RenderDescriptorRangeType::READ_WRITE_STRUCTURED_BUFFER, 4, 5},
    };
    RenderDescriptorSetDesc desc;
    desc.descriptorRanges = ranges;
    desc.descriptorRangesCount = 2;
    auto set = device->createDescriptorSet(desc);
    ASSERT_TRUE(set->isValid());
    const auto& layout = *static_cast<VulkanDescriptorSet*>(set.get())->setLayout;
    ASSERT_EQ(layout.descriptorCount(), 7u);
    EXPECT_EQ(layout.setBindings[layout.descriptorBindingIndices[5]].binding, 5u);
    EXPECT_EQ(5 - layout.descriptorIndexBases[5], 2u) << "array element inside the second range";
    EXPECT_EQ(layout.descriptorBindingIndices[2], 0u);

    // Writes inside and outside the set: the one past the end is ignored, not written.
    auto buffer = makeBuffer(64, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    set->setBuffer(5, buffer.get());
    set->setBuffer(7, buffer.get());
    set->setTexture(0, nullptr, RenderTextureLayout::SHADER_READ);
}

TEST_F(VulkanDescriptorTest, ImmutableSamplersLiveInTheLayout) {
    RenderSamplerDesc samplerDesc;
    samplerDesc.minFilter = samplerDesc.magFilter = RenderFilter::LINEAR;
    samplerDesc.addressU = samplerDesc.addressV = samplerDesc.addressW = RenderTextureAddressMode::CLAMP;
    auto first = device->createSampler(samplerDesc);
    auto second = device->createSampler(samplerDesc);
    const RenderSampler* samplers[] = {first.get(), second.get()};
    RenderDescriptorRange range{RenderDescriptorRangeType::SAMPLER, 2, 1};
    range.immutableSampler = samplers;
    RenderDescriptorSetDesc setDesc;
    setDesc.descriptorRanges = &range;
    setDesc.descriptorRangesCount = 1;
    RenderPipelineLayoutDesc layoutDesc;
    layoutDesc.descriptorSetDescs = &setDesc;
    layoutDesc.descriptorSetDescsCount = 1;
    EXPECT_TRUE(device->createPipelineLayout(layoutDesc)->isValid());
    EXPECT_TRUE(device->createDescriptorSet(setDesc)->isValid());
}

TEST_F(VulkanDescriptorTest, BoundlessRangesNeedDescriptorIndexing) {
    if (device->getCapabilities().descriptorIndexing) {
        GTEST_SKIP() << "this device has descriptor indexing";
    }
    const RenderDescriptorRange range{RenderDescriptorRangeType::TEXTURE, 1, 0};
    RenderDescriptorSetDesc desc;
    desc.descriptorRanges = &range;
    desc.descriptorRangesCount = 1;
    desc.lastRangeIsBoundless = true;
    desc.boundlessRangeSize = 0;
    testing::internal::CaptureStderr();
    auto set = device->createDescriptorSet(desc);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(set->isValid());
    EXPECT_NE(printed.find("descriptor indexing"), std::string::npos);
    set->setTexture(0, nullptr, RenderTextureLayout::SHADER_READ);  // harmless on an invalid set
}

TEST_F(VulkanDescriptorTest, TextureSamplerStorageAndFormattedDescriptorsReachTheShader) {
    const RenderDescriptorRange ranges[] = {
        {RenderDescriptorRangeType::TEXTURE, 1, 0},
        {RenderDescriptorRangeType::SAMPLER, 1, 1},
        {RenderDescriptorRangeType::READ_WRITE_STRUCTURED_BUFFER, 1, 2},
        {RenderDescriptorRangeType::FORMATTED_BUFFER, 1, 3},
    };
    RenderDescriptorSetDesc setDesc;
    setDesc.descriptorRanges = ranges;
    setDesc.descriptorRangesCount = 4;
    RenderPipelineLayoutDesc layoutDesc;
    layoutDesc.descriptorSetDescs = &setDesc;
    layoutDesc.descriptorSetDescsCount = 1;
    auto layout = device->createPipelineLayout(layoutDesc);
    auto shader = makeShader(gather_comp_spv, sizeof(gather_comp_spv));
    RenderComputePipelineDesc pipelineDesc;
    pipelineDesc.pipelineLayout = layout.get();
    pipelineDesc.computeShader = shader.get();
    auto pipeline = device->createComputePipeline(pipelineDesc);
    ASSERT_TRUE(pipeline->isValid());

    std::vector<uint8_t> pixels(64);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<uint8_t>(i * 4);
    float texelValues[16];
    for (int i = 0; i < 16; i++)
        texelValues[i] = 0.5f * static_cast<float>(i);
    auto upload = makeBuffer(64, RenderHeapType::UPLOAD);
    write(*upload, pixels.data(), pixels.size());
    auto texels = makeBuffer(sizeof(texelValues), RenderHeapType::UPLOAD, RenderBufferFlag::FORMATTED);
    write(*texels, texelValues, sizeof(texelValues));
    auto texelView = texels->createBufferFormattedView(RenderFormat::R32_FLOAT);
    auto texture = makeTexture2D(4, 4, RenderFormat::R8G8B8A8_UNORM);
    RenderSamplerDesc samplerDesc;
    samplerDesc.minFilter = samplerDesc.magFilter = RenderFilter::NEAREST;
    samplerDesc.addressU = samplerDesc.addressV = samplerDesc.addressW = RenderTextureAddressMode::CLAMP;
    auto sampler = device->createSampler(samplerDesc);
    auto output = makeBuffer(32 * 16, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    auto readback = makeBuffer(32 * 16, RenderHeapType::READBACK);

    auto set = device->createDescriptorSet(setDesc);
    set->setTexture(0, texture.get(), RenderTextureLayout::SHADER_READ);
    set->setSampler(1, sampler.get());
    set->setBuffer(2, output.get());
    set->setBuffer(3, texels.get(), 0, nullptr, texelView.get());

    list->begin();
    RenderTextureBarrier toDest{texture.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toDest, 1);
    list->copyTextureRegion(
        RenderTextureCopyLocation::Subresource(texture.get()),
        RenderTextureCopyLocation::PlacedFootprint(upload.get(), RenderFormat::R8G8B8A8_UNORM, 4, 4, 1, 4));
    RenderTextureBarrier toShader{texture.get(), RenderTextureLayout::SHADER_READ};
    list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, &toShader, 1);
    list->setPipeline(pipeline.get());
    list->setComputePipelineLayout(layout.get());
    list->setComputeDescriptorSet(set.get(), 0);
    list->dispatch(1, 1, 1);
    const RenderBufferBarrier toCopy{output.get(), RenderBufferAccess::READ};
    list->barriers(RenderBarrierStage::COPY, &toCopy, 1, nullptr, 0);
    list->copyBuffer(readback.get(), output.get());
    submitAndWait(*list);

    const auto bytes = read(*readback, 32 * 16);
    const auto* values = reinterpret_cast<const float*>(bytes.data());
    for (int i = 0; i < 16; i++) {
        for (int channel = 0; channel < 4; channel++) {
            EXPECT_FLOAT_EQ(values[i * 4 + channel], pixels[i * 4 + channel] / 255.0f) << i << "/" << channel;
        }
        EXPECT_FLOAT_EQ(values[(16 + i) * 4], 0.5f * static_cast<float>(i)) << i;
    }
}

}  // namespace
}  // namespace rhi::test
