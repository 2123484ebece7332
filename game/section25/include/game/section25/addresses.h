#pragma once
// Where section 25, the sliding-puzzle race of game mode 6, lives, its globals and the player
// record its routines share. Function addresses come from the job tables (game::section25::fn,
// game/function_table.h); words one file owns are named at the top of that file.

#include "game/section00/progress_record.h"
#include "game/section20/addresses.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section25 {

constexpr std::uint32_t kRomAddress = 0x1B0B90;
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x3AD0;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// Read-only data follow the code; the globals behind them are not part of the cartridge image.
constexpr std::uint32_t kCodeEnd = 0x801C6DB8;
constexpr std::uint32_t kVariablesEnd = 0x801C76C0;

constexpr std::int32_t kPlayerCount = 4;

// Globals (guest words of their own widths).
constexpr std::uint32_t kPhaseTimer = 0x801C7150;       // s16, ticks left in the phase
constexpr std::uint32_t kNoWinner = 0x801C7152;         // s16, 1 when nobody solved the grid
constexpr std::uint32_t kHudAssets = 0x801C7154;        // u32 [3]
constexpr std::uint32_t kTimeValue = 0x801C7160;        // s16, handed to the timer display
constexpr std::uint32_t kFinished = 0x801C7162;         // s16
constexpr std::uint32_t kCharacterAssets = 0x801C7168;  // u32 [4][10], player n at + 40n
constexpr std::uint32_t kCharacterAssetStride = 40;
constexpr std::uint32_t kBackgroundAssets = 0x801C7208;  // u32 [4]
constexpr std::uint32_t kLeaveCountdown = 0x801C7218;    // s32
constexpr std::uint32_t kPhase = 0x801C721C;             // s32
constexpr std::uint32_t kPlayers = 0x801C7220;           // velm_s25_player [4]

// The phases of the race.
constexpr std::int32_t kPhaseScramble = 0;
constexpr std::int32_t kPhasePlay = 2;
constexpr std::int32_t kPhaseResult = 3;

// Words of the persistent game state that the minigame selection writes before the mode starts;
// the race only reads them.
namespace game_state {
constexpr std::uint32_t kCharacters =
    game::section00::velm_game_state::kMinigamePlayerCharacters;  // s32 per player n at + 4n, 0-5
constexpr std::uint32_t kImageSet =
    game::section00::velm_game_state::kMinigameOptionA;  // s32: 0 or not picks the tile pictures
constexpr std::uint32_t kComputers =
    game::section00::velm_game_state::kMinigameComputerFlags;  // s32 per player n at + 4n, nonzero: computer
constexpr std::uint32_t kLevel =
    game::section00::velm_game_state::kMinigameOptionB;  // s32: 1 scrambles each grid on its own
constexpr std::int32_t kOwnScrambles = 1;
}  // namespace game_state

// The grid: 5 x 5 signed halfwords, cell (c, r) at + 10c + 2r; the outer ring holds kBorder, the
// inner 3 x 3 cells the tiles 0-7 and the hole.
constexpr std::int16_t kHole = 8;
constexpr std::int16_t kBorder = -1;
constexpr std::int32_t kGridSide = 5;
constexpr std::int32_t kColumnStride = 10;
constexpr std::int32_t kRowStride = 2;
// The direction index of a cell's neighbours: above, below, left, right.
constexpr std::int32_t kDirectionCount = 4;
constexpr std::int32_t kMoveStackRoom = 100;
// A slide covers 50 units; every caller steps it by 10 a tick.
constexpr std::int32_t kSlideDistance = 50;
constexpr std::int32_t kSlideStep = 10;

struct velm_s25_player : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 296;

    static constexpr std::uint32_t kFinishTime = 0x02;
    static constexpr std::uint32_t kAFlag = 0x04;
    static constexpr std::uint32_t kSolved = 0x06;
    static constexpr std::uint32_t kPlace = 0x08;
    static constexpr std::uint32_t kCursorTravel = 0x0A;
    static constexpr std::uint32_t kCursorStepX = 0x0C;
    static constexpr std::uint32_t kCursorStepY = 0x0E;
    static constexpr std::uint32_t kCursorColumn = 0x10;
    static constexpr std::uint32_t kCursorRow = 0x12;
    static constexpr std::uint32_t kSlideLeft = 0x14;
    static constexpr std::uint32_t kSlideStepX = 0x16;
    static constexpr std::uint32_t kSlideStepY = 0x18;
    static constexpr std::uint32_t kLastMoved = 0x1A;
    static constexpr std::uint32_t kComputer = 0x1E;
    static constexpr std::uint32_t kThink = 0x20;
    static constexpr std::uint32_t kReplays = 0x22;
    static constexpr std::uint32_t kFirstTargetTaken = 0x24;
    static constexpr std::uint32_t kGrid = 0x26;
    static constexpr std::uint32_t kStackDepth = 0x5A;
    static constexpr std::uint32_t kStack = 0x5C;
    static constexpr std::uint32_t kSlideSound = 0x124;
    static constexpr std::uint32_t kNumber = 0x126;

    GuestField<std::int16_t> character{this, 0x00};
    GuestField<std::int16_t> finish_time{this, kFinishTime};
    GuestField<std::int16_t> a_flag{this, kAFlag};
    GuestField<std::int16_t> solved{this, kSolved};
    GuestField<std::int16_t> place{this, kPlace};
    GuestField<std::int16_t> cursor_travel{this, kCursorTravel};
    GuestField<std::int16_t> cursor_step_x{this, kCursorStepX};
    GuestField<std::int16_t> cursor_step_y{this, kCursorStepY};
    GuestField<std::int16_t> cursor_column{this, kCursorColumn};
    GuestField<std::int16_t> cursor_row{this, kCursorRow};
    GuestField<std::int16_t> slide_left{this, kSlideLeft};
    GuestField<std::int16_t> slide_step_x{this, kSlideStepX};
    GuestField<std::int16_t> slide_step_y{this, kSlideStepY};
    GuestField<std::int16_t> last_moved{this, kLastMoved};
    GuestField<std::int16_t> unused_1c{this, 0x1C};
    GuestField<std::int16_t> computer{this, kComputer};
    GuestField<std::int16_t> think{this, kThink};
    GuestField<std::int16_t> replays{this, kReplays};
    GuestField<std::int16_t> first_target_taken{this, kFirstTargetTaken};
    GuestField<std::int16_t> stack_depth{this, kStackDepth};
    GuestField<std::int16_t> slide_sound{this, kSlideSound};
    GuestField<std::int16_t> number{this, kNumber};

    static constexpr std::uint32_t cell_offset(std::int32_t c, std::int32_t r) {
        return kGrid + static_cast<std::uint32_t>(kColumnStride * c + kRowStride * r);
    }
    GuestField<std::int16_t> cell(std::int32_t c, std::int32_t r) const {
        return GuestField<std::int16_t>{at(cell_offset(c, r))};
    }
    // velm_s25_move_stack: entry k, oldest first.
    GuestField<std::int16_t> stack_entry(std::int32_t k) const {
        return GuestField<std::int16_t>{at(kStack + 2 * static_cast<std::uint32_t>(k))};
    }
};

constexpr std::uint32_t player_address(std::int32_t n) {
    return kPlayers + velm_s25_player::kSize * static_cast<std::uint32_t>(n);
}
inline velm_s25_player player(GuestMemory mem, std::int32_t n) { return {mem, player_address(n)}; }

// Object slots: player n's nine front tiles, the four cursors, player n's nine reveal tiles.
constexpr std::uint32_t kTilesPerPlayer = 9;
constexpr std::uint32_t tile_slot(std::uint32_t n, std::uint32_t k) { return kTilesPerPlayer * n + k; }
constexpr std::uint32_t cursor_slot(std::uint32_t n) { return 36 + n; }
constexpr std::uint32_t reveal_slot(std::uint32_t n, std::uint32_t k) { return 40 + kTilesPerPlayer * n + k; }

}  // namespace game::section25
