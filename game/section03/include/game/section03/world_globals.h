#pragma once
// The world module's own words in section 3's data (`velm_world_globals`), the view point every
// world draw measures from, and the words of the player that the world's frame, its stage set-up
// and its room loading read; the persistent game state's words are section 0's `velm_game_state`.
// Words one file alone uses are named at the top of that file.

#include "game/section03/addresses.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section03 {

namespace velm_world_globals {
constexpr std::uint32_t kTimingMeterSwitch = 0x802170E0;  // s32
// s32: 0 both world passes, 1 only the first, 2 only the second, 3 and above neither.
constexpr std::uint32_t kDrawPassSelector = 0x802170E4;
constexpr std::uint32_t kAreaChangeState = 0x802170EC;  // s32: 0 idle, 1 requested, 2 loading
constexpr std::uint32_t kBlankFrames = 0x802170F0;      // s32
constexpr std::uint32_t kLetterbox = 0x802170F4;        // u8
constexpr std::uint32_t kRequestedRoom = 0x802170F8;    // room record
constexpr std::uint32_t kAreaChangeTransition = 0x802170FC;
constexpr std::uint32_t kAreaChangeDestination = 0x80217100;  // velm_area_destination
// The world's own destination record: area number (s32) and entry (u8).
constexpr std::uint32_t kOwnDestination = 0x80217104;
constexpr std::uint32_t kMessageKeepFrozen = 0x8021710C;  // u8
constexpr std::uint32_t kMessagePending = 0x8021710D;     // u8
constexpr std::uint32_t kDebugPage = 0x80217110;
constexpr std::uint32_t kRoomChangeState = 0x80217118;       // s8: 0 idle, 1 requested, 2 loading
constexpr std::uint32_t kAreaPictures = 0x8021711A;          // 2 x s16 asset index, -1 none
constexpr std::uint32_t kRoomChangeTransition = 0x8021711E;  // s8
constexpr std::uint32_t kRoomAssetSlots = 0x80217120;        // 50 x s16 asset index, -1 empty
constexpr std::uint32_t kRoomAssetSlotCount = 50;
// Read by the native systems: the destination pointer, written and cleared with it.
constexpr std::uint32_t kAreaChangeDestinationCopy = 0x8021D474;
constexpr std::uint32_t kWorldMode = 0x8021D484;     // s32: 0 play, 1-3 the in-world screens A-C
constexpr std::uint32_t kFogBlue = 0x8021D488;       // u8
constexpr std::uint32_t kCurrentMusic = 0x8021D48A;  // s16
constexpr std::uint32_t kFieldOfView = 0x8021D48C;   // f32, degrees
constexpr std::uint32_t kFogGreen = 0x8021D490;      // u8
constexpr std::uint32_t kExitCountdown = 0x8021D494;
constexpr std::uint32_t kArrivalPress = 0x8021D498;                          // u8
constexpr std::uint32_t kArrivalMessage = 0x8021D4A4;                        // u8
constexpr std::uint32_t kCurrentEntry = 0x8021D4B4;                          // u8
constexpr std::uint32_t kDemoInputIndex = game::section00::kDemoInputIndex;  // s16
constexpr std::uint32_t kFogOn = 0x8021D64C;                                 // u8
constexpr std::uint32_t kCurrentRoom = 0x8021D654;                           // velm_room_record
constexpr std::uint32_t kFogFar = 0x8021D67C;                                // s16
constexpr std::uint32_t kFogNear = 0x8021D684;                               // s16
constexpr std::uint32_t kAnimatedTextureList = 0x8021D694;
constexpr std::uint32_t kFogRed = 0x8021D69C;  // u8
constexpr std::uint32_t kDemoInputBuffer = 0x8021D6B0;
// One tick of the demo's input: the stick and the buttons held and newly pressed; a stick x of
// kDemoInputEnd (player_motion.h) ends the demo.
struct velm_demo_input : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> stick_x{this, 0x0};
    GuestField<std::int16_t> stick_z{this, 0x2};
    GuestField<std::uint16_t> buttons_held{this, 0x4};
    GuestField<std::uint16_t> buttons_pressed{this, 0x6};
};
// The demo's input block the stage set-up allocates.
constexpr std::uint32_t kDemoInputBufferSize = 0x8000;
constexpr std::int32_t kDemoInputRecords = kDemoInputBufferSize / velm_demo_input::kSize;
constexpr std::uint32_t kCurrentArea = 0x8021D6B4;  // velm_area_record
constexpr std::uint32_t kRoomAssetList = 0x8021D6B8;
}  // namespace velm_world_globals

// The player's records (set up by the player's code).
constexpr std::uint32_t kPlayerObject = 0x8021D49C;
constexpr std::uint32_t kPlayerParameters = 0x8021D6C0;
constexpr std::uint32_t kPlayerFlightMode = 0x28;  // u8 of the parameter record

// The player's pool record, through the pointer the player's set-up leaves at kPlayerObject.
inline velm_object_record player_record(const GuestMemory& mem) {
    return velm_object_record{mem, mem.u32(kPlayerObject)};
}

// The cutscene system's words the world reads.
constexpr std::uint32_t kCutsceneViewPoint = 0x80218408;  // three floats

}  // namespace game::section03
