// The world section's own kinds: the walking body that dies at its first obstacle, the breakable
// container and its prize, and the area exit with its destinations.
#include "../section00/trig_constants.h"
#include "game/section00/model_instance.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/animated_kinds.h"
#include "game/section03/contact_handling.h"
#include "game/section03/container_kinds.h"
#include "game/section03/exit_kinds.h"
#include "game/section03/functions.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_update.h"
#include "game/section03/stage_setup.h"
#include "game/section03/walking_kinds.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace world_kinds_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;
namespace globals = game::section03::velm_world_globals;

constexpr std::uint32_t kArea = 0x80610000;
constexpr std::uint32_t kDestinations = 0x80610040;
constexpr std::uint32_t kPrizeTable = 0x801FC514;
constexpr std::uint32_t kSpecialPrize = 0x802305A4;

class WorldKindTest : public ObjectWorldTest {
protected:
    WorldKindTest() {
        velm_spawn_context{mem, kSpawnContext}.spawn_point = -1;
        mem.set_u32(kPlayerObject, object_record_address(1));
        mem.set_u32(kPlayerParameters, 0x8021D4D0);
        mem.set_u32(globals::kCurrentArea, kArea);
        velm_area_record{mem, kArea}.exit_table = kDestinations;
        stand_ins({fn::velm_player_enter_free_state, fn::velm_player_enter_flight_stand, fn::velm_player_enter_held});
        plant_asset(6, kAnimationItem, 0x80481000);
        section00_test::plant_trig_constants(mem);
        mem.set_f64(kHeadingVelocityRadians, std::numbers::pi / 180.0);
        mem.set_f64(kUnsignedWordLift, 4294967296.0);
    }
    static constexpr std::uint16_t kAnimationItem = 401;
    // A body of kind 134 with one animation, as its walk starts it.
    std::int32_t body(float yaw) {
        return slot_of(create_group(list(objects({object(134, {0xFFF2, 1, kAnimationItem})})), 0.0f, 0.0f, 0.0f, yaw));
    }
    void plant_at(std::uint32_t at, std::uint16_t k, const std::vector<std::uint16_t>& more = {}) const {
        const std::vector<std::uint16_t> values = objects({object(k, more)});
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_u16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
    }
    void spawn(guest_func routine, std::int16_t parameter_a, std::int16_t parameter_d) {
        const velm_spawn_context spawn{mem, kSpawnContext};
        spawn.x = 100;
        spawn.y = 10;
        spawn.z = -50;
        spawn.parameter[1] = parameter_a;
        spawn.parameter5 = parameter_d;
        call(routine);
    }
    void run(std::int32_t slot, guest_func routine) {
        mem.set_u32(kCurrentObject, record(slot).address());
        mem.set_u32(kCurrentWork, record(slot).work);
        call(routine);
    }
    void contact(std::int32_t slot, guest_func routine, std::int32_t code) {
        mem.set_s32(kContactCode, code);
        run(slot, routine);
    }
    std::int32_t slot_of_kind(std::int16_t k) const {
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < 80; ++slot) {
            if (record(slot).state != 0 && work(slot).kind == k) {
                return slot;
            }
        }
        return -1;
    }
    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }
};

TEST_F(WorldKindTest, KindOneThirtyFourFacingAWallDiesOnItsFirstTickAndIsGoneSixtyTicksLater) {
    kind(134).territory_distance_sq = 1;  // any step leaves its ground: the way is blocked
    const std::int32_t body = this->body(30.0f);
    run(body, velm_kind134_update);
    EXPECT_EQ(record(body).state, kBodyDying);
    EXPECT_EQ(work(body).first_call, 0);
    for (std::int32_t tick = 2; tick <= 60; ++tick) {
        run(body, velm_kind134_update);
        ASSERT_EQ(record(body).state, kBodyDying) << tick;
    }
    EXPECT_EQ(bits(record(body).rotation_y), bits(30.0f + 2.0f * 59.0f)) << "spinning two degrees a tick";
    run(body, velm_kind134_update);
    EXPECT_EQ(record(body).state, 0) << "gone on tick 61";
}

TEST_F(WorldKindTest, KindOneThirtyFourTakesHitsAsAFlashAndTheLastAsItsEnd) {
    const std::int32_t body = this->body(0.0f);
    contact(body, velm_kind134_contact, kContactHit);
    EXPECT_EQ(work(body).hit_flash, 30);
    EXPECT_EQ(record(body).state, 1);
    contact(body, velm_kind134_contact, kContactNoDamage);
    EXPECT_EQ(record(body).state, 1);
    contact(body, velm_kind134_contact, kContactHitPointsGone);
    EXPECT_EQ(record(body).state, kBodyDying);
}

class ContainerTest : public WorldKindTest {
protected:
    ContainerTest() {
        plant_at(0x801FC54C, 518);
        plant_at(kSpecialPrize, 200, {0xFFF2, 1, kAnimationItem});
        for (std::uint32_t i = 0; i < kPrizeEntries; ++i) {
            const std::uint32_t prize = 0x80320000 + 0x40 * i;
            plant_at(prize, static_cast<std::uint16_t>(111 + i));
            mem.set_u32(kPrizeTable + 4 * i, prize);
        }
    }
    std::int32_t open_with_parameter(std::int16_t a) {
        spawn(velm_kind518_spawn, a, 0);
        const std::int32_t box = slot_of_kind(518);
        EXPECT_NE(box, -1);
        if (box == -1) {
            return box;
        }
        contact(box, velm_kind518_contact, kContactHitPointsGone);
        EXPECT_EQ(record(box).state, kContainerOpening);
        EXPECT_EQ(work(box).hit_flash, 0);
        // Its opening has already played to the end.
        work(box).first_call = 1;
        const game::section00::velm_model_instance model{mem, record(box).part_handle(0)};
        model.flags = static_cast<std::uint8_t>(model.flags | game::section00::velm_model_instance::kEnded);
        run(box, velm_kind518_update);
        EXPECT_EQ(record(box).state, 0) << "the container is gone";
        return box;
    }
};

TEST_F(ContainerTest, TheSpawnParameterChoosesThePrize) {
    struct Case {
        std::int16_t a;
        std::int16_t prize_kind;  // -1: none
        bool special;
    };
    for (const Case c : {Case{0, 111, false}, Case{13, 124, false}, Case{14, 111, false}, Case{20, 111, false},
                         Case{-1, 113, true}, Case{-12, 124, true}, Case{-13, -1, true}, Case{-32768, -1, true}}) {
        SCOPED_TRACE(c.a);
        open_with_parameter(c.a);
        const std::int32_t prize = c.prize_kind < 0 ? -1 : slot_of_kind(c.prize_kind);
        if (c.prize_kind >= 0) {
            ASSERT_NE(prize, -1);
            EXPECT_EQ(bits(record(prize).y), bits(50.0f))
                << "50 above the container, on the ground the empty room gives";
        }
        for (std::int16_t k = 111; k <= 124; ++k) {
            EXPECT_EQ(slot_of_kind(k) != -1, k == c.prize_kind) << k;
        }
        const std::int32_t special = slot_of_kind(200);
        EXPECT_EQ(special != -1, c.special);
        if (special != -1) {
            EXPECT_EQ(record(special).state, 4);
            EXPECT_EQ(bits(record(special).scale_x), bits(0.001f));
        }
        call(velm_objects_release_all);
    }
}

TEST_F(ContainerTest, AHitThatLeavesHitPointsDoesNotOpenIt) {
    spawn(velm_kind518_spawn, 3, 0);
    const std::int32_t box = slot_of_kind(518);
    contact(box, velm_kind518_contact, kContactHit);
    EXPECT_EQ(record(box).state, 1);
}

class ExitTest : public WorldKindTest {
protected:
    ExitTest() {
        plant_at(0x801FC598, 483);
        plant_at(0x801FC5AC, 484);
        for (std::int32_t n = 0; n < 3; ++n) {
            mem.set_s32(kDestinations + 8u * static_cast<std::uint32_t>(n), 500 + n);
        }
    }
};

TEST_F(ExitTest, KindFourEightyThreeIsPlacedInArea297OnlyWithFlags118And119) {
    set_area(297);
    call(velm_event_flag_set, {118});
    spawn(velm_kind483_spawn, 0, 0);
    EXPECT_EQ(slot_of_kind(483), -1);
    call(velm_event_flag_set, {119});
    spawn(velm_kind483_spawn, 0, 1);
    const std::int32_t exit = slot_of_kind(483);
    ASSERT_NE(exit, -1);
    EXPECT_EQ(work(exit).counter[0], 1) << "the destination selector";
    EXPECT_EQ(bits(record(exit).scale_y), bits(0.35f));
    EXPECT_EQ(bits(record(exit).rotation_x), bits(25.0f));
    EXPECT_EQ(bits(record(exit).y), bits(60.0f));
}

TEST_F(ExitTest, TheTouchFreezesTheWorldAndTheSequenceChangesAreaOnItsTwentiethTick) {
    struct Case {
        std::int16_t area, selector;
        std::vector<std::int32_t> flags;
        std::uint32_t destination;  // 0: the area number 367
    };
    const Case cases[] = {
        {298, 0, {}, kDestinations + 8}, {298, 1, {}, kDestinations + 16},
        {297, 0, {118, 119}, 0},         {297, 0, {118, 119, 125}, kDestinations + 16},
        {258, 0, {}, kDestinations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        set_area(c.area);
        for (const std::int32_t f : c.flags) {
            call(velm_event_flag_set, {static_cast<std::uint32_t>(f)});
        }
        spawn(velm_kind483_spawn, 0, c.selector);
        const std::int32_t exit = slot_of_kind(483);
        ASSERT_NE(exit, -1);
        contact(exit, velm_exit_contact, kContactHit);
        EXPECT_EQ(record(exit).state, 1) << "only the player's touch";
        contact(exit, velm_exit_contact, kContactTouched);
        EXPECT_EQ(record(exit).state, kExitSequence);
        EXPECT_EQ(work(exit).hit_flash, 0);
        mem.set_s32(globals::kAreaChangeState, 0);
        for (std::int32_t tick = 1; tick <= 19; ++tick) {
            run(exit, velm_kind483_update);
        }
        EXPECT_EQ(mem.s32(globals::kAreaChangeState), 0);
        EXPECT_EQ(slot_of_kind(484) != -1, true) << "the two objects it sprouted";
        run(exit, velm_kind483_update);
        EXPECT_NE(mem.s32(globals::kAreaChangeState), 0);
        if (c.destination == 0) {
            EXPECT_EQ(mem.s32(globals::kOwnDestination), 367);
        } else {
            EXPECT_EQ(mem.u32(globals::kAreaChangeDestination), c.destination);
        }
        EXPECT_EQ(work(exit).counter[1], 100);
        call(velm_objects_release_all);
        for (std::int32_t w = 0; w < game::section00::kFlagWords; ++w) {
            game::section00::velm_game_state{mem}.flag_word(w) = 0;
        }
    }
}

TEST_F(WorldKindTest, KindFourEightyFourGrowsForEighteenTicksAndThenKeepsItsHeight) {
    mem.set_f64(0x80211688, std::numbers::pi / 180.0);
    const std::int32_t grower =
        slot_of(create_group(list(objects({object(484, {0xFFF2, 1, kAnimationItem})})), 0.0f, 0.0f, 0.0f, 0.0f));
    for (std::int32_t tick = 1; tick <= 17; ++tick) {
        run(grower, velm_kind484_update);
    }
    EXPECT_EQ(work(grower).counter[0], 85);
    run(grower, velm_kind484_update);
    EXPECT_EQ(work(grower).counter[0], 90);
    const float top = call().f12(static_cast<float>(90 * (std::numbers::pi / 180.0))).call(velm_sinf).f0();
    EXPECT_EQ(bits(record(grower).scale_y), bits(top));
    record(grower).scale_y = 7.0f;
    run(grower, velm_kind484_update);
    EXPECT_EQ(work(grower).counter[0], 90);
    EXPECT_EQ(bits(record(grower).scale_y), bits(7.0f)) << "grown: the height is left alone";
}

TEST_F(WorldKindTest, TheShuttleWithinOneStepOfItsTargetLandsOnItAndTurnsBackInTheSameTick) {
    const std::int32_t shuttle = slot_of(create_group(list(objects({object(263)})), 0.0f, 0.0f, 0.0f, 0.0f));
    mem.set_f32(record(shuttle).work + 0x70, 6.0f);
    mem.set_f32(record(shuttle).work + 0x74, 8.0f);
    mem.set_f32(record(shuttle).work + 0x78, 0.0f);
    run(shuttle, velm_kind263_update);
    EXPECT_EQ(bits(record(shuttle).x), bits(6.0f)) << "6, 8, 0 lies exactly one step away";
    EXPECT_EQ(bits(record(shuttle).y), bits(8.0f));
    EXPECT_EQ(work(shuttle).counter[0], 1) << "now heading for its creation point";
    run(shuttle, velm_kind263_update);
    EXPECT_EQ(bits(record(shuttle).x), bits(0.0f));
    EXPECT_EQ(work(shuttle).counter[0], 0);
    mem.set_f32(record(shuttle).work + 0x70, 100.0f);
    run(shuttle, velm_kind263_update);
    EXPECT_EQ(bits(record(shuttle).x), bits(0.0f)) << "far away: it only steers";
    EXPECT_EQ(work(shuttle).counter[0], 0);
}

}  // namespace world_kinds_test
