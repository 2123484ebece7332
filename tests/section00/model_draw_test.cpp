// The heap model draw: what it appends for the synthetic model, and that display list walked by
// the renderer's own display-list interpretation.
#include "game/section00/model_draw.h"
#include "draw_targets.h"
#include "fifty_model_frame.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/draw_state.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/matrix.h"
#include "game/section00/model_morph.h"
#include "game/section00/model_properties.h"
#include "game/section00/node_matrices.h"
#include "model_fixture.h"
#include "prism_fixture.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace game::section00;
using namespace section00_test;
using Words = std::vector<std::uint32_t>;

using section00_test::kArea;
using section00_test::kList;
constexpr std::uint32_t kFirstSlot = 5;

using Matrix = std::array<std::array<float, 4>, 4>;

Matrix translation(float x, float y, float z, float scale = 1.0f) {
    Matrix m{};
    for (unsigned i = 0; i < 3; ++i) {
        m[i][i] = scale;
    }
    m[3] = {x, y, z, 1.0f};
    return m;
}

std::uint32_t slot_address(std::uint32_t n) { return kArea + 0x140 + 64 * n; }

class ModelDrawTest : public ModelTest {
protected:
    ModelDrawTest() {
        mem.set_u32(kCurrentWorkArea, kArea);
        mem.set_u32(kDisplayListPointer, kList);
        mem.set_u32(kMatrixSlotCounter, kFirstSlot);
        mem.set_s32(kDrawParam, 1);
        put_matrix(kArea + kViewFloatOffset, translation(10.0f, 20.0f, -50.0f));
        a = create();
        put_matrix(node_of(a, 1).matrix(), translation(1.0f, 2.0f, 3.0f));
        put_matrix(node_of(a, 2).matrix(), translation(0.0f, 0.0f, -5.0f, 2.0f));
        put_matrix(node_of(a, 3).matrix(), translation(-4.0f, 0.0f, 0.0f));
    }
    void put_matrix(std::uint32_t at, const Matrix& m) const {
        for (unsigned i = 0; i < 16; ++i) {
            mem.set_f32(at + 4 * i, m[i / 4][i % 4]);
        }
    }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    // The words 1 of every command whose word 0 is `w0`.
    Words operands_of(std::uint32_t w0) const {
        const Words words = written();
        Words found;
        for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
            if (words[i] == w0) {
                found.push_back(words[i + 1]);
            }
        }
        return found;
    }
    void draw() { call(velm_model_draw, {a}); }

    std::uint32_t a = 0;
};

TEST_F(ModelDrawTest, EveryMeshGetsItsSegmentsAMatrixSlotAndItsMaterial) {
    draw();
    const std::uint32_t d = kModelData - 0x80000000;
    EXPECT_EQ(operands_of(0xDB060018), (Words{d, d, d})) << "segment 6: the model data";
    EXPECT_EQ(operands_of(0xDB06001C), (Words{d + kVertexOffset, d + kVertexOffset, d + kVertexOffset}));
    EXPECT_EQ(operands_of(0xDA380003),
              (Words{slot_address(5) - 0x80000000, slot_address(6) - 0x80000000, slot_address(7) - 0x80000000}));
    EXPECT_EQ(operands_of(0xDE000000), (Words{kModelData + 0x700, kModelData + 0x780, kModelData + 0x800}));
    // Each mesh's default alpha rides on its material colour.
    EXPECT_EQ(operands_of(0xFA000000), (Words{0x13141581, 0x23242582, 0x33343583}));
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), 8u);
    EXPECT_EQ(mem.u32(kModelDlPointer), mem.u32(kDisplayListPointer));
    // Node 1's model-view is its matrix times the view: translation (11, 22, -47), in 16.16.
    const Words slot = ram.read_words(slot_address(5), 16);
    EXPECT_EQ(slot[6], 0x000B0016u);
    EXPECT_EQ(slot[7], 0xFFD10001u);
    EXPECT_EQ(slot[0], 0x00010000u);
}

TEST_F(ModelDrawTest, TheDrawModeSelectsThePassAndASkippedMeshUsesNoSlot) {
    struct Case {
        std::uint32_t mode;
        Words lists;
    };
    const Case cases[] = {{1, {kModelData + 0x700, kModelData + 0x800}}, {2, {kModelData + 0x780}}};
    for (const Case& c : cases) {
        mem.set_u32(kDisplayListPointer, kList);
        mem.set_u32(kMatrixSlotCounter, kFirstSlot);
        mem.set_u32(kDrawMode, c.mode);
        draw();
        EXPECT_EQ(operands_of(0xDE000000), c.lists) << c.mode;
        EXPECT_EQ(mem.u32(kMatrixSlotCounter), kFirstSlot + c.lists.size()) << c.mode;
    }
}

TEST_F(ModelDrawTest, AHiddenInstanceOrNoRoomDrawsNothing) {
    instance(a).flags = velm_model_instance::kHidden;
    draw();
    EXPECT_TRUE(written().empty());
    instance(a).flags = 0;
    velm_native_distance_no_room.install([](std::uint8_t*) { return true; });
    draw();
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), kFirstSlot);
}

TEST_F(ModelDrawTest, HiddenAndFollowingNodes) {
    // Node 1 hidden: its child 2 still draws. Node 3 draws mesh 0 of another instance.
    const std::uint32_t other = create();
    call(velm_model_set_node_flag, {a, 1, 1});
    call(velm_model_attach_node, {a, 3, other, 0});
    draw();
    EXPECT_EQ(operands_of(0xDE000000), (Words{kModelData + 0x780, kModelData + 0x700}));
}

TEST_F(ModelDrawTest, TheBuiltBanksVertexCopyOpacityAndColourOverride) {
    call(velm_model_copy_vertex_banks, {a});
    mem.set_u32(kNextBankIndex, 1);
    call(velm_model_set_opacity, {a, bits(0.5f)});
    call_with_stack(velm_model_set_colour, {a, 1, 0x21, 0x32, 0x43});
    draw();
    const std::uint32_t copy = instance(a).vertex_copy[1] - 0x80000000;
    EXPECT_EQ(operands_of(0xDB06001C), (Words{copy, copy, copy}));
    // 0.5 x 255 truncates to 127; the override colour follows every material colour.
    EXPECT_EQ(operands_of(0xFA000000), (Words{0x1314157F, 0x2132437F, 0x2324257F, 0x2132437F, 0x3334357F, 0x2132437F}));
    EXPECT_EQ(mem.u32(kDrawColourMode), 1u);
    EXPECT_EQ(mem.u8(kDrawColourBlue), 0x43);
}

TEST_F(ModelDrawTest, ABillboardUndoesTheViewRotationAndKeepsItsScales) {
    plant_rotation_factors(mem);
    // The view turns a quarter about z and doubles: rows (0, 2, 0), (-2, 0, 0), (0, 0, 2).
    Matrix view = translation(0.0f, 0.0f, -100.0f);
    view[0] = {0.0f, 2.0f, 0.0f, 0.0f};
    view[1] = {-2.0f, 0.0f, 0.0f, 0.0f};
    view[2] = {0.0f, 0.0f, 2.0f, 0.0f};
    put_matrix(kArea + kViewFloatOffset, view);
    put_matrix(node_of(a, 1).matrix(), translation(8.0f, 16.0f, 32.0f));
    const velm_model_node one = node_of(a, 1);
    one.scale_x = 2.0f;
    one.scale_y = 3.0f;
    one.scale_z = 4.0f;
    mem.set_f32(kBillboardScale[0], 0.5f);
    mem.set_f32(0x801A9530, 1.0f);
    mem.set_f32(0x801A48DC, 0.25f);
    mem.set_s32(kModelData + kMeshTableOffset + 0x0C, 27);
    mem.set_u32(kDrawMode, 1);
    draw();
    // Worked by hand: the model-view's 3x3 inverse is half its transpose; rows scaled by
    // (2 x 0.5, 3 x 1, 4 x 0.25) and put in front of the model-view leave diag(1, 3, 1) and the
    // model-view's translation (8, 16, 32) x view + (0, 0, -100) = (-32, 16, -36).
    EXPECT_EQ(ram.read_words(slot_address(kFirstSlot), 16),
              (Words{0x00010000, 0x00000000, 0x00000003, 0x00000000, 0x00000000, 0x00010000, 0xFFE00010, 0xFFDC0001,
                     0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000}));
    // Mesh 2 is ordinary: its model-view keeps the view's quarter turn, row 0 (0, 2, 0, 0).
    EXPECT_EQ(ram.read_words(slot_address(kFirstSlot + 1), 2), (Words{0x00000002, 0}));
}

TEST_F(ModelDrawTest, ASingleMeshDrawsFromTheBaseMatrix) {
    for (std::uint32_t w = 0; w < 16; ++w) {
        mem.set_u32(kArea + kBaseMatrixOffset + 4 * w, model_expected::kBaseMatrixFixed[w]);
    }
    put_matrix(kArea + kViewFloatOffset, translation(0.0f, 0.0f, 0.0f));
    instance(a).single_mesh = 2;
    draw();
    EXPECT_EQ(operands_of(0xDE000000), (Words{kModelData + 0x800}));
    EXPECT_EQ(ram.read_words(slot_address(kFirstSlot), 16),
              Words(std::begin(model_expected::kBaseMatrixFixed), std::end(model_expected::kBaseMatrixFixed)));
}

// The renderer walks a frame list that sets up an orthographic picture and then calls the
// model's commands.
TEST_F(ModelDrawTest, TheRendererSeesTheModelsVerticesTrianglesAndNodeMatrices) {
    Prism::GBIManager manager(prism_test::singleMicrocodeDatabase(ram, Prism::GBIFamily::F3DEX2));
    std::uint32_t mi = 0;
    Prism::State state(Prism::StateSetup{ram.rdram(), &mi, [] {}}, manager);
    manager.checkUCodeChange(prism_test::kTextAddress, prism_test::kDataAddress, true);

    constexpr std::uint32_t kFrame = 0x80310000;
    constexpr std::uint32_t kViewport = 0x80320000;
    constexpr std::uint32_t kProjection = 0x80320100;
    std::uint32_t at = kViewport;
    for (const std::int16_t v : {640, 480, 512, 0, 640, 480, 512, 0}) {
        mem.set_s16(at, v);
        at += 2;
    }
    put_matrix(kArea + 0x40, translation(0.0f, 0.0f, 0.0f, 1.0f / 128));
    call(velm_mtxf_to_fixed, {kArea + 0x40, kProjection});
    const Words head{0xFF10013F, 0x00100000,
                     0xFE000000, 0x00000400,
                     0xDC080008, kViewport - 0x80000000,
                     0xDA380007, kProjection - 0x80000000,
                     0xDE000000, kList - 0x80000000,
                     0xDF000000, 0};
    for (std::size_t i = 0; i < head.size(); ++i) {
        mem.set_u32(kFrame + 4 * static_cast<std::uint32_t>(i), head[i]);
    }
    draw();
    mem.set_u32(mem.u32(kDisplayListPointer), 0xDF000000);
    mem.set_u32(mem.u32(kDisplayListPointer) + 4, 0);
    manager.processDisplayList(kFrame - 0x80000000);
    state.flush();

    const Prism::Workload& w = state.workload();
    EXPECT_EQ(w.positions.size(), 11u) << "4 + 3 + 4 vertices";
    EXPECT_EQ(w.faceIndices.size(), 15u) << "2 + 1 + 2 triangles";
    std::uint32_t triangles = 0;
    for (const auto& pair : w.framebufferPairs) {
        for (const auto& projection : pair.projections) {
            for (const auto& drawCall : projection.drawCalls) {
                triangles += drawCall.triangleCount;
            }
        }
    }
    EXPECT_EQ(triangles, 5u);
    ASSERT_EQ(w.worldMatrices.size(), 3u);
    EXPECT_EQ(w.worldPhysicalAddresses,
              (std::vector<std::uint32_t>{slot_address(5) - 0x80000000, slot_address(6) - 0x80000000,
                                          slot_address(7) - 0x80000000}));
    const Matrix expected[3] = {translation(11.0f, 22.0f, -47.0f), translation(10.0f, 20.0f, -55.0f, 2.0f),
                                translation(6.0f, 20.0f, -50.0f)};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(w.worldMatrices[n], expected[n]) << "node matrix of mesh " << n;
    }
    const std::vector<std::uint16_t> per_vertex{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    EXPECT_EQ(w.worldIndices, per_vertex);
}

// The rendering library's busy frame of 50 models writes 18,000 commands; a bank holds 16,000,
// and the other bank's task record (after bank 0) or the scheduler's stack (after bank 1) follows.
class FullBankTest : public Section00Test {
protected:
    static constexpr std::uint32_t kFrameModelData = 0x80300000;
    static constexpr std::uint32_t kFrameHeap = 0x80400000;
    static constexpr std::uint32_t kFrameHeapSize = 0x200000;
    static constexpr std::uint32_t kArenaList = 0x80800000;
    static constexpr std::uint32_t kFirstMatrixSlot = 5;
    static constexpr std::uint32_t kFollowingBytes = 0x400;

    FullBankTest() {
        plant_frame_model(mem, kFrameModelData);
        call(velm_heap_init, {kFrameHeap, kFrameHeapSize});
        call(velm_draw_state_reset);
        for (std::uint32_t m = 0; m < kFrameModels; ++m) {
            models.push_back(call(velm_model_create, {kFrameModelData}).v0());
        }
    }
    // The frame build's start in bank `index`, the display list in the bank's own area.
    std::uint32_t start_frame(std::uint32_t index) const {
        const velm_frame_bank bank{mem, frame_bank(index)};
        mem.set_u32(kCurrentBank, bank.address());
        mem.set_u32(kCurrentWorkArea, bank.work_area());
        mem.set_u32(kDisplayListPointer, bank.display_list());
        mem.set_u32(kMatrixSlotCounter, kFirstMatrixSlot);
        return bank.address();
    }
    void draw_frame() {
        for (const std::uint32_t model : models) {
            call(velm_model_draw, {model});
        }
    }
    std::uint32_t commands_from(std::uint32_t start) const { return (mem.u32(kDisplayListPointer) - start) / 8; }

    std::vector<std::uint32_t> models;
};

TEST_F(FullBankTest, AFullBankStopsTheModelsBeforeWhatFollowsIt) {
    testing::internal::CaptureStderr();
    for (const std::uint32_t index : {0u, 1u}) {
        SCOPED_TRACE(index);
        const velm_frame_bank bank{mem, start_frame(index)};
        mem.fill(bank.display_list_end(), 0xA5, kFollowingBytes);
        draw_frame();
        draw_frame();
        EXPECT_EQ(ram.read_bytes(bank.display_list_end(), kFollowingBytes),
                  std::vector<std::uint8_t>(kFollowingBytes, 0xA5));
        // Room is kept for the frame's closing 1,024 commands, and a mesh is drawn only with 256
        // more: the list ends within one mesh (18 commands) of that.
        const std::uint32_t written = commands_from(bank.display_list());
        EXPECT_LE(written, 16000u - 1024u - 256u + 18u);
        EXPECT_GT(written, 16000u - 1024u - 256u);
    }
    // The report is made once in a run: here, unless an earlier case of the program made it.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.empty() || log == "Frame bank 0x8010E310 is full: the frame's further models are not drawn\n")
        << log;
}

TEST_F(FullBankTest, TheMatrixSlotsOfTheBankAreLimitedToo) {
    const velm_frame_bank bank{mem, start_frame(0)};
    mem.set_u32(kMatrixSlotCounter, velm_frame_bank::kMatrixSlots - 3);
    testing::internal::CaptureStderr();
    call(velm_model_draw, {models[0]});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), velm_frame_bank::kMatrixSlots) << "the last three slots only";
    EXPECT_EQ(commands_from(bank.display_list()), 3u * 18u);
}

TEST_F(FullBankTest, InTheDrawDistanceArenaTheWholeFrameIsDrawn) {
    start_frame(0);
    mem.set_u32(kDisplayListPointer, kArenaList);  // where the storage's display-list begin puts it
    draw_frame();
    EXPECT_EQ(commands_from(kArenaList), kFrameModels * kFrameCommandsPerModel);
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), kFirstMatrixSlot + kFrameModels * kFrameModelNodes);
}

}  // namespace
