#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "rhi/vulkan/vulkan_command_list.h"
#include "triangle_frag.h"
#include "triangle_vert.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

struct Vertex {
    float position[3];
    float color[4];
};

constexpr uint32_t size = 16;
using Pixel = std::array<uint8_t, 4>;
constexpr Pixel red{255, 0, 0, 255};
constexpr Pixel green{0, 255, 0, 255};
constexpr Pixel blue{0, 0, 255, 255};
constexpr Pixel white{255, 255, 255, 255};

class VulkanGraphicsTest : public VulkanTest {
protected:
    void SetUp() override {
        VulkanTest::SetUp();
        if (HasFatalFailure())
            return;
        color = makeTexture2D(size, size, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
        depth = makeTexture2D(size, size, RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET);
        ASSERT_TRUE(color->isValid() && depth->isValid());
        const RenderTexture* colors[] = {color.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        framebufferDesc.depthAttachment = depth.get();
        framebuffer = device->createFramebuffer(framebufferDesc);
        ASSERT_TRUE(framebuffer->isValid());

        layout = device->createPipelineLayout(RenderPipelineLayoutDesc{});
        vertexShader = makeShader(triangle_vert_spv, sizeof(triangle_vert_spv));
        pixelShader = makeShader(triangle_frag_spv, sizeof(triangle_frag_spv));
        const RenderInputSlot slot{0, sizeof(Vertex), RenderInputSlotClassification::PER_VERTEX_DATA};
        const RenderInputElement elements[] = {
            {"POSITION", 0, 0, RenderFormat::R32G32B32_FLOAT, 0, 0},
            {"COLOR", 0, 1, RenderFormat::R32G32B32A32_FLOAT, 0, 12},
        };
        RenderGraphicsPipelineDesc desc;
        desc.pipelineLayout = layout.get();
        desc.vertexShader = vertexShader.get();
        desc.pixelShader = pixelShader.get();
        desc.depthFunction = RenderComparisonFunction::LESS;
        desc.depthClipEnabled = true;
        desc.depthEnabled = true;
        desc.depthWriteEnabled = true;
        desc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
        desc.cullMode = RenderCullMode::NONE;
        desc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
        desc.renderTargetBlend[0].renderTargetWriteMask = 0xF;
        desc.renderTargetCount = 1;
        desc.depthTargetFormat = RenderFormat::D32_FLOAT;
        desc.inputSlots = &slot;
        desc.inputSlotsCount = 1;
        desc.inputElements = elements;
        desc.inputElementsCount = 2;
        pipeline = device->createGraphicsPipeline(desc);
        ASSERT_TRUE(pipeline->isValid());
        EXPECT_EQ(pipeline->getStatus(), 0u);
    }

    void TearDown() override {
        pipeline.reset();
        pixelShader.reset();
        vertexShader.reset();
        layout.reset();
        framebuffer.reset();
        depth.reset();
        color.reset();
        VulkanTest::TearDown();
    }

    // Clears colour to blue (and a white corner) and depth to 1, binds the pipeline and the
    // vertices, records `draw`, and reads the colour target back.
    std::vector<uint8_t> renderFrame(const std::vector<Vertex>& vertices, const std::function<void()>& draw) {
        const size_t bytes = vertices.size() * sizeof(Vertex);
        auto vertexBuffer = makeBuffer(bytes, RenderHeapType::UPLOAD, RenderBufferFlag::VERTEX);
        write(*vertexBuffer, vertices.data(), bytes);
        auto readback = makeBuffer(size * size * 4, RenderHeapType::READBACK);

        list->begin();
        RenderTextureBarrier toTargets[] = {{color.get(), RenderTextureLayout::COLOR_WRITE},
                                            {depth.get(), RenderTextureLayout::DEPTH_WRITE}};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, toTargets, 2);
        list->setFramebuffer(framebuffer.get());
        const RenderViewport viewport{0, 0, size, size, 0, 1};
        const RenderRect scissor{0, 0, size, size};
        list->setViewports(&viewport, 1);
        list->setScissors(&scissor, 1);
        list->clearColor(0, {0, 0, 1, 1});
        const RenderRect corner{12, 12, 16, 16};
        list->clearColor(0, {1, 1, 1, 1}, &corner, 1);
        list->clearDepth(true, false, 1.0f, 0);
        list->setPipeline(pipeline.get());
        list->setGraphicsPipelineLayout(layout.get());
        const RenderVertexBufferView view{{vertexBuffer.get(), 0}, static_cast<uint32_t>(bytes)};
        const RenderInputSlot slot{0, sizeof(Vertex), RenderInputSlotClassification::PER_VERTEX_DATA};
        list->setVertexBuffers(0, &view, 1, &slot);
        draw();
        RenderTextureBarrier toSource{color.get(), RenderTextureLayout::COPY_SOURCE};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toSource, 1);
        list->copyTextureRegion(RenderTextureCopyLocation::PlacedFootprint(readback.get(), RenderFormat::R8G8B8A8_UNORM,
                                                                           size, size, 1, size),
                                RenderTextureCopyLocation::Subresource(color.get()));
        submitAndWait(*list);
        return read(*readback, size * size * 4);
    }

    Pixel pixelAt(const std::vector<uint8_t>& image, uint32_t x, uint32_t y) {
        const size_t i = (y * size + x) * 4;
        return {image[i], image[i + 1], image[i + 2], image[i + 3]};
    }

    std::unique_ptr<RenderTexture> color;
    std::unique_ptr<RenderTexture> depth;
    std::unique_ptr<RenderFramebuffer> framebuffer;
    std::unique_ptr<RenderPipelineLayout> layout;
    std::unique_ptr<RenderShader> vertexShader;
    std::unique_ptr<RenderShader> pixelShader;
    std::unique_ptr<RenderPipeline> pipeline;
};

// A near green triangle in the top-left corner and a far red one over the top-left half.
const std::vector<Vertex> nearThenFar = {
    {{-1, -1, 0.25f}, {0, 1, 0, 1}}, {{0, -1, 0.25f}, {0, 1, 0, 1}}, {{-1, 0, 0.25f}, {0, 1, 0, 1}},
    {{-1, -1, 0.5f}, {1, 0, 0, 1}},  {{1, -1, 0.5f}, {1, 0, 0, 1}},  {{-1, 1, 0.5f}, {1, 0, 0, 1}},
};

TEST_F(VulkanGraphicsTest, TrianglesDrawWithTheDepthTestAndRectClears) {
    // The near triangle is drawn first; the far one behind it must not cover it.
    const auto image = renderFrame(nearThenFar, [&] {
        list->drawInstanced(3, 1, 0, 0);
        list->drawInstanced(3, 1, 3, 0);
    });
    EXPECT_EQ(pixelAt(image, 1, 1), green) << "inside both: the nearer one wins";
    EXPECT_EQ(pixelAt(image, 6, 6), red) << "inside the far triangle only";
    EXPECT_EQ(pixelAt(image, 10, 14), blue) << "outside: the clear colour";
    EXPECT_EQ(pixelAt(image, 14, 14), white) << "inside the cleared rectangle";
    EXPECT_EQ(pixelAt(image, 11, 11), blue) << "just outside the cleared rectangle";
}

TEST_F(VulkanGraphicsTest, IndexedDrawsReadIndicesOfTheGivenWidth) {
    // Only the far triangle is named by the indices, so the near one must be missing.
    const uint16_t shortIndices[] = {3, 4, 5, 0};
    const uint32_t wideIndices[] = {3, 4, 5};
    const uint16_t baseIndices[] = {0, 1, 2, 0};
    struct Case {
        RenderFormat format;
        const void* data;
        uint32_t bytes;
        int32_t baseVertex;
    };
    const Case cases[] = {
        {RenderFormat::R16_UINT, shortIndices, sizeof(shortIndices), 0},
        {RenderFormat::R32_UINT, wideIndices, sizeof(wideIndices), 0},
        {RenderFormat::R16_UINT, baseIndices, sizeof(baseIndices), 3},
    };
    for (const Case& c : cases) {
        auto indexBuffer = makeBuffer(c.bytes, RenderHeapType::UPLOAD, RenderBufferFlag::INDEX);
        write(*indexBuffer, c.data, c.bytes);
        const auto image = renderFrame(nearThenFar, [&] {
            const RenderIndexBufferView view{{indexBuffer.get(), 0}, c.bytes, c.format};
            list->setIndexBuffer(&view);
            list->drawIndexedInstanced(3, 1, 0, c.baseVertex, 0);
        });
        EXPECT_EQ(pixelAt(image, 1, 1), red) << static_cast<uint32_t>(c.format) << " base " << c.baseVertex;
        EXPECT_EQ(pixelAt(image, 14, 6), blue);
    }
}

TEST_F(VulkanGraphicsTest, DepthOnlyFramebuffersTakeTheDepthTexturesSize) {
    auto small = makeTexture2D(8, 4, RenderFormat::D32_FLOAT_S8_UINT, RenderTextureFlag::DEPTH_TARGET);
    ASSERT_TRUE(small->isValid());
    RenderFramebufferDesc desc;
    desc.depthAttachment = small.get();
    desc.depthAttachmentReadOnly = true;
    auto depthOnly = device->createFramebuffer(desc);
    ASSERT_TRUE(depthOnly->isValid());
    EXPECT_EQ(depthOnly->getWidth(), 8u);
    EXPECT_EQ(depthOnly->getHeight(), 4u);

    // The depth-stencil texture clears and transitions with both of its aspects.
    list->begin();
    RenderTextureBarrier toRead{small.get(), RenderTextureLayout::DEPTH_READ};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toRead, 1);
    RenderTextureBarrier toWrite{small.get(), RenderTextureLayout::DEPTH_WRITE};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toWrite, 1);
    submitAndWait(*list);
}

TEST_F(VulkanGraphicsTest, StripPipelinesAndDynamicDepthBiasAreAccepted) {
    const RenderInputSlot slot{0, sizeof(Vertex), RenderInputSlotClassification::PER_VERTEX_DATA};
    const RenderInputElement elements[] = {
        {"POSITION", 0, 0, RenderFormat::R32G32B32_FLOAT, 0, 0},
        {"COLOR", 0, 1, RenderFormat::R32G32B32A32_FLOAT, 0, 12},
    };
    RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = layout.get();
    desc.vertexShader = vertexShader.get();  // no pixel shader: one stage
    desc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_STRIP;
    desc.cullMode = RenderCullMode::BACK;
    desc.frontFace = RenderFrontFace::COUNTER_CLOCKWISE;
    desc.dynamicDepthBiasEnabled = true;
    desc.depthTargetFormat = RenderFormat::D32_FLOAT;
    desc.depthEnabled = true;
    desc.depthFunction = RenderComparisonFunction::LESS_EQUAL;
    desc.inputSlots = &slot;
    desc.inputSlotsCount = 1;
    desc.inputElements = elements;
    desc.inputElementsCount = 2;
    auto strip = device->createGraphicsPipeline(desc);
    EXPECT_TRUE(strip->isValid());
    EXPECT_EQ(strip->getStatus(), 0u);
}

TEST_F(VulkanGraphicsTest, PipelineWithoutVertexShaderFailsWithStatus) {
    RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = layout.get();
    testing::internal::CaptureStderr();
    auto broken = device->createGraphicsPipeline(desc);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(broken->isValid());
    EXPECT_EQ(broken->getStatus(), 2u);
}

}  // namespace
}  // namespace rhi::test
