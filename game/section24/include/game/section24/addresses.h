#pragma once
// Where section 24, the command-steered minigame of game mode 5, lives, and the words its files
// share. Function addresses come from the job tables (game::section24::fn, game/function_table.h);
// words one file owns are named at the top of that file.

#include "game/section20/addresses.h"

#include <array>
#include <cstdint>

namespace game::section24 {

constexpr std::uint32_t kRomAddress = 0x1A9E50;
// Behind the minigame framework. The loaded image is the code, then its initialised data, jump
// tables and float constants; the zero-initialised globals follow it up to 0x801CADCF.
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x6D40;
// Where the globals end: the second scene heap begins there.
constexpr std::uint32_t kVariablesEnd = 0x801CADD0;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
constexpr std::uint32_t kCodeEnd = 0x801C9B34;

// The minigame's object slots: the actor, and the items of the course.
constexpr std::uint32_t kActorSlot = 1;
constexpr std::uint32_t kFirstItem = 100;
constexpr std::uint32_t kItemEnd = 200;

// The minigame's globals.
constexpr std::uint32_t kActorRecord = 0x801CA3F8;     // velm_s24_actor
constexpr std::uint32_t kCommandWord = 0x801CA588;     // s32: -1 none, else a command code 0..44
constexpr std::uint32_t kPhase = 0x801CA4B0;           // s32: velm_s24_phase, 0..5
constexpr std::uint32_t kGoalCount = 0x801CA464;       // s32: the collectable items placed
constexpr std::uint32_t kPhaseTimer = 0x801CA4B8;      // s32: velm_s24_phase_timer, ticks left in the phase
constexpr std::uint32_t kLeaveCountdown = 0x801CA4A0;  // s32: velm_s24_leave_countdown, 0 while playing
constexpr std::uint32_t kPlayTime = 0x801CA59C;        // s32: ticks of play
constexpr std::uint32_t kListening = 0x801CA5A4;       // s32: 1 while the voice unit was told to listen

// The actor's start on the course (f32 x, y, z in the section's data).
constexpr std::uint32_t kActorStart = 0x801C9B40;

// The course's box table in the section's data (velm_s24_box records, 20 bytes each).
constexpr std::uint32_t kBoxTable = 0x801C9B4C;

// The item records beside the item objects (velm_s24_item_record, 20 bytes per object slot).
constexpr std::uint32_t kItemRecordBase = 0x801C9E30;
constexpr std::uint32_t kItemRecordSize = 20;
constexpr std::uint32_t item_record(std::uint32_t slot) { return kItemRecordBase + kItemRecordSize * slot; }

// The position stores of the shots' and the actors' moves (x, then z), which the native minigame
// recorder tracks every tick.
namespace site {
inline constexpr std::uint32_t kShotMoveStoreX = 0x801C50E0;
inline constexpr std::uint32_t kShotMoveStoreZ = 0x801C50E8;
inline constexpr std::uint32_t kActorMoveStoreX = 0x801C8908;
inline constexpr std::uint32_t kActorMoveStoreZ = 0x801C8928;
}  // namespace site

}  // namespace game::section24
