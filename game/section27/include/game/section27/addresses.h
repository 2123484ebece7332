#pragma once
// Where section 27, the panel-throwing game of game mode 8, lives, and the state its routines
// share: the overlay's variables behind its image, the per-player records and the words of the
// kernel it reads. Function addresses come from the job tables (game::section27::fn); words one
// file owns are named at the top of that file.

#include "game/section20/addresses.h"
#include "game/throwing_twins/twin_records.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section27 {

constexpr std::uint32_t kRomAddress = 0x1B8AE0;
// The minigames load behind the framework (section 20).
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x3980;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// The code ends where the section's data begins, with the lane positions.
constexpr std::uint32_t kCodeEnd = 0x801C6E10;

constexpr std::uint32_t kPlayerCount = 4;
// Each player owns nine numbered panels.
constexpr std::uint32_t kPanelsPerPlayer = 9;
// The object records of the panels begin at 12.
constexpr std::uint32_t kFirstPanelRecord = 12;

// The overlay's variables, behind its image.
constexpr std::uint32_t kTieFlag = 0x801C7000;         // s16: first place is shared
constexpr std::uint32_t kLeaveCountdown = 0x801C7004;  // word: 16 at the leave, else 0
constexpr std::uint32_t kPhase = 0x801C7008;           // word: 0..5, rising on after 5
constexpr std::uint32_t kPlayTime = 0x801C700C;        // s16
constexpr std::uint32_t kCursorSteps = 0x801C7010;     // velm_s27_cursor_step_record x 4
constexpr std::uint32_t kPhaseCounter = 0x801C7030;    // s16: frames left in the phase
constexpr std::uint32_t kThrows = 0x801C7038;          // velm_s27_throw_record x 4
constexpr std::uint32_t kPanels = 0x801C7058;          // velm_s27_panel_record x 9 per player
constexpr std::uint32_t kPanelOrder = 0x801C73B8;      // s16 x 9: a permutation of 0..8
constexpr std::uint32_t kPlayers = 0x801C73D0;         // velm_s27_player_record x 4
constexpr std::uint32_t kVariablesEnd = 0x801C7410;    // where the scene heap begins

// The section's data from the cartridge.
constexpr std::uint32_t kLanePositions = 0x801C6E10;           // f32 x, y, z per player, 12 bytes apart
constexpr std::uint32_t kThrowOrigins = 0x801C6E40;            // s16 x, y, z per character, 6 bytes apart
constexpr std::uint32_t kDegreesToRadians = 0x801C6F38;        // f64
constexpr std::uint32_t kDegreesToRadiansFlight = 0x801C6FC0;  // f64, the flight's own
constexpr std::uint32_t kVoiceDelayTable = 0x801C6F58;         // the ranking's jump table, by character

// A player's record (player p at kPlayers + 16 p).
struct velm_s27_player_record : GuestRecord {
    static constexpr std::uint32_t kSize = 0x10;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> character{this, 0x00};
    GuestField<std::int16_t> elapsed{this, 0x02};
    GuestField<std::int16_t> pose_loop_frame{this, 0x04};
    GuestField<std::int16_t> voice_delay{this, 0x06};
    GuestField<std::int16_t> result_rank{this, 0x08};
    GuestField<std::int16_t> panels_won{this, 0x0A};
    GuestField<std::int16_t> computer{this, 0x0C};
    GuestField<std::int16_t> wait_timer{this, 0x0E};

    static constexpr std::int32_t kCharacter = 0x00;
    static constexpr std::int32_t kElapsed = 0x02;
    static constexpr std::int32_t kVoiceDelay = 0x06;
    static constexpr std::int32_t kResultRank = 0x08;
    static constexpr std::int32_t kPanelsWon = 0x0A;
    static constexpr std::int32_t kComputer = 0x0C;
};
constexpr std::uint32_t player_address(std::uint32_t p) { return kPlayers + velm_s27_player_record::kSize * p; }

// A player's throw (player p at kThrows + 8 p).
using velm_s27_throw_record = game::twin_throwing::velm_twin_throw;
constexpr std::uint32_t throw_address(std::uint32_t p) { return kThrows + velm_s27_throw_record::kSize * p; }

// One of a player's panels (panel i of player p at kPanels + 216 p + 24 i).
struct velm_s27_panel_record : game::twin_throwing::velm_twin_panel {
    static constexpr std::uint32_t kSize = 0x18;
    using velm_twin_panel::velm_twin_panel;
    GuestField<std::int16_t> number{this, 0x12};
    GuestField<std::int16_t> start{this, 0x14};
};
constexpr std::uint32_t kPanelBlockSize = velm_s27_panel_record::kSize * kPanelsPerPlayer;
constexpr std::uint32_t panel_address(std::uint32_t p, std::uint32_t i) {
    return kPanels + kPanelBlockSize * p + velm_s27_panel_record::kSize * i;
}

// The panel states.
constexpr std::int16_t kPanelAtRest = 0;
constexpr std::int16_t kPanelSwingingBack = 1;
constexpr std::int16_t kPanelTurningOver = 2;
constexpr std::int16_t kPanelTurnedOver = 3;

// A player's cursor step (player p at kCursorSteps + 8 p); a remaining distance of 0 is at rest.
struct velm_s27_cursor_step_record : GuestRecord {
    static constexpr std::uint32_t kSize = 0x08;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> remaining{this, 0x02};
    GuestField<std::int16_t> step_x{this, 0x04};
    GuestField<std::int16_t> step_y{this, 0x06};
};
constexpr std::uint32_t cursor_step_address(std::uint32_t p) {
    return kCursorSteps + velm_s27_cursor_step_record::kSize * p;
}

// The stores the native minigame recorder treats by their addresses: the companion's distance (at
// least 300 between ticks) and the flight's store of a thrown object's height.
namespace site {
inline constexpr std::uint32_t kCompanionDistanceStore = 0x801C4F68;
inline constexpr std::uint32_t kThrownHeightStore = 0x801C5A70;
}  // namespace site

}  // namespace game::section27
