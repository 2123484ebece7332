// Section 6's turning wheel (kinds 562, 563, 564), its machine (kind 568) and its flag-60 objects
// (kinds 574, 575, 576) through their spawn, contact and behaviour routines.
#include "game/section00/matrix.h"
#include "game/section00/service_wrappers.h"
#include "game/section06/addresses.h"
#include "game/section06/flag60_objects.h"
#include "game/section06/hook_sites.h"
#include "game/section06/machine.h"
#include "game/section06/turning_wheel.h"
#include "section06_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section06_wheel_and_flag60_test {

using namespace game::section06;
using namespace section06_world;

constexpr std::int32_t kHubSlot = 45;
constexpr std::uint32_t kHubWork = 0x80517000;

class WheelTest : public Section06Test {
protected:
    WheelTest() {
        stand_ins({fn0::velm_object_sound_set_param, fn0::velm_object_part_set_sprite_anim_once});
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) {
            const std::uint32_t n = static_cast<std::uint32_t>(c->r[5]);
            child_headings.push_back(mem.u32(static_cast<std::uint32_t>(c->r[29]) + 24));
            c->r[2] = n == failing_child ? 0 : children[n].address();
        });
        for (std::uint32_t n = 0; n < 4; ++n) {
            children[n].work = kHubWork + 0x200 * (n + 1);
            child_work(n).counter[8] = -9;
        }
        hub.work = kHubWork;
        hub.state = 1;
    }
    game::section03::velm_object_work child_work(std::uint32_t n) const { return {mem, children[n].work}; }
    std::vector<std::uint32_t> scripts() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_start_sprite_anim)) {
            found.push_back(c.args[1] << 24 | (c.args[2] & 0xFFFFFF));
        }
        return found;
    }

    const game::section00::velm_object_record hub{mem, game::section03::object_record_address(kHubSlot)};
    const std::array<game::section00::velm_object_record, 4> children{
        {{mem, game::section03::object_record_address(60)},
         {mem, game::section03::object_record_address(61)},
         {mem, game::section03::object_record_address(62)},
         {mem, game::section03::object_record_address(63)}}};
    std::vector<std::uint32_t> child_headings;
    std::uint32_t failing_child = 99;
};

// The hub creates its four children at its own place, numbers them 0-3 (skipping one that could
// not be created) and turns only when created while flag 59 is set.
TEST_F(WheelTest, TheHubNumbersItsFourChildrenAndTurnsWhenCreatedWithFlag59) {
    created = hub.address();
    hub.x = 40.5f;
    hub.y = 60.25f;
    hub.z = -8.0f;
    for (const bool flag59 : {false, true}) {
        SCOPED_TRACE(flag59);
        forget_calls();
        hub.state = 1;
        failing_child = flag59 ? 1 : 99;
        if (flag59) {
            set_flag(kMachineFlag);
        }
        call().call(velm_s6_8023EADC);
        const auto made_children = recent(fn3::velm_object_create_child);
        ASSERT_EQ(made_children.size(), 4u);
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_EQ(made_children[n].args[0], hub.address());
            EXPECT_EQ(made_children[n].args[1], n);
            EXPECT_EQ(made_children[n].args[2], kHubChildList);
            EXPECT_EQ(made_children[n].args[3], bits(40.5f));
            EXPECT_EQ(child_headings[child_headings.size() - 4 + n], bits(0.0f));
            EXPECT_EQ(child_work(n).counter[8], n == failing_child ? -9 : static_cast<std::int16_t>(n));
        }
        EXPECT_EQ(hub.state, flag59 ? kHubTurning : 1);
        child_work(1).counter[8] = -9;
    }
    forget_calls();
    created = 0;
    call().call(velm_s6_8023EADC);
    EXPECT_TRUE(recent(fn3::velm_object_create_child).empty()) << "no hub, no children";
}

TEST_F(WheelTest, TheSecondHubTurnsWhenCreatedWithFlag59) {
    created = hub.address();
    call().call(velm_s6_8023EBE8);
    EXPECT_EQ(hub.state, 1);
    set_flag(kMachineFlag);
    call().call(velm_s6_8023EBE8);
    EXPECT_EQ(hub.state, kHubTurning);
    EXPECT_EQ(recent(fn3::velm_object_create_group).at(0).args[0], kKind563List);
}

// Turning 2 degrees a tick about z, wrapping at 360, in state 2 only.
TEST_F(WheelTest, AHubInState2TurnsTwoDegreesATickAboutZ) {
    object.rotation_z = 357.5f;
    call().call_at(fn::velm_s6_8023ECD8);
    EXPECT_EQ(bits(object.rotation_z), bits(357.5f)) << "state 1: still";
    object.state = kHubTurning;
    call().call_at(fn::velm_s6_8023ECD8);
    EXPECT_EQ(bits(object.rotation_z), bits(359.5f));
    call().call_at(fn::velm_s6_8023ECD8);
    EXPECT_EQ(bits(object.rotation_z), bits(1.5f));
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kHubTurnSite, site::kHubTurnSite}));
}

// A child's place: its point of the hub's frame (radius 350 in the hub's x-y plane, 200 along z)
// through the hub's turn about z and the hub's position, the matrix routines stood in; a parent
// slot or index outside the pool or the four places leaves it where it is.
TEST_F(WheelTest, EachChildSitsAtItsPlaceOnTheTurnedHub) {
    stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
    std::vector<std::array<std::uint32_t, 3>> points;
    stand_in(fn0::velm_mtxf_transform_point, [this, &points](std::uint8_t*, guest_context* c) {
        points.push_back({static_cast<std::uint32_t>(c->r[5]), static_cast<std::uint32_t>(c->r[6]),
                          static_cast<std::uint32_t>(c->r[7])});
        const std::uint32_t sp = static_cast<std::uint32_t>(c->r[29]);
        mem.set_f32(mem.u32(sp + 16), 61.5f);
        mem.set_f32(mem.u32(sp + 20), -62.5f);
        mem.set_f32(mem.u32(sp + 24), 63.5f);
    });
    hub.x = 100.5f;
    hub.y = -20.25f;
    hub.z = 300.0f;
    hub.rotation_z = 37.5f;
    struct Case {
        std::int16_t parent;
        std::int16_t index;
        bool placed;
        std::array<float, 3> local;
    };
    const Case cases[] = {
        {kHubSlot, 0, true, {350.0f, 0.0f, 200.0f}},
        {kHubSlot, 1, true, {0.0f, 350.0f, 200.0f}},
        {kHubSlot, 2, true, {-350.0f, 0.0f, 200.0f}},
        {kHubSlot, 3, true, {0.0f, -350.0f, 200.0f}},
        {-1, 0, false, {}},
        {600, 0, false, {}},
        {kHubSlot, 4, false, {}},
        {kHubSlot, -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.parent << " index " << c.index);
        object.x = 7.5f;
        object.y = 8.5f;
        object.z = 9.5f;
        work.parent = c.parent;
        work.counter[8] = c.index;
        points.clear();
        forget_calls();
        call().call_at(fn::velm_s6_8023ED3C);
        if (!c.placed) {
            EXPECT_TRUE(points.empty());
            EXPECT_EQ(bits(object.x), bits(7.5f));
            EXPECT_EQ(bits(object.z), bits(9.5f));
            continue;
        }
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0], (std::array<std::uint32_t, 3>{bits(c.local[0]), bits(c.local[1]), bits(c.local[2])}));
        EXPECT_EQ(bits(object.x), bits(61.5f));
        EXPECT_EQ(bits(object.y), bits(-62.5f));
        EXPECT_EQ(bits(object.z), bits(63.5f));
        const auto rotations = recent(fn0::velm_mtxf_rotate_axis);
        ASSERT_EQ(rotations.size(), 1u);
        EXPECT_EQ(rotations[0].args[1], bits(37.5f));
        EXPECT_EQ(rotations[0].args[2], bits(0.0f));
        EXPECT_EQ(rotations[0].args[3], bits(0.0f));
        const auto moves = recent(fn0::velm_mtxf_translate);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].args[1], bits(100.5f));
        EXPECT_EQ(moves[0].args[2], bits(-20.25f));
        EXPECT_EQ(moves[0].args[3], bits(300.0f));
        const auto products = recent(fn0::velm_mtxf_multiply);
        ASSERT_EQ(products.size(), 1u);
        EXPECT_EQ(products[0].args[0], rotations[0].args[0]) << "turned first, then moved";
        EXPECT_EQ(products[0].args[1], moves[0].args[0]);
    }
}

// Created with flag 59 the machine runs at once with its sound; entering state 100 later it runs,
// sets the flag and starts the sound unless the flag was set already.
TEST_F(WheelTest, TheMachineRunsWithItsSoundAndSetsFlag59) {
    created = made.address();
    call().call(velm_s6_8023EED8);
    EXPECT_EQ(made.state, 1);
    EXPECT_TRUE(recent(fn0::velm_object_play_sound).empty());
    work.first_call = 0;  // as created

    call().call(velm_s6_8023F138);
    call().call(velm_s6_8023F138);
    EXPECT_EQ(scripts(), (std::vector<std::uint32_t>{0x0223F8C4, 0x0323F8D0, 0x0423F8DC, 0x0523F8E8, 0x0623F8F4}))
        << "the idle scripts, once";

    forget_calls();
    enter(kMachineRunning);
    call().call(velm_s6_8023F138);
    call().call(velm_s6_8023F138);
    EXPECT_EQ(scripts(), (std::vector<std::uint32_t>{0x0223F900, 0x0323F90C, 0x0423F918, 0x0523F924, 0x0623F930}));
    EXPECT_TRUE(flag(kMachineFlag));
    const auto sounds = recent(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args, (std::array<std::uint32_t, 4>{object.address(), 2, 262, 0}));
    const auto params = recent(fn0::velm_object_sound_set_param);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].args[1], 2u);
    EXPECT_EQ(params[0].args[2], 128u);

    forget_calls();
    call().call(velm_s6_8023EED8);
    EXPECT_EQ(made.state, kMachineRunning);
    ASSERT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[0], made.address());
    EXPECT_EQ(recent(fn0::velm_object_sound_set_param).at(0).args[0], made.address());
    enter(kMachineRunning);
    call().call(velm_s6_8023F138);
    EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), 1u) << "flag 59 already set: no second sound";
}

// The target is finished by the first shot that leaves it hit points while flag 60 is clear.
TEST_F(WheelTest, TheTargetIsFinishedByItsFirstShotWhileFlag60IsClear) {
    created = made.address();
    call().call(velm_s6_8023F21C);
    EXPECT_EQ(scripts(), std::vector<std::uint32_t>{0x0223F9A4});
    EXPECT_EQ(bits(made.rotation_x), bits(90.0f));
    EXPECT_TRUE(animations().empty()) << "unfinished";

    struct Case {
        std::int32_t code;
        bool flag60;
        bool finishes;
    };
    const Case cases[] = {{0, false, false}, {2, false, false}, {3, false, false},
                          {4, false, false}, {1, true, false},  {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " flag " << c.flag60);
        call(velm_event_flag_clear, {kTargetFlag});
        if (c.flag60) {
            set_flag(kTargetFlag);
        }
        forget_calls();
        work.hit_flash = 3;
        mem.set_s32(game::section03::kContactCode, c.code);
        call().call_at(fn::velm_s6_8023F324);
        EXPECT_EQ(work.hit_flash, 3) << "no flash";
        if (!c.finishes) {
            EXPECT_EQ(flag(kTargetFlag), c.flag60);
            EXPECT_TRUE(scripts().empty());
            EXPECT_TRUE(recent(fn0::velm_object_play_sound).empty());
            continue;
        }
        EXPECT_TRUE(flag(kTargetFlag));
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
        const auto holds = recent(fn0::velm_object_part_set_anim_hold);
        ASSERT_EQ(holds.size(), 1u);
        EXPECT_EQ(holds[0].args[0], object.address());
        EXPECT_EQ(holds[0].args[1], 0u);
        EXPECT_EQ(holds[0].args[2], 1u);
        EXPECT_EQ(scripts(), std::vector<std::uint32_t>{0x0223F9B0});
        EXPECT_EQ(recent(fn0::velm_object_part_set_sprite_anim_once).at(0).args[2], 1u);
        const auto sounds = recent(fn0::velm_object_play_sound);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].args[1], 0u);
        EXPECT_EQ(sounds[0].args[2], 224u);
    }

    forget_calls();
    call().call(velm_s6_8023F21C);
    EXPECT_EQ(scripts(), (std::vector<std::uint32_t>{0x0223F9A4, 0x0223F9B0})) << "created finished";
    EXPECT_EQ(recent(fn0::velm_object_part_set_anim_hold).at(0).args[0], made.address());
}

// The still kinds' behaviours hand back the gate's answer.
TEST_F(WheelTest, TheStillKindsBehavioursReturnTheGatesAnswer) {
    static bool answer = false;
    velm_native_enemy_update_gate.install(
        [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return answer; });
    for (const bool a : {true, false}) {
        answer = a;
        for (const std::uint32_t behaviour : {fn::velm_s6_8023F214, fn::velm_s6_8023F3D0}) {
            ctx.r[2] = 77;
            call().call_at(behaviour);
            EXPECT_EQ(ctx.r[2], a ? 1u : 0u) << std::hex << behaviour;
        }
    }
}

// Kind 576 from creation height 375 with the amplitude factor 0.125 (A = 50) and the angle factor
// 0.5, the sine stood in at 0.5: its first tick has phase 4 and height 375 + 50 + 25; the phase is
// back at 0 after 90 ticks.
TEST_F(WheelTest, Kind576SwingsAboveItsCreationHeightOnceCreatedWithFlag60) {
    mem.set_f64(kSwingAmplitudeFactor, 0.125);
    mem.set_f64(kSwingAngleFactor, 0.5);
    sine = 0.5f;
    created = made.address();
    call().call(velm_s6_8023F3D8);
    EXPECT_EQ(made.state, 1);
    set_flag(kTargetFlag);
    call().call(velm_s6_8023F3D8);
    EXPECT_EQ(made.state, kSwinging);

    work.home_y = 375;
    object.x = 3.5f;
    object.y = 12.0f;
    call().call(velm_s6_8023F59C);
    EXPECT_EQ(bits(object.y), bits(12.0f)) << "state 1 never moves";
    enter(kSwinging);
    work.counter[0] = 33;
    call().call(velm_s6_8023F59C);
    EXPECT_EQ(bits(work.target_scale), bits(50.0f));
    EXPECT_EQ(work.counter[0], 4);
    EXPECT_EQ(bits(sine_arguments.back()), bits(2.0f));
    EXPECT_EQ(bits(object.y), bits(450.0f));
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.back(), site::kSwingHeightSite);
    for (int t = 1; t < 90; ++t) {
        call().call(velm_s6_8023F59C);
    }
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(bits(object.x), bits(3.5f));
}

}  // namespace section06_wheel_and_flag60_test
