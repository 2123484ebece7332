// Section 6's enemy pair, kinds 357 and 358, its sinking object, kind 496, and its touch plate
// and lift, kinds 491 and 490, through their spawn, contact and behaviour routines.
#include "game/section03/contact_handling.h"
#include "game/section03/world_module.h"
#include "game/section06/addresses.h"
#include "game/section06/enemy_pair.h"
#include "game/section06/hook_sites.h"
#include "game/section06/plate_and_lift.h"
#include "game/section06/sinking_object.h"
#include "section06_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section06_touch_objects_test {

using namespace game::section06;
using namespace section06_world;

class TouchObjectsTest : public Section06Test {
protected:
    TouchObjectsTest() {
        stand_ins({fn3::velm_object_destroy_with_drop, fn0::velm_object_stop_sound, fn3::velm_object_set_scale});
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) {
            const std::uint32_t sp = static_cast<std::uint32_t>(c->r[29]);
            child_stack = {mem.u32(sp + 16), mem.u32(sp + 20), mem.u32(sp + 24)};
        });
        stand_in_floor_probe();
        object.x = 210.5f;
        object.y = 33.25f;
        object.z = -71.75f;
        object.rotation_y = 123.5f;
    }
    bool destroyed() const { return !recent(fn3::velm_object_destroy_with_drop).empty(); }

    std::array<std::uint32_t, 3> child_stack{};
};

// The spawn point's variant and flag 15 choose the group; the enemies keep their variant.
TEST_F(TouchObjectsTest, TheEnemyPairsSpawnFollowsItsVariantAndFlag15) {
    struct Case {
        std::int16_t variant;
        bool flag15;
        std::uint32_t list;
        std::uint32_t script;
    };
    const Case cases[] = {{1, false, kEnemyPairList, kEnemyPairScript},
                          {2, false, kEnemyPairList, kEnemyPairScript},
                          {1, true, kEnemyRemainsList, kEnemyRemainsScript},
                          {0, true, kEnemyPairList, kEnemyPairScript}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " flag " << c.flag15);
        call(velm_event_flag_clear, {kEnemyDownFlag});
        if (c.flag15) {
            set_flag(kEnemyDownFlag);
        }
        made_work.counter[8] = -5;
        forget_calls();
        spawn_at(-400, 25, 900, 270, c.variant);
        call().call_at(0x8023E1E4);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args[0], c.list);
        EXPECT_EQ(groups[0].args[1], bits(-400.0f));
        EXPECT_EQ(groups[0].args[2], bits(25.0f));
        EXPECT_EQ(groups[0].args[3], bits(900.0f));
        EXPECT_EQ(group_headings.back(), bits(270.0f));
        const auto sprites = recent(fn0::velm_object_part_start_sprite_anim);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].args[0], made.address());
        EXPECT_EQ(sprites[0].args[1], 2u);
        EXPECT_EQ(sprites[0].args[2], c.script);
        EXPECT_EQ(made_work.counter[8], c.list == kEnemyPairList ? c.variant : -5);
    }
}

// Shot down, an enemy leaves its remains facing its yaw where it stood and is destroyed; variant 1
// sets flag 15, also when no remains could be created.
TEST_F(TouchObjectsTest, ADefeatedEnemyLeavesItsRemainsAndItsVariant1SetsFlag15) {
    struct Case {
        std::int16_t variant;
        std::uint32_t remains;
        bool flag15;
    };
    const Case cases[] = {{1, made.address(), true}, {2, made.address(), false}, {1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " remains " << c.remains);
        call(velm_event_flag_clear, {kEnemyDownFlag});
        created = c.remains;
        forget_calls();
        work.counter[8] = c.variant;
        enter(10);
        call().call_at(fn::velm_s6_8023E4C0);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args[0], kEnemyRemainsList);
        EXPECT_EQ(groups[0].args[1], bits(210.5f));
        EXPECT_EQ(groups[0].args[2], bits(33.25f));
        EXPECT_EQ(groups[0].args[3], bits(-71.75f));
        EXPECT_EQ(group_headings.back(), bits(123.5f));
        EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim).size(), c.remains != 0 ? 1u : 0u);
        EXPECT_EQ(flag(kEnemyDownFlag), c.flag15);
        ASSERT_TRUE(destroyed());
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop)[0].args[0], object.address());
    }
}

// The standard contact at kind 357's descriptor word: a hit flashes, the last hit point defeats,
// deflections, touches and examinations change nothing.
TEST_F(TouchObjectsTest, Kind357sContactFlashesOnAHitAndIsDefeatedByTheLast) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        std::int16_t flash;
        std::uint8_t started;
    };
    const Case cases[] = {{1, 1, 30, 1}, {0, 10, 0, 0}, {2, 1, 7, 1}, {3, 1, 7, 1}, {4, 1, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        object.state = 1;
        work.first_call = 1;
        work.hit_flash = 7;
        contact(c.code, game::section03::kNoHitPart);
        call().call_at(0x8023E348);
        EXPECT_EQ(object.state, c.state);
        EXPECT_EQ(work.hit_flash, c.flash);
        EXPECT_EQ(work.first_call, c.started);
    }
}

// Both enemies stand on the ground under their next position: the second height where the probe
// says it applies, else the first; they never move on their own, and kind 358 keeps full scale.
TEST_F(TouchObjectsTest, TheEnemiesStandOnTheGroundTheProbeFinds) {
    for (const std::uint32_t behaviour : {fn::velm_s6_8023E4C0, fn::velm_s6_8023E13C}) {
        for (const std::uint32_t second : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << std::hex << behaviour << " second " << second);
            second_applies = second;
            enter(1);
            work.velocity_x = 3.5f;
            work.velocity_y = -2.25f;
            work.velocity_z = 1.75f;
            forget_calls();
            call().call_at(behaviour);
            EXPECT_EQ(bits(object.y), bits(second != 0 ? 44.75f : 15.5f));
            EXPECT_EQ(bits(work.velocity_x), bits(0.0f));
            EXPECT_EQ(bits(work.velocity_y), bits(0.0f));
            EXPECT_EQ(bits(work.velocity_z), bits(0.0f));
            const auto probes = recent(fn3::velm_object_probe_next_position);
            ASSERT_EQ(probes.size(), 1u);
            EXPECT_EQ(probes[0].args[0], object.address());
            EXPECT_EQ(probes[0].args[3], bits(0.0f));
            const auto scales = recent(fn3::velm_object_set_scale);
            if (behaviour == fn::velm_s6_8023E13C) {
                ASSERT_EQ(scales.size(), 1u);
                EXPECT_EQ(scales[0].args[1], 0u);
                EXPECT_EQ(scales[0].args[2], bits(1.0f));
            } else {
                EXPECT_TRUE(scales.empty());
            }
        }
    }
}

// Kind 496 appears only while flag 15 is clear; once set it switches its script on that tick,
// starts sinking nine ticks later with sound 237 and is removed at 200 below its creation height.
TEST_F(TouchObjectsTest, Kind496SinksAwayNineTicksAfterFlag15) {
    created = made.address();
    spawn_at(10, 60, 20, 0, 0);
    call().call(velm_s6_8023DEB0);
    ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_object_part_start_sprite_anim).at(0).args[2], kKind496StandScript);

    enter(1);
    work.counter[0] = 4;
    call().call(velm_s6_8023E0D8);
    EXPECT_EQ(work.counter[0], 0) << "set up afresh";
    call().call(velm_s6_8023E0D8);
    set_flag(kEnemyDownFlag);
    forget_calls();
    call().call(velm_s6_8023E0D8);
    const auto sprites = recent(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].args[0], object.address());
    EXPECT_EQ(sprites[0].args[2], kKind496FlagScript);
    for (int n = 1; n < 9; ++n) {
        call().call(velm_s6_8023E0D8);
        EXPECT_EQ(object.state, 1) << n;
    }
    call().call(velm_s6_8023E0D8);
    EXPECT_EQ(object.state, kKind496Sinking);
    EXPECT_EQ(work.first_call, 0);

    work.home_y = 60;
    for (const float y : {60.0f, -139.5f}) {
        object.y = y;
        call().call(velm_s6_8023E0D8);
        EXPECT_FALSE(destroyed()) << y;
    }
    const auto sounds = recent(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[1], 2u);
    EXPECT_EQ(sounds[0].args[2], 237u);
    EXPECT_EQ(sounds[0].args[3], 0u);
    EXPECT_EQ(bits(work.pitch), bits(90.0f));
    EXPECT_EQ(bits(work.vertical_speed), bits(30.0f));
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 2u);
    object.y = -140.0f;
    call().call(velm_s6_8023E0D8);
    EXPECT_TRUE(destroyed());
    EXPECT_EQ(recent(fn0::velm_object_stop_sound).at(0).args[1], 2u);

    forget_calls();
    call().call(velm_s6_8023DEB0);
    EXPECT_TRUE(recent(fn3::velm_object_create_group).empty()) << "flag 15 set: none created";
}

TEST_F(TouchObjectsTest, ThePlateReactsOnlyToThePlayersFirstTouchOfItself) {
    struct Case {
        std::int32_t code;
        std::int32_t child;
        std::int16_t phase;
        bool reacts;
    };
    const Case cases[] = {{3, -1, 0, true},  {3, 0, 0, false},  {3, 2, 0, false},  {0, -1, 0, false},
                          {1, -1, 0, false}, {2, -1, 0, false}, {4, -1, 0, false}, {3, -1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " child " << c.child << " phase " << c.phase);
        object.state = 1;
        work.counter[0] = c.phase;
        forget_calls();
        contact(c.code, c.child);
        call().call_at(fn::velm_s6_8023E7C8);
        EXPECT_EQ(object.state, c.reacts ? kPlateSinking : 1);
        EXPECT_EQ(work.counter[0], c.reacts ? 1 : c.phase);
        const auto sounds = recent(fn0::velm_object_play_sound);
        ASSERT_EQ(sounds.size(), c.reacts ? 1u : 0u);
        if (c.reacts) {
            EXPECT_EQ(sounds[0].args[1], 0u);
            EXPECT_EQ(sounds[0].args[2], 224u);
        }
    }
}

// The plate spawns with its child at its own place; touched, it sinks 10 a tick (the object pass
// moves it here) and lands exactly 20 below its creation height, starting only the first lift.
TEST_F(TouchObjectsTest, ATouchedPlateLandsTwentyBelowItsCreationHeightAndStartsTheFirstLift) {
    created = made.address();
    made.x = 12.5f;
    made.y = -4.25f;
    made.z = 88.0f;
    made.rotation_y = 45.5f;
    call().call(velm_s6_8023E714);
    const auto children = recent(fn3::velm_object_create_child);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].args[0], made.address());
    EXPECT_EQ(children[0].args[1], 0u);
    EXPECT_EQ(children[0].args[2], game::section03::kPlateChildList);
    EXPECT_EQ(children[0].args[3], bits(12.5f));
    EXPECT_EQ(child_stack, (std::array<std::uint32_t, 3>{bits(-4.25f), bits(88.0f), bits(45.5f)}));

    // Two lifts in the pool, in slots 31 and 32, and a plate at height 123.5 from 120.
    const std::uint32_t lift_work[] = {0x80516000, 0x80516200};
    const game::section00::velm_object_record lifts[] = {{mem, game::section03::object_record_address(31)},
                                                         {mem, game::section03::object_record_address(32)}};
    for (std::int32_t n = 0; n < 2; ++n) {
        lifts[n].state = 1;
        lifts[n].work = lift_work[n];
        game::section03::velm_object_work{mem, lift_work[n]}.kind = kLiftKind;
    }
    work.home_y = 120;
    object.y = 123.5f;
    work.first_call = 0;  // as created: state 1 never starts anything
    contact(3, game::section03::kNoHitPart);
    call().call_at(fn::velm_s6_8023E7C8);
    forget_calls();
    int ticks = 0;
    while (object.state == kPlateSinking && ticks < 10) {
        call().call(velm_s6_8023E94C);
        object.y = object.y - 10.0f;
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
    object.y = object.y + 10.0f;  // the landing tick's velocity is 0
    EXPECT_EQ(bits(object.y), bits(100.0f));
    EXPECT_EQ(bits(work.vertical_speed), bits(0.0f));
    EXPECT_EQ(bits(work.pitch), bits(90.0f));
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(lifts[0].state, kLiftRunning);
    EXPECT_EQ(lifts[1].state, 1);
    const auto effects = recent(fn3::velm_object_create_group);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].args[0], game::section03::kPlateEffectList);
    EXPECT_EQ(effects[0].args[1], bits(210.5f));
    EXPECT_EQ(effects[0].args[2], bits(123.5f));
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 4u);
}

// The lift's height from a cosine stood in (1 at 0, else 0.25, so 250 and 606.25) with the angle
// factor 0.5: it rests 51 ticks at 250, follows its phase 3 degrees a tick through 357 (119
// ticks), and is back at 250 for another rest 120 ticks after the first rest's last; x and z never
// change.
TEST_F(TouchObjectsTest, TheLiftRestsAt250For51TicksThenCyclesBackIn120) {
    std::vector<float> cos_arguments;
    stand_in(fn0::velm_cosf, [&cos_arguments](std::uint8_t*, guest_context* c) {
        const float x = guest_fpr_s(c, 12);
        cos_arguments.push_back(x);
        guest_set_fpr_s(c, 0, x == 0.0f ? 1.0f : 0.25f);
    });
    mem.set_f64(kLiftAngleFactor, 0.5);
    call().call(velm_s6_8023E6C0);
    EXPECT_EQ(bits(object.y), bits(33.25f)) << "state 1: the lift waits";
    enter(kLiftRunning);
    std::vector<float> heights;
    for (int t = 0; t < 51 + 120 + 52; ++t) {
        call().call(velm_s6_8023E6C0);
        heights.push_back(object.y);
    }
    for (int t = 0; t < 51; ++t) {
        EXPECT_EQ(bits(heights[t]), bits(250.0f)) << t;
        EXPECT_EQ(bits(heights[170 + t]), bits(250.0f)) << 170 + t;
    }
    for (int t = 51; t < 170; ++t) {
        EXPECT_EQ(bits(heights[t]), bits(606.25f)) << t;
    }
    EXPECT_EQ(bits(heights[221]), bits(606.25f));
    EXPECT_EQ(bits(cos_arguments[51]), bits(1.5f));
    EXPECT_EQ(bits(cos_arguments[52]), bits(3.0f));
    EXPECT_EQ(bits(cos_arguments[169]), bits(178.5f)) << "phase 357";
    EXPECT_EQ(bits(object.x), bits(210.5f));
    EXPECT_EQ(bits(object.z), bits(-71.75f));
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.back(), site::kLiftHeightSite);
}

// The height goes through its site in f2, where the native layer may hand back its own.
TEST_F(TouchObjectsTest, TheLiftsHeightIsStoredAsTheSiteLeavesF2) {
    velm_native_enemy_equation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t s) {
        if (s == site::kLiftHeightSite) {
            guest_set_fpr_s(c, 2, guest_fpr_s(c, 2) + 0.5f);
        }
    });
    const float cosine = 1.0f;
    answer_float(fn0::velm_cosf, cosine);
    enter(kLiftRunning);
    call().call(velm_s6_8023E6C0);
    EXPECT_EQ(bits(object.y), bits(250.5f));
}

}  // namespace section06_touch_objects_test
