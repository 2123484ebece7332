// A scripted play of the player from end to end: the real update, state table and every player
// routine on a synthetic room, driven tick by tick through the demo input table. The player stands,
// walks, jumps while walking, lands and walks on, stops, uses its item, is hit and knocked back,
// recovers, and walks off a ledge into a pit, which returns it to the area. Only what lies outside
// the player stands in: the current item's attack, reached through the item routine table.
#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section00/sound_interface.h"
#include "game/section03/player_air_states.h"
#include "game/section03/player_collision.h"
#include "game/section03/player_item_states.h"
#include "game/section03/player_items.h"
#include "game/section03/player_state_steps.h"
#include "game/section03/player_update.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "player_fixture.h"
#include "player_room.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace player_play_test {

using namespace game::section03;
using section03_test::float_bits;
using section03_test::level_floor;
namespace g = velm_player_globals;

// The room: a floor at height 0 up to the ledge, and beyond it the pit's floor 200 below, whose
// surface code is the pit's.
constexpr float kLedgeX = 400.0f;
constexpr float kPitFloor = -200.0f;
constexpr std::uint8_t kPitCode = 249;

// The character: distinct speeds by stick level (level 3 is also the knock-back speed), the jump
// speed and the gravity.
constexpr std::int16_t kLevelSpeeds[5] = {0, 5, 9, 14, 19};
constexpr float kJumpSpeed = 23.5f;
constexpr float kGravity = 2.5f;
constexpr std::int8_t kMaximumHealth = 8;
constexpr std::int8_t kHealth = 6;
constexpr double kLandingSpeedFactor = 0.65;

// The item in hand: used on the ground with state 17, in the air with state 18, when B is pressed.
constexpr std::int32_t kItem = 3;
constexpr std::uint32_t kItemAttack = 0x806A0040;

// Animations by number; the held ones stop on their last frame. Every other one loops over 60.
const std::map<std::int32_t, float> kAnimationLengths = {{7, 9.0f}, {17, 30.0f}, {27, 45.0f}, {30, 12.0f}};
constexpr std::int32_t kAnimationCount = 36;
constexpr std::uint32_t kAnimationData = 0x80491000;
constexpr std::uint32_t kAnimationDataSize = 0x80;
constexpr std::uint32_t kFirstAnimationAsset = 10;
constexpr std::uint16_t kFirstAnimationItem = 100;
constexpr std::uint16_t kHeldElsewhere = 100;

constexpr std::uint32_t kDemoTable = 0x80640000;
// The area the play takes place in: its record names no exits.
constexpr std::uint32_t kAreaRecord = 0x80642000;
constexpr std::int16_t kAreaNumber = 77;

// The stick as the demo records hold it: pushed fully toward +x (heading 90), or at rest.
struct Input {
    std::int16_t stick_x = 0;
    std::int16_t stick_y = 0;
    std::uint16_t held = 0;
    std::uint16_t pressed = 0;
};
constexpr Input kRest{};
constexpr Input kWalk{60, 0, 0, 0};
constexpr Input kWalkAndJump{60, 0, osemu::kContButtonA, osemu::kContButtonA};
constexpr Input kUseItem{0, 0, osemu::kContButtonB, osemu::kContButtonB};

// What the player record holds after a tick.
struct Snapshot {
    std::int32_t state;
    float x, y, z;
    float speed, heading, velocity_y;
    bool airborne;
    std::int16_t hit_state;
    std::int8_t health;
};

class PlayerPlayTest : public section03_test::PlayerTest {
protected:
    // The tick before which the hit lands, as an enemy's contact leaves it: pending, from +x.
    static constexpr int kHitTick = 100;
    static constexpr float kHitDirection = 90.0f;

    PlayerPlayTest() {
        section03_test::plant_player_constants(mem);
        plant_character();
        plant_resources();
        create_player_with_animations();
        plant_game_data();
        section03_test::build_room(mem, {level_floor(-1000, -1000, kLedgeX, 995, 0.0f),
                                         level_floor(kLedgeX, -1000, 995, 995, kPitFloor, kPitCode)});
        section03_test::plant_probe_set(mem, kPlayerProbeSetNormal);
        game_state().current_item = kItem;
        stand_ins({kItemAttack});
        mem.set_u32(game::section03::kItemRoutineTable + 4u * kItem, kItemAttack);
        game_state().current_area_number = kAreaNumber;
        mem.fill(kAreaRecord, 0, 0x40);
        mem.set_u32(velm_world_globals::kCurrentArea, kAreaRecord);
        params().head_height = 120;
        params().foot_offset = 0;
        params().scale = 1.0f;
        player().x = -900.0f;
        player().y = 0.0f;
        player().z = 35.0f;
        call(velm_player_enter_free_state);
    }

    void plant_character() const {
        const game::section01::velm_character_record character{mem, 0};
        for (std::uint32_t level = 0; level < 5; ++level) {
            character.level_speed[level] = kLevelSpeeds[level];
        }
        character.flight_speed = 31;
        character.float_speed = 12;
        character.jump_speed = kJumpSpeed;
        character.gravity = kGravity;
        character.maximum_health = kMaximumHealth;
        mem.set_s8(mem.u32(g::kPartyPair) + 1, kHealth);
    }

    // Every animation its own asset with one channel that moves nothing and the animation's length.
    void plant_resources() const {
        for (std::int32_t a = 0; a < kAnimationCount; ++a) {
            const std::uint32_t data = kAnimationData + kAnimationDataSize * static_cast<std::uint32_t>(a);
            mem.fill(data, 0, kAnimationDataSize);
            mem.set_s16(data + game::section00::anim_data::kChannelCount, 1);
            mem.set_u32(data + game::section00::anim_data::kChannels, 0x40);
            const auto length = kAnimationLengths.find(a);
            game::section00::velm_anim_channel{mem, data + 0x40}.length =
                length == kAnimationLengths.end() ? 60.0f : length->second;
            plant_asset(kFirstAnimationAsset + static_cast<std::uint32_t>(a),
                        static_cast<std::uint16_t>(kFirstAnimationItem + a), data);
        }
        // Held elsewhere too, so that the return's reload finds them loaded.
        for (std::uint32_t asset = kFirstAnimationAsset; asset < kFirstAnimationAsset + kAnimationCount; ++asset) {
            game::section00::asset_records(mem)[asset].references = kHeldElsewhere;
        }
        game::section00::asset_records(mem)[kModelAsset].references = kHeldElsewhere;
    }

    // The lists of the player's resources: the main model, the animations, two empty lists.
    void create_player_with_animations() {
        std::vector<std::int16_t> lists{kModelItem, -1};
        for (std::int32_t a = 0; a < kAnimationCount; ++a) {
            lists.push_back(static_cast<std::int16_t>(kFirstAnimationItem + a));
        }
        lists.insert(lists.end(), {-1, -1, -1});
        for (std::uint32_t k = 0; k < lists.size(); ++k) {
            mem.set_s16(kPlayerResourceLists + 2 * k, lists[k]);
        }
        for (std::uint32_t k = 0; k < 5; ++k) {
            mem.set_s16(kPlayerItemResources + 2 * k, kModelItem);
        }
        for (std::uint32_t k = 0; k < 2; ++k) {
            mem.set_s16(kPlayerFloatResources + 2 * k, kModelItem);
        }
        call(velm_player_create);
        // The scripts the states start; the item and float resources follow them.
        plant_sprite_scripts(player_effect::kFidgetFirstCharacter + 1);
    }

    void plant_game_data() const {
        // The catalogue's routines of the states the play passes through.
        namespace f = game::section03::fn;
        const std::pair<std::int32_t, std::pair<std::uint32_t, std::uint32_t>> table[] = {
            {1, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {2, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {3, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {4, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {5, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {8, {f::velm_player_jump_control, f::velm_player_jump_motion}},
            {9, {f::velm_player_fall_control, f::velm_player_air_motion}},
            {10, {f::velm_player_land_control, f::velm_player_land_motion}},
            {17, {f::velm_player_item_use_17_control, f::velm_player_item_use_17_motion}},
            {18, {f::velm_player_item_use_18_control, f::velm_player_item_use_18_motion}},
            {35, {f::velm_player_hurt_ground_control, f::velm_player_hurt_ground_motion}},
            {36, {f::velm_player_hurt_ground_landing_control, 0x801C5F88}},
            {51, {f::velm_player_pit_fall_control, f::velm_player_slow_brake_motion}},
            {67, {f::velm_player_arrival_control, f::velm_player_walk_in_motion}},
        };
        for (const auto& [state, routines] : table) {
            const velm_player_state_table entry{mem, state};
            entry.control = routines.first;
            entry.motion = routines.second;
        }
        const std::int8_t free_states[5] = {1, 2, 3, 4, 5};
        const std::int8_t locomotion[5] = {0, 1, 2, 3, 4};
        for (std::uint32_t k = 0; k < 5; ++k) {
            mem.set_s8(player_tables::kFreeStates + k, free_states[k]);
            mem.set_s8(player_tables::kLocomotionAnimations + k, locomotion[k]);
            mem.set_u8(player_tables::kFootstepIntervals + 1 + k, static_cast<std::uint8_t>(3 + k));
        }
        mem.set_f64(kLandingFactor, kLandingSpeedFactor);
        mem.set_f64(kBackwardLandingFactor, 0.25);
        mem.set_f64(kSlideLandingFactor, 0.125);
        const velm_player_item_entry item{mem, kItem};
        item.ground_routine = f::velm_player_enter_item_use_17;
        item.air_routine = f::velm_player_enter_item_use_18;
        item.one_projectile = 0;
        item.trigger = velm_player_item_entry::kPressed;
        // The sounds find every effect slot free.
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            game::section00::velm_sound_slot{mem,
                                             game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize* k}
                .id = -1;
        }
    }

    // The demo table: one record a tick, then the end marker.
    void script(const std::vector<std::pair<int, Input>>& segments) const {
        std::uint32_t at = kDemoTable;
        for (const auto& [ticks, input] : segments) {
            for (int t = 0; t < ticks; ++t, at += 8) {
                mem.set_s16(at, input.stick_x);
                mem.set_s16(at + 2, input.stick_y);
                mem.set_u16(at + 4, input.held);
                mem.set_u16(at + 6, input.pressed);
            }
        }
        mem.set_s16(at, kDemoInputEnd);
        mem.set_u32(velm_world_globals::kDemoInputBuffer, kDemoTable);
        mem.set_s16(velm_world_globals::kDemoInputIndex, 0);
        game_state().demo = 1;
    }

    Snapshot snapshot() const {
        return {player().state,    player().x,
                player().y,        player().z,
                work().speed,      work().heading,
                work().velocity_y, (params().air_flags & 1) != 0,
                work().hit_state,  mem.s8(mem.u32(g::kPartyPair) + 1)};
    }

    // Runs the play; the snapshot after each tick, from tick 1.
    std::vector<Snapshot> play(int ticks) {
        std::vector<Snapshot> after{snapshot()};
        for (int tick = 1; tick <= ticks; ++tick) {
            if (tick == kHitTick) {
                work().hit_state = velm_player_work_block::kHitPending;
                work().contact_direction = kHitDirection;
            }
            call(velm_player_update, {1});
            after.push_back(snapshot());
            attacks_.push_back(calls_to(kItemAttack));
        }
        return after;
    }

    std::vector<std::size_t> attacks_{0};
};

// Where the player is after a tick, bit for bit: from tests/section03/player_play_steps.py.
struct Checkpoint {
    int tick;
    std::int32_t state;
    std::uint32_t x, y, speed, velocity_y;
};

TEST_F(PlayerPlayTest, StandWalkJumpLandUseTheItemGetHitAndFallIntoThePit) {
    script({{20, kRest},
            {12, kWalk},
            {1, kWalkAndJump},
            {27, kWalk},
            {15, kRest},
            {1, kUseItem},
            {73, kRest},
            {74, kWalk}});
    const std::vector<Snapshot> s = play(222);
    const Checkpoint checkpoints[] = {
        // Standing, then walking toward +x: the speed climbs by 6 a tick to the level-4 speed.
        {20, 1, 0xC4610000, 0x00000000, 0x00000000, 0x00000000},
        {21, 5, 0xC45F8000, 0x00000000, 0x40C00000, 0x00000000},
        {22, 5, 0xC45C7FFF, 0x00000000, 0x41400000, 0x00000000},
        {23, 5, 0xC457FFFE, 0x00000000, 0x41900000, 0x00000000},
        {24, 5, 0xC4533FFD, 0x00000000, 0x41980000, 0x00000000},
        {32, 5, 0xC42D3FF5, 0x00000000, 0x41980000, 0x00000000},
        // A jumps: the take-off in the same tick, the apex, the fall once the rise ends.
        {33, 8, 0xC4287FF4, 0x41A80000, 0x41980000, 0x41A80000},
        {41, 8, 0xC4027FEC, 0x42C60000, 0x41980000, 0x3F800000},
        {42, 8, 0xC3FB7FD6, 0x42C30000, 0x41980000, 0xBFC00000},
        {43, 9, 0xC3F1FFD4, 0x42BB0000, 0x41980000, 0xC0800000},
        // On the floor; the next tick lands with the landing factor, then walks on.
        {50, 9, 0xC3AF7FC6, 0x00000000, 0x41980000, 0xC1AC0000},
        {51, 10, 0xC3A952F8, 0x00000000, 0x4145999A, 0x00000000},
        {53, 10, 0xC39CF95C, 0x00000000, 0x4145999A, 0x00000000},
        {54, 5, 0xC393CC8D, 0x00000000, 0x4192CCCD, 0x00000000},
        {55, 5, 0xC38A4C8B, 0x00000000, 0x41980000, 0x00000000},
        {60, 5, 0xC3359902, 0x00000000, 0x41980000, 0x00000000},
        // The stick released: the ground brake stops the player at once.
        {61, 1, 0xC3359902, 0x00000000, 0x00000000, 0x00000000},
        {75, 1, 0xC3359902, 0x00000000, 0x00000000, 0x00000000},
        // B uses the item in place; the swing ends into the standing state.
        {76, 17, 0xC3359902, 0x00000000, 0x00000000, 0x00000000},
        {82, 17, 0xC3359902, 0x00000000, 0x00000000, 0x00000000},
        {86, 1, 0xC3359902, 0x00000000, 0x00000000, 0x00000000},
        // The hit from +x knocks the player back along -x and up; it lands, then recovers.
        {100, 35, 0xC3439905, 0x41480000, 0x41600000, 0x41480000},
        {105, 35, 0xC384CC8A, 0x42160000, 0x41600000, 0x00000000},
        {110, 35, 0xC3A7CC94, 0x00000000, 0x41600000, 0xC1480000},
        {111, 36, 0xC3A7CC94, 0x00000000, 0x00000000, 0x00000000},
        {115, 1, 0xC3A7CC94, 0x00000000, 0x00000000, 0x00000000},
        {144, 1, 0xC3A7CC94, 0x00000000, 0x00000000, 0x00000000},
        // Walking off the ledge (the mesh's grid keeps the player on it below x 404.5) into the pit.
        {150, 5, 0xC3A4CC93, 0x00000000, 0x40C00000, 0x00000000},
        {190, 5, 0x43D333C0, 0x00000000, 0x41980000, 0x00000000},
        {191, 9, 0x43DCB3C2, 0xC0200000, 0x41980000, 0xC0200000},
        {203, 9, 0x442759ED, 0xC3480000, 0x41980000, 0xC2020000},
        {204, 51, 0x442759ED, 0xC3480000, 0x00000000, 0x00000000},
        {221, 51, 0x442759ED, 0xC3480000, 0x00000000, 0x00000000},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.tick);
        const Snapshot& a = s[static_cast<std::size_t>(c.tick)];
        EXPECT_EQ(a.state, c.state);
        EXPECT_EQ(float_bits(a.x), c.x);
        EXPECT_EQ(float_bits(a.y), c.y);
        EXPECT_EQ(a.z, 35.0f) << "the heading's cosine moves z by less than its last bit";
        EXPECT_EQ(float_bits(a.speed), c.speed);
        EXPECT_EQ(float_bits(a.velocity_y), c.velocity_y);
        EXPECT_EQ(a.airborne, c.state == 8 || c.state == 9 || c.state == 35);
    }

    // The swing fires the item's attack once, at its frame 18 on the seventh tick of the use.
    EXPECT_EQ(attacks_[81], 0u);
    EXPECT_EQ(attacks_[82], 1u);
    EXPECT_EQ(attacks_.back(), 1u);

    // The hit stays pending through the knock-back; the recovery protects for 30 ticks, counted
    // down to the ready state.
    EXPECT_EQ(s[99].hit_state, velm_player_work_block::kHitReady);
    EXPECT_EQ(s[114].hit_state, velm_player_work_block::kHitPending);
    EXPECT_EQ(s[115].hit_state, velm_player_work_block::kProtectionStart);
    EXPECT_EQ(s[116].hit_state, 29);
    EXPECT_EQ(s[143].hit_state, 2);
    EXPECT_EQ(s[150].hit_state, velm_player_work_block::kHitReady);
    EXPECT_EQ(s[105].heading, 270.0f) << "away from the hit";
    EXPECT_EQ(s[115].heading, 90.0f) << "the facing again";

    // Only the pit costs health; 17 ticks into its fade the player is put back into the area.
    EXPECT_EQ(s[203].health, kHealth);
    EXPECT_EQ(s[204].health, kHealth - 1);
    EXPECT_EQ(s[222].state, player_state::kArrival);
    EXPECT_EQ(work().arrival_mode, 1);
    EXPECT_EQ(s[222].hit_state, velm_player_work_block::kProtectionStart);
    EXPECT_EQ(s[222].health, kHealth - 1);
    EXPECT_EQ(mem.s32(velm_world_globals::kOwnDestination), kAreaNumber) << "the return to the area is requested";
}

// A save from outside names character 7 and item 200, past both tables. Restored, it enters the
// world as the character a new game plays with no item in hand, so that B on the first tick
// starts nothing rather than a routine read from beyond the item table.
TEST_F(PlayerPlayTest, ASaveOutOfRangeEntersTheWorldAsANewGameAndBUsesNoItem) {
    const std::uint32_t image = game::section00::save_slot(0);
    mem.set_u8(image + 0x09, 7);
    mem.set_s32(image + 0x0C, 200);
    call(velm_save_load_game_state, {0});
    call(velm_player_bind_records);
    EXPECT_EQ(mem.u32(g::kCharacter),
              game::section01::velm_character_record::kTable + game::section01::velm_character_record::kSize * 1);
    EXPECT_EQ(mem.u32(g::kPartyPair), game_state().joined(1).address());
    call(velm_player_enter_free_state);
    script({{1, kUseItem}, {1, kRest}});
    const std::vector<Snapshot> s = play(2);
    EXPECT_EQ(game_state().current_item, 0);
    EXPECT_EQ(s[1].state, player_state::kStanding) << "no item use starts";
    EXPECT_EQ(attacks_.back(), 0u);
}

}  // namespace player_play_test
