// The projectile slots: the free-slot search, the per-tick update with its kind table dispatch,
// freezing, self-release and the preview's sites and answers, the two draw passes with the camera
// turn, the release of all projectiles, the current item's routine and the search for an object
// of a kind near the player. Float results bit for bit against projectile_motion_steps.py.
#include "game/section03/projectile_slots.h"

#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section00/random_angles.h"
#include "game/section01/game_state.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_records.h"
#include "object_frame_fixture.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace projectile_slots_test {

using namespace game::section03;
using section03_test::bits;
namespace s0 = game::section00;

constexpr std::uint32_t kPlayer = 0x804B1D9C;  // pool slot 1

class ProjectileSlotsTest : public section03_test::ObjectFrameTest {
protected:
    ProjectileSlotsTest() {
        section00_test::plant_trig_constants(mem);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        mem.set_u32(kPlayerObject, kPlayer);
        velm_object_record{mem, kPlayer}.state = velm_object_record::kActive;
    }

    // An active projectile of `kind` in `slot` with a running model in part 0; its kind's routine
    // (stood in, recording) is named by the projectile kind table.
    velm_object_work place_projectile(std::int32_t slot, std::int16_t kind, test_support::GuestBody routine = {}) {
        place(slot, kind);
        velm_projectile_kind_table{mem, kind}.routine = routine_of(kind);
        stand_in(routine_of(kind), std::move(routine));
        return work(slot);
    }
    // A projectile kind of its own for each slot.
    static std::int16_t kind_of(std::int32_t slot) { return static_cast<std::int16_t>(88 + slot % 20); }
    std::vector<test_support::RecordedCall> calls_since(std::size_t mark) const {
        const auto all = calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
    }
    std::vector<std::uint32_t> routines_run(std::size_t mark) const {
        std::vector<std::uint32_t> run;
        for (const auto& c : calls_since(mark)) {
            run.push_back(c.address);
        }
        return run;
    }
};

TEST_F(ProjectileSlotsTest, TheFreeSlotSearchTakesTheFirstFreeOfTenToTwentyNine) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> free;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"slot 10 free", {10, 11}, 0x804B24C8},
        {"only slot 29 free", {29}, 0x804B33EC},
        {"the lowest free one", {21, 15}, object_record_address(15)},
        {"all busy", {}, 0},
    };
    record(9).state = 0;
    record(30).state = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
            record(slot).state = velm_object_record::kActive;
        }
        for (const std::int32_t slot : c.free) {
            record(slot).state = velm_object_record::kFree;
        }
        EXPECT_EQ(call(velm_projectile_slot_find_free).v0(), c.expected);
    }
}

TEST_F(ProjectileSlotsTest, TheUpdateRunsEachActiveUnfrozenKindRoutineInSlotOrderAndAnimatesIt) {
    const auto late = place_projectile(29, 108);
    const auto early = place_projectile(10, 82);
    const auto frozen = place_projectile(15, 95);
    frozen.frozen = 1;
    // A routine that releases its own record leaves it unanimated this tick.
    const auto released = place_projectile(
        20, 89, [this](std::uint8_t*, guest_context*) { record(20).state = velm_object_record::kFree; });
    mem.set_s32(s0::kProgressWord, 7);
    const std::size_t mark = calls.calls().size();
    call(velm_projectiles_update);
    EXPECT_EQ(mem.s32(s0::kProgressWord), 128);
    const auto run = calls_since(mark);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0].address, routine_of(82));
    EXPECT_EQ(run[0].args[0], record(10).address());
    EXPECT_EQ(run[0].args[1], early.address());
    EXPECT_EQ(run[1].address, routine_of(89));
    EXPECT_EQ(run[1].args[1], released.address());
    EXPECT_EQ(run[2].address, routine_of(108));
    EXPECT_EQ(run[2].args[1], late.address());
    EXPECT_EQ(model(10).time, 3.0f);
    EXPECT_EQ(model(29).time, 3.0f);
    EXPECT_EQ(model(15).time, 0.0f) << "frozen";
    EXPECT_EQ(model(20).time, 0.0f) << "released itself";
}

struct SiteSeen {
    std::uint32_t site, s0, s1;
};
std::vector<SiteSeen> sites_seen;
std::vector<std::uint32_t> sprite_steps;
std::int32_t scope_ends;
// The answer at each site key; 0 for the others.
std::uint32_t answer_site;
std::int32_t answer;
std::uint32_t answer_after_slot_record;

void watch_sites() {
    sites_seen.clear();
    sprite_steps.clear();
    scope_ends = 0;
    answer_site = 0;
    answer_after_slot_record = 0;
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> std::int32_t {
        const auto s1 = static_cast<std::uint32_t>(c->r[reg::s1]);
        sites_seen.push_back({site, static_cast<std::uint32_t>(c->r[reg::s0]), s1});
        const bool record_matches = answer_after_slot_record == 0 || s1 == answer_after_slot_record;
        return site == answer_site && record_matches ? answer : 0;
    });
    velm_native_preview_end_projectile_scopes.install([] { ++scope_ends; });
    velm_native_sprite_anim_source_boundary.install([](std::uint8_t*, guest_context* c, std::uint32_t boundary) {
        if (boundary == 0) {
            sprite_steps.push_back(static_cast<std::uint32_t>(c->r[reg::a0]));
        }
    });
}

TEST_F(ProjectileSlotsTest, WithNoProjectileTheUpdateStillMarksItsPlaceAndClosesTheScopesTwentyOneTimes) {
    watch_sites();
    call(velm_projectiles_update);
    EXPECT_EQ(mem.s32(s0::kProgressWord), 128);
    EXPECT_EQ(scope_ends, 21);
    ASSERT_EQ(sites_seen.size(), 1u);
    EXPECT_EQ(sites_seen[0].site, fn::velm_projectiles_update);
}

TEST_F(ProjectileSlotsTest, AProjectileMeetsTheSitesInOrderWithItsRecordInS1AndItsWorkInS0) {
    watch_sites();
    const auto block = place_projectile(11, 84);
    ctx.r[reg::s0] = 0x1234;
    ctx.r[reg::s1] = 0x5678;
    call(velm_projectiles_update);
    const std::uint32_t r = record(11).address();
    ASSERT_EQ(sites_seen.size(), 3u);
    EXPECT_EQ(sites_seen[0].site, site::kProjectilesEntrySite);
    EXPECT_EQ(sites_seen[1].site, site::kProjectileStateSite);
    EXPECT_EQ(sites_seen[2].site, site::kProjectileRoutineExitSite);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(sites_seen[i].s1, r);
        EXPECT_EQ(sites_seen[i].s0, block.address());
    }
    EXPECT_EQ(ctx.r[reg::s0], 0x1234u) << "the callee-saved registers come back";
    EXPECT_EQ(ctx.r[reg::s1], 0x5678u);
    EXPECT_EQ(sprite_steps, std::vector<std::uint32_t>{r}) << "outside a slice the sprite step is taken";

    sites_seen.clear();
    velm_native_in_continuous_slice.install([] { return true; });
    call(velm_projectiles_update);
    ASSERT_EQ(sites_seen.size(), 4u);
    EXPECT_EQ(sites_seen[3].site, site::kProjectileExpirySite) << "inside a slice, after the animation";
    EXPECT_EQ(sites_seen[3].s1, r);
}

TEST_F(ProjectileSlotsTest, TheStateSiteAnswerLeavesTheRecordAloneThisSlice) {
    watch_sites();
    place_projectile(12, 86);
    answer_site = site::kProjectileStateSite;
    answer = 1;
    const std::size_t mark = calls.calls().size();
    call(velm_projectiles_update);
    EXPECT_TRUE(routines_run(mark).empty());
    EXPECT_EQ(model(12).time, 0.0f);
    EXPECT_EQ(scope_ends, 21) << "the slot's scopes still close";
}

TEST_F(ProjectileSlotsTest, TheRoutineExitSiteAnswerAfterSlotTwelveLeavesTheLaterSlotsWithoutTheirRoutines) {
    watch_sites();
    for (const std::int32_t slot : {10, 12, 13, 29}) {
        place_projectile(slot, kind_of(slot));
    }
    answer_site = site::kProjectileRoutineExitSite;
    answer = 1;
    answer_after_slot_record = record(12).address();
    const std::size_t mark = calls.calls().size();
    call(velm_projectiles_update);
    EXPECT_EQ(routines_run(mark), (std::vector<std::uint32_t>{routine_of(kind_of(10)), routine_of(kind_of(12))}));
    EXPECT_EQ(model(12).time, 0.0f) << "the loop is left before the animation";
    EXPECT_EQ(scope_ends, 3) << "slots 10 and 11, then once after the loop";
}

TEST_F(ProjectileSlotsTest, InsideASliceTheExpiryAnswerSkipsTheSpriteStepOrLeavesTheLoop) {
    struct Case {
        const char* name;
        std::int32_t answer;
        std::vector<std::int32_t> routines_slots;
        std::vector<std::int32_t> sprite_slots;
        std::int32_t scope_ends;
    };
    const Case cases[] = {
        {"0 takes the sprite step", 0, {14, 17}, {14, 17}, 21},
        {"1 skips the sprite step", 1, {14, 17}, {17}, 21},
        {"2 leaves the loop", 2, {14}, {}, 5},
    };
    velm_native_in_continuous_slice.install([] { return true; });
    place_projectile(14, kind_of(14));
    place_projectile(17, kind_of(17));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watch_sites();
        answer_site = site::kProjectileExpirySite;
        answer = c.answer;
        answer_after_slot_record = record(14).address();
        const std::size_t mark = calls.calls().size();
        call(velm_projectiles_update);
        std::vector<std::uint32_t> expected_routines;
        for (const std::int32_t slot : c.routines_slots) {
            expected_routines.push_back(routine_of(kind_of(slot)));
        }
        std::vector<std::uint32_t> expected_steps;
        for (const std::int32_t slot : c.sprite_slots) {
            expected_steps.push_back(record(slot).address());
        }
        EXPECT_EQ(routines_run(mark), expected_routines);
        EXPECT_EQ(sprite_steps, expected_steps);
        EXPECT_EQ(scope_ends, c.scope_ends);
    }
}

std::vector<std::uint32_t> draws;

class ProjectileDrawTest : public ProjectileSlotsTest {
protected:
    ProjectileDrawTest() {
        draws.clear();
        velm_native_distance_no_room.install([](std::uint8_t* rdram) {
            draws.push_back(GuestMemory{rdram}.u32(s0::kDrawMode));
            return false;
        });
        mem.set_f32(kViewPointX, 100.1f);
        mem.set_f32(kViewPointY, 20.2f);
        mem.set_f32(kViewPointZ, -30.3f);
        mem.set_f32(kCameraEyeX, 30.5f);
        mem.set_f32(kCameraEyeY, 80.25f);
        mem.set_f32(kCameraEyeZ, -40.75f);
        // Slot 16 turns toward the camera, slot 18 (frozen) does not.
        place_projectile(16, 100);
        velm_projectile_kind_table{mem, 100}.faces_camera = 1;
        place_projectile(18, 102).frozen = 1;
        velm_projectile_kind_table{mem, 102}.faces_camera = 0;
        for (const std::int32_t slot : {16, 18}) {
            record(slot).x = 500.5f;
            record(slot).y = 60.25f;
            record(slot).z = -70.75f;
            record(slot).view_x = 10.25f;
            record(slot).view_y = 20.5f;
            record(slot).view_z = 60.75f;
        }
    }
};

TEST_F(ProjectileDrawTest, TheFirstPassTurnsFromThePreviousViewPositionThenRefreshesIt) {
    call(velm_projectiles_draw);
    EXPECT_EQ(bits(record(16).rotation_x), 0x43A50051u) << "elevation";
    EXPECT_EQ(bits(record(16).rotation_y), 0x4328B79Cu) << "heading";
    EXPECT_EQ(record(18).rotation_x, 0.0f) << "its kind does not turn";
    for (const std::int32_t slot : {16, 18}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ((std::vector<std::uint32_t>{bits(record(slot).view_x), bits(record(slot).view_y),
                                              bits(record(slot).view_z)}),
                  (std::vector<std::uint32_t>{0x43C83333, 0x42203333, 0xC221CCCD}));
    }
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{1, 1})) << "a frozen projectile is still drawn";
    EXPECT_EQ(mem.u32(s0::kDrawParam), 1u);
}

TEST_F(ProjectileDrawTest, TheSecondPassTurnsAgainButKeepsTheFirstPassPosition) {
    call(velm_projectiles_draw_second_pass);
    EXPECT_EQ(bits(record(16).rotation_y), 0x4328B79Cu);
    EXPECT_EQ(record(16).view_x, 10.25f) << "not refreshed";
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{2, 2}));
}

TEST_F(ProjectileSlotsTest, ClearingReleasesEveryActiveProjectileAndTheLock) {
    place_projectile(10, 82);
    place_projectile(29, 105);
    record(12).scale_x = 2.0f;  // a free record is left as it is
    mem.set_u32(velm_player_globals::kProjectileLock, 1);
    call(velm_projectiles_clear_all);
    for (const std::int32_t slot : {10, 29}) {
        EXPECT_EQ(record(slot).state, velm_object_record::kFree) << slot;
        EXPECT_EQ(record(slot).work, 0u) << slot;
        EXPECT_EQ(record(slot).scale_x, 1.0f) << slot;
    }
    EXPECT_EQ(record(12).scale_x, 2.0f);
    EXPECT_EQ(mem.u32(velm_player_globals::kProjectileLock), 0u);
}

TEST_F(ProjectileSlotsTest, TheCurrentItemsRoutineTakesTheArgumentsAndGivesTheResult) {
    constexpr std::uint32_t kRoutine7 = 0x80231000;
    constexpr std::uint32_t kRoutine8 = 0x80231100;
    mem.set_u32(kItemRoutineTable + 4 * 7, kRoutine7);
    mem.set_u32(kItemRoutineTable + 4 * 8, kRoutine8);
    stand_in(kRoutine7, [](std::uint8_t*, guest_context* c) { c->r[reg::v0] = 1; });
    stand_in(kRoutine8);
    game::section00::velm_game_state{mem}.current_item = 7;
    const std::size_t mark = calls.calls().size();
    EXPECT_EQ(call(velm_item_call_current, {11, 22, 33, 44}).v0(), 1u);
    const auto run = calls_since(mark);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0].address, kRoutine7);
    EXPECT_EQ(run[0].args, (std::array<std::uint32_t, 4>{11, 22, 33, 44}));
}

TEST_F(ProjectileSlotsTest, TheObjectNearThePlayerIsTheFirstOfItsKindInsideTheRadius) {
    const velm_object_record player{mem, kPlayer};
    player.x = 100.0f;
    player.y = 50.0f;
    player.z = -20.0f;
    struct Placed {
        std::int32_t slot;
        std::int16_t kind;
        float dx, dy, dz;
    };
    // Distances squared from the player: 36 at slot 31 (other kind), 2500 at 33, 900 at 35, 400 at 40.
    for (const Placed& p : {Placed{31, 7, 6.0f, 0.0f, 0.0f}, Placed{33, 9, 30.0f, 40.0f, 0.0f},
                            Placed{35, 9, 0.0f, 0.0f, -30.0f}, Placed{40, 9, 0.0f, 20.0f, 0.0f}}) {
        place(p.slot, p.kind);
        record(p.slot).x = player.x + p.dx;
        record(p.slot).y = player.y + p.dy;
        record(p.slot).z = player.z + p.dz;
    }
    place(12, 9);  // a projectile of the kind: not searched
    record(12).x = player.x;
    record(12).y = player.y;
    record(12).z = player.z;
    struct Case {
        float radius;
        std::int32_t expected_slot;
    };
    for (const Case& c : {Case{60.0f, 33}, Case{50.0f, 35}, Case{30.0f, 40}, Case{20.0f, 0}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.radius);
        const std::uint32_t expected = c.expected_slot == 0 ? 0 : object_record_address(c.expected_slot);
        EXPECT_EQ(call().arg(9).arg_float_bits(c.radius).call(velm_object_find_kind_near_player).v0(), expected);
    }
}

}  // namespace projectile_slots_test
