#pragma once
// Where section 29, the panel-throwing game of game mode 11, lives, and the state its routines
// share: the overlay's variables behind its image, the per-player records and the 36 panels all
// players throw at. Function addresses come from the job tables (game::section29::fn); words one
// file owns are named at the top of that file.

#include "game/section20/addresses.h"
#include "game/throwing_twins/twin_records.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section29 {

constexpr std::uint32_t kRomAddress = 0x1C16B0;
// The minigames load behind the framework (section 20).
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x4730;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// The code ends where the section's data begins, with the board's centre.
constexpr std::uint32_t kCodeEnd = 0x801C7B20;

constexpr std::uint32_t kPlayerCount = 4;
// The players share one board of 36 panels.
constexpr std::uint32_t kPanelCount = 36;
// The object records of the panels begin at 12.
constexpr std::uint32_t kFirstPanelRecord = 12;

// The overlay's variables, behind its image.
constexpr std::uint32_t kPenaltyNumbers = 0x801C7DB0;  // s16 x 3, ascending, 1..9
constexpr std::uint32_t kPhaseCounter = 0x801C7DB6;    // s16: frames left in the phase
constexpr std::uint32_t kPhase = 0x801C7DB8;           // word: 0..5, rising on after 5
constexpr std::uint32_t kPanels = 0x801C7DC0;          // velm_s29_panel_record x 36
constexpr std::uint32_t kTieFlag = 0x801C8090;         // s16: first place is shared
constexpr std::uint32_t kThrows = 0x801C8098;          // velm_s29_throw_record x 4
constexpr std::uint32_t kLeaveCountdown = 0x801C80B8;  // word: 16 at the leave, else 0
constexpr std::uint32_t kSignImage = 0x801C80BC;       // word: asset record of the score's sign
constexpr std::uint32_t kPlayTime = 0x801C80C0;        // s16
constexpr std::uint32_t kPanelOrder = 0x801C80C8;      // s16 x 36: a permutation of 0..35
constexpr std::uint32_t kLabelImage = 0x801C8110;      // word: asset record of the penalty label
constexpr std::uint32_t kPlayers = 0x801C8118;         // velm_s29_player_record x 4
constexpr std::uint32_t kCursorSteps = 0x801C8188;     // velm_s29_cursor_step_record x 4
constexpr std::uint32_t kVariablesEnd = 0x801C81A0;    // where the scene heap begins

// The section's data from the cartridge.
constexpr std::uint32_t kBoardCentre = 0x801C7B20;             // f32 x, y: the board's and the cursors' centre
constexpr std::uint32_t kLanePositions = 0x801C7B50;           // f32 x, y, z per player, 12 bytes apart
constexpr std::uint32_t kThrowOrigins = 0x801C7B2C;            // s16 x, y, z per character, 6 bytes apart
constexpr std::uint32_t kDegreesToRadians = 0x801C7CE8;        // f64
constexpr std::uint32_t kDegreesToRadiansFlight = 0x801C7D78;  // f64, the flight's own
constexpr std::uint32_t kVoiceDelayTable = 0x801C7D08;         // the ranking's jump table, by character

// A player's record (player p at kPlayers + 28 p).
struct velm_s29_player_record : GuestRecord {
    static constexpr std::uint32_t kSize = 0x1C;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> character{this, 0x00};
    // Set to the play's 600 frames at the set-up and read by no routine.
    GuestField<std::int16_t> play_frames{this, 0x02};
    GuestField<std::int16_t> pose_loop_frame{this, 0x04};
    GuestField<std::int16_t> voice_delay{this, 0x06};
    GuestField<std::int16_t> last_gain{this, 0x08};
    GuestField<std::int16_t> gain_frames{this, 0x0A};
    GuestField<std::int16_t> score{this, 0x0C};
    GuestField<std::int16_t> gain_flag{this, 0x0E};
    GuestField<std::int16_t> result_rank{this, 0x10};
    GuestField<std::int16_t> computer{this, 0x12};
    GuestField<std::int16_t> target_panel{this, 0x14};
    GuestField<std::int16_t> target_level{this, 0x16};
    GuestField<std::int16_t> check_flag{this, 0x18};
    GuestField<std::int16_t> step_timer{this, 0x1A};

    static constexpr std::int32_t kScore = 0x0C;
    static constexpr std::int32_t kResultRank = 0x10;
    static constexpr std::int32_t kComputer = 0x12;
};
constexpr std::uint32_t player_address(std::uint32_t p) { return kPlayers + velm_s29_player_record::kSize * p; }

// A player's throw (player p at kThrows + 8 p).
using velm_s29_throw_record = game::twin_throwing::velm_twin_throw;
constexpr std::uint32_t throw_address(std::uint32_t p) { return kThrows + velm_s29_throw_record::kSize * p; }

// One of the shared panels (panel i at kPanels + 20 i).
struct velm_s29_panel_record : game::twin_throwing::velm_twin_panel {
    static constexpr std::uint32_t kSize = 0x14;
    using velm_twin_panel::velm_twin_panel;
    GuestField<std::int16_t> value{this, 0x12};

    static constexpr std::int32_t kValue = 0x12;
};
constexpr std::uint32_t panel_address(std::uint32_t i) { return kPanels + velm_s29_panel_record::kSize * i; }

// The panel states.
constexpr std::int16_t kPanelAtRest = 0;
constexpr std::int16_t kPanelTurning = 1;
constexpr std::int16_t kPanelTurned = 2;

// A player's cursor step (player p at kCursorSteps + 6 p); a remaining distance of 0 is at rest.
struct velm_s29_cursor_step_record : GuestRecord {
    static constexpr std::uint32_t kSize = 0x06;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> remaining{this, 0x00};
    GuestField<std::int16_t> step_x{this, 0x02};
    GuestField<std::int16_t> step_y{this, 0x04};
};
constexpr std::uint32_t cursor_step_address(std::uint32_t p) {
    return kCursorSteps + velm_s29_cursor_step_record::kSize * p;
}

// The stores the native minigame recorder treats by their addresses: the companion's distance (at
// least 400 between ticks) and the flight's store of a thrown object's height.
namespace site {
inline constexpr std::uint32_t kCompanionDistanceStore = 0x801C5610;
inline constexpr std::uint32_t kThrownHeightStore = 0x801C5FB4;
}  // namespace site

}  // namespace game::section29
