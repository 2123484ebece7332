// Flags, time, opacity, colour and the node operations of heap model instances.
#include "game/section00/model_properties.h"
#include "game/section00/hook_sites.h"
#include "model_fixture.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace game::section00;
using namespace section00_test;

using ModelPropertiesTest = ModelTest;

TEST_F(ModelPropertiesTest, FlagSettersClearSetOrToggleTheirOwnBit) {
    struct Case {
        guest_func setter;
        std::uint8_t bit;
    };
    const Case setters[] = {
        {velm_model_set_anim_hold, 0x01}, {velm_model_set_hidden, 0x04}, {velm_model_set_anim_paused, 0x08}};
    const velm_model_instance i = instance(create());
    for (const Case& c : setters) {
        // Start from every other flag set, so a setter touching another bit shows.
        const auto others = static_cast<std::uint8_t>(0x0F & ~c.bit);
        i.flags = others;
        call(c.setter, {i.address(), 1});
        EXPECT_EQ(i.flags, others | c.bit);
        call(c.setter, {i.address(), 2});
        EXPECT_EQ(i.flags, others) << "any other mode toggles";
        call(c.setter, {i.address(), 7});
        EXPECT_EQ(i.flags, others | c.bit);
        call(c.setter, {i.address(), 0});
        EXPECT_EQ(i.flags, others);
    }
    i.flags = 0x0F;
    EXPECT_EQ(call(velm_model_anim_paused, {i.address()}).v0(), 0x08u);
    EXPECT_EQ(call(velm_model_anim_ended, {i.address()}).v0(), 0x02u);
}

void report_native_end(std::uint8_t*, guest_context* ctx) {
    ctx->r[reg::v0] = static_cast<std::uint32_t>(ctx->r[reg::v0]) & ~0x02u;
}

TEST_F(ModelPropertiesTest, TheEndedQueryAnswersTheNativeEndStateWithoutChangingTheFlags) {
    const velm_model_instance i = instance(create());
    i.flags = 0x03;
    velm_native_model_ended_state.install(report_native_end);
    EXPECT_EQ(call(velm_model_anim_ended, {i.address()}).v0(), 0u);
    EXPECT_EQ(i.flags, 0x03);
}

TEST_F(ModelPropertiesTest, OpacityOtherThanOneRaisesTheFlag) {
    const velm_model_instance i = instance(create());
    struct Case {
        float opacity;
        std::uint32_t flag;
    };
    for (const Case c : {Case{0.5f, 1}, Case{1.0f, 0}, Case{NAN, 1}, Case{0.0f, 1}, Case{1.0000001f, 1}}) {
        call(velm_model_set_opacity, {i.address(), bits(c.opacity)});
        EXPECT_EQ(i.opacity_flag, c.flag) << c.opacity;
        EXPECT_EQ(bits(i.opacity), bits(c.opacity));
    }
}

TEST_F(ModelPropertiesTest, TheColourKeepsTheLowByteOfEachArgument) {
    const velm_model_instance i = instance(create());
    call_with_stack(velm_model_set_colour, {i.address(), 0x102, 0x3AB, 0x4CD, 0x5EF});
    EXPECT_EQ(ram.read_bytes(i.address() + 0x7D, 4), (std::vector<std::uint8_t>{0x02, 0xAB, 0xCD, 0xEF}));
}

TEST_F(ModelPropertiesTest, AnimationTimeAndLength) {
    plant_animation(1);
    const velm_model_instance i = instance(create());
    call(velm_model_set_animation, {i.address(), kAnimData});
    set_length(42.5f);
    call(velm_model_set_anim_time, {i.address(), bits(3.25f)});
    EXPECT_EQ(call().arg(i.address()).call(velm_model_get_anim_time).f0(), 3.25f);
    EXPECT_EQ(call().arg(i.address()).call(velm_model_get_anim_length).f0(), 42.5f);
    EXPECT_EQ(entries_of(fn::velm_model_get_anim_time), 1u);
}

TEST_F(ModelPropertiesTest, NodesAreFoundByIdDepthFirst) {
    const std::uint32_t a = create();
    const velm_model_node root{mem, instance(a).root};
    const velm_model_node one{mem, root.child(0)};
    const std::uint32_t expected[5] = {root.address(), one.address(), one.child(0), root.child(1), root.child(2)};
    for (std::int32_t id = 0; id < 5; ++id) {
        EXPECT_EQ(call(velm_model_find_node, {a, static_cast<std::uint32_t>(id)}).v0(), expected[id]) << id;
        EXPECT_EQ(call(velm_current_model_find_node, {static_cast<std::uint32_t>(id)}).v0(), expected[id]) << id;
    }
    EXPECT_EQ(call(velm_model_find_node, {a, 5}).v0(), 0u);
}

TEST_F(ModelPropertiesTest, NodeFlagAndFollowLinks) {
    const std::uint32_t a = create();
    const std::uint32_t other = create();
    const velm_model_node three = node_of(a, 3);
    call(velm_model_set_node_flag, {a, 3, 1});
    EXPECT_EQ(three.hidden, 1);
    call(velm_model_set_node_flag, {a, 3, 5});
    EXPECT_EQ(three.hidden, 0);
    call(velm_model_set_node_flag, {a, 3, 5});
    EXPECT_EQ(three.hidden, 1);
    call(velm_model_set_node_flag, {a, 3, 0});
    EXPECT_EQ(three.hidden, 0);
    call(velm_model_attach_node, {a, 3, other, 2});
    EXPECT_EQ(three.follow_model, other);
    EXPECT_EQ(three.follow_mesh, 2);
    EXPECT_EQ(mem.u32(kCurrentModel), a);
    call(velm_model_detach_node, {a, 3});
    EXPECT_EQ(three.follow_model, 0u);
    EXPECT_EQ(three.follow_mesh, 0);
}

TEST_F(ModelPropertiesTest, AnIdTheInstanceLacksChangesNothing) {
    const std::uint32_t a = create();
    const std::vector<std::uint32_t> heap_before = ram.read_words(kModelHeap, kModelHeapSize / 4);
    call(velm_model_set_node_flag, {a, 9, 1});
    call(velm_model_attach_node, {a, 9, a, 1});
    call(velm_model_detach_node, {a, 9});
    EXPECT_EQ(ram.read_words(kModelHeap, kModelHeapSize / 4), heap_before);
}

std::vector<std::uint32_t> property_sites;
void record_property_site(std::uint8_t*, guest_context*, std::uint32_t site) { property_sites.push_back(site); }

TEST_F(ModelPropertiesTest, AnimationSettersTellTheModelSimulationFirst) {
    const std::uint32_t a = create();
    property_sites.clear();
    velm_native_model_animation_hook.install(record_property_site);
    call(velm_model_set_anim_hold, {a, 1});
    call(velm_model_set_anim_paused, {a, 1});
    call(velm_model_set_anim_time, {a, bits(1.0f)});
    call(velm_model_set_hidden, {a, 1});
    EXPECT_EQ(property_sites, (std::vector<std::uint32_t>{site::kModelSetAnimHoldSite, site::kModelSetAnimPausedSite,
                                                          site::kModelSetAnimTimeSite}));
}

}  // namespace
