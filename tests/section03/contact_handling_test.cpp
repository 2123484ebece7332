// The contact handling: a projectile's hit on hit points (the owner's or a part's own), the last
// hit point, invulnerability, deflection and the kinds that take damage from one contact type
// only; the player's touch (damage and the hit flash's values, collecting pickups, examining with
// B and the freeze around the message the examined object opens); the two dispatchers.
#include "game/section03/contact_handling.h"
#include "contact_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_update.h"
#include "game/section03/player_free_states.h"
#include "game/section03/player_mode_states.h"
#include "game/section03/player_records.h"
#include "player_steps_stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace contact_handling_test {

using namespace game::section03;
using section03_test::ContactTest;

// Where the kinds' contact routines answer in these tests.
constexpr std::uint32_t kContactRoutine = 0x80230000;
constexpr std::uint32_t kParameters = 0x8021D4D0;
constexpr std::uint32_t kCharacterRecord = 0x80231000;

struct Seen {
    std::uint32_t object, work;
    std::int32_t code, hit_part;
    bool operator==(const Seen&) const = default;
};

class ContactHandlingTest : public ContactTest {
protected:
    ContactHandlingTest() {
        for (const std::int16_t k : {7, 8, 9, 115, 124, 380, 392, 451}) {
            kind(k).contact_routine = kContactRoutine;
        }
        stand_in(kContactRoutine, [this](std::uint8_t*, guest_context*) {
            seen.push_back({mem.u32(kCurrentObject), mem.u32(kCurrentWork), mem.s32(kContactCode), mem.s32(kHitPart)});
            if (routine_opens_message) {
                mem.set_u8(velm_world_globals::kMessagePending, 1);
            }
        });
        mem.set_u32(kPlayerParameters, kParameters);
        mem.set_u32(velm_player_globals::kPartyPair, 0x801B3610 + 0x0B);
        place(1, 0, 0.0f, 0.0f, 0.0f);
        record(1).state = 1;  // free
        // A message freezes the world, which holds the player.
        section03_test::PlayerStepsStage::plant_player_at_rest(mem, object_record_address(1), record(1).work);
    }
    Seen seen_for(std::int32_t slot, std::int32_t code, std::int32_t hit_part) const {
        return {object_record_address(slot), record(slot).work, code, hit_part};
    }
    void hit(std::int32_t object, std::int32_t projectile) {
        call(velm_object_contact_handle, {object_record_address(object), object_record_address(projectile)});
    }

    std::vector<Seen> seen;
    bool routine_opens_message = false;
};

TEST_F(ContactHandlingTest, AProjectileHitTakesAHitPointAndTheLastGivesCodeZeroAgainWithoutDamage) {
    struct Case {
        const char* what;
        std::int16_t hit_points;
        std::int8_t deflect_byte;
        std::int16_t expected_hit_points;
        std::int32_t code;
        std::uint8_t deflected;
    };
    const Case cases[] = {
        {"hit points remain", 3, -2, 2, kContactHit, 0},
        {"the last hit point", 1, -2, 0, kContactHitPointsGone, 0},
        {"again at 0, deflecting", 0, -2, 0, kContactHitPointsGone, 1},
        {"again at 0", 0, 4, 0, kContactHitPointsGone, 0},
        {"below 0", -1, -2, -1, kContactHit, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        place(40, 7, 0.0f, 0.0f, 0.0f);
        place(12, 90, 0.0f, 0.0f, 0.0f);
        work(40).hit_points = c.hit_points;
        work(40).kind_value_e4 = 2;
        work(40).field_e0 = 2;
        work(12).contact_flag = 9;
        kind(7).hit_points = c.deflect_byte;
        hit(40, 12);
        EXPECT_EQ(work(40).hit_points, c.expected_hit_points);
        EXPECT_EQ(work(12).contact_flag, c.deflected);
        EXPECT_EQ(seen, (std::vector<Seen>{seen_for(40, c.code, -1)}));
    }
}

TEST_F(ContactHandlingTest, APartTakesTheHitOnItsOwnersHitPointsUnlessItsKindKeepsItsOwn) {
    for (const std::uint8_t own : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(own));
        seen.clear();
        place(40, 7, 0.0f, 0.0f, 0.0f);  // the owner
        place(45, 8, 0.0f, 0.0f, 0.0f);  // its part at position 3 of the owner's list
        place(12, 90, 0.0f, 0.0f, 0.0f);
        work(40).child[3] = 45;
        work(45).parent = 40;
        work(40).hit_points = 5;
        work(45).hit_points = 2;
        kind(8).parts_own_hit_points = own;
        hit(45, 12);
        EXPECT_EQ(work(40).hit_points, own ? 5 : 4);
        EXPECT_EQ(work(45).hit_points, own ? 1 : 2);
        EXPECT_EQ(seen, (std::vector<Seen>{seen_for(40, kContactHit, 3)})) << "the owner's routine runs";
    }
}

TEST_F(ContactHandlingTest, InvulnerableFlashingOrUntouchableEntriesAndOneTypeKinds) {
    struct Case {
        const char* what;
        std::int16_t kind, contact_type, flash, e4, e0;
        std::uint8_t invulnerable;
        std::int16_t expected_hit_points;
        bool runs;
        std::int32_t code;
        std::uint8_t deflected;
    };
    const Case cases[] = {
        {"invulnerable", 7, 2, 1, 0, 0, 1, 3, true, kContactNoDamage, 1},
        {"still flashing", 7, 2, 2, 0, 0, 0, 3, false, 0, 9},
        {"an entry past the last that takes hits", 7, 2, 1, 1, 2, 0, 3, false, 0, 0},
        {"kind 392 by type 11", 392, 11, 1, 0, 0, 0, 3, true, kContactHit, 0},
        {"kind 392 by type 12", 392, 12, 1, 0, 0, 0, 2, true, kContactHit, 0},
        {"kind 451 by type 14", 451, 14, 1, 0, 0, 0, 3, true, kContactHit, 0},
        {"kind 451 by type 15", 451, 15, 1, 0, 0, 0, 2, true, kContactHit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        place(40, c.kind, 0.0f, 0.0f, 0.0f);
        place(12, 90, 0.0f, 0.0f, 0.0f);
        work(40).hit_points = 3;
        work(40).contact_type = c.contact_type;
        work(40).hit_flash = c.flash;
        work(40).kind_value_e4 = c.e4;
        work(40).field_e0 = c.e0;
        work(40).contact_handling = c.invulnerable;
        work(12).contact_flag = 9;
        hit(40, 12);
        EXPECT_EQ(work(40).hit_points, c.expected_hit_points);
        EXPECT_EQ(work(12).contact_flag, c.deflected);
        EXPECT_EQ(seen, c.runs ? std::vector<Seen>{seen_for(40, c.code, -1)} : std::vector<Seen>{});
    }
}

TEST_F(ContactHandlingTest, TouchingAHarmfulObjectHurtsThePlayerByItsDamage) {
    struct Case {
        std::int16_t damage;
        std::int8_t health;
        std::int16_t flash;
    };
    const Case cases[] = {{3, 7, 10000}, {0, 10, 10001}, {-2, 10, 10002}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        seen.clear();
        place(1, 0, 0.0f, 0.0f, 0.0f);
        place(40, 7, 0.0f, 0.0f, 0.0f);
        work(40).kind_value_d2 = c.damage;
        work(1).contact_slot = 40;
        work(1).contact_type = 1;
        game::section00::velm_game_state{mem}.health(0) = std::int8_t{10};
        mem.set_u32(velm_player_globals::kCharacter, kCharacterRecord);
        player_character(mem).maximum_health = 20;
        call(velm_player_contact_dispatch);
        EXPECT_EQ(mem.s32(game::section00::kProgressWord), kStepPlayerContact);
        EXPECT_EQ(game::section00::velm_game_state{mem}.health(0), c.health);
        EXPECT_EQ(work(1).hit_flash, c.flash);
        EXPECT_EQ(seen, (std::vector<Seen>{seen_for(40, kContactTouched, -1)}));
    }
}

TEST_F(ContactHandlingTest, AnExaminedObjectAnswersBInAFreeStateAndKeepsRunningBehindItsMessage) {
    struct Case {
        const char* what;
        std::uint16_t pressed;
        std::int32_t player_state;
        bool message_before, opens;
        bool runs, frozen;
    };
    const Case cases[] = {
        {"B without a message", 0x4000, 1, false, false, true, false},
        {"B opening a message", 0xC000, 1, false, true, true, true},
        {"no B", 0x8000, 1, false, true, false, false},
        {"a message already pending", 0x4000, 1, true, true, false, false},
        {"not free", 0x4000, 20, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        place(1, 0, 0.0f, 0.0f, 0.0f);
        record(1).state = c.player_state;
        place(40, 9, 0.0f, 0.0f, 0.0f);
        place(41, 7, 0.0f, 0.0f, 0.0f);  // a part of 40
        place(60, 7, 0.0f, 0.0f, 0.0f);  // a bystander
        work(40).child[2] = 41;
        kind(9).examined = 1;
        work(1).contact_slot = 40;
        work(1).contact_type = 1;
        mem.set_u16(game::section00::kCurrentPadNewlyPressed, c.pressed);
        mem.set_u8(velm_world_globals::kMessagePending, c.message_before ? 1 : 0);
        routine_opens_message = c.opens;
        call(velm_player_contact_dispatch);
        EXPECT_EQ(seen, c.runs ? std::vector<Seen>{seen_for(40, kContactExamined, -1)} : std::vector<Seen>{});
        EXPECT_EQ(work(1).hit_flash, 1) << "an examined object does not hurt";
        EXPECT_EQ(work(60).frozen, c.frozen ? 1 : 0);
        EXPECT_EQ(work(40).frozen, 0);
        EXPECT_EQ(work(41).frozen, 0);
    }
}

TEST_F(ContactHandlingTest, CollectingAPickupAddsToItsItemAndMarksKinds380And381) {
    struct Case {
        std::int16_t kind;
        std::int32_t item;
    };
    const Case cases[] = {{111, 0},  {115, 4},  {122, 11}, {123, 17}, {124, 15},
                          {125, 12}, {126, 14}, {127, 16}, {128, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        seen.clear();
        kind(c.kind).contact_routine = kContactRoutine;
        place(1, 0, 0.0f, 0.0f, 0.0f);
        place(50, c.kind, 0.0f, 0.0f, 0.0f);
        work(1).contact_slot = 50;
        work(1).contact_type = 16;
        for (std::int32_t n = 0; n < 20; ++n) {
            game::section00::velm_game_state{mem}.item_count(n) = std::uint8_t{3};
        }
        mem.set_s32(kHitPart, 0x55);
        call(velm_player_contact_dispatch);
        for (std::int32_t n = 0; n < 20; ++n) {
            EXPECT_EQ(game::section00::velm_game_state{mem}.item_count(n), n == c.item ? 4 : 3) << n;
        }
        // A pickup is collected without looking for an owner: the hit-part word stays.
        EXPECT_EQ(seen, (std::vector<Seen>{seen_for(50, kContactTouched, 0x55)}));
    }
    for (const std::int16_t k : {380, 381, 379}) {
        kind(k).contact_routine = kContactRoutine;
        place(40, k, 0.0f, 0.0f, 0.0f);
        work(1).contact_slot = 40;
        work(1).contact_type = 1;
        call(velm_player_contact_dispatch);
        const velm_player_params parameters{mem, kParameters};
        EXPECT_EQ(parameters.delayed_hit, k == 379 ? 0 : 1) << k;
    }
}

TEST_F(ContactHandlingTest, TheProjectileDispatcherHandlesEachLiveProjectileWithAContact) {
    place(40, 7, 0.0f, 0.0f, 0.0f);
    place(41, 7, 0.0f, 0.0f, 0.0f);
    work(40).hit_points = 5;
    work(41).hit_points = 5;
    place(10, 90, 0.0f, 0.0f, 0.0f);
    work(10).contact_slot = 40;
    place(29, 90, 0.0f, 0.0f, 0.0f);
    work(29).contact_slot = 41;
    place(20, 90, 0.0f, 0.0f, 0.0f);
    work(20).contact_slot = 41;
    record(20).state = 0;
    place(21, 90, 0.0f, 0.0f, 0.0f);
    call(velm_projectile_contacts_handle);
    EXPECT_EQ(mem.s32(game::section00::kProgressWord), kStepProjectileContacts);
    EXPECT_EQ(work(40).hit_points, 4);
    EXPECT_EQ(work(41).hit_points, 4);
    EXPECT_EQ(seen, (std::vector<Seen>{seen_for(40, kContactHit, -1), seen_for(41, kContactHit, -1)}));
}

using ContactHandlingDeathTest = ContactHandlingTest;

// A shot contact reaches other objects' work blocks through words a mod may patch: the touched
// object's, its owner's (through its parent slot) and the projectile's. A work word of 0, a block
// running past the end of RAM or an owner slot far past the pool wrote through them (a host
// fault); the game now ends naming the routine and the record. Each case damages one word of the
// owner 40 / part 45 / projectile 12 setup.
TEST_F(ContactHandlingDeathTest, AContactThroughARecordWithoutAWorkBlockInRamEndsTheGameNamingIt) {
    constexpr std::int32_t kNoDamagedWork = -1;
    const auto outside = [](std::int32_t slot, std::uint32_t work) {
        char message[140];
        std::snprintf(
            message, sizeof message,
            "velm_object_contact_handle: the object at 0x%08X has its work block at 0x%08X, outside guest RAM",
            object_record_address(slot), work);
        return std::string(message);
    };
    char far_owner[100];
    std::snprintf(far_owner, sizeof far_owner,
                  "velm_object_contact_handle: the object record at 0x%08X is not in guest RAM",
                  object_record_address(30000));
    struct Case {
        const char* what;
        std::int32_t slot;
        std::uint32_t work;
        std::int16_t parent;
        std::string message;
    };
    const Case cases[] = {
        {"the touched part's work word is 0", 45, 0, 40, outside(45, 0)},
        {"the owner's work word is 0", 40, 0, 40, outside(40, 0)},
        {"the projectile's block runs past RAM", 12, 0x807FFF80, 40, outside(12, 0x807FFF80)},
        {"the part names an owner slot far past the pool", kNoDamagedWork, 0, 30000, far_owner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(40, 7, 0.0f, 0.0f, 0.0f);
        place(45, 8, 0.0f, 0.0f, 0.0f);
        place(12, 90, 0.0f, 0.0f, 0.0f);
        work(45).parent = c.parent;
        if (c.slot != kNoDamagedWork) {
            record(c.slot).work = c.work;
        }
        EXPECT_DEATH(hit(45, 12), c.message);
    }
}

// The checks come where the routine first reaches each block: a still-flashing object ignores the
// hit before the projectile's block is looked at, as the console would.
TEST_F(ContactHandlingTest, AFlashingObjectIgnoresAHitWhateverTheProjectilesWorkWord) {
    place(40, 7, 0.0f, 0.0f, 0.0f);
    place(12, 90, 0.0f, 0.0f, 0.0f);
    work(40).hit_flash = 2;
    work(40).hit_points = 3;
    record(12).work = 0;
    hit(40, 12);
    EXPECT_EQ(work(40).hit_points, 3);
    EXPECT_EQ(seen, std::vector<Seen>{});
}

}  // namespace contact_handling_test
