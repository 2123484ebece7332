// A workload that a display list filled, uploaded and run through the vertex passes on the GPU:
// the screen positions and colours the GPU computes are those the interpretation computed or
// recorded on the CPU, vertex for vertex, and lit vertices are lit as the microcode lights them.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "gpu_fixture.h"
#include "prism/queues/workload_buffers.h"
#include "prism/render/rsp_passes.h"
#include "prism_fixture.h"
#include "rsp_lighting_reference.h"

namespace prism_test {
namespace {

using namespace rhi;
namespace OutputSlot = Prism::OutputSlot;

constexpr uint32_t kViewport = 0x2000;
constexpr uint32_t kProjection = 0x2100;
constexpr uint32_t kModelView = 0x2200;
constexpr uint32_t kLights = 0x2400;
constexpr uint32_t kLookAts = 0x2500;
constexpr uint32_t kVertices = 0x30000;
constexpr uint32_t kLighting = 0x00020000;
constexpr uint32_t kTextureGen = 0x00040000;
constexpr uint32_t kTextureGenLinear = 0x00080000;
constexpr uint32_t kVertexCount = 8;

struct VertexData {
    int16_t x, y, z, s, t;
    uint32_t rgba;  // or, lit, the normal's three signed bytes and alpha
};

// Distinct positions, texture coordinates and colour or normal bytes per vertex.
constexpr VertexData kVertexData[kVertexCount] = {
    {8, -12, 4, 32, 64, 0x11223344}, {-6, 10, -20, 96, -16, 0x55667788}, {14, 2, 12, -48, 80, 0x99AABBCC},
    {-2, -8, 6, 0, 0, 0x6C1F3AE0},   {20, 16, -10, 0, 0, 0xA0405A7F},    {-14, 4, 24, 0, 0, 0x2D98C1B5},
    {10, -18, -6, 0, 0, 0xE7305C42}, {4, 22, 18, 0, 0, 0x3B0A8C91},
};

// Each matrix entry and each position is a small multiple of a quarter, so every product and sum
// of the transform is exact, and the CPU's model-view-projection order and the GPU's world then
// view-projection order give the same bits.
Prism::Matrix4 modelView() {
    return {{{0.5f, 0.25f, 0, 0}, {-0.25f, 0.75f, 0.5f, 0}, {0, -0.5f, 1, 0}, {3, -2, -40, 1}}};
}
Prism::Matrix4 projection() { return {{{1.5f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -1, -1}, {0, 0, -2, 0}}}; }

class WorkloadPassTest : public GpuTest, protected DisplayListHarness {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setupLibrary();
        worker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics", RenderCommandListType::DIRECT);
        uploader = std::make_unique<Prism::BufferUploader>(device.get());
        startTask();
        writeHalfwords(kViewport, {640, 480, 511, 0, 640, 480, 512, 0});
        writeFixedMatrix(kProjection, projection());
        writeFixedMatrix(kModelView, modelView());
        for (uint32_t v = 0; v < kVertexCount; v++) {
            const VertexData& d = kVertexData[v];
            writeVertex(kVertices + 16 * v, d.x, d.y, d.z, d.s, d.t, d.rgba);
        }
        // Two directional lights and the ambient, each with its own colour and direction.
        ram.write_bytes(guest(kLights), {230, 40, 90, 0, 230, 40, 90, 0, 60, 0xB0, 45, 0, 0, 0, 0, 0});
        ram.write_bytes(guest(kLights + 16), {20, 200, 120, 0, 20, 200, 120, 0, 0xC4, 30, 100, 0, 0, 0, 0, 0});
        ram.write_bytes(guest(kLights + 32), {35, 18, 60, 0, 35, 18, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ram.write_bytes(guest(kLookAts), {0, 0, 0, 0, 0, 0, 0, 0, 70, 0x9C, 40, 0, 0, 0, 0, 0});
        ram.write_bytes(guest(kLookAts + 16), {0, 0, 0, 0, 0, 0, 0, 0, 0xD8, 30, 110, 0, 0, 0, 0, 0});
    }

    void TearDown() override {
        sets.reset();
        uploader.reset();
        worker.reset();
        buffers = {};
        GpuTest::TearDown();
    }

    // Vertices 0-2 unlit, 3-4 lit, 5 lit with spherical and 6-7 with linear texture generation;
    // one screen edit of vertex 1.
    void interpret() {
        run({gSetCImg(0, 2, 320, 0x100000),
             {0xFE000000, 0x400},
             {0xDC080008, kViewport},
             gMtx(0x07, kProjection),
             gMtx(0x03, kModelView),
             gVtx(3, 0, kVertices),
             {0x02180002, 0x0145FFF3},  // vertex 1: X 81.25, Y -3.25
             gTri1(0, 1, 2),
             {0xDC08060A, kLights},
             {0xDC08090A, kLights + 16},
             {0xDC080C0A, kLights + 32},
             gMoveWord(2, 0, 48),
             gGeometryMode(~0u, kLighting),
             gVtx(2, 3, kVertices + 48),
             {0xDC08000A, kLookAts},
             {0xDC08030A, kLookAts + 16},
             {0xD7000002, 0x07C00FC0},
             gGeometryMode(~0u, kTextureGen),
             gVtx(1, 5, kVertices + 80),
             gGeometryMode(~0u, kTextureGenLinear),
             gVtx(2, 6, kVertices + 96),
             gTri2(3, 4, 5, 5, 6, 7),
             gEndDL()});
        state.flush();
    }

    // Uploads the workload and records the passes, as one synchronous submission.
    void uploadAndProcess() {
        const Prism::Workload& workload = state.workload();
        buffers.updateUploadRanges(workload);
        buffers.uploadDrawData(workload, *uploader);
        buffers.ensureOutputBuffers(device.get(), workload.worldIndices.size(), 0, false);
        sets->setup(workload, buffers, 0.25f, 0.75f);
        Prism::CommandWorkerScope scope(worker.get());
        uploader->recordBarriersBefore(scope.list());
        uploader->recordCopies(scope.list());
        uploader->recordBarriersAfter(scope.list());
        uploader->waitForIdle();
        sets->record(worker.get(), *library, buffers);
        buffers.markRangesUploaded();
    }

    template <typename T>
    std::vector<T> output(uint32_t slot, size_t count) {
        const auto bytes = readBuffer(*buffers.outputBuffers[slot].buffer, count * sizeof(T));
        std::vector<T> values(count);
        std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    }

    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<Prism::BufferUploader> uploader;
    Prism::WorkloadBuffers buffers;
    std::unique_ptr<Prism::RendererDescriptorSets> sets;
};

void expectSameBits(float actual, float expected, const char* what, size_t v, size_t c) {
    EXPECT_EQ(std::bit_cast<uint32_t>(actual), std::bit_cast<uint32_t>(expected))
        << what << " of vertex " << v << ", lane " << c << ": " << actual << " vs " << expected;
}

TEST_F(WorkloadPassTest, ScreenPositionsAndColoursEqualTheInterpretationsVertexForVertex) {
    sets = std::make_unique<Prism::RendererDescriptorSets>(device.get());
    buffers.reset();
    interpret();
    const Prism::Workload& workload = state.workload();
    ASSERT_EQ(workload.vertexCount(), kVertexCount);
    ASSERT_EQ(workload.screenEdits.size(), 1u);
    uploadAndProcess();
    EXPECT_EQ(sets->vertexStart, 0u);
    EXPECT_EQ(sets->vertexCount, kVertexCount);
    EXPECT_EQ(sets->modifyCount, 1u);

    using Lanes = std::array<float, 4>;
    const auto screen = output<Lanes>(OutputSlot::ScreenPositions, kVertexCount);
    const auto colors = output<Lanes>(OutputSlot::Colors, kVertexCount);
    const auto texcoords = output<std::array<float, 2>>(OutputSlot::Texcoords, kVertexCount);
    for (size_t v = 0; v < kVertexCount; v++) {
        // The pass keeps screen positions times w for perspective-correct interpolation.
        const float w = workload.clipPositions[v][3];
        const Prism::Vector4& cpu = workload.screenPositions[v];
        for (size_t c = 0; c < 3; c++) {
            expectSameBits(screen[v][c], cpu[c] * w, "screen position", v, c);
        }
        expectSameBits(screen[v][3], w, "screen position", v, 3);

        const uint8_t* bytes = workload.colors[v].data();
        Lanes expected;
        for (size_t c = 0; c < 4; c++) {
            expected[c] = float(bytes[c]) * (1.0f / 255.0f);
        }
        std::array<float, 2> expectedTexcoord = workload.texcoords[v];
        if (workload.lightCounts[v] != 0) {
            const Prism::Matrix4& world = workload.worldMatrices[workload.worldIndices[v]];
            std::vector<ReferenceLight> lights;
            for (size_t i = 0; i < workload.lightCounts[v]; i++) {
                const Prism::LightRecord& light = workload.lights[workload.lightIndices[v] + i];
                lights.push_back({light.dirPos, light.color, light.kc, light.kl, light.kq});
            }
            const Vec3 worldPosition = worldPositionOf(world, workload.positions[v]);
            const Vec3 lit = litColor(world, worldPosition, normalOf(bytes), lights);
            std::copy(lit.begin(), lit.end(), expected.begin());
            const uint16_t word = workload.lookAtWords[v];
            if ((word & 1) != 0) {
                const Prism::LookAtRecord& lookAt = workload.lookAts[word >> 2];
                for (size_t axis = 0; axis < 2; axis++) {
                    const Prism::Vector4& d = axis == 0 ? lookAt.x : lookAt.y;
                    expectedTexcoord[axis] = generatedTexcoord(world, normalOf(bytes), {d[0], d[1], d[2]},
                                                               (word & 2) != 0, workload.texcoords[v][axis]);
                }
            }
        }
        for (size_t c = 0; c < 4; c++) {
            expectSameBits(colors[v][c], expected[c], "colour", v, c);
        }
        for (size_t c = 0; c < 2; c++) {
            expectSameBits(texcoords[v][c], expectedTexcoord[c], "texture coordinate", v, c);
        }
    }
    // What the fixture must reach: the lit, generating and editing paths, with distinct records.
    EXPECT_EQ(workload.lightCounts[3], 3u);
    EXPECT_EQ(workload.lookAtWords[5] & 3u, 1u);
    EXPECT_EQ(workload.lookAtWords[7] & 3u, 3u);
    EXPECT_EQ(workload.lights[1].dirPos, (Vec3{-60.0f, 30.0f, 100.0f}));
    EXPECT_EQ(workload.lights[2].color, (Vec3{35 / 255.0f, 18 / 255.0f, 60 / 255.0f}));
    EXPECT_EQ(workload.screenPositions[1][0], 81.25f);
}

TEST_F(WorkloadPassTest, OnlyVerticesAddedSinceTheLastPassAreProcessed) {
    sets = std::make_unique<Prism::RendererDescriptorSets>(device.get());
    buffers.reset();
    startTask();
    run({gSetCImg(0, 2, 320, 0x100000),
         {0xDC080008, kViewport},
         gMtx(0x07, kProjection),
         gMtx(0x03, kModelView),
         gVtx(3, 0, kVertices),
         gEndDL()});
    uploadAndProcess();
    EXPECT_EQ(sets->vertexStart, 0u);
    EXPECT_EQ(sets->vertexCount, 3u);
    EXPECT_EQ(sets->modifyCount, 0u);
    const auto first = output<std::array<float, 4>>(OutputSlot::ScreenPositions, 3);

    // A second display list appends two vertices; the first three stay as they were.
    run({gVtx(2, 0, kVertices + 48), gEndDL()}, 0x11000);
    uploadAndProcess();
    EXPECT_EQ(sets->vertexStart, 3u);
    EXPECT_EQ(sets->vertexCount, 2u);
    const auto both = output<std::array<float, 4>>(OutputSlot::ScreenPositions, 5);
    const Prism::Workload& workload = state.workload();
    for (size_t v = 0; v < 5; v++) {
        const float w = workload.clipPositions[v][3];
        for (size_t c = 0; c < 3; c++) {
            expectSameBits(both[v][c], workload.screenPositions[v][c] * w, "screen position", v, c);
        }
        if (v < 3) {
            EXPECT_EQ(both[v], first[v]) << v;
        }
    }

    // Nothing new: the pass records nothing.
    uploadAndProcess();
    EXPECT_EQ(sets->vertexCount, 0u);
    EXPECT_EQ(sets->modifyCount, 0u);
}

TEST_F(WorkloadPassTest, TheWorldPassGivesWorldPositionsAndMotionOfTheNewVertices) {
    sets = std::make_unique<Prism::RendererDescriptorSets>(device.get());
    buffers.reset();
    interpret();
    uploadAndProcess();
    const Prism::Workload& workload = state.workload();
    ASSERT_EQ(workload.worldMatrices.size(), 1u);
    // The frame processors' transforms: the previous frame's moved by (1, -2, 0.5).
    std::vector<Prism::Matrix4> previous = workload.worldMatrices;
    previous[0][3] = {previous[0][3][0] + 1.0f, previous[0][3][1] - 2.0f, previous[0][3][2] + 0.5f, 1.0f};
    const std::vector<Prism::Matrix4> inverseTransposes = {Prism::identityMatrix()};
    uploader->submit({{previous.data(),
                       0,
                       1,
                       64,
                       rhi::RenderBufferFlag::STORAGE,
                       {},
                       &buffers.drawBuffers[Prism::DrawSlot::PrevWorldTransforms]},
                      {inverseTransposes.data(),
                       0,
                       1,
                       64,
                       rhi::RenderBufferFlag::STORAGE,
                       {},
                       &buffers.drawBuffers[Prism::DrawSlot::InvTWorldTransforms]}});
    Prism::RSPWorldPass pass(device.get());
    pass.setup(workload, buffers, 0.25f, 0.75f);
    EXPECT_EQ(pass.vertexStart, 0u);
    EXPECT_EQ(pass.vertexCount, kVertexCount);
    {
        Prism::CommandWorkerScope scope(worker.get());
        uploader->recordBarriersBefore(scope.list());
        uploader->recordCopies(scope.list());
        uploader->recordBarriersAfter(scope.list());
        uploader->waitForIdle();
        pass.record(worker.get(), *library, buffers);
    }
    using Lanes = std::array<float, 4>;
    const auto positions = output<Lanes>(OutputSlot::WorldPositions, kVertexCount);
    const auto velocities = output<Lanes>(OutputSlot::Velocities, kVertexCount);
    const Prism::Matrix4 mv = modelView();
    for (size_t v = 0; v < kVertexCount; v++) {
        // Exact in any order: quarters of small integers.
        const VertexData& d = kVertexData[v];
        for (size_t c = 0; c < 3; c++) {
            const float expected = float(d.x) * mv[0][c] + float(d.y) * mv[1][c] + float(d.z) * mv[2][c] + mv[3][c];
            expectSameBits(positions[v][c], expected, "world position", v, c);
        }
        const Lanes motion = {-1.0f, 2.0f, -0.5f, 0.0f};
        for (size_t c = 0; c < 4; c++) {
            expectSameBits(velocities[v][c], motion[c], "velocity", v, c);
        }
    }
    // Every vertex is done: the next pass has none.
    pass.setup(workload, buffers, 0.25f, 0.75f);
    EXPECT_EQ(pass.vertexStart, kVertexCount);
    EXPECT_EQ(pass.vertexCount, 0u);
}

}  // namespace
}  // namespace prism_test
