// Section 12's touch plate, its risers, the slider and the flag-removed object, kinds 489 and
// 497-500, through their spawn, contact and behaviour routines.
#include "game/section12/plates_and_risers.h"
#include "game/section03/item_use.h"
#include "game/section12/addresses.h"
#include "section12_world.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace section12_plates_and_risers_test {

using namespace game::section12;
using namespace section12_world;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

constexpr std::int32_t kSinking = 2;

class PlatesAndRisersTest : public Section12Test {
protected:
    PlatesAndRisersTest() {
        stand_ins({fn0::velm_object_part_create_model, fn0::velm_object_part_attach_node, fn3::velm_item_use_done_set});
        work.home_y = 120;
    }
    // The record of an object of `kind` in pool slot `slot`, in `state`, its set-up done (started
    // byte 1).
    std::uint32_t pool_object(std::int32_t slot, std::int16_t kind, std::int32_t state) {
        const velm_object_record r{mem, game::section03::object_record_address(slot)};
        const std::uint32_t w = 0x80516000 + 0x200 * static_cast<std::uint32_t>(slot);
        r.state = state;
        r.work = w;
        velm_object_work{mem, w}.kind = kind;
        velm_object_work{mem, w}.first_call = 1;
        return r.address();
    }
    velm_object_work work_of(const velm_object_record& r) const { return velm_object_work{mem, r.work}; }
    // One tick of the object at `record`: its behaviour, then the object pass's vertical move
    // (pitch 90 down, 270 up) at its vertical speed.
    void tick(const velm_object_record& r, std::uint32_t behaviour) {
        mem.set_u32(game::section03::kCurrentObject, r.address());
        mem.set_u32(game::section03::kCurrentWork, r.work);
        call().call_at(behaviour);
        const velm_object_work w{mem, r.work};
        const float step = w.vertical_speed;
        r.y = w.pitch == 270.0f ? r.y + step : r.y - step;
        mem.set_u32(game::section03::kCurrentObject, object.address());
        mem.set_u32(game::section03::kCurrentWork, kWork);
    }
    std::size_t count(std::uint32_t address) const { return recent(address).size(); }
    std::uint32_t sound_effect(std::size_t n) const { return recent(fn0::velm_object_play_sound)[n].args[2]; }
};

// The plate spawns with its group from the spawn point and its child at its own place.
TEST_F(PlatesAndRisersTest, ThePlateKeepsItsGroupAndGetsItsChild) {
    created = made.address();
    made.x = 12.5f;
    made.y = -4.25f;
    made.z = 88.0f;
    made.rotation_y = 45.5f;
    spawn_at(-300, 40, 500, 90, 2);
    call().call_at(fn::velm_s12_8023E410);
    ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], kPlateList);
    EXPECT_EQ(made_work.counter[8], 2);
    const auto children = recent(fn3::velm_object_create_child);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].args,
              (std::array<std::uint32_t, 4>{made.address(), 0, game::section03::kPlateChildList, bits(12.5f)}));

    created = 0;
    forget_calls();
    call().call_at(fn::velm_s12_8023E410);
    EXPECT_EQ(count(fn3::velm_object_create_child), 0u);
}

// Touched, the plate sinks until 20 below its creation height and starts the first riser of its
// group's kind, leaving that riser's set-up to the riser; a pressed plate is not pressed again.
TEST_F(PlatesAndRisersTest, ALandingPlateStartsTheFirstRiserOfItsGroup) {
    struct Case {
        std::int16_t group;
        std::int16_t riser_kind;
    };
    for (const Case c : {Case{1, kGroupOneRiserKind}, Case{2, kGroupTwoRiserKind}, Case{5, kGroupTwoRiserKind}}) {
        SCOPED_TRACE(c.group);
        const velm_object_record other{mem, pool_object(31, c.riser_kind == 497 ? 498 : 497, 1)};
        const velm_object_record first{mem, pool_object(32, c.riser_kind, 1)};
        const velm_object_record second{mem, pool_object(33, c.riser_kind, 1)};
        object.state = 1;
        object.y = 120.0f;
        work.counter[0] = 0;
        work.counter[8] = c.group;
        work.first_call = 0;
        contact(3, game::section03::kNoHitPart);
        call().call_at(0x8023E4D8);
        contact(3, game::section03::kNoHitPart);
        forget_calls();
        call().call_at(0x8023E4D8);
        EXPECT_EQ(count(fn0::velm_object_play_sound), 0u) << "pressed already";
        ASSERT_EQ(object.state, kSinking);
        int ticks = 0;
        while (object.state == kSinking && ticks < 10) {
            call().call(velm_s12_8023E798);
            object.y = object.y - 10.0f;
            ++ticks;
        }
        object.y = object.y + 10.0f;
        EXPECT_EQ(ticks, 3);
        EXPECT_EQ(bits(object.y), bits(100.0f));
        EXPECT_EQ(first.state, kRiserRising);
        EXPECT_EQ(work_of(first).first_call, 1);
        EXPECT_EQ(second.state, 1);
        EXPECT_EQ(other.state, 1);
        EXPECT_EQ(count(fn3::velm_object_set_vertical_velocity_from_pitch), 3u);
        EXPECT_EQ(work.counter[0], 1) << "still pressed at the bottom";
    }
}

// At the bottom the plate waits for its riser to be down (state 1), and only at exactly 20 below
// its creation height; then it rises back at 10 a tick and can be pressed again at the top.
TEST_F(PlatesAndRisersTest, ARestingPlateRisesBackOnceItsRiserIsDown) {
    struct Case {
        float height;
        std::int32_t riser_state;
        bool rises;
    };
    const Case cases[] = {{100.0f, 1, true}, {100.0f, 3, false}, {100.5f, 1, false}, {120.0f, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        pool_object(31, kGroupOneRiserKind, c.riser_state);
        object.state = 1;
        object.y = c.height;
        work.counter[8] = 1;
        work.first_call = 1;
        call().call(velm_s12_8023E798);
        EXPECT_EQ(object.state, c.rises ? kPlateRising : 1);
        EXPECT_EQ(work.first_call, c.rises ? 0 : 1);
    }
    pool_object(31, 0, 1);
    object.y = 100.0f;
    object.state = 1;
    call().call(velm_s12_8023E798);
    EXPECT_EQ(object.state, 1) << "no riser";

    object.state = kPlateRising;
    work.first_call = 0;
    work.counter[0] = 1;
    int ticks = 0;
    while (object.state == kPlateRising && ticks < 10) {
        call().call(velm_s12_8023E798);
        EXPECT_EQ(bits(work.pitch), bits(270.0f));
        object.y = object.y + 7.5f;
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(bits(object.y), bits(127.5f)) << "placed at 120, then moved by the pass";
    EXPECT_EQ(bits(work.vertical_speed), bits(0.0f));
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.first_call, 0);
}

// The whole pair: touched, the plate sinks onto 100 (from 120) and starts its riser, which rises
// 11 moves of 20 (the 12th tick stops it) onto 520 from 300, stays while the player is within 900,
// comes down onto 300 once the player has gone, and the plate rises back onto 120, pressable.
TEST_F(PlatesAndRisersTest, ThePlateAndItsRiserRunTheirCycleAtExactHeights) {
    const velm_object_record riser{mem, pool_object(31, kGroupOneRiserKind, 1)};
    work_of(riser).home_y = 300;
    work_of(riser).first_call = 0;
    riser.y = 300.0f;
    object.y = 120.0f;
    work.counter[8] = 1;
    work.first_call = 0;
    player_distance = 899.5f;
    contact(3, game::section03::kNoHitPart);
    call().call_at(0x8023E4D8);
    float plate_low = object.y;
    float riser_high = riser.y;
    int ticks = 0;
    int riser_up_ticks = 0;
    for (; ticks < 200 && !(object.state == 1 && work.counter[0] == 0); ++ticks) {
        tick(object, fn::velm_s12_8023E798);
        tick(riser, fn::velm_s12_8023DF60);
        plate_low = std::min<float>(plate_low, object.y);
        riser_high = std::max<float>(riser_high, riser.y);
        if (riser.state == kRiserUp && ++riser_up_ticks == 5) {
            player_distance = 900.0f;
        }
    }
    EXPECT_EQ(bits(plate_low), bits(100.0f));
    EXPECT_EQ(bits(riser_high), bits(520.0f));
    EXPECT_EQ(bits(riser.y), bits(300.0f));
    EXPECT_EQ(riser.state, 1);
    EXPECT_EQ(bits(object.y), bits(120.0f));
    // 3 sinking, the riser rising from the third on (12), 4 more up, 12 down, 1 resting check and
    // 3 rising back.
    EXPECT_EQ(ticks, 34);
}

// The plate's vertical velocity follows its pitch every tick, whatever its state.
TEST_F(PlatesAndRisersTest, ThePlatesVelocityFollowsItsPitchInEveryState) {
    for (const std::int32_t state : {1, 2, 3, 7}) {
        object.state = state;
        object.y = 300.0f;
        forget_calls();
        call().call(velm_s12_8023E798);
        EXPECT_EQ(count(fn3::velm_object_set_vertical_velocity_from_pitch), 1u) << state;
    }
}

struct RiserCase {
    std::int16_t kind;
    std::uint32_t spawn;
    std::uint32_t behaviour;
    std::uint32_t list;
    float radius;
    float raised_by;
    int ticks;
};
const RiserCase kRisers[] = {
    {497, fn::velm_s12_8023DCB0, fn::velm_s12_8023DF60, 0x8023FAB0, 900.0f, 240.0f, 12},
    {498, fn::velm_s12_8023E040, fn::velm_s12_8023E330, 0x8023FAC8, 800.0f, 220.0f, 11},
};

// A riser made within its radius of the player starts up, its added height above the spawn point.
TEST_F(PlatesAndRisersTest, ARiserMadeNearThePlayerStartsUp) {
    created = made.address();
    for (const RiserCase& c : kRisers) {
        for (const float distance : {c.radius - 0.5f, c.radius}) {
            SCOPED_TRACE(distance);
            made.state = 1;
            made.y = 40.0f;
            player_distance = distance;
            forget_calls();
            call().call_at(c.spawn);
            EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], c.list);
            const bool near = distance < c.radius;
            EXPECT_EQ(made.state, near ? 3 : 1);
            EXPECT_EQ(bits(made.y), bits(near ? 40.0f + c.raised_by : 40.0f));
        }
    }
}

// Started, a riser rises at 20 a tick for its count of ticks with its sound, stays up while the
// player is within its radius, and comes down for as many ticks onto its creation height.
TEST_F(PlatesAndRisersTest, ARiserRisesStaysUpWhileThePlayerIsNearAndComesDown) {
    for (const RiserCase& c : kRisers) {
        SCOPED_TRACE(c.kind);
        object.state = kRiserRising;
        work.first_call = 0;
        work.counter[8] = 1;
        work.counter[0] = 7;
        object.y = 120.0f;
        player_distance = c.radius - 1.0f;
        forget_calls();
        int ticks = 0;
        while (object.state == kRiserRising && ticks < 20) {
            call().call_at(c.behaviour);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(bits(work.pitch), bits(270.0f));
        EXPECT_EQ(bits(work.vertical_speed), bits(0.0f));
        ASSERT_EQ(count(fn0::velm_object_play_sound), 1u);
        EXPECT_EQ(sound_effect(0), 237u);
        EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[1], 2u);
        ASSERT_EQ(count(fn0::velm_object_stop_sound), 1u);
        EXPECT_EQ(recent(fn0::velm_object_stop_sound)[0].args[1], 2u);
        EXPECT_EQ(work.first_call, 0);

        for (int n = 0; n < 30; ++n) {
            call().call_at(c.behaviour);
        }
        EXPECT_EQ(object.state, kRiserUp) << "the player stays near";
        EXPECT_EQ(count(fn0::velm_object_play_sound), 1u);

        player_distance = c.radius;
        object.y = 355.0f;
        ticks = 0;
        while (object.state == kRiserUp && ticks < 20) {
            call().call_at(c.behaviour);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(bits(work.pitch), bits(90.0f));
        EXPECT_EQ(bits(object.y), bits(120.0f));
        EXPECT_EQ(count(fn0::velm_object_play_sound), 2u);
        EXPECT_EQ(count(fn0::velm_object_stop_sound), 2u);
        EXPECT_EQ(count(fn3::velm_object_set_vertical_velocity_from_pitch), static_cast<std::size_t>(2 * c.ticks + 30));
    }
}

// Landed, the group-two riser raises the first plate whose group is 2, not touching its set-up;
// the group-one riser raises none.
TEST_F(PlatesAndRisersTest, OnlyTheGroupTwoRisersLandingRaisesTheFirstGroupTwoPlate) {
    for (const RiserCase& c : kRisers) {
        SCOPED_TRACE(c.kind);
        const velm_object_record plates[] = {
            {mem, pool_object(31, 489, 1)}, {mem, pool_object(32, 489, 1)}, {mem, pool_object(33, 489, 1)}};
        const std::int16_t groups[] = {5, 2, 2};
        for (int n = 0; n < 3; ++n) {
            work_of(plates[n]).counter[8] = groups[n];
        }
        object.state = kRiserUp;
        work.first_call = 1;
        work.counter[1] = 1;
        work.counter[0] = static_cast<std::int16_t>(c.ticks - 1);
        call().call_at(c.behaviour);
        ASSERT_EQ(object.state, 1);
        EXPECT_EQ(plates[0].state, 1);
        EXPECT_EQ(plates[1].state, c.kind == 498 ? 3 : 1);
        EXPECT_EQ(work_of(plates[1]).first_call, 1);
        EXPECT_EQ(plates[2].state, 1);
    }
}

// With event flag 20 set, the risers and the slider make their second model once, node 1 of the
// first model linked to node 0 of the second.
TEST_F(PlatesAndRisersTest, FlagTwentyGivesTheRisersAndTheSliderTheirSecondModelOnce) {
    for (const std::uint32_t behaviour : {fn::velm_s12_8023DF60, fn::velm_s12_8023E330, fn::velm_s12_8023E9A8}) {
        for (const bool flag20 : {false, true}) {
            SCOPED_TRACE(flag20);
            set_flags(flag20 ? std::initializer_list<std::uint32_t>{20} : std::initializer_list<std::uint32_t>{19});
            object.state = 1;
            work.counter[8] = 0;
            forget_calls();
            call().call_at(behaviour);
            call().call_at(behaviour);
            const auto models = recent(fn0::velm_object_part_create_model);
            const auto links = recent(fn0::velm_object_part_attach_node);
            ASSERT_EQ(models.size(), flag20 ? 1u : 0u);
            ASSERT_EQ(links.size(), models.size());
            EXPECT_EQ(work.counter[8], flag20 ? 1 : 0);
            if (flag20) {
                EXPECT_EQ(models[0].args, (std::array<std::uint32_t, 4>{object.address(), 1, 1, models[0].args[3]}));
                EXPECT_EQ(links[0].args, (std::array<std::uint32_t, 4>{object.address(), 0, 1, 1}));
            }
        }
    }
}

// The slider is made only while flag 22 is clear. In state 100 it moves nine ticks at 26 along its
// yaw turned by 270 degrees, then stops its sound, sets flag 22, ends the trigger's wait and goes.
TEST_F(PlatesAndRisersTest, TheSliderSlidesNineTicksThenSetsFlag22AndGoes) {
    created = made.address();
    set_flags({22});
    call().call_at(fn::velm_s12_8023E824);
    EXPECT_EQ(count(fn3::velm_object_create_group), 0u);
    set_flags({});
    call().call_at(fn::velm_s12_8023E824);
    ASSERT_EQ(count(fn3::velm_object_create_group), 1u);
    EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], kSliderList);

    object.rotation_y = 135.5f;
    object.state = kSliding;
    work.first_call = 0;
    work.counter[0] = 4;
    forget_calls();
    for (int n = 0; n < 9; ++n) {
        call().call_at(fn::velm_s12_8023E9A8);
    }
    EXPECT_EQ(bits(work.heading), bits(45.5f));
    EXPECT_EQ(bits(work.speed), bits(26.0f));
    EXPECT_EQ(count(fn3::velm_object_set_velocity_from_heading), 9u);
    EXPECT_EQ(count(fn3::velm_object_destroy_with_drop), 0u);
    EXPECT_FALSE(flag(22));
    call().call_at(fn::velm_s12_8023E9A8);
    EXPECT_EQ(count(fn3::velm_object_set_velocity_from_heading), 9u);
    EXPECT_EQ(count(fn0::velm_object_stop_sound), 1u);
    EXPECT_TRUE(flag(22));
    const auto done = recent(fn3::velm_item_use_done_set);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].args[0], 1u);
    EXPECT_EQ(count(fn3::velm_object_destroy_with_drop), 1u);
}

// Kind 500 is made while the flag its spawn point names is clear (flag 0 too; a number past the
// flags names none) and removed by the first tick after that flag is set.
TEST_F(PlatesAndRisersTest, Kind500StaysUntilItsFlagIsSet) {
    struct Case {
        std::int16_t parameter;
        bool set_before;
        bool made;
    };
    const Case cases[] = {{0, false, true}, {0, true, false}, {7, false, true}, {7, true, false}, {-5, false, true}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        set_flags(c.set_before && c.parameter >= 0
                      ? std::initializer_list<std::uint32_t>{static_cast<std::uint32_t>(c.parameter)}
                      : std::initializer_list<std::uint32_t>{});
        made_work.counter[8] = 99;
        forget_calls();
        spawn_at(10, 20, 30, 0, c.parameter);
        call().call_at(fn::velm_s12_8023EA5C);
        ASSERT_EQ(count(fn3::velm_object_create_group), c.made ? 1u : 0u);
        EXPECT_EQ(made_work.counter[8], c.made ? c.parameter : 99);
    }

    for (const std::int16_t watched : {0, 7, -5}) {
        SCOPED_TRACE(watched);
        set_flags({});
        work.counter[8] = watched;
        work.first_call = 0;
        object.state = 4;
        forget_calls();
        call().call_at(fn::velm_s12_8023EB18);
        call().call_at(fn::velm_s12_8023EB18);
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
        EXPECT_EQ(count(fn3::velm_object_destroy_with_drop), 0u);
        if (watched >= 0) {
            set_flag(static_cast<std::uint32_t>(watched));
        }
        call().call_at(fn::velm_s12_8023EB18);
        EXPECT_EQ(count(fn3::velm_object_destroy_with_drop), watched >= 0 ? 1u : 0u);
    }
}

}  // namespace section12_plates_and_risers_test
