#include <gtest/gtest.h>

#include <vector>

#include "prism/shaders/spirv_optimizer.h"
#include "specialisable_frag.h"
#include "specialisable_vert.h"
#include "vulkan_fixture.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kSize = 16;

class SpecialisedRenderTest : public rhi::test::VulkanTest {
protected:
    // The full-screen triangle drawn with the modules given, read back as RGBA8.
    std::vector<uint8_t> render(const std::vector<uint32_t>& vertexWords, const std::vector<uint32_t>& pixelWords,
                                const std::vector<RenderSpecConstant>& constants) {
        auto color = makeTexture2D(kSize, kSize, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
        const RenderTexture* colors[] = {color.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        auto framebuffer = device->createFramebuffer(framebufferDesc);
        auto layout = device->createPipelineLayout(RenderPipelineLayoutDesc{});
        auto vertexShader = makeShader(vertexWords.data(), vertexWords.size() * 4);
        auto pixelShader = makeShader(pixelWords.data(), pixelWords.size() * 4);
        RenderGraphicsPipelineDesc desc;
        desc.pipelineLayout = layout.get();
        desc.vertexShader = vertexShader.get();
        desc.pixelShader = pixelShader.get();
        desc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
        desc.cullMode = RenderCullMode::NONE;
        desc.depthClipEnabled = true;
        desc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
        desc.renderTargetBlend[0].renderTargetWriteMask = 0xF;
        desc.renderTargetCount = 1;
        desc.specConstants = constants.data();
        desc.specConstantsCount = static_cast<uint32_t>(constants.size());
        auto pipeline = device->createGraphicsPipeline(desc);
        EXPECT_TRUE(pipeline->isValid());
        auto readback = makeBuffer(kSize * kSize * 4, RenderHeapType::READBACK);

        list->begin();
        RenderTextureBarrier toTarget{color.get(), RenderTextureLayout::COLOR_WRITE};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
        list->setFramebuffer(framebuffer.get());
        const RenderViewport viewport{0, 0, kSize, kSize, 0, 1};
        const RenderRect scissor{0, 0, kSize, kSize};
        list->setViewports(&viewport, 1);
        list->setScissors(&scissor, 1);
        list->clearColor(0, {0, 0, 0, 0});
        list->setPipeline(pipeline.get());
        list->setGraphicsPipelineLayout(layout.get());
        list->drawInstanced(3, 1, 0, 0);
        RenderTextureBarrier toSource{color.get(), RenderTextureLayout::COPY_SOURCE};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toSource, 1);
        list->copyTextureRegion(RenderTextureCopyLocation::PlacedFootprint(readback.get(), RenderFormat::R8G8B8A8_UNORM,
                                                                           kSize, kSize, 1, kSize),
                                RenderTextureCopyLocation::Subresource(color.get()));
        submitAndWait(*list);
        return read(*readback, kSize * kSize * 4);
    }
};

TEST_F(SpecialisedRenderTest, SpecialisedModulesDrawWhatTheConstantsDrewBefore) {
    Prism::SpirvShader vertex, pixel;
    ASSERT_TRUE(vertex.parse(specialisableVert, sizeof(specialisableVert)));
    ASSERT_TRUE(pixel.parse(specialisableFrag, sizeof(specialisableFrag)));
    const std::vector<uint32_t> vertexWords(std::begin(specialisableVert), std::end(specialisableVert));
    const std::vector<uint32_t> pixelWords(std::begin(specialisableFrag), std::end(specialisableFrag));
    // {mode, loop count, dividend, divisor}: each arm of the switch, both sides of both branches.
    const uint32_t sets[][4] = {{0x01, 0, 0xFFFFFFF7u, 2}, {0x05, 2, 9, 2}, {0x1A, 3, 4, 0}, {0x11, 1, 0xFFFFFFF0u, 3}};
    for (const auto& set : sets) {
        const std::vector<RenderSpecConstant> constants = {{0, set[0]}, {1, set[1]}, {2, set[2]}, {3, set[3]}};
        const Prism::SpecConstant specialised[] = {{0, {set[0]}}, {1, {set[1]}}, {2, {set[2]}}, {3, {set[3]}}};
        std::vector<uint32_t> vertexOut, pixelOut;
        ASSERT_TRUE(Prism::SpirvOptimizer::optimize(vertex, specialised, 4, vertexOut, true));
        ASSERT_TRUE(Prism::SpirvOptimizer::optimize(pixel, specialised, 4, pixelOut, true));
        const std::vector<uint8_t> expected = render(vertexWords, pixelWords, constants);
        EXPECT_EQ(render(vertexOut, pixelOut, {}), expected) << "mode " << set[0];
        // The picture is not uniform, so a wrong path would show.
        EXPECT_NE(std::vector<uint8_t>(expected.begin(), expected.begin() + 4),
                  std::vector<uint8_t>(expected.end() - 4, expected.end()));
    }
}

}  // namespace
}  // namespace prism_test
