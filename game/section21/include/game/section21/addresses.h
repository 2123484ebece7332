#pragma once
// Where section 21, the race of game mode 2, lives, and the words and records its files share.
// Function addresses come from the job tables (game::section21::fn, game/function_table.h); words
// one file owns are named at the top of that file. Section 22 and the race's later routines read
// the same globals and the same player record through this header.

#include "game/section20/addresses.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section21 {

constexpr std::uint32_t kRomAddress = 0x1961B0;
// The race loads behind the minigame framework.
constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;
constexpr std::uint32_t kSize = 0x9360;
// The zero-initialised globals follow the image; the scene heap starts behind them.
constexpr std::uint32_t kVariablesEnd = 0x801CD040;
// Loaded over the minigame framework (section 20) and section 1: the game copies it only while
// both stay loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{20, 1};
// The code ends where the section's data begins, with the full-screen display list.
constexpr std::uint32_t kCodeEnd = 0x801CB880;

// ROM table 0, which holds every model, animation and picture the race loads.
constexpr std::uint32_t kAssetTable = 0;
// The racers' body model and its animation in that table.
constexpr std::uint32_t kBodyModelItem = 2769;
constexpr std::uint32_t kBodyAnimationItem = 2770;

// Section data: the full-screen display list at the code's end, then the four views' lists,
// 24 bytes apart; and per course the index of its record time among the game-state halfwords.
constexpr std::uint32_t kFullScreenList = kCodeEnd;
constexpr std::uint32_t kViewLists = 0x801CB898;
constexpr std::uint32_t kViewListSize = 24;
constexpr std::uint32_t kCourseRecordIndex = 0x801CC72C;

// Every sound of the race starts even while the same effect still plays.
constexpr std::uint32_t kRestartSound = 1;
// The engine sound's level while a racer drives: it starts at it and the race's pass sets it back.
constexpr std::int32_t kEngineLevel = 96;

// The surface attribute of the race's road; every other attribute is off-road.
constexpr std::uint32_t velm_s21_road_surface = 0xFF000000;

constexpr std::int32_t kPlayerCount = 4;
constexpr std::int32_t kCourseCount = 4;
constexpr std::int32_t kCharacterCount = 6;

// The race's globals, in the section's zero-initialised area (0x801CC9E0..0x801CD040).
constexpr std::uint32_t kPhase = 0x801CCA94;            // s16 velm_s21_phase
constexpr std::uint32_t kPhaseTimer = 0x801CCAC6;       // s16 velm_s21_phase_timer
constexpr std::uint32_t kNextPlace = 0x801CCAC4;        // s16 velm_s21_next_place
constexpr std::uint32_t kRaceClock = 0x801CCA14;        // u16 velm_s21_race_clock
constexpr std::uint32_t kExitCountdown = 0x801CCEE0;    // s32 velm_s21_exit_countdown
constexpr std::uint32_t kCourse = 0x801CCFF0;           // s16 velm_s21_course
constexpr std::uint32_t kViewCount = 0x801CCD88;        // s16 velm_s21_view_count
constexpr std::uint32_t kComputerCount = 0x801CCA3A;    // s16 velm_s21_computer_count
constexpr std::uint32_t kWinnerCheered = 0x801CCD84;    // s32 velm_s21_winner_cheered
constexpr std::uint32_t kContactsSettled = 0x801CD008;  // s16 velm_s21_contacts_settled
constexpr std::uint32_t kContactsBegun = 0x801CCA12;    // s16 velm_s21_contacts_begun
// The courses' boxes (velm_s21_course_box records, kind 1.0 a boundary box the racers stay
// inside), each course's run ended by a record of four zero bounds, and each course's first box
// index (s16).
constexpr std::uint32_t kCourseBoxes = 0x801CB8F8;     // velm_s21_course_boxes
constexpr std::uint32_t kCourseFirstBox = 0x801CBC68;  // velm_s21_course_first_box
constexpr float kBoundaryBoxKind = 1.0f;

struct velm_s21_course_box : GuestRecord {
    static constexpr std::uint32_t kSize = 20;
    using GuestRecord::GuestRecord;
    GuestField<float> x_min{this, 0x0};
    GuestField<float> x_max{this, 0x4};
    GuestField<float> z_min{this, 0x8};
    GuestField<float> z_max{this, 0xC};
    GuestField<float> kind{this, 0x10};
};
constexpr std::uint32_t kCourseBoxSize = velm_s21_course_box::kSize;
constexpr std::uint32_t kDebugMeter = 0x801CCA10;    // s16 velm_s21_debug_meter
constexpr std::uint32_t kFinishList = 0x801CD010;    // 4 x s16 velm_s21_finish_list
constexpr std::uint32_t kViewX = 0x801CC9E8;         // 4 x f32 velm_s21_view_x
constexpr std::uint32_t kViewY = 0x801CCAB0;         // 4 x f32 velm_s21_view_y
constexpr std::uint32_t kViewZ = 0x801CD028;         // 4 x f32 velm_s21_view_z
constexpr std::uint32_t kOptionB = 0x801CCA38;       // s16 velm_s21_option_b
constexpr std::uint32_t kCpuLookahead = 0x801CCD90;  // s16 velm_s21_cpu_lookahead
constexpr std::uint32_t kStartSlot = 0x801CCA9C;     // s32 velm_s21_start_slot
constexpr std::uint32_t kIconAssets = 0x801CCA40;    // 4 x 5 s32 velm_s21_icon_assets
constexpr std::uint32_t kIconsPerPlayer = 5;
constexpr std::uint32_t kCountdownStage = 0x801CCA1C;  // s16 velm_s21_countdown_stage
constexpr std::uint32_t kCountdownBeeps = 0x801CCED8;  // s32 velm_s21_countdown_beeps
constexpr std::uint32_t kGoAlpha = 0x801CCEE4;         // u16 velm_s21_go_alpha

// The section's data (from the cartridge with the overlay).
constexpr std::uint32_t kStartGrid = 0x801CC320;          // velm_s21_start_grid: 4 courses x 4 slots x 16 bytes
constexpr std::uint32_t kCourseStartValues = 0x801CC4E4;  // velm_s21_course_start_values, by course
struct velm_s21_course_start : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 4;
    GuestField<std::int16_t> laps{this, 0};
    GuestField<std::int16_t> checkpoint{this, 2};
};

// One racer: `velm_s21_players`[n] for n = 0..3, also reached as player k = n + 1 at
// kPlayersByNumber + 168k; body object slot n + 1, controller n.
constexpr std::uint32_t kPlayers = 0x801CCAD0;
constexpr std::uint32_t kPlayerSize = 168;
constexpr std::uint32_t kPlayersByNumber = kPlayers - kPlayerSize;

struct velm_s21_player : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::uint32_t kDriveSq = 0x04;
    static constexpr std::uint32_t kDrive = 0x08;
    static constexpr std::uint32_t kBrakeSq = 0x0C;
    static constexpr std::uint32_t kBrake = 0x10;
    static constexpr std::uint32_t kSlide = 0x14;
    static constexpr std::uint32_t kSteer = 0x18;
    static constexpr std::uint32_t kHeading = 0x1C;
    static constexpr std::uint32_t kThrustX = 0x24;
    static constexpr std::uint32_t kThrustZ = 0x28;
    static constexpr std::uint32_t kSlideX = 0x2C;
    static constexpr std::uint32_t kSlideZ = 0x30;
    static constexpr std::uint32_t kThrust = 0x3C;
    static constexpr std::uint32_t kSurface = 0x44;
    static constexpr std::uint32_t kSteerTimer = 0x48;
    static constexpr std::uint32_t kDrifting = 0x4A;
    static constexpr std::uint32_t kBraking = 0x4C;
    static constexpr std::uint32_t kPrevX = 0x50;
    static constexpr std::uint32_t kContactBits = 0x5C;
    static constexpr std::uint32_t kFinished = 0x5E;
    static constexpr std::uint32_t kComputer = 0x60;
    static constexpr std::uint32_t kLapsLeft = 0x68;
    static constexpr std::uint32_t kPlace = 0x7A;
    static constexpr std::uint32_t kPosition = 0x7C;
    static constexpr std::uint32_t kStartCharge = 0x80;
    static constexpr std::uint32_t kLapTime = 0x8C;
    static constexpr std::uint32_t kBestLap = 0x8E;
    static constexpr std::uint32_t kRaceTime = 0x90;
    static constexpr std::uint32_t kLapDone = 0x92;
    static constexpr std::uint32_t kLapFlash = 0x94;
    static constexpr std::uint32_t kEngineSound = 0x9C;
    static constexpr std::uint32_t kSkidSound = 0xA4;

    GuestField<std::int32_t> character{this, 0x00};
    GuestField<float> drive_sq{this, kDriveSq};
    GuestField<float> drive{this, kDrive};
    GuestField<float> brake_sq{this, kBrakeSq};
    GuestField<float> brake{this, kBrake};
    GuestField<float> slide{this, kSlide};
    GuestField<float> steer{this, kSteer};
    GuestField<float> heading{this, kHeading};
    GuestField<float> thrust_x{this, kThrustX};
    GuestField<float> thrust_z{this, kThrustZ};
    GuestField<float> slide_x{this, kSlideX};
    GuestField<float> slide_z{this, kSlideZ};
    GuestField<float> next_x{this, 0x34};
    GuestField<float> next_z{this, 0x38};
    GuestField<float> thrust{this, kThrust};
    GuestField<std::uint32_t> surface{this, kSurface};
    GuestField<std::int16_t> steer_timer{this, kSteerTimer};
    GuestField<std::int16_t> drifting{this, kDrifting};
    GuestField<std::int16_t> braking{this, kBraking};
    GuestField<float> prev_x{this, kPrevX};
    GuestField<float> prev_y{this, 0x54};
    GuestField<float> prev_z{this, 0x58};
    GuestField<std::uint16_t> contact_bits{this, kContactBits};
    GuestField<std::int16_t> finished{this, kFinished};
    GuestField<std::int16_t> computer{this, kComputer};
    GuestField<std::int32_t> checkpoint{this, 0x64};
    GuestField<std::int16_t> laps_left{this, kLapsLeft};
    GuestField<float> snap_x{this, 0x6C};
    GuestField<float> snap_z{this, 0x70};
    GuestField<std::int32_t> snap_checkpoint{this, 0x74};
    GuestField<std::int16_t> snap_laps_left{this, 0x78};
    GuestField<std::int16_t> place{this, kPlace};
    GuestField<std::int16_t> position{this, kPosition};
    GuestField<std::int32_t> start_charge{this, kStartCharge};
    GuestField<std::int32_t> created{this, 0x84};
    GuestField<float> shadow_size{this, 0x88};
    GuestField<std::uint16_t> lap_time{this, kLapTime};
    GuestField<std::int16_t> best_lap{this, kBestLap};
    GuestField<std::uint16_t> race_time{this, kRaceTime};
    GuestField<std::int16_t> lap_done{this, kLapDone};
    GuestField<std::int16_t> lap_flash{this, kLapFlash};
    GuestField<std::int32_t> engine_sound{this, kEngineSound};
    GuestField<std::int32_t> sound_slot1{this, 0xA0};
    GuestField<std::int32_t> skid_sound{this, kSkidSound};
};

constexpr std::uint32_t player_record(std::int32_t n) { return kPlayers + kPlayerSize * static_cast<std::uint32_t>(n); }
inline velm_s21_player player(GuestMemory mem, std::int32_t n) { return velm_s21_player{mem, player_record(n)}; }

// The checkpoint zones of the four courses, 32-byte records: the box (x min, x max, z min, z max)
// and the checkpoint line (x, z, kind, direction). A course's zones run from its first record
// up to a record whose box is all 0.0; the table ends where the first-record table begins.
constexpr std::uint32_t kCheckpointZones = 0x801CBC70;        // velm_s21_checkpoint_zones
constexpr std::uint32_t kCourseFirstCheckpoint = 0x801CC310;  // 4 x s16 velm_s21_course_first_checkpoint
constexpr std::uint32_t kCourseLastCheckpoint = 0x801CC318;   // 4 x s16 velm_s21_course_last_checkpoint
constexpr std::uint32_t kZoneSize = 32;
constexpr std::uint32_t kZoneCount = (kCourseFirstCheckpoint - kCheckpointZones) / kZoneSize;
// The zone number of a point in no zone.
constexpr std::int32_t kNoZone = 999;

// The start-grid entry of course c, slot s.
constexpr std::uint32_t start_grid_entry(std::int32_t course, std::int32_t slot) {
    return kStartGrid + 64u * static_cast<std::uint32_t>(course) + 16u * static_cast<std::uint32_t>(slot);
}
struct velm_s21_start_grid_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<float> x{this, 0x0};
    GuestField<float> y{this, 0x4};
    GuestField<float> z{this, 0x8};
    GuestField<float> heading{this, 0xC};
};

// The stores the native minigame recorder treats by their addresses: the player's move adds its
// velocity to its position at these two (x, then z), and the follow cameras store their yaws, the
// one from behind the player and the one from its front.
namespace site {
inline constexpr std::uint32_t kVelocityStoreX = 0x801C97DC;
inline constexpr std::uint32_t kVelocityStoreZ = 0x801C97E4;
inline constexpr std::uint32_t kBehindYawStore = 0x801C58E8;
inline constexpr std::uint32_t kFrontYawStore = 0x801C5A84;
}  // namespace site

}  // namespace game::section21
