#pragma once
// Where section 23, the throwing minigame of game mode 4, lives, and the words its files share.
// Function addresses come from the job tables (game::section23::fn, game/function_table.h); words
// one file owns are named at the top of that file.

#include "game/section20/addresses.h"

#include <array>
#include <cstdint>

namespace game::section23 {

constexpr std::uint32_t kRomAddress = 0x1A4600;
// Behind the minigame framework. The loaded image is the code, then its initialised data and jump
// tables; the zero-initialised words follow it up to 0x801C925F.
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x5850;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
constexpr std::uint32_t kCodeEnd = 0x801C82E4;
// The scene's bump pointer starts behind the zero-initialised words.
constexpr std::uint32_t kVariablesEnd = 0x801C9260;

// The minigame's object slots.
constexpr std::uint32_t kPlayerSlot = 1;
constexpr std::uint32_t kFirstThrown = 10;
constexpr std::uint32_t kThrownEnd = 20;
constexpr std::uint32_t kFirstTarget = 30;
constexpr std::uint32_t kTargetEnd = 60;

// The phases, in the phase word.
constexpr std::int32_t kPhaseStart = 0;
constexpr std::int32_t kPhaseReady = 1;
constexpr std::int32_t kPhasePlay = 2;
constexpr std::int32_t kPhaseGlide = 3;
constexpr std::int32_t kPhaseResult = 4;
constexpr std::int32_t kPhaseLeave = 5;
// The phase dispatches hold six entries (0-5); a larger phase word selects nothing.
constexpr std::int32_t kPhaseCases = 6;

// The minigame's globals, in the section's zero-initialised words.
// Beside each thrown object its command kind and hit flag (s32 each), by object slot; beside each
// target its command kind, passed-line flag and hit flag (s32 each), by object slot.
constexpr std::uint32_t kThrowRecords = 0x801C8F00;
constexpr std::uint32_t kThrowRecordSize = 8;
constexpr std::uint32_t kTargetRecords = 0x801C8F40;
constexpr std::uint32_t kTargetRecordSize = 12;
constexpr std::uint32_t kTargetSpeed = 0x801C8ED0;     // f32, units per tick
constexpr std::uint32_t kPanelLit1 = 0x801C8ED4;       // s32
constexpr std::uint32_t kPanelLit2 = 0x801C8FA0;       // s32
constexpr std::uint32_t kCommand = 0x801C8FA4;         // s32: -1 none, else the command kind
constexpr std::uint32_t kInputMode = 0x801C8FA8;       // s32: nonzero takes button commands
constexpr std::uint32_t kVoiceInput = 0x801C8FE0;      // s32: 1 while voice recognition runs
constexpr std::uint32_t kPhase = 0x801C8FE8;           // s32
constexpr std::uint32_t kAlarmSound = 0x801C9030;      // s32: effect slot or -1
constexpr std::uint32_t kWaveIndex = 0x801C903C;       // s32
constexpr std::uint32_t kPlayTime = 0x801C9040;        // u16, ticks of play
constexpr std::uint32_t kOption = 0x801C904C;          // s32
constexpr std::uint32_t kLeaveCountdown = 0x801C9050;  // s32: 0 while the minigame runs
constexpr std::uint32_t kPanelCountdown = 0x801C907C;  // s32
constexpr std::uint32_t kResultSound = 0x801C9080;     // s32: effect slot or -1
// The asset indices of the character's seven reaction images (s32 each), by reaction kind.
constexpr std::uint32_t kReactionImages = 0x801C9060;
constexpr std::uint32_t kReactionCount = 7;
constexpr std::uint32_t kTargetsCreated = 0x801C9088;  // s32
constexpr std::uint32_t kPanelCommand = 0x801C9090;    // s32: -1 none
constexpr std::uint32_t kPhaseTimer = 0x801C9098;      // s32, ticks
constexpr std::uint32_t kWaveInterval = 0x801C90A0;    // s32, ticks
constexpr std::uint32_t kPanelLit0 = 0x801C90A4;       // s32
constexpr std::uint32_t kGlideStepZ = 0x801C9214;      // f32, view-point z per glide tick
constexpr std::uint32_t kPlayerRecord = 0x801C9228;    // velm_s23_player_record
constexpr std::uint32_t kTargetCount = 0x801C9250;     // s32, targets of this game

// The start value of the view point x; the end glide brings it to 0.
constexpr float kViewStartX = 300.0f;

}  // namespace game::section23
