// The frame processors' uploads on the test device: what lands in the workloads' draw buffers is
// the drawn frame's interpolated arrays, and the matching's velocities and texture-coordinate
// deltas reach their formatted buffers.

#include <gtest/gtest.h>

#include <cstring>

#include "frame_fixture.h"
#include "gpu_fixture.h"
#include "prism/render/frame_processor.h"

namespace prism_test {
namespace {

using Prism::ProjectionType;
using Prism::Workload;
using Prism::DrawSlot::InvTWorldTransforms;
using Prism::DrawSlot::PrevWorldTransforms;
using Prism::DrawSlot::ViewProjTransforms;
using Prism::DrawSlot::WorldTransforms;

class FrameProcessorTest : public GpuTest {
protected:
    FrameFixture f;
    // The GPU buffers go before the device does.
    std::unique_ptr<std::array<Prism::WorkloadBuffers, 4>> slotBuffers =
        std::make_unique<std::array<Prism::WorkloadBuffers, 4>>();
    std::array<Prism::WorkloadBuffers, 4>& buffers = *slotBuffers;
    Prism::FrameRecord records[2];

    void TearDown() override {
        slotBuffers.reset();
        GpuTest::TearDown();
    }

    // One camera and two world transforms drawn in slot `slot`, the first moving along x by `x`
    // with two vertices, under a group that interpolates by parts and gives velocities.
    void addFrame(uint32_t slot, float x) {
        Workload& w = f.workloads[slot];
        GroupSettings settings = kPartsGroupSettings;
        settings[Prism::GroupSetting::Vert] = 1;
        settings[Prism::GroupSetting::Tc] = 1;
        FrameFixture::addGroup(w, Prism::kDefaultTransformGroup, settings);
        FrameFixture::addPair(w);
        FrameFixture::addProjection(w, ProjectionType::Perspective,
                                    FrameFixture::addViewport(w, translated(x, 0, -10), distinctMatrix(0.5f), 0));
        FrameFixture::addWorld(w, translated(x, 1, 2), 0, {{x, 0, 0}, {x, 1, 0}}, {{x, 3}, {4, x}});
        FrameFixture::addWorld(w, distinctMatrix(x), 0);
        w.framebufferPairs[0].projections[0].addDrawCall(FrameFixture::drawCall(0, 1));
    }

    template <typename Element>
    void expectBuffer(Prism::BufferPair& pair, const std::vector<Element>& expected, const char* what) {
        ASSERT_NE(pair.gpuBuffer, nullptr) << what;
        const size_t bytes = expected.size() * sizeof(Element);
        const std::vector<uint8_t> gpu = readBuffer(*pair.gpuBuffer, bytes);
        EXPECT_EQ(std::memcmp(gpu.data(), expected.data(), bytes), 0) << what;
    }
};

TEST_F(FrameProcessorTest, TheDrawnFramesTransformsAndTheMatchedVerticesReachTheDrawBuffers) {
    // Three game frames in slots 0, 1 and 2, each matched with the one before, as the two
    // records alternate; the third is drawn half-way.
    addFrame(0, 1.0f);
    addFrame(1, 2.0f);
    addFrame(2, 4.0f);
    records[0].set(f.slots(), std::vector<uint32_t>{0});
    records[1].set(f.slots(), std::vector<uint32_t>{1});
    records[1].matchWith(f.slots(), records[0]);
    records[0].set(f.slots(), std::vector<uint32_t>{2});
    const Prism::MatchResult match = records[0].matchWith(f.slots(), records[1]);

    Prism::BufferUploader vertexUploader(device.get());
    std::vector<Prism::BufferUpload> scratch;
    ASSERT_TRUE(Prism::submitVertexChangeUploads(vertexUploader, f.slots(), buffers, match, scratch));
    Prism::FrameProcessors processors;
    processors.setup(device.get());
    const Prism::FrameProcessorSelection selection =
        processors.process({f.slots(), &records[0], &records[1], 0.5f, 0.25f, 1.0f}, match, buffers);
    EXPECT_TRUE(selection.viewProjections && selection.worldTransforms);
    EXPECT_FALSE(selection.tiles || selection.lookAts);

    list->begin();
    vertexUploader.recordBarriersBefore(list.get());
    vertexUploader.recordCopies(list.get());
    vertexUploader.recordBarriersAfter(list.get());
    vertexUploader.waitForIdle();
    processors.recordUploads(list.get());
    submitAndWait(*list);

    const Workload& w = f.workloads[2];
    // Half-way between x = 2 and x = 4.
    ASSERT_EQ(w.interpWorldMatrices.size(), 2u);
    EXPECT_EQ(w.interpWorldMatrices[0][3][0], 3.0f);
    EXPECT_EQ(w.prevWorldMatrices[0][3][0], 2.5f);
    EXPECT_EQ(w.interpProjectionTransforms[0][0][3][0], 3.0f);
    Prism::DrawBuffers& draw = buffers[2].drawBuffers;
    expectBuffer(draw[ViewProjTransforms], w.interpProjectionTransforms[2], "view-projections");
    expectBuffer(draw[WorldTransforms], w.interpWorldMatrices, "world transforms");
    expectBuffer(draw[PrevWorldTransforms], w.prevWorldMatrices, "previous world transforms");
    expectBuffer(draw[InvTWorldTransforms], w.invTWorldMatrices, "inverse transposes");
    // The first transform's vertices moved by 2 along x, and their texture coordinates with them.
    EXPECT_EQ(w.positionDeltas[0], (std::array<float, 3>{2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(w.texcoordDeltas[1], (std::array<float, 2>{0.0f, 2.0f}));
    expectBuffer(draw[Prism::DrawSlot::Velocities], w.positionDeltas, "velocities");
    expectBuffer(draw[Prism::DrawSlot::TexcoordVelocities], w.texcoordDeltas, "texture-coordinate deltas");
    EXPECT_EQ(draw[Prism::DrawSlot::Velocities].views.size(), 1u);
    EXPECT_EQ(buffers[1].drawBuffers[WorldTransforms].gpuBuffer, nullptr) << "only the drawn frame's workload";
}

TEST_F(FrameProcessorTest, AFrameWithoutMatchedTransformsUploadsTheWorkloadsOwn) {
    addFrame(0, 1.0f);
    records[1].set(f.slots(), std::vector<uint32_t>{});
    records[0].set(f.slots(), std::vector<uint32_t>{0});
    const Prism::FrameInterpolationParams params{f.slots(), &records[0], &records[1], 0.5f, 0.25f, 1.0f};
    Prism::interpolateWorldTransforms(params);
    Prism::FrameProcessor world;
    world.setup(device.get());
    ASSERT_TRUE(world.uploadWorldTransforms(params, buffers));
    Prism::FrameProcessor tiles;
    tiles.setup(device.get());
    EXPECT_FALSE(tiles.uploadTiles(params, buffers)) << "no workload with a previous frame";
    list->begin();
    world.uploader().recordBarriersBefore(list.get());
    world.uploader().recordCopies(list.get());
    world.uploader().recordBarriersAfter(list.get());
    world.uploader().waitForIdle();
    submitAndWait(*list);
    Prism::DrawBuffers& draw = buffers[0].drawBuffers;
    expectBuffer(draw[WorldTransforms], f.workloads[0].worldMatrices, "world transforms");
    expectBuffer(draw[PrevWorldTransforms], f.workloads[0].worldMatrices, "previous world transforms");
    expectBuffer(draw[InvTWorldTransforms], f.workloads[0].invTWorldMatrices, "inverse transposes");
}

}  // namespace
}  // namespace prism_test
