// The player's items and aim: the item use by trigger mode (pressed, held, charged and released),
// the charge with its sound and its resets, the word accessors and free states, the target the aim
// picks (nearest within the height band and the cone, never at a squared distance of a million,
// ties to the lower slot), the turn toward it, and the probe ahead that fires the attack.
#include "game/section03/player_items.h"

#include "collision_box_slots.h"
#include "game/section00/sound_interface.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_collision.h"
#include "game/section03/projectile_slots.h"
#include "osemu/os_records.h"
#include "player_room_fixture.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace player_items_test {

using namespace game::section03;
using section03_test::float_bits;
using section03_test::level_floor;
namespace player_globals = section03_test::player_globals;

constexpr std::uint32_t kGroundRoutine = 0x806A0000;
constexpr std::uint32_t kAirRoutine = 0x806A0010;
// What every item's entry of the item routine table names: the attack the probe ahead fires.
constexpr std::uint32_t kItemRoutine = 0x806A0020;
constexpr std::uint16_t kB = osemu::kContButtonB;
// Not a routine of the table: the item's own use state in flight (20) was entered.
constexpr std::uint32_t kFlightUseState = 20;

class PlayerItemTest : public section03_test::PlayerRoomTest {
protected:
    PlayerItemTest() {
        stand_ins({kGroundRoutine, kAirRoutine, kItemRoutine});
        for (std::uint32_t n = 0; n < 15; ++n) {
            mem.set_u32(kItemRoutineTable + 4 * n, kItemRoutine);
        }
        // Item 3 on a press, 4 while held, 5 charged with one projectile at a time, 11 on a press
        // (in flight its own state), 6 of a trigger mode the table does not know.
        item(3, velm_player_item_entry::kPressed, 0);
        item(4, velm_player_item_entry::kHeld, 0);
        item(5, velm_player_item_entry::kCharge, 1);
        item(7, velm_player_item_entry::kCharge, 0);
        item(11, velm_player_item_entry::kPressed, 0);
        item(6, 3, 0);
    }
    void item(std::int32_t number, std::uint8_t trigger, std::uint8_t one_projectile) const {
        const velm_player_item_entry entry{mem, number};
        entry.ground_routine = kGroundRoutine;
        entry.air_routine = kAirRoutine;
        entry.trigger = trigger;
        entry.one_projectile = one_projectile;
    }
    void hold(std::int32_t item_number) const { game::section00::velm_game_state{mem}.current_item = item_number; }
    std::vector<std::uint32_t> started_since(std::size_t mark) const {
        std::vector<std::uint32_t> seen;
        const auto all = calls.calls();
        for (std::size_t i = mark; i < all.size(); ++i) {
            const std::uint32_t a = all[i].address;
            if (a == kGroundRoutine || a == kAirRoutine || a == kItemRoutine) {
                seen.push_back(a);
            }
        }
        return seen;
    }
    // The last effect the sound interface took (the first effect slot, while no sound system runs).
    std::int32_t last_effect() const { return mem.s32(game::section00::kEffectSlots + 4); }
};

struct UseCase {
    const char* what;
    std::int32_t item;
    std::uint16_t held, pressed;
    bool airborne;
    std::uint8_t flight, reduced;
    std::uint32_t lock;
    std::int32_t charge;
    std::uint32_t started;
    std::uint32_t charge_full;
};

TEST_F(PlayerItemTest, AnItemStartsByItsTriggerModeWithTheRoutineOfTheGroundOrTheAir) {
    const UseCase cases[] = {
        {"no item", 0, kB, kB, false, 0, 0, 0, 0, 0, 7},
        {"reduced mode", 3, kB, kB, false, 0, 1, 0, 0, 0, 7},
        {"pressed", 3, kB, kB, false, 0, 0, 0, 0, kGroundRoutine, 7},
        {"pressed in the air", 3, 0, kB, true, 0, 0, 0, 0, kAirRoutine, 7},
        {"held but not newly pressed", 3, kB, 0, false, 0, 0, 0, 0, 0, 7},
        {"item 11 in flight", 11, 0, kB, false, 1, 0, 0, 0, kFlightUseState, 7},
        {"item 11 on the ground", 11, 0, kB, false, 0, 0, 0, 0, kGroundRoutine, 7},
        {"item 3 in flight", 3, 0, kB, false, 1, 0, 0, 0, kGroundRoutine, 7},
        {"while held", 4, kB, 0, false, 0, 0, 0, 0, kGroundRoutine, 7},
        {"not held", 4, 0, kB, false, 0, 0, 0, 0, 0, 7},
        {"released after a short charge", 5, 0, 0, false, 0, 0, 0, 30, kGroundRoutine, 0},
        {"released fully charged", 5, 0, 0, false, 0, 0, 0, 50, kGroundRoutine, 1},
        {"still charging", 5, kB, 0, false, 0, 0, 0, 30, 0, 7},
        {"released without a charge", 5, 0, kB, false, 0, 0, 0, 0, 0, 7},
        {"one projectile and one is out", 5, 0, 0, false, 0, 0, 1, 50, 0, 7},
        {"a charge item without the limit", 7, 0, 0, true, 0, 0, 1, 50, kAirRoutine, 1},
        {"an unknown trigger mode", 6, kB, kB, false, 0, 0, 0, 50, 0, 7},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t mark = calls.calls().size();
        hold(c.item);
        set_buttons(c.held, c.pressed);
        set_airborne(c.airborne);
        params().flight_mode = c.flight;
        params().reduced = c.reduced;
        mem.set_u32(player_globals::kProjectileLock, c.lock);
        mem.set_s32(player_globals::kCharge, c.charge);
        mem.set_u32(player_globals::kChargeFull, 7);
        player().state = 1;
        EXPECT_EQ(call(velm_player_item_use).v0(), c.started != 0 ? 1u : 0u);
        const bool by_table = c.started != 0 && c.started != kFlightUseState;
        EXPECT_EQ(started_since(mark), by_table ? std::vector<std::uint32_t>{c.started} : std::vector<std::uint32_t>{});
        EXPECT_EQ(player().state, c.started == kFlightUseState ? 20 : 1);
        EXPECT_EQ(mem.u32(player_globals::kChargeFull), c.charge_full);
    }
}

// The item table comes from the cartridge: a routine word of 0 (a part set whose row the data
// leaves empty) ends the game naming the word the use read, never a call to 0. Item n's row lies at
// 0x801FA5D0 + 12n, its air routine 4 bytes on.
TEST_F(PlayerItemTest, AnEmptyRoutineWordOfTheItemTableEndsTheGameNamingItsWord) {
    struct Case {
        const char* what;
        std::int32_t item;
        bool airborne;
        const char* report;
    };
    const Case cases[] = {
        {"on the ground", 3, false,
         "velm_player_item_use: the player item table is damaged: its word at 0x801FA5F4 holds 0x00000000, which is "
         "no routine of a loaded section"},
        {"in the air", 4, true,
         "velm_player_item_use: the player item table is damaged: its word at 0x801FA604 holds 0x00000000, which is "
         "no routine of a loaded section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const velm_player_item_entry entry{mem, c.item};
        (c.airborne ? entry.air_routine : entry.ground_routine) = 0;
        hold(c.item);
        set_buttons(kB, kB);
        set_airborne(c.airborne);
        player().state = 1;
        EXPECT_EXIT(call(velm_player_item_use), ::testing::ExitedWithCode(80), c.report);
    }
}

TEST_F(PlayerItemTest, TheChargeCountsWhileBIsHeldWithItsSoundFromTenAndStopsAtFifty) {
    hold(7);
    set_buttons(kB, 0);
    mem.set_s32(player_globals::kCharge, 9);
    call(velm_player_charge_step);
    EXPECT_EQ(mem.s32(player_globals::kCharge), 10);
    EXPECT_EQ(mem.u8(player_globals::kChargeSound), 0);

    call(velm_player_charge_step);
    EXPECT_EQ(mem.s32(player_globals::kCharge), 11);
    EXPECT_EQ(last_effect(), 212);
    EXPECT_EQ(mem.u8(player_globals::kChargeSound), 1) << "a channel was free";
    EXPECT_NE(work().sound_channel[1], 0xFF);

    mem.set_s32(player_globals::kCharge, 49);
    call(velm_player_charge_step);
    call(velm_player_charge_step);
    EXPECT_EQ(mem.s32(player_globals::kCharge), 50);

    set_buttons(0, 0);
    call(velm_player_charge_step);
    EXPECT_EQ(mem.u8(player_globals::kChargeSound), 0) << "the sound ends with the button";
    EXPECT_EQ(mem.s32(player_globals::kCharge), 0);
}

TEST_F(PlayerItemTest, WithoutAFreeChannelTheChargeSoundIsNotMarkedAsPlaying) {
    mem.set_u32(game::section00::kSoundOff, 1);
    hold(7);
    set_buttons(kB, 0);
    mem.set_s32(player_globals::kCharge, 10);
    call(velm_player_charge_step);
    EXPECT_EQ(mem.s32(player_globals::kCharge), 11);
    EXPECT_EQ(mem.u8(player_globals::kChargeSound), 0);
}

TEST_F(PlayerItemTest, TheChargeIsResetOrHeldByTheItemTheLockTheStateAndAWaitingMessage) {
    struct Case {
        const char* what;
        std::int32_t item;
        std::uint16_t held;
        std::uint32_t lock;
        std::int32_t state;
        std::uint8_t message;
        bool slice_ends;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"counting", 5, kB, 0, 1, 0, true, 21},
        {"no item", 0, kB, 0, 1, 0, true, 0},
        {"a message waits", 5, kB, 1, 22, 1, true, 20},
        {"an item of another mode", 3, kB, 0, 1, 0, true, 0},
        {"one projectile out", 5, kB, 1, 1, 0, true, 0},
        {"in an item-use state", 5, kB, 0, 22, 0, true, 0},
        {"after the item-use states", 5, kB, 0, 24, 0, true, 21},
        {"the lock does not matter without the limit", 7, kB, 1, 21, 0, true, 21},
        {"B released", 5, 0, 0, 1, 0, true, 0},
        {"a slice inside the tick", 5, kB, 0, 1, 0, false, 20},
    };
    static bool slice_ends = true;
    velm_native_slice_ends_source_tick.install([] { return slice_ends; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold(c.item);
        set_buttons(c.held, 0);
        mem.set_u32(player_globals::kProjectileLock, c.lock);
        player().state = c.state;
        mem.set_u8(velm_world_globals::kMessagePending, c.message);
        slice_ends = c.slice_ends;
        mem.set_s32(player_globals::kCharge, 20);
        call(velm_player_charge_step);
        EXPECT_EQ(mem.s32(player_globals::kCharge), c.expected);
    }
}

TEST_F(PlayerItemTest, TheAccessorsReadAndWriteTheirWordsAndTheFreeStatesAreNamed) {
    call(velm_player_projectile_lock_set);
    EXPECT_EQ(mem.u32(player_globals::kProjectileLock), 1u);
    EXPECT_EQ(call(velm_player_projectile_lock_get).v0(), 1u);
    call(velm_player_projectile_lock_clear);
    EXPECT_EQ(call(velm_player_projectile_lock_get).v0(), 0u);
    mem.set_u32(player_globals::kChargeFull, 1);
    EXPECT_EQ(call(velm_player_charge_full_get).v0(), 1u);

    const std::set<std::int32_t> free_states = {1, 2, 3, 4, 5, 57, 58, 64, 65};
    for (std::int32_t state = 0; state <= 70; ++state) {
        player().state = state;
        EXPECT_EQ(call(velm_player_in_free_state).v0(), free_states.count(state)) << state;
    }
}

class PlayerAimTest : public PlayerItemTest {
protected:
    void object(std::int32_t slot, float x, float y, float z, std::int32_t state = 1) const {
        const velm_object_record record{mem, object_record_address(slot)};
        record.state = state;
        record.x = x;
        record.y = y;
        record.z = z;
    }
    std::uint32_t target() { return call(velm_player_find_target, {game::section03::kPlayerRecord}).v0(); }
    static constexpr std::uint32_t kOwnerWork = 0x80690000;
};

TEST_F(PlayerAimTest, TheAimPicksTheNearestObjectInTheConeAndHeightBandTiesToTheLowerSlot) {
    place_player(0.0f, 0.0f, 0.0f);
    player().rotation_y = 0.0f;  // facing +z
    work().heading = 200.0f;     // the aim goes by the record's heading
    object(31, 0.0f, 0.0f, 500.0f);
    object(40, 0.0f, 0.0f, 300.0f, 0);  // inactive
    object(45, 100.0f, 0.0f, 300.0f);   // 18 degrees off: outside the cone
    object(50, 50.0f, 0.0f, 400.0f);    // 7 degrees right
    object(60, 0.0f, 260.0f, 100.0f);   // above the band
    object(61, 0.0f, -250.5f, 100.0f);  // below it
    object(70, 0.0f, 0.0f, -100.0f);    // behind
    object(80, -50.0f, 0.0f, 400.0f);   // 7 degrees left, as near as slot 50
    object(599, 0.0f, 0.0f, 100.0f, 0);
    EXPECT_EQ(target(), object_record_address(50));

    object(50, 50.0f, 0.0f, 400.0f, 0);
    EXPECT_EQ(target(), object_record_address(80));
    object(90, 0.0f, 250.0f, 300.0f);  // on the band's edge
    EXPECT_EQ(target(), object_record_address(90));

    for (const std::int32_t slot : {31, 80, 90}) {
        object(slot, 0.0f, 0.0f, 0.0f, 0);
    }
    object(33, 0.0f, 0.0f, 1000.0f);  // a squared distance of a million is never chosen
    EXPECT_EQ(target(), 0u);
    object(33, 0.0f, 0.0f, 999.5f);
    EXPECT_EQ(target(), object_record_address(33));
}

TEST_F(PlayerAimTest, FacingTheTargetTurnsOnlyTheModel) {
    place_player(0.0f, 0.0f, 0.0f);
    player().rotation_y = 0.0f;
    work().heading = 200.0f;
    call(velm_player_face_target);
    EXPECT_EQ(player().rotation_y, 0.0f) << "no target: no turn";
    object(50, 50.0f, 0.0f, 400.0f);
    call(velm_player_face_target);
    EXPECT_EQ(float_bits(player().rotation_y), 0x40E40023u);
    EXPECT_EQ(work().heading, 200.0f);
}

std::vector<std::uint32_t> g_sites;

TEST_F(PlayerAimTest, TheAttackFiresOnlyWhenThePointAheadIsNotInsideAWall) {
    velm_native_preview_hook.install([](std::uint8_t*, guest_context*, std::uint32_t site) {
        g_sites.push_back(site);
        return 1;
    });
    // A wall block east of x = 60.
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f), level_floor(60, -1000, 995, 995, 500.0f)});
    place_player(10.0f, 0.0f, 20.0f);
    work().heading = 0.0f;
    std::size_t mark = calls.calls().size();
    call(velm_player_probe_ahead);
    EXPECT_EQ(started_since(mark), std::vector<std::uint32_t>{kItemRoutine});
    EXPECT_EQ(g_sites, (std::vector<std::uint32_t>{site::kProbeAheadAttackSite, site::kProbeAheadEndSite}));

    g_sites.clear();
    work().heading = 90.0f;
    mark = calls.calls().size();
    call(velm_player_probe_ahead);
    EXPECT_EQ(started_since(mark), std::vector<std::uint32_t>{});
    EXPECT_EQ(g_sites, std::vector<std::uint32_t>{site::kProbeAheadEndSite});
}

// Facing +x from (10, 0, 20) the point ahead is (0x42A00021, 50, 0x419FFFFE), about (80.00025, 50,
// 19.999996); the objects' boxes are searched at its grid point (80, 20) (x + 0.5 and z + 0.5
// truncated to a multiple of 5) and its own height.
TEST_F(PlayerAimTest, TheAttackIsHeldBackByAnObjectsBoxAroundTheGridPointAheadFiftyAboveTheFeet) {
    struct Case {
        const char* what;
        section03_test::BoxSlotFaces box;
        bool fires;
    };
    const float above_fifty = std::nextafter(50.0f, 100.0f);
    const Case cases[] = {
        {"no box", {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},
        {"a box whose corner is the grid point", {40, 75.0f, 20.0f, 80.0f, 25.0f, 0.0f, 100.0f}, false},
        {"a box round the point itself, off the grid point",
         {40, 80.0001f, 10.0f, 90.0f, 19.999998f, 0.0f, 100.0f},
         true},
        {"a box whose top is the point's height", {40, 75.0f, 15.0f, 85.0f, 25.0f, 0.0f, 50.0f}, true},
        {"a box whose top is just above it", {40, 75.0f, 15.0f, 85.0f, 25.0f, 0.0f, above_fifty}, false},
    };
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f)});
    // The box's owner, out of the aim's reach: inactive, with the work block whose kind the merge reads.
    const velm_object_record owner{mem, object_record_address(40)};
    owner.work = kOwnerWork;
    velm_object_work{mem, kOwnerWork}.kind = 6;
    place_player(10.0f, 0.0f, 20.0f);
    work().heading = 90.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        section03_test::plant_box_slot(mem, 0, c.box);
        const std::size_t mark = calls.calls().size();
        call(velm_player_probe_ahead);
        EXPECT_EQ(started_since(mark),
                  c.fires ? std::vector<std::uint32_t>{kItemRoutine} : std::vector<std::uint32_t>{});
    }
}

}  // namespace player_items_test
