// Heap model instances built from the synthetic model, bound to an animation and freed.
#include "game/section00/model_instance.h"
#include "draw_targets.h"
#include "game/section00/hook_sites.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_draw.h"
#include "game/section00/model_morph.h"
#include "game/section00/node_matrices.h"
#include "model_fixture.h"
#include "osemu/errors.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace game::section00;
using namespace section00_test;

using ModelInstanceTest = ModelTest;

TEST_F(ModelInstanceTest, CreationCopiesTheModelDataHeader) {
    const velm_model_instance i = instance(create());
    struct Field {
        const char* name;
        std::uint32_t actual, expected;
    };
    const Field fields[] = {
        {"model data", i.model_data, kModelData},
        {"segment base", i.segment_base, kModelData},
        {"mesh table", i.mesh_table, kModelData + kMeshTableOffset},
        {"node table", i.node_table, kModelData + kNodeTableOffset},
        {"vertices", i.vertices, kModelData + kVertexOffset},
        {"morph targets", i.morph_targets, kModelData + kMorphTableOffset},
        {"+0x28", static_cast<std::uint32_t>(i.word_28.get()), 0x0123},
        {"vertex count", static_cast<std::uint32_t>(i.vertex_count.get()), kVertexCount},
        {"+0x34", static_cast<std::uint32_t>(i.word_34.get()), static_cast<std::uint32_t>(-7)},
        {"translation scale", std::bit_cast<std::uint32_t>(i.translation_scale.get()), bits(3.0f)},
        {"first segment", i.first_segment, kFirstSegment},
        {"vertex segment", i.vertex_segment, kVertexSegment},
        {"single mesh", static_cast<std::uint32_t>(i.single_mesh.get()), 0xFFFFFFFF},
        {"opacity", std::bit_cast<std::uint32_t>(i.opacity.get()), bits(1.0f)},
        {"channel list", i.channel_list, 0},
        {"channel table", i.channel_table, 0},
        {"animation", i.anim_data, 0},
        {"flags", i.flags, 0},
        {"current model", mem.u32(kCurrentModel), i.address()},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(f.actual, f.expected) << f.name;
    }
}

TEST_F(ModelInstanceTest, TheStepAndAxisOrderBytesAreReadBackToFront) {
    const std::uint32_t steps[3] = {2, 0, 1};
    const std::uint32_t axes[3] = {5, 3, 4};
    set_orders(steps, axes);
    const velm_model_instance i = instance(create());
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(i.step_order[k], steps[k]) << k;
        EXPECT_EQ(i.axis_order[k], axes[k]) << k;
    }
}

TEST_F(ModelInstanceTest, TheNodeTreeFollowsTheDescriptionLinks) {
    const velm_model_instance i = instance(create());
    const velm_model_node root{mem, i.root};
    EXPECT_EQ(root.parent, 0u);
    ASSERT_EQ(root.child_count, 3);
    const std::int32_t root_children[3] = {1, 3, 4};
    for (std::int32_t j = 0; j < 3; ++j) {
        const velm_model_node child{mem, root.child(j)};
        EXPECT_EQ(child.id, root_children[j]) << j;
        EXPECT_EQ(child.parent, root.address());
    }
    const velm_model_node one{mem, root.child(0)};
    ASSERT_EQ(one.child_count, 1);
    EXPECT_EQ((velm_model_node{mem, one.child(0)}.id), 2);
    for (std::int32_t id = 0; id < 5; ++id) {
        const velm_model_node n = node_of(i.address(), id);
        EXPECT_EQ(n.mesh, kNodeMeshes[id]) << id;
        EXPECT_EQ(ram.read_words(n.address() + 0x14, 9),
                  std::vector<std::uint32_t>(std::begin(model_expected::kNodeTransforms[id]),
                                             std::end(model_expected::kNodeTransforms[id])))
            << id;
        EXPECT_EQ(n.follow_model, 0u);
        EXPECT_EQ(n.hidden, 0);
    }
    const velm_model_node leaf = node_of(i.address(), 4);
    EXPECT_EQ(leaf.child_count, 0);
    EXPECT_EQ(leaf.children, 0u) << "a leaf has no child array";
}

TEST_F(ModelInstanceTest, BindingKeepsHiddenClearsTheRestAndResetsThePose) {
    plant_animation(3);
    const velm_model_instance i = instance(create());
    i.flags = 0x0F;
    i.time = 7.5f;
    call(velm_model_set_animation, {i.address(), kAnimData});
    EXPECT_EQ(i.flags, velm_model_instance::kHidden);
    EXPECT_EQ(i.time, 0.0f);
    EXPECT_EQ(i.anim_data, kAnimData);
    EXPECT_EQ(i.node_table, kAnimData + kAnimNodeTableOffset);
    EXPECT_EQ(i.channel_table, kAnimData + kChannelOffset);
    EXPECT_EQ(i.curve_table, kAnimData + kCurveOffset);
    EXPECT_EQ(i.channel_count, 3);
    EXPECT_EQ(ram.read_words(i.channel_list, 3), (std::vector<std::uint32_t>{0, 1, 2}));
    for (std::int32_t id = 0; id < 5; ++id) {
        const std::uint32_t desc =
            kAnimData + kAnimNodeTableOffset + velm_node_desc::kSize * static_cast<std::uint32_t>(id);
        EXPECT_EQ(ram.read_words(node_of(i.address(), id).address() + 0x14, 9), ram.read_words(desc + 4, 9)) << id;
    }
}

TEST_F(ModelInstanceTest, AnAnimationWithoutChannelsHasNoChannelList) {
    plant_animation(0);
    const velm_model_instance i = instance(create());
    call(velm_model_set_animation, {i.address(), kAnimData});
    EXPECT_EQ(i.channel_list, 0u);
}

TEST_F(ModelInstanceTest, FreeingReturnsEveryBlockAndDefersTheVertexCopies) {
    plant_animation(2);
    const std::uint32_t a = create();
    call(velm_model_set_animation, {a, kAnimData});
    call(velm_model_copy_vertex_banks, {a});
    const std::uint32_t copies[2] = {instance(a).vertex_copy[0], instance(a).vertex_copy[1]};
    call(velm_model_free, {a});
    EXPECT_EQ(deferred_free_list(mem)[0].block, copies[0]);
    EXPECT_EQ(deferred_free_list(mem)[1].block, copies[1]);
    EXPECT_FALSE(heap_is_empty()) << "the copies wait on the deferred-free list";
    for (int tick = 0; tick < kDeferredFreeFrames; ++tick) {
        call(velm_deferred_free_tick);
    }
    EXPECT_TRUE(heap_is_empty());
}

TEST_F(ModelInstanceTest, FreeingNoInstanceFreesNothing) {
    const std::uint32_t a = create();
    call(velm_model_free, {0});
    EXPECT_FALSE(heap_is_empty());
    call(velm_model_free, {a});
    EXPECT_TRUE(heap_is_empty());
}

std::vector<std::uint32_t> sites;
void record_site(std::uint8_t*, guest_context* c, std::uint32_t site) {
    sites.push_back(site);
    if (site == site::kModelCreatedSite) {
        sites.push_back(static_cast<std::uint32_t>(c->r[reg::v0]));
    }
}

TEST_F(ModelInstanceTest, TheModelSimulationSeesTheNewInstanceAndEveryBindAndFree) {
    plant_animation(1);
    sites.clear();
    velm_native_model_animation_hook.install(record_site);
    const std::uint32_t a = create();
    call(velm_model_set_animation, {a, kAnimData});
    call(velm_model_free_channel_list, {a});
    call(velm_model_free, {a});
    EXPECT_EQ(sites,
              (std::vector<std::uint32_t>{0x8003B6B4, a, fn::velm_model_set_animation, fn::velm_model_free_channel_list,
                                          fn::velm_model_free, fn::velm_model_free_channel_list}));
}

using ModelInstanceDeathTest = ModelInstanceTest;

TEST_F(ModelInstanceDeathTest, AnExhaustedHeapEndsTheGameNamingTheRecord) {
    struct Case {
        std::uint32_t heap_size;
        const char* message;
    };
    // Each block takes a 16-byte header and its size rounded up to 16.
    const Case cases[] = {
        {48, "Game heap exhausted: no block of 132 bytes for a model instance"},
        {192, "Game heap exhausted: no block of 132 bytes for a model node"},
        {320, "Game heap exhausted: no block of 12 bytes for a model node's children"},
    };
    for (const Case& c : cases) {
        call(velm_heap_init, {kModelHeap, c.heap_size});
        EXPECT_DEATH(create(), c.message) << c.heap_size;
    }
    call(velm_heap_init, {kModelHeap, kModelHeapSize});
    const std::uint32_t a = create();
    plant_animation(40);
    call(velm_heap_init, {kModelHeap + kModelHeapSize, 64});
    EXPECT_DEATH(call(velm_model_set_animation, {a, kAnimData}),
                 "Game heap exhausted: no block of 160 bytes for a model's channel list");
    EXPECT_DEATH(call(velm_model_copy_vertex_banks, {a}),
                 "Game heap exhausted: no block of 128 bytes for a model's vertex copy");
}

// Node descriptions a patched cartridge can hold: a child offset that leads back to its parent
// nests without end, a sibling that links back to the one before counts without end, and an
// offset into the top of the address space read past guest memory. Each ends the game naming the
// routine, the table and the node, before any write through the looped links.
TEST_F(ModelInstanceDeathTest, ADamagedNodeTableEndsTheGameNamingTheNode) {
    struct Case {
        const char* name;
        std::int32_t node;
        std::uint32_t field;
        std::int32_t value;
        const char* message;
    };
    const Case cases[] = {
        {"a child's first child is its parent", 2, 0x2C, -1,
         "velm_model_build_node: the node table at 0x80400300 is damaged at node 1 \\(children nested without end\\)"},
        {"the last sibling links back to the one before", 4, 0x28, -1,
         "velm_model_build_node: the node table at 0x80400300 is damaged at node 0 \\(siblings linked without end\\)"},
        {"a child offset past guest memory", 4, 0x2C, 0x7FFFFFF0,
         "velm_model_build_node: the node table at 0x80400300 is damaged at node 2147483636 \\(a description outside "
         "guest memory\\)"},
    };
    for (const Case& c : cases) {
        const std::uint32_t desc = kModelData + kNodeTableOffset + 48u * static_cast<std::uint32_t>(c.node);
        const std::int32_t kept = mem.s32(desc + c.field);
        mem.set_s32(desc + c.field, c.value);
        EXPECT_DEATH(create(), c.message) << c.name;
        mem.set_s32(desc + c.field, kept);
    }
}

// A block bound as an animation that is no animation (a picture at an item the animation's list
// names) gives a node-table offset of whatever its bytes hold; the pose reset read the table there
// and faulted the host. It ends the game naming the routine, the table and the node.
TEST_F(ModelInstanceDeathTest, AnAnimationsNodeTableOutsideGuestMemoryEndsTheGameNamingIt) {
    const std::uint32_t a = create();
    plant_animation(2);
    mem.set_u32(kAnimData + anim_data::kNodeTable, 0x53B2255Bu);
    EXPECT_DEATH(call(velm_model_set_animation, {a, kAnimData}),
                 "velm_model_reset_node_pose: the node table at 0xD3F4255B is damaged at node 0 \\(a description "
                 "outside guest memory\\)");
}

// An animation whose channel count a patch made negative asked the heap for nearly 4 GB, and the
// game ended blaming the heap; it ends naming the animation and its count.
TEST_F(ModelInstanceDeathTest, AnAnimationOfANegativeChannelCountEndsTheGameNamingIt) {
    const std::uint32_t a = create();
    plant_animation(-13866);
    EXPECT_DEATH(call(velm_model_set_animation, {a, kAnimData}),
                 "velm_model_build_channel_list: the animation at 0x80420000 gives -13866 channels");
}

// A part handle that is 0 (an empty slot) or points outside guest RAM faulted the host in the
// draw, the node matrices and the pose; each now reports it and leaves everything as it was.
TEST_F(ModelInstanceTest, ADamagedModelHandleIsReportedAndNothingIsTouched) {
    struct Routine {
        const char* name;
        guest_func routine;
    };
    const Routine routines[] = {{"the mesh draw", velm_model_draw_mesh},
                                {"the node matrices", velm_model_compute_node_matrices},
                                {"the pose from the animation", velm_s0_800393C4}};
    // The program's error callback ends the process; a handle left alone must not reach it.
    static std::vector<std::string> fatal;
    osemu::install_error_callback([](const std::string& text) { fatal.push_back(text); });
    constexpr std::uint32_t kMark = 0x5EED5EED;
    // 0x9FFFFFC0: the record would run past guest RAM's end.
    for (const std::uint32_t handle : {0x00000000u, 0x00400000u, 0xA0000000u, 0x9FFFFFC0u, 0xFFFFFF00u}) {
        for (const Routine& r : routines) {
            testing::internal::CaptureStderr();
            mem.set_u32(kCurrentModel, kMark);
            call().arg(handle).arg(0).arg(0).arg(0).arg(0).arg(0).call(r.routine);
            char expected[120];
            std::snprintf(expected, sizeof expected,
                          "Model handle 0x%08X is not a model in guest memory: %s leaves it alone", handle, r.name);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(expected) + "\n");
            EXPECT_EQ(mem.u32(kCurrentModel), kMark) << r.name;
        }
    }
    EXPECT_EQ(fatal, std::vector<std::string>{});
    osemu::install_error_callback(nullptr);
    mem.set_u32(kCurrentWorkArea, kArea);
    const std::uint32_t model = create();
    testing::internal::CaptureStderr();
    call().arg(model).call(velm_model_compute_node_matrices);
    EXPECT_EQ(mem.u32(kCurrentModel), model) << "a model in guest memory is worked on";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
