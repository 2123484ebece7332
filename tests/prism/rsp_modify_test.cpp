// The display list's vertex modifications applied to the processed screen positions on the GPU.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "gpu_fixture.h"
#include "prism/render/descriptor_layouts.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kVertices = 4;
constexpr RenderBufferFlags kStorageFlags = RenderBufferFlag::STORAGE | RenderBufferFlag::UNORDERED_ACCESS;

using Position = std::array<float, 4>;
// The element (vertex x 2 for X and Y, vertex x 2 + 1 for Z) and the value the display list wrote.
struct Edit {
    uint32_t element;
    uint32_t value;
};

class RSPModifyTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
    }

    std::vector<Position> apply(const std::vector<Edit>& edits, const std::vector<Position>& positions) {
        std::vector<uint8_t> editBytes(edits.size() * sizeof(Edit));
        std::memcpy(editBytes.data(), edits.data(), editBytes.size());
        auto editBuffer = uploadBuffer(editBytes, RenderBufferFlag::FORMATTED);
        auto editView = editBuffer->createBufferFormattedView(RenderFormat::R32_UINT);
        std::vector<uint8_t> positionBytes(positions.size() * sizeof(Position));
        std::memcpy(positionBytes.data(), positions.data(), positionBytes.size());
        auto screen = uploadBuffer(positionBytes, kStorageFlags);

        Prism::RSPModifySet set(device.get());
        set.set()->setBuffer(set.indexOf(1), editBuffer.get(), 0, nullptr, editView.get());
        set.set()->setBuffer(set.indexOf(2), screen.get(), positionBytes.size());
        const uint32_t modifyCount = uint32_t(edits.size());
        list->begin();
        const RenderBufferBarrier write{screen.get(), RenderBufferAccess::WRITE};
        list->barriers(RenderBarrierStage::COMPUTE, &write, 1, nullptr, 0);
        list->setPipeline(library->rspModify.pipeline.get());
        list->setComputePipelineLayout(library->rspModify.layout.get());
        list->setComputePushConstants(0, &modifyCount);
        list->setComputeDescriptorSet(set.set(), 0);
        list->dispatch((modifyCount + 63) / 64, 1, 1);
        submitAndWait(*list);

        const auto bytes = readBuffer(*screen, positionBytes.size());
        std::vector<Position> result(positions.size());
        std::memcpy(result.data(), bytes.data(), bytes.size());
        return result;
    }
};

const std::vector<Position> kBefore = {
    {1.5f, 2.5f, 0.125f, 1.0f}, {11.5f, 12.5f, 0.25f, 2.0f}, {21.5f, 22.5f, 0.375f, 3.0f}, {31.5f, 32.5f, 0.5f, 4.0f}};

void expectBits(const std::vector<Position>& actual, const std::vector<Position>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t v = 0; v < actual.size(); v++) {
        for (size_t c = 0; c < 4; c++) {
            EXPECT_EQ(std::bit_cast<uint32_t>(actual[v][c]), std::bit_cast<uint32_t>(expected[v][c]))
                << "vertex " << v << " component " << c << ": " << actual[v][c] << " vs " << expected[v][c];
        }
    }
}

TEST_F(RSPModifyTest, XYEditsAreSignedQuartersAndZEditsSixteenSixteen) {
    const std::vector<Edit> edits = {
        // Vertex 1 X and Y: 0x0145 = 325 -> 81.25, 0xFFF3 = -13 -> -3.25.
        {1 * 2, 0x0145FFF3u},
        // Vertex 3 X and Y: 0x8000 = -32768 -> -8192, 0x7FFF = 32767 -> 8191.75.
        {3 * 2, 0x80007FFFu},
        // Vertex 2 Z: 0x00018000 -> 1.5.
        {2 * 2 + 1, 0x00018000u},
        // Vertex 0 Z: 0xFFFFFFFF rounds to 2^32 before the scale -> 65536.
        {0 * 2 + 1, 0xFFFFFFFFu},
    };
    std::vector<Position> expected = kBefore;
    expected[1][0] = 81.25f;
    expected[1][1] = -3.25f;
    expected[3][0] = -8192.0f;
    expected[3][1] = 8191.75f;
    expected[2][2] = 1.5f;
    expected[0][2] = 65536.0f;
    expectBits(apply(edits, kBefore), expected);
}

TEST_F(RSPModifyTest, TheLastEditOfAnElementWinsAndEditsBeyondTheBufferAreIgnored) {
    const std::vector<Edit> edits = {
        // Vertex 2 X and Y, replaced below.
        {2 * 2, 0x00040008u},
        {2 * 2 + 1, 0x00020000u},
        // Vertex 2 X and Y again: 3, 4.
        {2 * 2, 0x000C0010u},
        // No such vertices.
        {kVertices * 2, 0x00040004u},
        {0x7FFFFFFFu, 0x00040004u},
    };
    std::vector<Position> expected = kBefore;
    expected[2][0] = 3.0f;
    expected[2][1] = 4.0f;
    expected[2][2] = 2.0f;
    expectBits(apply(edits, kBefore), expected);
}

TEST_F(RSPModifyTest, EditsPastTheFirstGroupAreApplied) {
    // 65 edits need a second group; only the 65th touches vertex 3's depth.
    std::vector<Edit> edits;
    for (uint32_t i = 0; i < 64; i++) {
        edits.push_back({0 * 2, i << 18});  // X = i, Y = 0; the last (63) wins
    }
    edits.push_back({3 * 2 + 1, 0x00030000u});
    std::vector<Position> expected = kBefore;
    expected[0][0] = 63.0f;
    expected[0][1] = 0.0f;
    expected[3][2] = 3.0f;
    expectBits(apply(edits, kBefore), expected);
}

}  // namespace
}  // namespace prism_test
