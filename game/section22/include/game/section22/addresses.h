#pragma once
// Where section 22, the four-player race of game mode 3, lives, and the words and records its
// files share. Function addresses come from the job tables (game::section22::fn,
// game/function_table.h); words one file owns are named at the top of that file.

#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section20/addresses.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section22 {

constexpr std::uint32_t kRomAddress = 0x19F510;
// Behind the minigame framework. The image is the code, then its data up to 0x801C8770; the
// variables follow it up to 0x801C8B00, where the scene's bump pointer starts.
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x50F0;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// The code ends where the data begins, with the full-screen display list.
constexpr std::uint32_t kCodeEnd = 0x801C8400;
constexpr std::uint32_t kVariablesEnd = 0x801C8B00;

// ROM table 0, which holds every model and picture the race loads.
constexpr std::uint32_t kAssetTable = 0;
// Every sound of the race starts even while the same effect still plays.
constexpr std::uint32_t kRestartSound = 1;
constexpr std::int32_t kNoSound = -1;

constexpr std::int32_t kPlayerCount = 4;
// The courses the section's tables hold: 0 and 1.
constexpr std::int32_t kCourseCount = 2;

// The phases of the race, in the phase word; from 6 on the word only counts while the minigame
// is left.
constexpr std::int32_t kPhaseZoom = 0;
constexpr std::int32_t kPhaseCountdown = 1;
constexpr std::int32_t kPhaseRace = 2;
constexpr std::int32_t kPhaseCoast = 3;
constexpr std::int32_t kPhaseResults = 4;
constexpr std::int32_t kPhaseLeave = 5;
constexpr std::uint32_t kPhaseCases = 6;

// The minigame's globals, in the variables area (s32 unless noted).
constexpr std::uint32_t kPhase = 0x801C881C;
constexpr std::uint32_t kPhaseTimer = 0x801C8804;  // ticks left in the phase
constexpr std::uint32_t kLeaveCountdown = 0x801C88F0;
constexpr std::uint32_t kRaceTicks = 0x801C898C;
constexpr std::uint32_t kCourse = 0x801C889C;
constexpr std::uint32_t kModeWord = 0x801C8950;
constexpr std::uint32_t kComputerThreshold = 0x801C8968;
constexpr std::uint32_t kStartSlot = 0x801C8860;
constexpr std::uint32_t kComputerCount = 0x801C88B0;
constexpr std::uint32_t kSignalImage = 0x801C894C;
constexpr std::uint32_t kSignalSounds = 0x801C88D8;
constexpr std::uint32_t kVoicePlayed = 0x801C8AE0;
// The view origin of player i: f32 at + 4i.
constexpr std::uint32_t kViewOriginX = 0x801C8908;
constexpr std::uint32_t kViewOriginY = 0x801C8938;
constexpr std::uint32_t kViewOriginZ = 0x801C8AE8;
// The asset records of player i's five HUD images: s32 at + 20i + 4k.
constexpr std::uint32_t kHudImages = 0x801C8770;
constexpr std::uint32_t kHudImagesPerPlayer = 5;

// The section's data (from the cartridge with the overlay).
constexpr std::uint32_t kFinishLines = 0x801C86D4;     // f32 z per course
constexpr std::uint32_t kDriveButtons = 0x801C86CC;    // per course {u16 first, u16 second}
constexpr std::uint32_t kStartPositions = 0x801C8610;  // per course 4 slots, each a velm_vec3
constexpr std::uint32_t kCharacterTable = 0x801C8684;  // per character, velm_s22_character_entry

// A character's row of kCharacterTable: its second model, its frame count and its first HUD item.
struct velm_s22_character_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<std::int32_t> second_model{this, 0x0};
    GuestField<std::int32_t> frames{this, 0x4};
    GuestField<std::uint32_t> first_hud_item{this, 0x8};
};

// The player object of player i is object slot i + 1; its follower, burst and shadow lie at
// slots 5 + i, 21 + i and 32 + i.
constexpr std::uint32_t kFirstPlayerSlot = 1;
constexpr std::uint32_t kFirstFollowerSlot = 5;
constexpr std::uint32_t kFirstBurstSlot = 21;
constexpr std::uint32_t kFirstShadowSlot = 32;
constexpr std::uint32_t player_object(std::int32_t i) {
    return game::section00::objects::record(kFirstPlayerSlot + static_cast<std::uint32_t>(i));
}

// The player states, in the record's state word: 0 racing, 1-4 finished in that place, 5 out.
constexpr std::int32_t kRacing = 0;
constexpr std::int32_t kOut = 5;

// The race's record of player i (0-3), beside player i's object.
constexpr std::uint32_t kPlayers = 0x801C8990;
constexpr std::uint32_t kPlayerSize = 84;

struct velm_s22_player_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = kPlayerSize;

    static constexpr std::uint32_t kCharacter = 0x00;
    static constexpr std::uint32_t kX = 0x04;
    static constexpr std::uint32_t kY = 0x08;
    static constexpr std::uint32_t kZ = 0x0C;
    static constexpr std::uint32_t kLag = 0x10;
    static constexpr std::uint32_t kSwingRising = 0x18;
    static constexpr std::uint32_t kSwing = 0x1C;
    static constexpr std::uint32_t kPressAccepted = 0x28;
    static constexpr std::uint32_t kPlace = 0x2C;
    static constexpr std::uint32_t kState = 0x30;
    static constexpr std::uint32_t kComputer = 0x34;
    static constexpr std::uint32_t kFinishTime = 0x38;
    static constexpr std::uint32_t kBurstStage = 0x3C;
    static constexpr std::uint32_t kRockRising = 0x40;
    static constexpr std::uint32_t kSetUp = 0x44;
    static constexpr std::uint32_t kShadowSize = 0x48;
    static constexpr std::uint32_t kSoundSlot = 0x4C;
    static constexpr std::uint32_t kLanded = 0x50;

    GuestField<std::int32_t> character{this, kCharacter};
    GuestField<float> x{this, kX};
    GuestField<float> y{this, kY};
    GuestField<float> z{this, kZ};
    // 40 stands still, 0 drives at full speed: the forward step per tick is 40 - lag.
    GuestField<float> lag{this, kLag};
    GuestField<std::int32_t> unused_14{this, 0x14};
    // Also: swing direction (1 rising, 0 falling).
    GuestField<std::int32_t> swing_rising{this, kSwingRising};
    VELM_FIELD_NAME_ALIAS(swing_direction, swing_rising);
    GuestField<float> swing{this, kSwing};
    GuestField<std::int32_t> unused_20{this, 0x20};
    GuestField<std::int32_t> unused_24{this, 0x24};
    GuestField<std::int32_t> press_accepted{this, kPressAccepted};
    GuestField<std::int32_t> place{this, kPlace};
    GuestField<std::int32_t> state{this, kState};
    GuestField<std::int32_t> computer{this, kComputer};
    GuestField<std::int32_t> finish_time{this, kFinishTime};
    GuestField<std::int32_t> burst_stage{this, kBurstStage};
    GuestField<std::int32_t> rock_rising{this, kRockRising};
    GuestField<std::int32_t> set_up{this, kSetUp};
    GuestField<float> shadow_size{this, kShadowSize};
    GuestField<std::int32_t> sound_slot{this, kSoundSlot};
    GuestField<std::int32_t> landed{this, kLanded};
};

constexpr std::uint32_t player_record(std::int32_t i) { return kPlayers + kPlayerSize * static_cast<std::uint32_t>(i); }
inline velm_s22_player_record player(GuestMemory mem, std::int32_t i) {
    return velm_s22_player_record{mem, player_record(i)};
}

// The game-state words the race reads.
using game::section00::velm_game_state;
constexpr std::uint32_t kGameCourse = velm_game_state::kMinigameOptionA;
constexpr std::uint32_t kGameMode = velm_game_state::kMinigameOptionB;

}  // namespace game::section22
