#pragma once
// Where section 36 lives: stage slot A, with the main creature (kind 435) and the kinds it makes
// (436-445), and the creature's work block as its routines read it.

#include "game/section03/spawner.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section36 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 36;
constexpr std::uint32_t kRomAddress = 0x108730;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x5300;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the first minion list.
constexpr std::uint32_t kCodeEnd = 0x80222610;

// The kinds the creature's routines look for or tell apart.
constexpr std::int16_t kCreatureKind = 435;
constexpr std::int16_t kChargerKind = 438;
constexpr std::int16_t kFlourishKind = 439;
constexpr std::int16_t kSeekerKind = 442;

// The description lists the creature creates from (overlay data).
constexpr std::uint32_t kGateList = 0x80222678;
constexpr std::uint32_t kFollowerList = 0x80222708;
constexpr std::uint32_t kShotList = 0x80222794;
constexpr std::uint32_t kBurstList = 0x802227DC;
constexpr std::uint32_t kCreatureList = 0x80222840;

// The sprite scripts of the creature's part 2: at set-up and a hit flash's start, and on a hit.
constexpr std::uint32_t kFlashScript = 0x8022281C;
constexpr std::uint32_t kHitScript = 0x80222828;
// The follower part's scripts of parts 2, 3 and 4 at the start and at the end of a stage change.
constexpr std::uint32_t kStageChangeStartScripts[3] = {0x802226CC, 0x802226E4, 0x802226FC};
constexpr std::uint32_t kStageChangeEndScripts[3] = {0x802226C0, 0x802226D8, 0x802226F0};

// The overlay's doubles: the sway's degrees to the sine's argument, the defeat's bounce damping.
constexpr std::uint32_t kSwayFactor = 0x80222978;
constexpr std::uint32_t kBounceDamping = 0x802229A0;

// The world's rooms the stage changes move to, by the hit points left (world module data).
constexpr std::uint32_t kRoomAt15 = 0x801FF0C0;
constexpr std::uint32_t kRoomAt11 = 0x801FF0F0;
constexpr std::uint32_t kRoomAt7 = 0x801FEF70;

// The creature's states (its dispatch table's entries 1-10).
enum CreatureState : std::int32_t {
    kAppear = 1,
    kSway = 2,
    kLeap = 3,
    kResurface = 4,
    kOrbitA = 5,
    kOrbitB = 6,
    kOrbitC = 7,
    kOrbitD = 8,
    kStageChange = 9,
    kDefeat = 10,
};

// Child entries of the creature: the follower part, the gate, then the minions.
constexpr std::uint32_t kFollowerEntry = 0;
constexpr std::uint32_t kGateEntry = 1;
constexpr std::uint32_t kFirstMinionEntry = 2;
constexpr std::uint32_t kLastMinionEntry = 9;

// The creature's work block beyond the fields every object has.
struct velm_s36_creature_work : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<float> speed{this, 0x00};
    GuestField<float> heading{this, 0x04};
    // The bob: the vertical velocity is minus this times the sine of the pitch.
    GuestField<float> sway_amount{this, 0x08};
    GuestField<float> pitch{this, 0x0C};
    GuestField<float> vertical_velocity{this, 0x14};
    // State 2's sway counter; the phase of states 4-8; the frame counter of states 9 and 10.
    GuestField<std::int16_t> phase{this, 0x34};
    // State 4's frame counter; the orbit angle of states 5-9; state 10's bounce speed.
    GuestField<std::int16_t> count{this, 0x36};
    // The orbit direction; state 10's phase.
    GuestField<std::int16_t> direction{this, 0x38};
    GuestField<std::int16_t> lap_frames{this, 0x3A};
    GuestField<std::int16_t> tally{this, 0x3C};
    GuestField<std::int16_t> flag{this, 0x3E};
    // 1 once the message routine met a hit-point threshold.
    GuestField<std::int16_t> stage_request{this, 0x44};
    // State 2's base yaw, the leap's target z, the stop distance, the transition length, the rest
    // height: one float that each state reads its own way.
    GuestField<float> mark{this, 0x58};
    GuestArrayField<std::int16_t, 10> child{this, 0x80};
    GuestField<std::int16_t> hit_points{this, 0xD0};
    GuestField<std::int16_t> hit_flash{this, 0xD8};
};

}  // namespace game::section36
