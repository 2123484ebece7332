#include <gtest/gtest.h>

#include "fill_comp.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

class VulkanComputeTest : public VulkanTest {
protected:
    void buildPipeline(uint32_t multiplier) {
        layout = makeFillPipelineLayout();
        ASSERT_TRUE(layout->isValid());
        shader = makeShader(fill_comp_spv, sizeof(fill_comp_spv));
        const RenderSpecConstant constant{0, multiplier};
        RenderComputePipelineDesc pipelineDesc;
        pipelineDesc.pipelineLayout = layout.get();
        pipelineDesc.computeShader = shader.get();
        pipelineDesc.specConstants = &constant;
        pipelineDesc.specConstantsCount = 1;
        pipeline = device->createComputePipeline(pipelineDesc);
        ASSERT_TRUE(pipeline->isValid());
        EXPECT_EQ(pipeline->getStatus(), 0u);
        set = device->createDescriptorSet(fillSetDesc());
        ASSERT_TRUE(set->isValid());
    }

    void TearDown() override {
        set.reset();
        pipeline.reset();
        shader.reset();
        layout.reset();
        VulkanTest::TearDown();
    }

    std::unique_ptr<RenderPipelineLayout> layout;
    std::unique_ptr<RenderShader> shader;
    std::unique_ptr<RenderPipeline> pipeline;
    std::unique_ptr<RenderDescriptorSet> set;
};

TEST_F(VulkanComputeTest, DispatchWritesTheStorageBufferThroughItsDescriptorSet) {
    buildPipeline(3);
    constexpr uint32_t count = 100;
    auto output = makeBuffer(count * 4 + 64, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    auto readback = makeBuffer(count * 4, RenderHeapType::READBACK);
    set->setBuffer(0, output.get());

    const uint32_t push[2] = {1000, count};
    list->begin();
    list->setPipeline(pipeline.get());
    list->setComputePipelineLayout(layout.get());
    list->setComputeDescriptorSet(set.get(), 0);
    list->setComputePushConstants(0, push);  // size 0: the whole range
    list->dispatch((count + 63) / 64, 1, 1);
    const RenderBufferBarrier barrier{output.get(), RenderBufferAccess::READ};
    list->barriers(RenderBarrierStage::COPY, &barrier, 1, nullptr, 0);
    list->copyBufferRegion({readback.get(), 0}, {output.get(), 0}, count * 4);
    submitAndWait(*list);

    const auto bytes = read(*readback, count * 4);
    const auto* values = reinterpret_cast<const uint32_t*>(bytes.data());
    for (uint32_t i = 0; i < count; i++) {
        ASSERT_EQ(values[i], 1000 + 3 * i) << i;
    }
}

TEST_F(VulkanComputeTest, PushConstantOffsetsAreBytesInsideTheRange) {
    buildPipeline(1);
    auto output = makeBuffer(256, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    auto readback = makeBuffer(16, RenderHeapType::READBACK);
    set->setBuffer(0, output.get());

    const uint32_t base = 7;
    const uint32_t count = 4;
    list->begin();
    list->setPipeline(pipeline.get());
    list->setComputePipelineLayout(layout.get());
    list->setComputeDescriptorSet(set.get(), 0);
    list->setComputePushConstants(0, &base, 0, 4);
    list->setComputePushConstants(0, &count, 4, 4);
    list->dispatch(1, 1, 1);
    const RenderBufferBarrier barrier{output.get(), RenderBufferAccess::READ};
    list->barriers(RenderBarrierStage::COPY, &barrier, 1, nullptr, 0);
    list->copyBufferRegion({readback.get(), 0}, {output.get(), 0}, 16);
    submitAndWait(*list);

    const auto bytes = read(*readback, 16);
    const auto* values = reinterpret_cast<const uint32_t*>(bytes.data());
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[3], 10u);
}

TEST_F(VulkanComputeTest, PipelineWithoutAUsableShaderIsInvalid) {
    buildPipeline(1);
    const uint32_t garbage[3] = {1, 2, 3};
    testing::internal::CaptureStderr();
    auto bad = device->createShader(garbage, 10, nullptr, RenderShaderFormat::SPIRV);
    RenderComputePipelineDesc desc;
    desc.pipelineLayout = layout.get();
    desc.computeShader = bad.get();
    auto pipelineFromBad = device->createComputePipeline(desc);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(bad->isValid());
    EXPECT_FALSE(pipelineFromBad->isValid());
    EXPECT_NE(printed.find("vkCreateShaderModule failed with error code 0x"), std::string::npos);
    EXPECT_NE(printed.find("vkCreateComputePipelines failed with error code 0x"), std::string::npos);
}

}  // namespace
}  // namespace rhi::test
