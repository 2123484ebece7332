#pragma once
// Where section 26, the cube race of game mode 7, lives, its globals, the player record and the
// cube cells its routines share. Function addresses come from the job tables (game::section26::fn,
// game/function_table.h); words one file owns are named at the top of that file.

#include "game/section00/progress_record.h"
#include "game/section20/addresses.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section26 {

constexpr std::uint32_t kRomAddress = 0x1B4660;
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x4480;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// Read-only data follow the code; the zero-initialised globals behind them are not part of the
// cartridge image.
constexpr std::uint32_t kCodeEnd = 0x801C73FC;
constexpr std::uint32_t kVariablesEnd = 0x801C7D50;

constexpr std::int32_t kPlayerCount = 4;
constexpr std::int32_t kColumns = 3;
constexpr std::int32_t kRows = 3;
constexpr std::int32_t kFaces = 6;

// Globals (guest words of their own widths).
constexpr std::uint32_t kCpuPlans = 0x801C7B00;            // s16 [4][3], player p column c at + 6p + 2c
constexpr std::uint32_t kAllNineBannerAsset = 0x801C7B18;  // u32
constexpr std::uint32_t kTargetFace = 0x801C7B1C;          // s16, 0-5
constexpr std::uint32_t kHudAssets = 0x801C7B20;           // u32 [3]
constexpr std::uint32_t kPhase = 0x801C7B2C;               // s32, velm_s26_phase
constexpr std::uint32_t kTargetTurned = 0x801C7B30;        // s16
constexpr std::uint32_t kResultSteps = 0x801C7B32;         // s16, phase 8's rounds
constexpr std::uint32_t kCpuLevel = 0x801C7B34;            // s16
constexpr std::uint32_t kPlayers = 0x801C7B38;             // velm_s26_player_record [4]
constexpr std::uint32_t kSecondSpeed = 0x801C7BC0;         // s16
constexpr std::uint32_t kSharedLead = 0x801C7BC2;          // s16
constexpr std::uint32_t kPlayTime = 0x801C7BC4;            // s16, handed to the timer display
constexpr std::uint32_t kCubeTemplate = 0x801C7BC8;        // velm_s26_cube_template
constexpr std::uint32_t kPhaseCountdown = 0x801C7BEC;      // s16, velm_s26_phase_countdown
constexpr std::uint32_t kBackgroundAssets = 0x801C7BF0;    // u32 [4]
constexpr std::uint32_t kCharacterAssets = 0x801C7C00;     // u32 [4][10], player p at + 40p
constexpr std::uint32_t kCharacterAssetStride = 40;
constexpr std::uint32_t kThirdSpeed = 0x801C7CA0;      // s16, also the brake distance
constexpr std::uint32_t kCubeCells = 0x801C7CA8;       // velm_s26_cube_cell [4][3][3], player p at + 36p
constexpr std::uint32_t kFirstSpeed = 0x801C7D38;      // s16
constexpr std::uint32_t kLeaveCountdown = 0x801C7D3C;  // s32, velm_s26_leave_countdown
constexpr std::uint32_t kCountUpSteps = 0x801C7D40;    // s16, phase 7's counter

// Cartridge table: the face table velm_s26_face_table, row k = (x angle, y angle) in degrees of
// the orientation that shows face k.
constexpr std::uint32_t kFaceTable = 0x801C7400;
constexpr std::uint32_t kFaceRowSize = 4;

// A cube of axis 1 turns about z instead of y when the target face is one of these two.
constexpr std::int16_t kTargetFaceTop = 0;
constexpr std::int16_t kTargetFaceBottom = 5;
constexpr std::int32_t kAxisZ = 2;

// The phases of the race (velm_s26_phase).
constexpr std::int32_t kPhaseStart = 0;
constexpr std::int32_t kPhaseFastSpin = 1;
constexpr std::int32_t kPhaseReveal = 3;
constexpr std::int32_t kPhaseBeforePlay = 4;
constexpr std::int32_t kPhasePlay = 5;
constexpr std::int32_t kPhaseCountUp = 7;
constexpr std::int32_t kPhaseResults = 9;
constexpr std::int32_t kPhaseWinners = 10;
constexpr std::int32_t kPhaseLeft = 11;

// The stopped-column count the time-up leaves.
constexpr std::int16_t kTimeUpStops = 4;
// Ticks between two stops of a computer player.
constexpr std::int16_t kCpuCoolDown = 80;

// Words of the persistent game state that the minigame selection writes before the mode starts.
namespace game_state {
constexpr std::uint32_t kCharacters =
    game::section00::velm_game_state::kMinigamePlayerCharacters;  // s32 per player p at + 4p, 0-5
constexpr std::uint32_t kComputers =
    game::section00::velm_game_state::kMinigameComputerFlags;  // s32 per player p at + 4p, nonzero: computer
constexpr std::uint32_t kLevel = game::section00::velm_game_state::kMinigameOptionB;  // s32, computer level
}  // namespace game_state

struct velm_s26_player_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 34;

    static constexpr std::uint32_t kCharacter = 0x00;
    static constexpr std::uint32_t kScore = 0x02;
    static constexpr std::uint32_t kAllNineTimer = 0x04;
    static constexpr std::uint32_t kFinished = 0x06;
    static constexpr std::uint32_t kFinishTime = 0x08;
    static constexpr std::uint32_t kRank = 0x0A;
    static constexpr std::uint32_t kCountSound = 0x0C;
    static constexpr std::uint32_t kStopped = 0x0E;
    static constexpr std::uint32_t kMarkersStarted = 0x10;
    static constexpr std::uint32_t kMarkerTicks = 0x12;
    static constexpr std::uint32_t kMarkerStates = 0x18;
    static constexpr std::uint32_t kComputer = 0x1E;
    static constexpr std::uint32_t kCoolDown = 0x20;

    GuestField<std::int16_t> character{this, kCharacter};
    GuestField<std::int16_t> score{this, kScore};
    // velm_s26_all_nine_timer: -1 idle.
    GuestField<std::int16_t> all_nine_timer{this, kAllNineTimer};
    GuestField<std::int16_t> finished{this, kFinished};
    GuestField<std::int16_t> finish_time{this, kFinishTime};
    GuestField<std::int16_t> rank{this, kRank};
    GuestField<std::int16_t> count_sound{this, kCountSound};
    GuestField<std::int16_t> stopped{this, kStopped};
    GuestField<std::int16_t> markers_started{this, kMarkersStarted};
    GuestArrayField<std::int16_t, 3> marker_ticks{this, kMarkerTicks};
    GuestArrayField<std::int16_t, 3> marker_state{this, kMarkerStates};
    GuestField<std::int16_t> computer{this, kComputer};
    GuestField<std::int16_t> cool_down{this, kCoolDown};
};

constexpr std::uint32_t player_address(std::int32_t p) {
    return kPlayers + velm_s26_player_record::kSize * static_cast<std::uint32_t>(p);
}
inline velm_s26_player_record player(GuestMemory mem, std::int32_t p) { return {mem, player_address(p)}; }

// A cube's turn axis (0 x, 1 y) and its signed speed in degrees per tick; the same pair makes
// the template velm_s26_cube_template.
struct velm_s26_cube_cell : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 4;
    static constexpr std::uint32_t kAxis = 0x00;
    static constexpr std::uint32_t kSpeed = 0x02;
    GuestField<std::int16_t> axis{this, kAxis};
    GuestField<std::int16_t> speed{this, kSpeed};
};
constexpr std::uint32_t kColumnStride = 12;
constexpr std::uint32_t kRowStride = 4;
constexpr std::uint32_t kPlayerCellsStride = 36;
constexpr std::uint32_t template_address(std::int32_t c, std::int32_t r) {
    return kCubeTemplate + kColumnStride * static_cast<std::uint32_t>(c) + kRowStride * static_cast<std::uint32_t>(r);
}
constexpr std::uint32_t cell_address(std::int32_t p, std::int32_t c, std::int32_t r) {
    return kCubeCells + kPlayerCellsStride * static_cast<std::uint32_t>(p) +
           kColumnStride * static_cast<std::uint32_t>(c) + kRowStride * static_cast<std::uint32_t>(r);
}
inline velm_s26_cube_cell cube_cell(GuestMemory mem, std::int32_t p, std::int32_t c, std::int32_t r) {
    return {mem, cell_address(p, c, r)};
}
constexpr std::uint32_t cpu_plan_address(std::int32_t p, std::int32_t c) {
    return kCpuPlans + 6 * static_cast<std::uint32_t>(p) + 2 * static_cast<std::uint32_t>(c);
}

// Object slots: player p's cube (c, r), column markers and cursor, and the target cube.
constexpr std::uint32_t kCubesPerPlayer = 9;
constexpr std::uint32_t cube_slot(std::uint32_t p, std::uint32_t c, std::uint32_t r) { return 9 * p + 3 * c + r; }
constexpr std::uint32_t marker_slot(std::uint32_t p, std::uint32_t c) { return 36 + 3 * p + c; }
constexpr std::uint32_t cursor_slot(std::uint32_t p) { return 48 + p; }
constexpr std::uint32_t kTargetCubeSlot = 56;
// The part slots of a cube's six face animations.
constexpr std::uint32_t kFirstFacePart = 1;

// The target cube's store of its moved height, which the native minigame recorder keeps at most 200
// between ticks.
namespace site {
inline constexpr std::uint32_t kTargetCubeHeightStore = 0x801C5F1C;
}  // namespace site

}  // namespace game::section26
