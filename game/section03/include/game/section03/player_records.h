#pragma once
// The player's records: the player is pool record 1 and its float object pool record 2, each with
// a 244-byte work block on the game heap, plus the parameter record and the player globals of
// section 3's data through which every player routine reaches them. The module does not clear the
// globals as a block; each is set where its comment says.

#include "game/section01/game_state.h"
#include "game/section03/demo_input_listing.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section03 {

namespace velm_player_globals {
// Pointers set by the binding (`velm_player_bind_records`) and the creation (`velm_player_create`).
constexpr std::uint32_t kObject = kPlayerObject;             // `velm_player_object`
constexpr std::uint32_t kFloatObject = 0x8021D640;           // `velm_player_float_object`
constexpr std::uint32_t kWork = 0x8021D4B0;                  // `velm_player_work`
constexpr std::uint32_t kFloatWork = 0x8021D6BC;             // `velm_player_float_work`
constexpr std::uint32_t kParamsPointer = kPlayerParameters;  // `velm_player_params_ptr`
constexpr std::uint32_t kPartyPair = 0x8021D4A8;             // `velm_player_party_pair`
constexpr std::uint32_t kCharacter = 0x8021D648;             // `velm_player_character`

// The tick's input in world axes (the update and the demo playback).
constexpr std::uint32_t kStickX = kPlayerStickX;                  // `velm_player_stick_x`, f32
constexpr std::uint32_t kStickZ = kPlayerStickZ;                  // `velm_player_stick_z`, f32
constexpr std::uint32_t kButtonsHeld = kPlayerButtonsHeld;        // `velm_player_buttons_held`, s16
constexpr std::uint32_t kButtonsPressed = kPlayerButtonsPressed;  // `velm_player_buttons_pressed`, s16

constexpr std::uint32_t kCharge = 0x8021D698;                  // `velm_player_charge`, s32 0-50
constexpr std::uint32_t kChargeFull = 0x8021D47C;              // w32, 1 while the charge stands at 50
constexpr std::uint32_t kProjectileLock = 0x8021D4C0;          // w32, 1 while a player projectile is out
constexpr std::uint32_t kChargeSound = 0x8021D6C4;             // u8, the charge sound plays
constexpr std::uint32_t kExitNumber = 0x8021D670;              // s32, taken from the ground
constexpr std::uint32_t kExitNumberLowByte = kExitNumber + 3;  // u8, what the exit states read of it
// Per-area height limits of the collision move (`velm_player_params_init`).
constexpr std::uint32_t kFlightFloor = 0x8021D6A0;   // `velm_player_flight_floor`, f32
constexpr std::uint32_t kFloatCeiling = 0x8021D4AC;  // `velm_player_float_ceiling`, f32
// Owned by the camera and triggers; the creation clears it.
constexpr std::uint32_t kCameraTriggerByte = 0x8021D64E;  // u8

// What the ground probe leaves for the tick.
constexpr std::uint32_t kGroundHeight = 0x8021D658;  // `velm_player_ground_height`, f32
// `velm_player_ground_plane`: normal x, y, z and the plane constant, f32 each.
constexpr std::uint32_t kGroundPlane[4] = {0x8021D690, 0x8021D664, 0x8021D478, 0x8021D6A4};
constexpr std::uint32_t kContactCode = 0x8021D4B8;  // `velm_player_contact_code`, s32 surface code
constexpr std::uint32_t kGroundParam = 0x8021D480;  // `velm_player_ground_param`, s32
constexpr std::uint32_t kGroundLevel = 0x8021D4C8;  // `velm_player_ground_level`, s32 (low byte signed)
constexpr std::uint32_t kGroundLevelLowByte = kGroundLevel + 3;
// `velm_player_ground_point`: x, y, z of the probed point.
constexpr std::uint32_t kGroundPoint[3] = {0x8021D660, 0x8021D65C, 0x8021D678};
constexpr std::uint32_t kProbeHeading = 0x8021D66C;     // `velm_player_probe_heading`, f32
constexpr std::uint32_t kGroundTiltX = 0x8021D674;      // f32
constexpr std::uint32_t kGroundTiltZero = 0x8021D6A8;   // f32, always 0.0
constexpr std::uint32_t kGroundTiltZ = 0x8021D668;      // f32
constexpr std::uint32_t kGroundSteepness = 0x8021D680;  // `velm_player_ground_steepness`, f32
constexpr std::uint32_t kStickAngle = 0x8021D4C4;       // `velm_player_stick_angle`, f32 degrees
// `velm_player_probe_flags`: bit 0 head contact, bit 1 ground under the feet.
constexpr std::uint32_t kProbeFlags = 0x8021D68C;
constexpr std::uint32_t kProbeHead = 1;
constexpr std::uint32_t kProbeGround = 2;
}  // namespace velm_player_globals

// The player's object record (pool slot 1) and the float object's (slot 2).
constexpr std::int32_t kPlayerSlot = 1;
constexpr std::int32_t kPlayerFloatSlot = 2;
constexpr std::uint32_t kPlayerRecord = game::section00::objects::record(kPlayerSlot);
constexpr std::uint32_t kPlayerFloatRecord = kPlayerRecord + kObjectRecordSize;
// Part slots of the player record.
constexpr std::uint32_t kPlayerPartMain = 0;
constexpr std::uint32_t kPlayerPartHeldItem = 3;
constexpr std::uint32_t kPlayerPartEffect = 4;
constexpr std::uint32_t kPlayerPartSecondSprite = 5;

// The parameter record, always at this address, reached through `velm_player_params_ptr`.
constexpr std::uint32_t kPlayerParamsRecord = 0x8021D4D0;

struct velm_player_params : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::uint8_t kAirborneBit = 1;
    static constexpr std::int32_t kNoObject = -1;

    GuestField<std::uint8_t> update_stop{this, 0x00};
    GuestField<std::uint8_t> input_lock{this, 0x01};
    GuestField<std::uint8_t> stick_level{this, 0x02};
    GuestField<std::uint8_t> air_flags{this, 0x03};  // bit 0 airborne
    GuestField<std::uint8_t> high_jump{this, 0x04};
    GuestField<std::int32_t> animation{this, 0x08};
    GuestField<std::uint32_t> top_speed_ticks{this, 0x0C};
    GuestField<float> takeoff_speed{this, 0x10};
    GuestField<std::int16_t> idle_counter{this, 0x14};
    GuestField<std::int16_t> head_height{this, 0x16};
    GuestField<std::int16_t> foot_offset{this, 0x18};
    GuestField<float> scale{this, 0x1C};
    GuestField<std::uint8_t> slippery{this, 0x20};
    GuestField<float> surface_drift{this, 0x24};
    GuestField<std::uint8_t> flight_mode{this, kPlayerFlightMode};
    GuestField<std::uint8_t> hazard_off{this, 0x29};
    GuestField<std::int16_t> hazard_countdown{this, 0x2A};
    GuestField<std::uint8_t> float_mode{this, 0x2C};
    GuestField<std::int32_t> support_slot{this, 0x30};
    GuestField<std::int32_t> support_kind{this, 0x34};
    GuestField<float> support_offset_x{this, 0x38};
    GuestField<float> support_offset_y{this, 0x3C};
    GuestField<float> support_offset_z{this, 0x40};
    GuestField<float> support_heading{this, 0x44};
    GuestField<float> support_distance{this, 0x48};
    GuestField<float> support_angle{this, 0x4C};
    GuestField<std::uint8_t> delayed_hit{this, 0x50};
    GuestField<std::int16_t> wall_mask{this, 0x52};
    GuestField<std::uint8_t> reduced{this, 0x54};
    GuestField<std::uint8_t> footstep_countdown{this, 0x55};
    // Nodes of the main model: the held-item and second models attach at the first two, the last
    // two can be hidden.
    GuestField<std::uint8_t> node(std::uint32_t n) const { return GuestField<std::uint8_t>{at(0x56 + n)}; }
};

// The player's uses of its work block beyond the generic fields of `velm_object_work`.
struct velm_player_work_block : velm_object_work {
    using velm_object_work::velm_object_work;

    // Hit state and protection timer (+0xD8).
    static constexpr std::int16_t kHitsOff = 0;
    static constexpr std::int16_t kHitReady = 1;
    static constexpr std::int16_t kProtectionStart = 30;
    static constexpr std::int16_t kHitPending = 10000;
    static constexpr std::int16_t kHitPendingOther = 10001;
    static constexpr std::int16_t kHitWithoutReaction = 10002;

    GuestField<std::int16_t> launch_latch{this, 0x34};
    GuestField<std::int16_t> arrival_mode{this, 0x40};
    GuestField<std::int16_t> step_flag{this, 0x42};
    GuestField<std::int16_t> state_counter{this, 0x44};
    GuestField<std::int16_t> hit_state{this, 0xD8};
};

// The player state table of the module's data: per state n a control and a motion routine.
struct velm_player_state_table : GuestRecord {
    static constexpr std::uint32_t kAddress = 0x801FA6B0;
    static constexpr std::uint32_t kEntrySize = 8;
    // The states 0 to 67.
    static constexpr std::int32_t kStates = 68;
    velm_player_state_table(GuestMemory mem, std::int32_t state)
        : GuestRecord(mem, kAddress + kEntrySize * static_cast<std::uint32_t>(state)) {}

    GuestField<std::uint32_t> control{this, 0x00};
    GuestField<std::uint32_t> motion{this, 0x04};
};

// The state numbers other routines name.
namespace player_state {
constexpr std::int32_t kInactive = 0;
constexpr std::int32_t kStanding = 1;
constexpr std::int32_t kHeld6 = 6;
constexpr std::int32_t kHeld7 = 7;
constexpr std::int32_t kJump = 8;
constexpr std::int32_t kFall = 9;
constexpr std::int32_t kLand = 10;
constexpr std::int32_t kDefeat = 50;
constexpr std::int32_t kPitFall = 51;
constexpr std::int32_t kFlightStand = 57;
constexpr std::int32_t kLeaveArea = 59;
constexpr std::int32_t kFloat = 63;
constexpr std::int32_t kFrozen = 66;
constexpr std::int32_t kArrival = 67;
}  // namespace player_state

// The records the globals point at.
inline velm_object_record player_object(GuestMemory mem) { return {mem, mem.u32(velm_player_globals::kObject)}; }
inline velm_object_record player_float_object(GuestMemory mem) {
    return {mem, mem.u32(velm_player_globals::kFloatObject)};
}
inline velm_player_work_block player_work(GuestMemory mem) { return {mem, mem.u32(velm_player_globals::kWork)}; }
inline velm_object_work player_float_work(GuestMemory mem) { return {mem, mem.u32(velm_player_globals::kFloatWork)}; }
inline velm_player_params player_params(GuestMemory mem) { return {mem, mem.u32(velm_player_globals::kParamsPointer)}; }
inline section01::velm_character_record player_character(GuestMemory mem) {
    return {mem, mem.u32(velm_player_globals::kCharacter)};
}

}  // namespace game::section03
