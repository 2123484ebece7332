// The world section's own kinds: the walking body that dies at its first obstacle, the breakable
// container and its prize, and the area exit with its destinations.
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section03/animated_kinds.h"
#include "game/section03/contact_handling.h"
#include "game/section03/container_kinds.h"
#include "game/section03/exit_kinds.h"
#include "game/section03/kind_table.h"
#include "game/section03/object_update.h"
#include "game/section03/walking_kinds.h"
#include "runtime/native_hooks/object_library.h"
#include "world_kind_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace world_kinds_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::WorldKindTest;
namespace globals = game::section03::velm_world_globals;

constexpr std::uint32_t kPrizeTable = 0x801FC514;
constexpr std::uint32_t kSpecialPrize = 0x802305A4;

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

class DoorTest : public ExitTest {
protected:
    DoorTest() {
        plant_at(0x801FC57C, 109, {0xFFF2, 1, kAnimationItem});
        plant_at(0x801FC568, 301, {0xFFF2, 1, kAnimationItem});
    }
    // The z of the point `distance` in front of a record facing +z.
    float point_in_front(std::int32_t slot, float distance) {
        constexpr std::uint32_t kRotation = 0x80620000;
        constexpr std::uint32_t kTranslation = kRotation + 64;
        constexpr std::uint32_t kBoth = kRotation + 128;
        constexpr std::uint32_t kOut = kRotation + 192;
        const velm_object_record r = record(slot);
        call().arg(kRotation).arg_float_bits(0.0f).arg_float_bits(0.0f).arg_float_bits(1.0f).arg_float_bits(0.0f).call(
            velm_mtxf_rotate_axis);
        call().arg(kTranslation).arg_float_bits(r.x).arg_float_bits(r.y).arg_float_bits(r.z).call(velm_mtxf_translate);
        call().arg(kRotation).arg(kTranslation).arg(kBoth).call(velm_mtxf_multiply);
        call()
            .arg(kBoth)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(distance)
            .arg(kOut)
            .arg(kOut + 4)
            .arg(kOut + 8)
            .call(velm_mtxf_transform_point);
        EXPECT_EQ(bits(mem.f32(kOut)), bits(r.x)) << "straight ahead along z";
        return mem.f32(kOut + 8);
    }
};

TEST_F(DoorTest, KindOneOhNineIsPlacedWhileTheFlagItsParameterDNamesIsSetOrWhenDIsZero) {
    struct Case {
        std::int16_t d;
        std::vector<std::int32_t> flags;
        bool placed;
    };
    const Case cases[] = {{0, {}, true}, {40, {}, false}, {40, {39, 41}, false}, {40, {40}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " with " << c.flags.size() << " flags");
        for (const std::int32_t f : c.flags) {
            call(velm_event_flag_set, {static_cast<std::uint32_t>(f)});
        }
        spawn(velm_kind109_spawn, 0, c.d);
        EXPECT_EQ(slot_of_kind(109) != -1, c.placed);
        call(velm_objects_release_all);
        for (const std::int32_t f : c.flags) {
            call(velm_event_flag_clear, {static_cast<std::uint32_t>(f)});
        }
    }
}

// The door at 100, 10, -50 faces +z; the player starts at 60, 0, 40 facing 170 degrees, and the
// door lies at 180 seen from the point in front of it. That point is worked out with section 0's
// matrix routines, the player's steps from it in single precision as the approach takes them.
TEST_F(DoorTest, TheTouchWalksThePlayerInFourTicksToThePointFiftyInFrontOfTheDoorAndLeavesTheWorld) {
    spawn(velm_kind109_spawn, 0, 0);
    const std::int32_t door = slot_of_kind(109);
    ASSERT_NE(door, -1);
    const velm_object_record player = record(1);
    player.x = 60.0f;
    player.z = 40.0f;
    player.rotation_y = 170.0f;
    const float front_z = point_in_front(door, 50.0f);
    contact(door, velm_exit_contact, kContactTouched);
    ASSERT_EQ(record(door).state, kExitSequence);
    mem.set_s32(globals::kExitCountdown, 0);
    run(door, velm_kind109_update);
    EXPECT_NE(mem.s32(globals::kExitCountdown), 0) << "the world is left on the first tick";
    EXPECT_EQ(work(door).counter[0], 100);
    const std::int32_t raised = slot_of_kind(301);
    ASSERT_NE(raised, -1);
    EXPECT_EQ(bits(record(raised).y), bits(109.0f)) << "99 above the door";
    EXPECT_EQ(bits(player.rotation_y), bits(178.0f)) << "one turn of 8 degrees toward 180";
    const float step_z = (front_z - 40.0f) / 4.0f;
    std::vector<std::pair<float, float>> path{{70.0f, 40.0f + step_z}};
    for (float x = 80.0f; x <= 100.0f; x += 10.0f) {
        path.emplace_back(x, path.back().second + step_z);
    }
    EXPECT_EQ(bits(player.x), bits(path[0].first));
    EXPECT_EQ(bits(player.z), bits(path[0].second));
    mem.set_s32(globals::kExitCountdown, 0);
    for (std::size_t tick = 1; tick < 6; ++tick) {
        run(door, velm_kind109_update);
        const auto& [x, z] = path[std::min(tick, path.size() - 1)];
        EXPECT_EQ(bits(player.x), bits(x)) << tick + 1;
        EXPECT_EQ(bits(player.z), bits(z)) << tick + 1;
    }
    EXPECT_EQ(bits(player.rotation_y), bits(178.0f)) << "within 8 degrees it turns no more";
    EXPECT_EQ(mem.s32(globals::kExitCountdown), 0) << "the world is left once";
    const game::section00::velm_model_instance model{mem, record(door).part_handle(0)};
    EXPECT_EQ(model.flags & game::section00::velm_model_instance::kPaused, 0);
    model.time = 24.0f;
    run(door, velm_kind109_update);
    EXPECT_NE(model.flags & game::section00::velm_model_instance::kPaused, 0) << "the door stays open at 24";
}

// Every per-frame routine of the section's stage-object kinds (the pickups and the area markers
// answer to the gameplay preview instead), found by the kind table as the object update finds it,
// in every state its kind knows: when the native enemy layer ran the tick, it changes nothing.
TEST_F(WorldKindTest, APerFrameRoutineLeavesGuestRamAsItWasWhenTheNativeLayerRanTheTick) {
    static std::vector<std::uint32_t> offered;
    offered.clear();
    velm_native_enemy_update_gate.install(
        [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func) {
            offered.push_back(vram);
            return rom == 0x70A50;
        });
    const std::int32_t subject =
        slot_of(create_group(list(objects({object(132, {0xFFF2, 1, kAnimationItem})})), 10.0f, 20.0f, 30.0f, 45.0f));
    const game::ObjectKindRoutines kinds[] = {VELM_SECTION03_KIND_TABLE(VELM_OBJECT_KIND_ROW)};
    for (const game::ObjectKindRoutines& k : kinds) {
        if (k.kind < 109 || (k.kind > 110 && k.kind < 132)) {
            continue;
        }
        for (const std::int32_t state : {1, 2, 10, 100}) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << " state " << state);
            work(subject).kind = k.kind;
            record(subject).state = state;
            mem.set_u32(kCurrentObject, record(subject).address());
            mem.set_u32(kCurrentWork, record(subject).work);
            offered.clear();
            const auto before = snapshot();
            call().call_at(k.per_frame);
            EXPECT_EQ(offered, std::vector<std::uint32_t>{k.per_frame});
            EXPECT_TRUE(snapshot() == before);
        }
    }
}

}  // namespace world_kinds_test
