// The Direct3D 12 back end drawing on the machine's own device (under Wine, vkd3d over lavapipe):
// a root signature, a pipeline from bytecode, a render target with its barriers, a draw (indexed and
// depth-tested too), a copy into a readback buffer and the queue's fence.
#include <windows.h>

#include <d3dcompiler.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "d3d12_bytecode.h"
#include "d3d12_device_required.h"
#include "rhi/d3d12/d3d12_interface.h"

namespace d3d12_draw_test {

using namespace rhi;

struct Vertex {
    float position[4];
    float color[4];
};

// A row of 64 pixels of 4 bytes is the API's 256-byte pitch alignment, so the readback buffer has
// no padding.
constexpr uint32_t kSize = 64;
using Pixel = std::array<uint8_t, 4>;
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr float kClearDepth = 0.5f;

// A plain 2D texture of one mip level and one layer.
RenderTextureDesc flat_texture(uint32_t width, uint32_t height, RenderFormat format, RenderTextureFlags flags = 0) {
    RenderTextureDesc desc;
    desc.dimension = RenderTextureDimension::TEXTURE_2D;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.format = format;
    desc.flags = flags;
    return desc;
}

// 16-bit indices, `count` of them from `firstIndex` on, each added to `baseVertex`.
struct IndexedDraw {
    std::vector<uint16_t> indices;
    uint32_t count;
    uint32_t firstIndex;
    int32_t baseVertex;
};
const RenderInputSlot kSlot{0, sizeof(Vertex), RenderInputSlotClassification::PER_VERTEX_DATA};
const RenderInputElement kElements[] = {
    {"POSITION", 0, 0, RenderFormat::R32G32B32A32_FLOAT, 0, 0},
    {"COLOR", 0, 1, RenderFormat::R32G32B32A32_FLOAT, 0, 16},
};

class D3D12DrawTest : public testing::Test {
protected:
    void SetUp() override {
        renderInterface = createD3D12Interface();
        if (renderInterface == nullptr) {
            VELM_D3D12_UNAVAILABLE("DXGI made no factory (Wine's DXGI needs an X display to make one)");
        }
        device = renderInterface->createDevice("");
        if (device == nullptr) {
            VELM_D3D12_UNAVAILABLE("no hardware adapter gives a Direct3D 12 device at feature level 11_0");
        }
        queue = device->createCommandQueue(RenderCommandListType::DIRECT);
        list = queue->createCommandList();
        fence = device->createCommandFence();
        ASSERT_TRUE(list->isValid());
        color = device->createTexture(
            flat_texture(kSize, kSize, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET));
        ASSERT_TRUE(color->isValid());
        const RenderTexture* colors[] = {color.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        framebuffer = device->createFramebuffer(framebufferDesc);
        ASSERT_TRUE(framebuffer->isValid());
        RenderPipelineLayoutDesc layoutDesc;
        layoutDesc.allowInputLayout = true;
        layout = device->createPipelineLayout(layoutDesc);
        ASSERT_TRUE(layout->isValid());
        const std::vector<uint8_t> vertexCode = rhi::test::colorVertexShader();
        const std::vector<uint8_t> pixelCode = rhi::test::colorPixelShader();
        vertexShader = device->createShader(vertexCode.data(), vertexCode.size(), "main", RenderShaderFormat::DXIL);
        pixelShader = device->createShader(pixelCode.data(), pixelCode.size(), "main", RenderShaderFormat::DXIL);
        pipeline = device->createGraphicsPipeline(pipelineDesc());
        ASSERT_TRUE(pipeline->isValid());
    }

    // The fixture's pipeline: the colour shaders over one vertex buffer, no culling, no depth.
    RenderGraphicsPipelineDesc pipelineDesc() const {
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
        desc.inputSlots = &kSlot;
        desc.inputSlotsCount = 1;
        desc.inputElements = kElements;
        desc.inputElementsCount = 2;
        return desc;
    }

    std::unique_ptr<RenderBuffer> makeBuffer(uint64_t size, RenderHeapType heap, RenderBufferFlags flags = 0) {
        RenderBufferDesc desc;
        desc.size = size;
        desc.heapType = heap;
        desc.flags = flags;
        auto buffer = device->createBuffer(desc);
        EXPECT_TRUE(buffer->isValid());
        return buffer;
    }

    void submitAndWait() {
        list->end();
        const RenderCommandList* lists[] = {list.get()};
        queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
        queue->waitForCommandFence(fence.get());
    }

    // Clears to blue with a white corner (and the depth target, where the fixture has one, to
    // `kClearDepth`), draws `vertices` as a list of triangles, through `indexed` where given, and
    // reads the target back.
    std::vector<uint8_t> drawFrame(const std::vector<Vertex>& vertices, const IndexedDraw* indexed = nullptr) {
        const uint32_t bytes = uint32_t(vertices.size() * sizeof(Vertex));
        auto vertexBuffer = makeBuffer(bytes, RenderHeapType::UPLOAD, RenderBufferFlag::VERTEX);
        std::memcpy(vertexBuffer->map(), vertices.data(), bytes);
        vertexBuffer->unmap();
        std::unique_ptr<RenderBuffer> indexBuffer;
        uint32_t indexBytes = 0;
        if (indexed != nullptr) {
            indexBytes = uint32_t(indexed->indices.size() * sizeof(uint16_t));
            indexBuffer = makeBuffer(indexBytes, RenderHeapType::UPLOAD, RenderBufferFlag::INDEX);
            std::memcpy(indexBuffer->map(), indexed->indices.data(), indexBytes);
            indexBuffer->unmap();
        }
        auto readback = makeBuffer(kSize * kSize * 4, RenderHeapType::READBACK);
        list->begin();
        RenderTextureBarrier toTarget[] = {{color.get(), RenderTextureLayout::COLOR_WRITE},
                                           {depth.get(), RenderTextureLayout::DEPTH_WRITE}};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, toTarget, depth != nullptr ? 2 : 1);
        list->setFramebuffer(framebuffer.get());
        const RenderViewport viewport{0, 0, kSize, kSize, 0, 1};
        const RenderRect scissor{0, 0, kSize, kSize};
        list->setViewports(&viewport, 1);
        list->setScissors(&scissor, 1);
        list->clearColor(0, {0, 0, 1, 1});
        const RenderRect corner{48, 48, 64, 64};
        list->clearColor(0, {1, 1, 1, 1}, &corner, 1);
        if (depth != nullptr) {
            list->clearDepth(true, false, kClearDepth, 0);
        }
        list->setPipeline(pipeline.get());
        list->setGraphicsPipelineLayout(layout.get());
        const RenderVertexBufferView view{{vertexBuffer.get(), 0}, bytes};
        list->setVertexBuffers(0, &view, 1, &kSlot);
        if (indexed != nullptr) {
            const RenderIndexBufferView indexView{{indexBuffer.get(), 0}, indexBytes, RenderFormat::R16_UINT};
            list->setIndexBuffer(&indexView);
            list->drawIndexedInstanced(indexed->count, 1, indexed->firstIndex, indexed->baseVertex, 0);
        } else {
            list->drawInstanced(uint32_t(vertices.size()), 1, 0, 0);
        }
        RenderTexture* source = color.get();
        if (resolved != nullptr) {
            RenderTextureBarrier toResolve[] = {{color.get(), RenderTextureLayout::RESOLVE_SOURCE},
                                                {resolved.get(), RenderTextureLayout::RESOLVE_DEST}};
            list->barriers(RenderBarrierStage::COPY, nullptr, 0, toResolve, 2);
            list->resolveTexture(resolved.get(), color.get());
            source = resolved.get();
        }
        RenderTextureBarrier toSource{source, RenderTextureLayout::COPY_SOURCE};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toSource, 1);
        list->copyTextureRegion(RenderTextureCopyLocation::PlacedFootprint(readback.get(), RenderFormat::R8G8B8A8_UNORM,
                                                                           kSize, kSize, 1, kSize),
                                RenderTextureCopyLocation::Subresource(source));
        submitAndWait();
        std::vector<uint8_t> image(kSize * kSize * 4);
        const RenderRange whole{0, image.size()};
        const void* mapped = readback->map(0, &whole);
        EXPECT_NE(mapped, nullptr);
        if (mapped != nullptr) {
            std::memcpy(image.data(), mapped, image.size());
            readback->unmap();
        }
        return image;
    }

    static Pixel pixelAt(const std::vector<uint8_t>& image, uint32_t x, uint32_t y) {
        const size_t i = (size_t(y) * kSize + x) * 4;
        return {image[i], image[i + 1], image[i + 2], image[i + 3]};
    }

    std::unique_ptr<RenderInterface> renderInterface;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderCommandQueue> queue;
    std::unique_ptr<RenderCommandList> list;
    std::unique_ptr<RenderCommandFence> fence;
    std::unique_ptr<RenderTexture> color;
    std::unique_ptr<RenderTexture> depth;     // none but in the depth-tested fixture
    std::unique_ptr<RenderTexture> resolved;  // none but in the multisampled fixture, which reads it
    std::unique_ptr<RenderFramebuffer> framebuffer;
    std::unique_ptr<RenderPipelineLayout> layout;
    std::unique_ptr<RenderShader> vertexShader;
    std::unique_ptr<RenderShader> pixelShader;
    std::unique_ptr<RenderPipeline> pipeline;
};

TEST_F(D3D12DrawTest, TwoTrianglesAreDrawnOverTheClearsAndReadBack) {
    // Green over the top-left quarter, red over the bottom-right half's left part; the second is
    // drawn last and covers the first where they meet.
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f, 1}, {0, 1, 0, 1}}, {{0, 1, 0.5f, 1}, {0, 1, 0, 1}},  {{-1, 0, 0.5f, 1}, {0, 1, 0, 1}},
        {{-1, 0, 0.5f, 1}, {1, 0, 0, 1}}, {{0, -1, 0.5f, 1}, {1, 0, 0, 1}}, {{-1, -1, 0.5f, 1}, {1, 0, 0, 1}},
    };
    const std::vector<uint8_t> image = drawFrame(vertices);
    EXPECT_EQ(pixelAt(image, 4, 4), kGreen) << "inside the first triangle (clip y up is row 0)";
    EXPECT_EQ(pixelAt(image, 4, 60), kRed) << "inside the second triangle";
    EXPECT_EQ(pixelAt(image, 40, 20), kBlue) << "outside both: the clear colour";
    EXPECT_EQ(pixelAt(image, 56, 56), kWhite) << "inside the cleared rectangle";
    EXPECT_EQ(pixelAt(image, 47, 47), kBlue) << "just outside the cleared rectangle";
}

TEST_F(D3D12DrawTest, TheTargetGoesBackToDrawingAfterBeingACopySource) {
    // The second frame's first barrier takes the target from copy source back to render target.
    const std::vector<Vertex> left = {
        {{-1, 1, 0.5f, 1}, {0, 1, 0, 1}}, {{0, 1, 0.5f, 1}, {0, 1, 0, 1}}, {{-1, 0, 0.5f, 1}, {0, 1, 0, 1}}};
    const std::vector<Vertex> right = {
        {{0, 1, 0.5f, 1}, {1, 0, 0, 1}}, {{1, 1, 0.5f, 1}, {1, 0, 0, 1}}, {{0, 0, 0.5f, 1}, {1, 0, 0, 1}}};
    const std::vector<uint8_t> first = drawFrame(left);
    const std::vector<uint8_t> second = drawFrame(right);
    EXPECT_EQ(pixelAt(first, 4, 4), kGreen);
    EXPECT_EQ(pixelAt(first, 36, 4), kBlue);
    EXPECT_EQ(pixelAt(second, 4, 4), kBlue) << "the second frame cleared the first one's triangle";
    EXPECT_EQ(pixelAt(second, 36, 4), kRed);
}

// The fixture's target with a 32-bit float depth target beside it and a pipeline that keeps the
// nearer fragment (less) and writes its depth.
class D3D12DepthDrawTest : public D3D12DrawTest {
protected:
    void SetUp() override {
        D3D12DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        depth =
            device->createTexture(flat_texture(kSize, kSize, RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET));
        ASSERT_TRUE(depth->isValid());
        const RenderTexture* colors[] = {color.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        framebufferDesc.depthAttachment = depth.get();
        framebuffer = device->createFramebuffer(framebufferDesc);
        ASSERT_TRUE(framebuffer->isValid());
        RenderGraphicsPipelineDesc desc = pipelineDesc();
        desc.depthEnabled = true;
        desc.depthWriteEnabled = true;
        desc.depthFunction = RenderComparisonFunction::LESS;
        desc.depthTargetFormat = RenderFormat::D32_FLOAT;
        pipeline = device->createGraphicsPipeline(desc);
        ASSERT_TRUE(pipeline->isValid());
    }
};

TEST_F(D3D12DepthDrawTest, AnIndexedDrawKeepsTheNearerFragmentsAgainstTheClearedDepth) {
    // Drawn in order: a green triangle behind the cleared depth (0.7 > 0.5) over the top-left
    // quarter, a red one in front (0.25) over the top-right quarter's upper-left half, a green one
    // at 0.4 over its lower-right half, which loses where the red one wrote its depth. The two
    // white vertices first and the first index are reached only if the draw ignored its base
    // vertex or its first index.
    const std::vector<Vertex> vertices = {
        {{-1, -1, 0.1f, 1}, {1, 1, 1, 1}}, {{1, -1, 0.1f, 1}, {1, 1, 1, 1}}, {{-1, 1, 0.7f, 1}, {0, 1, 0, 1}},
        {{0, 1, 0.7f, 1}, {0, 1, 0, 1}},   {{-1, 0, 0.7f, 1}, {0, 1, 0, 1}}, {{0, 1, 0.25f, 1}, {1, 0, 0, 1}},
        {{1, 1, 0.25f, 1}, {1, 0, 0, 1}},  {{0, 0, 0.25f, 1}, {1, 0, 0, 1}}, {{0, 1, 0.4f, 1}, {0, 1, 0, 1}},
        {{1, 1, 0.4f, 1}, {0, 1, 0, 1}},   {{1, 0, 0.4f, 1}, {0, 1, 0, 1}},
    };
    const IndexedDraw indexed{{5, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, 1, 2};
    const std::vector<uint8_t> image = drawFrame(vertices, &indexed);
    EXPECT_EQ(pixelAt(image, 4, 4), kBlue) << "the triangle behind the cleared depth";
    EXPECT_EQ(pixelAt(image, 33, 20), kRed) << "the near triangle alone";
    EXPECT_EQ(pixelAt(image, 40, 4), kRed) << "both: the later, farther one loses the depth test";
    EXPECT_EQ(pixelAt(image, 60, 20), kGreen) << "the farther one alone, still in front of the clear";
    EXPECT_EQ(pixelAt(image, 34, 30), kBlue) << "neither";
    EXPECT_EQ(pixelAt(image, 4, 60), kBlue) << "the white vertices are never drawn";
}

// The fixture's target with four samples, its pipeline drawing four, and a single-sample texture it
// resolves into before the readback.
class D3D12MultisampledDrawTest : public D3D12DrawTest {
protected:
    void SetUp() override {
        D3D12DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if ((device->getSampleCountsSupported(RenderFormat::R8G8B8A8_UNORM) & 4u) == 0) {
            VELM_D3D12_UNAVAILABLE("the device draws no four-sample R8G8B8A8 target");
        }
        RenderTextureDesc desc = flat_texture(kSize, kSize, RenderFormat::R8G8B8A8_UNORM);
        resolved = device->createTexture(desc);
        ASSERT_TRUE(resolved->isValid());
        desc.flags = RenderTextureFlag::RENDER_TARGET;
        desc.multisampling.sampleCount = 4;
        color = device->createTexture(desc);
        ASSERT_TRUE(color->isValid());
        const RenderTexture* colors[] = {color.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        framebuffer = device->createFramebuffer(framebufferDesc);
        ASSERT_TRUE(framebuffer->isValid());
        RenderGraphicsPipelineDesc pipeline4 = pipelineDesc();
        pipeline4.multisampling.sampleCount = 4;
        pipeline = device->createGraphicsPipeline(pipeline4);
        ASSERT_TRUE(pipeline->isValid());
    }
};

TEST_F(D3D12MultisampledDrawTest, TheResolvedTargetAveragesTheSamplesAlongAnEdge) {
    // A red triangle over the upper-left half, its long edge the diagonal from the top-right
    // corner to the bottom-left one: pixels on it have some of their samples red, the others the
    // clear's blue, and resolve to a mixture of both.
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f, 1}, {1, 0, 0, 1}}, {{1, 1, 0.5f, 1}, {1, 0, 0, 1}}, {{-1, -1, 0.5f, 1}, {1, 0, 0, 1}}};
    const std::vector<uint8_t> image = drawFrame(vertices);
    EXPECT_EQ(pixelAt(image, 10, 10), kRed) << "well inside";
    EXPECT_EQ(pixelAt(image, 40, 40), kBlue) << "well outside";
    EXPECT_EQ(pixelAt(image, 56, 56), kWhite) << "the cleared corner";
    uint32_t mixed = 0;
    for (uint32_t x = 0; x < kSize; ++x) {
        const Pixel edge = pixelAt(image, x, kSize - 1 - x);
        if (edge[0] > 0 && edge[0] < 255 && edge[2] > 0 && edge[2] < 255) {
            ++mixed;
        }
    }
    EXPECT_GT(mixed, 0u) << "one sample per pixel would leave every edge pixel red or blue";
}

TEST_F(D3D12DrawTest, ATextureRoundTripsThroughUploadAndReadbackBuffers) {
    // A 3x2 texture of six distinct texels, copied in from a buffer at the API's 256-byte row pitch,
    // whole into a second texture, and out of that one into another buffer at an offset.
    constexpr uint32_t kPitch = 256;
    constexpr uint32_t kOffset = 512;
    auto upload = makeBuffer(kPitch * 2, RenderHeapType::UPLOAD);
    auto readback = makeBuffer(kOffset + kPitch * 2, RenderHeapType::READBACK);
    auto* bytes = static_cast<uint8_t*>(upload->map());
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0xEE, kPitch * 2);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint8_t texel[4] = {uint8_t(10 + i), uint8_t(100 + 3 * i), uint8_t(200 - 7 * i), uint8_t(50 + 11 * i)};
        std::memcpy(bytes + (i / 3) * kPitch + (i % 3) * 4, texel, 4);
    }
    std::vector<uint8_t> uploaded(bytes, bytes + kPitch * 2);
    upload->unmap();
    const RenderTextureDesc textureDesc = flat_texture(3, 2, RenderFormat::R8G8B8A8_UNORM);
    auto texture = device->createTexture(textureDesc);
    auto copy = device->createTexture(textureDesc);
    ASSERT_TRUE(texture->isValid());
    ASSERT_TRUE(copy->isValid());

    list->begin();
    RenderTextureBarrier toDest{texture.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toDest, 1);
    list->copyTextureRegion(
        RenderTextureCopyLocation::Subresource(texture.get()),
        RenderTextureCopyLocation::PlacedFootprint(upload.get(), RenderFormat::R8G8B8A8_UNORM, 3, 2, 1, kPitch / 4));
    RenderTextureBarrier toCopy[] = {{texture.get(), RenderTextureLayout::COPY_SOURCE},
                                     {copy.get(), RenderTextureLayout::COPY_DEST}};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, toCopy, 2);
    list->copyTexture(copy.get(), texture.get());
    RenderTextureBarrier toSource{copy.get(), RenderTextureLayout::COPY_SOURCE};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toSource, 1);
    list->copyTextureRegion(RenderTextureCopyLocation::PlacedFootprint(readback.get(), RenderFormat::R8G8B8A8_UNORM, 3,
                                                                       2, 1, kPitch / 4, kOffset),
                            RenderTextureCopyLocation::Subresource(copy.get()));
    submitAndWait();
    const RenderRange whole{0, kOffset + kPitch * 2};
    const auto* read = static_cast<const uint8_t*>(readback->map(0, &whole));
    ASSERT_NE(read, nullptr);
    for (uint32_t row = 0; row < 2; ++row) {
        EXPECT_EQ(std::memcmp(read + kOffset + row * kPitch, uploaded.data() + row * kPitch, 12), 0) << "row " << row;
    }
    readback->unmap();
}

TEST_F(D3D12DrawTest, AComputePipelineIsMadeAndDispatchedOnTheDirectQueue) {
    auto computeLayout = device->createPipelineLayout(RenderPipelineLayoutDesc{});
    ASSERT_TRUE(computeLayout->isValid());
    const std::vector<uint8_t> code = rhi::test::emptyComputeShader();
    auto shader = device->createShader(code.data(), code.size(), "main", RenderShaderFormat::DXIL);
    RenderComputePipelineDesc desc;
    desc.pipelineLayout = computeLayout.get();
    desc.computeShader = shader.get();
    auto computePipeline = device->createComputePipeline(desc);
    ASSERT_TRUE(computePipeline->isValid());
    list->begin();
    list->setComputePipelineLayout(computeLayout.get());
    list->setPipeline(computePipeline.get());
    list->dispatch(3, 2, 1);
    submitAndWait();
}

// The same pipeline from shaders compiled while the program runs, by the HLSL compiler the system
// itself provides (d3dcompiler_47.dll: part of Windows, and of Wine over vkd3d's compiler). Wine's
// compiles up to shader model 5.0, which the API takes as it takes 5.1.
const char* const kColorVertexSource =
    "struct Varyings { float4 position : SV_Position; float4 color : COLOR; };"
    "Varyings main(float4 position : POSITION, float4 color : COLOR) {"
    "    Varyings v; v.position = position; v.color = color; return v; }";
const char* const kColorPixelSource =
    "float4 main(float4 position : SV_Position, float4 color : COLOR) : SV_Target { return color; }";

class D3D12CompiledShaderDrawTest : public D3D12DrawTest {
protected:
    void SetUp() override {
        D3D12DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        compiler_ = LoadLibraryA("d3dcompiler_47.dll");
        ASSERT_NE(compiler_, nullptr) << "the system's HLSL compiler is not there";
        compile_ = reinterpret_cast<pD3DCompile>(reinterpret_cast<void*>(GetProcAddress(compiler_, "D3DCompile")));
        ASSERT_NE(compile_, nullptr);
        const std::vector<uint8_t> vertexCode = compiled(kColorVertexSource, "vs_5_0");
        const std::vector<uint8_t> pixelCode = compiled(kColorPixelSource, "ps_5_0");
        ASSERT_FALSE(vertexCode.empty());
        ASSERT_FALSE(pixelCode.empty());
        pipeline.reset();
        vertexShader = device->createShader(vertexCode.data(), vertexCode.size(), "main", RenderShaderFormat::DXIL);
        pixelShader = device->createShader(pixelCode.data(), pixelCode.size(), "main", RenderShaderFormat::DXIL);
        pipeline = device->createGraphicsPipeline(pipelineDesc());
        ASSERT_TRUE(pipeline->isValid());
    }

    void TearDown() override {
        if (compiler_ != nullptr) {
            FreeLibrary(compiler_);
        }
    }

    // The compiled bytecode, or nothing after a failure the test reports with the compiler's text.
    std::vector<uint8_t> compiled(const char* source, const char* profile) {
        ID3DBlob* code = nullptr;
        ID3DBlob* errors = nullptr;
        const HRESULT result =
            compile_(source, std::strlen(source), "color", nullptr, nullptr, "main", profile, 0, 0, &code, &errors);
        std::vector<uint8_t> bytes;
        if (SUCCEEDED(result) && code != nullptr) {
            const auto* begin = static_cast<const uint8_t*>(code->GetBufferPointer());
            bytes.assign(begin, begin + code->GetBufferSize());
        } else {
            ADD_FAILURE() << profile << " failed with 0x" << std::hex << result << ": "
                          << (errors != nullptr ? std::string(static_cast<const char*>(errors->GetBufferPointer()),
                                                              errors->GetBufferSize())
                                                : std::string());
        }
        if (code != nullptr) {
            code->Release();
        }
        if (errors != nullptr) {
            errors->Release();
        }
        return bytes;
    }

    HMODULE compiler_ = nullptr;
    pD3DCompile compile_ = nullptr;
};

TEST_F(D3D12CompiledShaderDrawTest, ShadersTheSystemCompiledDrawAndReadBack) {
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f, 1}, {0, 1, 0, 1}}, {{0, 1, 0.5f, 1}, {0, 1, 0, 1}},  {{-1, 0, 0.5f, 1}, {0, 1, 0, 1}},
        {{-1, 0, 0.5f, 1}, {1, 0, 0, 1}}, {{0, -1, 0.5f, 1}, {1, 0, 0, 1}}, {{-1, -1, 0.5f, 1}, {1, 0, 0, 1}},
    };
    const std::vector<uint8_t> image = drawFrame(vertices);
    EXPECT_EQ(pixelAt(image, 4, 4), kGreen) << "inside the first triangle";
    EXPECT_EQ(pixelAt(image, 4, 60), kRed) << "inside the second triangle";
    EXPECT_EQ(pixelAt(image, 40, 20), kBlue) << "outside both: the clear colour";
    EXPECT_EQ(pixelAt(image, 56, 56), kWhite) << "inside the cleared rectangle";
}

}  // namespace d3d12_draw_test
