// Bundle hierarchy drawing: the commands of each mesh kind, the mesh state carried between meshes,
// the transform order, static node tables, the bounded matrix stack, and the whole road from a
// prepared, instanced and animated bundle to the renderer's reading of the display list.
#include "../prism/prism_fixture.h"
#include "bundle_fixture.h"
#include "bundle_float_expectations.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::BundleTest;
using section00_test::fbits;
using section00_test::kArea;
using section00_test::kBundle;
using section00_test::kList;
using WordList = std::vector<std::uint32_t>;

constexpr std::uint32_t kOtherBases[3] = {0x80250000, 0x80260000, 0x80270000};

class BundleDrawTest : public BundleTest {
protected:
    BundleDrawTest() { plant_base_matrix(section00_test::expected_bundle::kBaseMatrixFixed); }

    void plant_base_matrix(const std::uint32_t (&fixed)[16]) const {
        for (std::uint32_t k = 0; k < 16; ++k) {
            mem.set_u32(kArea + kBaseMatrixOffset + 4 * k, fixed[k]);
        }
    }
    // The identity in 16.16: integer words 0x00010000 / 0x00000000 / ... for the diagonal.
    void plant_identity_base() const {
        std::uint32_t fixed[16] = {};
        fixed[0] = 0x00010000;
        fixed[2] = 0x00000001;
        fixed[5] = 0x00010000;
        fixed[7] = 0x00000001;
        plant_base_matrix(fixed);
    }

    WordList written(std::uint32_t from = kList) const {
        return ram.read_words(from, (mem.u32(kDisplayListPointer) - from) / 4);
    }
    std::uint32_t slot_address(std::uint32_t slot) const {
        return kArea + kMatrixSlotsOffset + kMatrixSlotBytes * slot;
    }
    WordList slot_words(std::uint32_t slot) const { return ram.read_words(slot_address(slot), 16); }

    std::uint32_t draw_instance(std::uint32_t inst, std::uint32_t slot) {
        call_with_stack(velm_bundle_instance_draw,
                        {inst, kDisplayListPointer, kBundle, kBundle, kBundle, kBundle, slot});
        return static_cast<std::uint32_t>(ctx.r[reg::v0]);
    }
    std::uint32_t draw_entry(std::uint32_t entry, std::uint32_t slot) {
        call_with_stack(velm_bundle_entry_draw,
                        {kDisplayListPointer, kBundle, kOtherBases[0], kOtherBases[1], kOtherBases[2], entry, slot});
        return static_cast<std::uint32_t>(ctx.r[reg::v0]);
    }
    // Sets the kind and value of directory entry i.
    void set_entry(std::uint32_t i, std::uint32_t kind, std::uint32_t value) const {
        mem.set_u32(kBundle + 0x0C + 12 * i, kind);
        mem.set_u32(kBundle + 0x10 + 12 * i, value);
    }
    void start_draw() const { mem.set_s32(kBundleStackLevel, 0); }
    // A tree instance of the node table at +0x700, made the current one, from its description 0.
    std::uint32_t instance_of_later_table() {
        prepare();
        mem.set_u32(bundle_state::kNodeTable, kBundle + 0x700);
        set_entry(6, 1, 0);
        return instance(6);
    }
};

// The four segment commands and the pipeline command every entry draw opens with.
WordList entry_opening() {
    return {0xDB060018, kBundle - 0x80000000u,
            0xDB06001C, kOtherBases[0] - 0x80000000u,
            0xDB060020, kOtherBases[1] - 0x80000000u,
            0xDB060024, kOtherBases[2] - 0x80000000u,
            0xE3000800, 0x00800000};
}

WordList concat(std::initializer_list<WordList> parts) {
    WordList all;
    for (const WordList& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The state words of the mesh preamble, as (highlight, texture generation).
struct MeshStateCase {
    const char* name;
    std::uint32_t kind;
    std::uint32_t highlight_before, texgen_before;
    WordList preamble;
    std::uint32_t highlight_after, texgen_after;
};

TEST_F(BundleDrawTest, EachMeshKindWritesItsPreambleBeforeTheMatrixAndTheCall) {
    mem.set_u32(kArea + 0xFBC0, 0x123);
    mem.set_u32(kArea + 0xFBC4, 0xFC0);
    const WordList highlight{0xE3001001, 0, 0xD9FFFFFF, 0x00040000, 0xD7000002, 0x07C007C0, 0xE3000C00, 0x00080000,
                             0xFA000000, 0xFFFFFFFF, 0xFB000000, 0x404040FF, 0xFC30B261, 0x44664924, 0xFD700000,
                             0x80070F60, 0xF5700000, 0x07014050, 0xE6000000, 0, 0xF3000000, 0x071FF200, 0xE7000000, 0,
                             0xF5680800, 0x00014050, 0xF2000000, 0x0007C07C,
                             // moved by (0x123, 0xFC0); the far corner wraps in 12 bits
                             0xF2123FC0, 0x19F03C};
    const MeshStateCase cases[] = {
        {"plain after a highlight", 0, 1, 1, {0xD9FBFFFF, 0, 0xD7000000, 0}, 0, 1},
        {"plain after texture generation", 0, 0, 1, {0xD9FBFFFF, 0}, 0, 0},
        {"plain in a clean state", 0, 0, 0, {}, 0, 0},
        {"highlight", 6, 0, 0, highlight, 1, 0},
        {"texture generation keeps the highlight word", 8, 1, 0, {0xD9FFFFFF, 0x00040000}, 1, 1},
    };
    for (const MeshStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        mem.set_u32(kDisplayListPointer, kList);
        mem.set_u32(kMeshHighlightOn, c.highlight_before);
        mem.set_u32(kMeshTextureGenOn, c.texgen_before);
        set_entry(1, c.kind, fbits(1.0f));
        plant_identity_base();
        start_draw();
        call(velm_mtx_fixed_to_float, {kBundleMatrixStack, kArea + kBaseMatrixOffset});
        EXPECT_EQ(draw_entry(1, 3), 4u);
        const WordList expected = concat(
            {entry_opening(), c.preamble, {0xDA380003, slot_address(3) & 0x1FFFFFFF, 0xDE000000, kBundle + 0x200}});
        EXPECT_EQ(written(), expected);
        EXPECT_EQ(mem.u32(kMeshHighlightOn), c.highlight_after);
        EXPECT_EQ(mem.u32(kMeshTextureGenOn), c.texgen_after);
        EXPECT_EQ(mem.s32(kBundleStackLevel), 0) << "the mesh pops what it pushed";
    }
}

TEST_F(BundleDrawTest, AHighlightThenTextureGenerationIsUndoneByTwoPlainMeshes) {
    mem.set_u32(kMeshHighlightOn, 0);
    mem.set_u32(kMeshTextureGenOn, 0);
    plant_identity_base();
    start_draw();
    const std::vector<std::pair<std::uint32_t, WordList>> sequence{
        {6, {}},  // the highlight block, not repeated here
        {8, {0xD9FFFFFF, 0x00040000}},
        {0, {0xD9FBFFFF, 0, 0xD7000000, 0}},
        {0, {0xD9FBFFFF, 0}},
        {0, {}},
    };
    std::uint32_t slot = 0;
    for (const auto& [kind, preamble] : sequence) {
        set_entry(1, kind, fbits(1.0f));
        const std::uint32_t from = mem.u32(kDisplayListPointer);
        slot = draw_entry(1, slot);
        if (kind != 6) {
            const WordList words = written(from);
            EXPECT_EQ(WordList(words.begin() + 10, words.end() - 4), preamble) << "kind " << kind;
        }
    }
    EXPECT_EQ(slot, 5u);
}

TEST_F(BundleDrawTest, OnlyTheKnownEntryKindsDrawAMesh) {
    for (const std::uint32_t kind : {2u, 3u, 4u, 7u, 9u}) {
        mem.set_u32(kDisplayListPointer, kList);
        set_entry(1, kind, fbits(1.0f));
        EXPECT_EQ(draw_entry(1, 6), 6u) << kind;
        EXPECT_EQ(written(), entry_opening()) << kind;
    }
}

// A mesh scale of exactly 1.0 adds no level; any other value, also 0 or a negative one, scales.
TEST_F(BundleDrawTest, TheMeshScaleIsAppliedUnlessItIsExactlyOne) {
    struct Case {
        float scale;
        std::uint32_t diagonal_integer_word;  // element (0, 0) and (0, 1) integer halves
    };
    for (const Case c :
         {Case{1.0f, 0x00010000}, Case{2.0f, 0x00020000}, Case{0.0f, 0x00000000}, Case{-3.0f, 0xFFFD0000}}) {
        plant_identity_base();
        start_draw();
        call(velm_mtx_fixed_to_float, {kBundleMatrixStack, kArea + kBaseMatrixOffset});
        set_entry(1, 0, fbits(c.scale));
        draw_entry(1, 0);
        EXPECT_EQ(mem.u32(slot_address(0)), c.diagonal_integer_word) << c.scale;
        EXPECT_EQ(mem.s32(kBundleStackLevel), 0);
    }
}

TEST_F(BundleDrawTest, ABillboardCancelsTheStackRotationAndAppliesTheAnchorScale) {
    // The base turns a quarter about z and doubles: rows (0, 2, 0), (-2, 0, 0), (0, 0, 2), moved
    // by (16, 32, 48). Its 3x3 inverse is exact, so the billboard's upper part is the scale alone.
    const std::uint32_t base[16] = {0x00000002, 0x00000000, 0xFFFE0000, 0x00000000, 0x00000000, 0x00020000,
                                    0x00100020, 0x00300001, 0,          0,          0,          0,
                                    0,          0,          0,          0};
    plant_base_matrix(base);
    start_draw();
    call(velm_mtx_fixed_to_float, {kBundleMatrixStack, kArea + kBaseMatrixOffset});
    mem.set_f32(kBillboardScale[0], 3.0f);
    mem.set_f32(kBillboardScale[1], 5.0f);
    mem.set_f32(kBillboardScale[2], 0.5f);
    set_entry(1, 5, fbits(1.0f));
    draw_entry(1, 0);
    // Rows (3, 0, 0, 0), (0, 5, 0, 0), (0, 0, 0.5, 0), (16, 32, 48, 1).
    EXPECT_EQ(slot_words(0), (WordList{0x00030000, 0x00000000, 0x00000005, 0x00000000, 0x00000000, 0x00000000,
                                       0x00100020, 0x00300001, 0, 0, 0, 0, 0, 0x80000000, 0, 0}));
    EXPECT_EQ(mem.s32(kBundleStackLevel), 0);
}

// Translate (1, 0, 0) and scale 2: in the order translate, scale the scale acts on a point first
// (row 3 stays 1, 0, 0); in the order scale, translate the translation does (row 3 becomes 2, 0, 0).
TEST_F(BundleDrawTest, TheLastStepOfTheOrderActsFirst) {
    struct Case {
        std::array<std::uint32_t, 3> steps;
        float row3_x;
    };
    for (const Case c : {Case{{0x11, 0x13, 0x15}, 1.0f}, Case{{0x15, 0x13, 0x11}, 2.0f}}) {
        for (std::uint32_t k = 0; k < 3; ++k) {
            mem.set_u32(bundle_state::kDrawSteps[k], c.steps[k]);
        }
        plant_identity_base();
        start_draw();
        call(velm_mtx_fixed_to_float, {kBundleMatrixStack, kArea + kBaseMatrixOffset});
        const std::uint32_t pose = 0x80210000;
        const float values[9] = {1, 0, 0, 0, 0, 0, 2, 2, 2};
        for (std::uint32_t k = 0; k < 9; ++k) {
            mem.set_f32(pose + 4 * k, values[k]);
        }
        call_with_stack(velm_bundle_push_node_transform, {pose, kDisplayListPointer, 7, kBundle, 1, 0x80210100});
        EXPECT_EQ(ctx.r[reg::v0], 7u) << "the slot is returned unchanged";
        EXPECT_EQ(mem.u32(0x80210100), 1u);
        ASSERT_EQ(mem.s32(kBundleStackLevel), 1);
        EXPECT_EQ(mem.f32(kBundleMatrixStack + 64 + 0), 2.0f);
        EXPECT_EQ(mem.f32(kBundleMatrixStack + 64 + 48), c.row3_x);
    }
}

TEST_F(BundleDrawTest, ARestPoseOfNoChangePushesNothing) {
    const std::uint32_t pose = 0x80210000;
    const float values[9] = {0, -0.0f, 0, 0, 0, -0.0f, 1, 1, 1};
    for (std::uint32_t k = 0; k < 9; ++k) {
        mem.set_f32(pose + 4 * k, values[k]);
    }
    start_draw();
    call_with_stack(velm_bundle_push_node_transform, {pose, kDisplayListPointer, 2, kBundle, 1, 0x80210100});
    EXPECT_EQ(mem.u32(0x80210100), 0u);
    EXPECT_EQ(mem.s32(kBundleStackLevel), 0);
    EXPECT_TRUE(calls.calls().empty()) << "no matrix operation is called";
}

TEST_F(BundleDrawTest, AStaticNodeTableLoadsOneSlotPerNodeAndOnePerMesh) {
    // Three descriptions without meshes: root with two children.
    write(kBundle + 0x700, node_table({{-1, {1, 0, 0, 0, 0, 0, 1, 1, 1}, 0, 1},
                                       {-1, {0, 0, 0, 0, 0, 0, 1, 1, 1}, 1, 0},
                                       {-1, {0, 2, 0, 0, 0, 0, 1, 1, 1}, 0, 0}}));
    set_entry(6, 1, 0);
    for (std::uint32_t k = 0; k < 3; ++k) {
        mem.set_u32(bundle_state::kDrawSteps[k], section00_test::kDefaultSteps[k]);
    }
    plant_identity_base();
    start_draw();
    call(velm_mtx_fixed_to_float, {kBundleMatrixStack, kArea + kBaseMatrixOffset});
    EXPECT_EQ(draw_entry(6, 10), 13u);
    const WordList words = written();
    ASSERT_EQ(words.size(), 10u + 6u);
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(words[10 + 2 * k], 0xDA380003u);
        EXPECT_EQ(words[11 + 2 * k], slot_address(10 + k) & 0x1FFFFFFF);
    }
    // The root moves by (1, 0, 0); its second child adds (0, 2, 0) below it.
    EXPECT_EQ(mem.u32(slot_address(10) + 24), 0x00010000u);
    EXPECT_EQ(mem.u32(slot_address(11) + 24), 0x00010000u) << "an unchanged node takes its parent's matrix";
    EXPECT_EQ(mem.u32(slot_address(12) + 24), 0x00010002u);
    EXPECT_EQ(mem.s32(kBundleStackLevel), 0);
}

TEST_F(BundleDrawTest, ATreeOfOneBareRootDrawsNothing) {
    write(kBundle + 0x700, node_table({{-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 0}}));
    const std::uint32_t inst = instance_of_later_table();
    mem.set_u32(kDisplayListPointer, kList);
    EXPECT_EQ(draw_instance(inst, 4), 4u);
    EXPECT_TRUE(written().empty());
}

std::vector<std::uint32_t> messages_about_the_stack(const std::string& err) {
    std::vector<std::uint32_t> at;
    for (std::size_t p = err.find("Bundle matrix stack full"); p != std::string::npos;
         p = err.find("Bundle matrix stack full", p + 1)) {
        at.push_back(static_cast<std::uint32_t>(p));
    }
    return at;
}

// Twenty-five nested nodes, each moving by (1, 0, 0), with a mesh at the last: levels past the
// twentieth share the last one, nothing past the stack area changes, and the message comes once.
TEST_F(BundleDrawTest, ATreeDeeperThanTheStackReusesTheLastLevel) {
    std::vector<section00_test::NodeValues> chain;
    for (int k = 0; k < 25; ++k) {
        chain.push_back({k == 24 ? 1 : -1, {1, 0, 0, 0, 0, 0, 1, 1, 1}, 0, k == 24 ? 0 : 1});
    }
    write(kBundle + 0x700, node_table(chain));
    constexpr std::uint32_t kPastTheStack = kBundleMatrixStack + 64 * 20;
    for (std::uint32_t k = 0; k < 64; ++k) {
        mem.set_u32(kPastTheStack + 4 * k, 0x5A5A0000 + k);
    }
    plant_identity_base();
    const std::uint32_t inst = instance_of_later_table();
    testing::internal::CaptureStderr();
    draw_instance(inst, 0);
    draw_instance(inst, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Level 19 holds nineteen moves; the deepest mesh is drawn with it.
    EXPECT_EQ(mem.u32(slot_address(0) + 24), 0x00130000u);
    EXPECT_EQ(mem.u32(slot_address(1) + 24), 0x00130000u);
    for (std::uint32_t k = 0; k < 64; ++k) {
        ASSERT_EQ(mem.u32(kPastTheStack + 4 * k), 0x5A5A0000 + k) << k;
    }
    EXPECT_EQ(mem.s32(kBundleStackLevel), 0) << "every push is popped again";
    EXPECT_EQ(messages_about_the_stack(err).size(), 1u) << err;
}

// The renderer's reading of the display list a prepared, instanced and animated bundle draws.
class BundleRendering : public BundleDrawTest {
protected:
    BundleRendering()
        : manager(prism_test::singleMicrocodeDatabase(ram, Prism::GBIFamily::F3DEX2)),
          state(Prism::StateSetup{ram.rdram(), &mi_interrupt, [] {}}, manager) {}

    Prism::GBIManager manager;
    std::uint32_t mi_interrupt = 0;
    Prism::State state;
};

TEST_F(BundleRendering, TheAnimatedTreeGivesItsVerticesTrianglesAndNodeMatrices) {
    namespace expected = section00_test::expected_bundle;
    prepare();
    const std::uint32_t inst = instance();
    const std::uint32_t anim = call(velm_bundle_anim_create, {inst, 0}).v0();
    call(velm_bundle_anim_apply, {anim, fbits(13.25f)});
    const auto nodes = tree_nodes(inst);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        EXPECT_EQ(ram.read_words(nodes[n] + 0x14, 9), WordList(expected::kPosedNodes[n], expected::kPosedNodes[n] + 9))
            << "node " << n;
    }

    // A screen, a depth buffer, a viewport and an identity projection, then the bundle.
    constexpr std::uint32_t kViewport = 0x80310000;
    constexpr std::uint32_t kProjection = 0x80310100;
    const std::int16_t viewport[8] = {640, 480, 512, 0, 640, 480, 512, 0};
    for (std::uint32_t k = 0; k < 8; ++k) {
        mem.set_s16(kViewport + 2 * k, viewport[k]);
    }
    ram.write_words(kProjection, {0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0x00000001, 0, 0, 0, 0, 0, 0, 0, 0});
    ram.write_words(kList, {0xFF10013F, 0x00100000, 0xFE000000, 0x00000400, 0xDC080008, kViewport & 0x1FFFFFFF,
                            0xDA380007, kProjection & 0x1FFFFFFF});
    mem.set_u32(kDisplayListPointer, kList + 32);
    EXPECT_EQ(draw_instance(inst, 5), 8u);
    dl_append(mem, gbi::kEndDisplayList, 0);

    manager.checkUCodeChange(prism_test::kTextAddress, prism_test::kDataAddress, true);
    manager.processDisplayList(kList & 0x1FFFFFFF);
    state.flush();
    const Prism::Workload& w = state.workload();
    EXPECT_EQ(w.vertexCount(), 3u + 3u + 4u);
    EXPECT_EQ(w.faceIndices.size(), 3u * (1 + 1 + 2));
    ASSERT_EQ(w.worldMatrices.size(), 3u);
    for (std::uint32_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(slot_words(5 + m), WordList(expected::kMeshSlotsFixed[m], expected::kMeshSlotsFixed[m] + 16));
        EXPECT_EQ(w.worldPhysicalAddresses[m], slot_address(5 + m) & 0x1FFFFFFF);
        WordList seen;
        for (const auto& row : w.worldMatrices[m]) {
            for (const float v : row) {
                seen.push_back(fbits(v));
            }
        }
        EXPECT_EQ(seen, WordList(expected::kMeshSlotsFloat[m], expected::kMeshSlotsFloat[m] + 16));
    }
    // The mesh of node 2 is drawn with mesh B's four vertices from the bundle's second segment.
    EXPECT_EQ(w.worldFirstVertices, (std::vector<std::uint32_t>{0, 3, 6}));
}

}  // namespace
