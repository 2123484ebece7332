#pragma once
// Where section 28, the bomb battle of game mode 10, lives, and the state its routines share: the
// overlay's variables behind its code and data, the per-player records, the object records it
// takes and the words of the kernel and the framework it reads. Function addresses come from the
// job tables (game::section28::fn); words one file owns are named at the top of that file.

#include "game/section00/progress_record.h"
#include "game/section00/scene_reset.h"
#include "game/section20/addresses.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section28 {

constexpr std::uint32_t kRomAddress = 0x1BC460;
// The minigames load behind the framework (section 20).
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x5250;
// The zero-initialised variables follow the image; the scene heap starts behind them.
constexpr std::uint32_t kVariablesEnd = 0x801C8AD0;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// The code ends where the section's data begins, with the life rows' screen places.
constexpr std::uint32_t kCodeEnd = 0x801C84F0;

constexpr std::uint32_t kPlayerCount = 4;

// The overlay's variables.
constexpr std::uint32_t kLifeRows = 0x801C88D0;       // 8 x s8 per player
constexpr std::uint32_t kPortraitItems = 0x801C88F0;  // 5 words per player
constexpr std::uint32_t kPhaseTimer = 0x801C8940;     // s16: ticks left in the phase
constexpr std::uint32_t kPlayerStates = 0x801C8948;   // velm_s28_player_state x 4
constexpr std::uint32_t kPlayTime = 0x801C8A08;       // s16
constexpr std::uint32_t kPortraitPalettes = 0x801C8A10;
constexpr std::uint32_t kDrawFlag = 0x801C8A20;  // s16: first place is shared
constexpr std::uint32_t kPortraitPixels = 0x801C8A28;
constexpr std::uint32_t kCameraMoveTarget = 0x801C8A38;  // 10 x f32
constexpr std::uint32_t kLifeIconImages = 0x801C8A60;    // 2 x s16 per player
constexpr std::uint32_t kCameraMoveDelta = 0x801C8A70;   // 10 x f32
constexpr std::uint32_t kCameraMoveStart = 0x801C8A98;   // 10 x f32
constexpr std::uint32_t kLeaveCountdown = 0x801C8AC0;    // word: 0 while the minigame runs
constexpr std::uint32_t kPhase = 0x801C8AC4;             // word

// The phases of the battle.
constexpr std::int32_t kPhaseIntro = 0;
constexpr std::int32_t kPhaseReady = 1;
constexpr std::int32_t kPhasePlay = 2;
constexpr std::int32_t kPhaseFinish = 3;
constexpr std::int32_t kPhaseResults = 4;
constexpr std::int32_t kPhaseLeave = 5;
constexpr std::int32_t kPhaseCount = 6;

constexpr std::int16_t kIntroTicks = 40;
constexpr std::int16_t kReadyTicks = 30;
constexpr std::int16_t kPlayTicks = 1800;
constexpr std::int16_t kFinishTicks = 80;
constexpr std::int16_t kResultsTicks = 80;
constexpr std::int32_t kLeaveTicks = 16;
// Every actor starts with six hit points.
constexpr std::int16_t kStartHitPoints = 6;
// The characters the winner tables, the shadow sizes and the portraits know.
constexpr std::int32_t kCharacterCount = 6;

// The section's data from the cartridge.
constexpr std::uint32_t kLifeRowPlaces = 0x801C84F0;   // 2 x s16 per player
constexpr std::uint32_t kLostIconList = 0x801C8500;    // display list
constexpr std::uint32_t kHeldIconList = 0x801C8560;    // display list
constexpr std::uint32_t kKindRoutines = 0x801C85E4;    // 3 words: the flying kinds' routines
constexpr std::uint32_t kPortraitPlaces = 0x801C85F0;  // 2 x s16 per player
constexpr std::uint32_t kActorSpriteScript = 0x801C8614;
constexpr std::uint32_t kActorResources = 0x801C868C;            // s16 runs ended by -1
constexpr std::uint32_t kCharacterResourceOffsets = 0x801C86B0;  // s16 per character
// The jump tables of the phase switches and of the winner voices.
constexpr std::uint32_t kVoiceDelayTable = 0x801C8700;
constexpr std::uint32_t kPhaseRoutineTable = 0x801C8718;
constexpr std::uint32_t kUpdatePhaseTable = 0x801C8898;
constexpr std::uint32_t kVoiceSoundTable = 0x801C88B0;

// The framework's choices for each player, made before the minigame starts.
constexpr std::uint32_t kCharacterChoices =
    game::section00::velm_game_state::kMinigamePlayerCharacters;  // word per player, 0..5
constexpr std::uint32_t kComputerFlags =
    game::section00::velm_game_state::kMinigameComputerFlags;  // word per player, nonzero: computer
// Nonzero makes the throw count wrap at 2 instead of 5.
constexpr std::uint32_t kMinigameOption = game::section00::velm_game_state::kMinigameOptionB;

// The main camera, which every camera move of the battle works on.
constexpr std::uint32_t kCamera = game::section00::kSceneRecords;

// The object records the battle takes.
constexpr std::uint32_t kArenaRecord = 4;
constexpr std::uint32_t kFirstFlyingRecord = 10;
constexpr std::uint32_t kLastFlyingRecord = 59;
constexpr std::uint32_t kFirstActorShadowRecord = 65;

// One player's state (player p at kPlayerStates + 48 p).
struct velm_s28_player_state : GuestRecord {
    static constexpr std::uint32_t kSize = 0x30;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> character{this, 0x00};
    GuestField<float> stick_x{this, 0x04};
    GuestField<float> stick_y{this, 0x08};
    GuestField<std::int32_t> strong_throw{this, 0x0C};
    GuestField<std::int16_t> knock_out_time{this, 0x10};
    GuestField<std::int16_t> knocked_out{this, 0x12};
    GuestField<std::int16_t> result_rank{this, 0x14};
    GuestField<std::int16_t> voice_delay{this, 0x16};
    GuestField<std::int16_t> computer{this, 0x18};
    GuestField<std::int32_t> flee_hold{this, 0x1C};
    GuestField<std::int32_t> throw_request{this, 0x20};
    GuestField<float> desired_heading{this, 0x24};
    GuestField<float> desired_length{this, 0x28};
    GuestField<std::int32_t> throw_count{this, 0x2C};

    static constexpr std::uint32_t kCharacter = 0x00;
    static constexpr std::uint32_t kResultRank = 0x14;
    static constexpr std::uint32_t kVoiceDelay = 0x16;
    static constexpr std::uint32_t kComputer = 0x18;
};

constexpr std::uint32_t player_state_address(std::uint32_t player) {
    return kPlayerStates + velm_s28_player_state::kSize * player;
}

// The fields of an object's work block that several jobs share.
struct velm_s28_object_work : GuestRecord {
    static constexpr std::uint32_t kSize = 0xF4;
    using GuestRecord::GuestRecord;
    // The common work block's speed and, in section 28, a thrown object's velocity and gravity.
    GuestField<float> speed{this, 0x00};
    GuestField<float> heading{this, 0x04};
    GuestArrayField<float, 3> velocity{this, 0x10};
    GuestField<float> gravity{this, 0x1C};
    GuestField<std::int16_t> kind{this, 0x20};
    GuestField<std::int16_t> collision_box{this, 0x22};
    GuestField<std::int32_t> action{this, 0x4C};
    GuestField<std::int32_t> character{this, 0x50};
    GuestField<std::int32_t> player{this, 0x54};
    GuestField<std::int16_t> hit_points{this, 0xD0};
    GuestField<std::int16_t> hit_state{this, 0xD8};
    GuestField<std::int8_t> owner{this, 0xDB};

    static constexpr std::uint32_t kHitPoints = 0xD0;
};

// The stores the native minigame recorder treats by their addresses: gravity's fall speed (at
// least -50 between ticks), the player actor's moved height (at least 0), and the three stores
// that copy an object's position from its own record (x, y, z).
namespace site {
inline constexpr std::uint32_t kFallSpeedStore = 0x801C42F0;
inline constexpr std::uint32_t kActorHeightStore = 0x801C6E1C;
inline constexpr std::uint32_t kCopiedPositionStores[] = {0x801C6E6C, 0x801C6E70, 0x801C6E78};
}  // namespace site

}  // namespace game::section28
