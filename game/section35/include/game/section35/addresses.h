#pragma once
// Where section 35 lives: stage slot A, with the main creature (kind 428) and the kinds it makes
// (429-434), and the creature's work block as its routines read it.

#include "game/section03/spawner.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section35 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 35;
constexpr std::uint32_t kRomAddress = 0x104AE0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x3C50;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the spray particle's description list.
constexpr std::uint32_t kCodeEnd = 0x80221020;

// The kinds of the encounter.
constexpr std::int16_t kCreatureKind = 428;
constexpr std::int16_t kMarkerKind = 433;

// The description lists the creature's states and its spawn create from (overlay data).
constexpr std::uint32_t kSprayList = 0x80221020;
constexpr std::uint32_t kShotList = 0x80221060;
constexpr std::uint32_t kRiserList = 0x80221090;
constexpr std::uint32_t kBurstList = 0x802210A4;
constexpr std::uint32_t kMarkerList = 0x802210BC;
constexpr std::uint32_t kRemainsList = 0x802210F4;
constexpr std::uint32_t kCreatureList = 0x802211E4;

// The sprite scripts of the creature's parts 2, 3 and 4, 12 bytes a variant (0, 1 or 2); part 2
// has a second set for the shots and the finish.
constexpr std::uint32_t kScriptStride = 12;
constexpr std::uint32_t kPart2Scripts = 0x80221154;
constexpr std::uint32_t kPart2ShootingScripts = 0x80221178;
constexpr std::uint32_t kPart3Scripts = 0x8022119C;
constexpr std::uint32_t kPart4Scripts = 0x802211C0;

// The creature's states (its dispatch table's entries 1-10).
enum CreatureState : std::int32_t {
    kChoose = 1,
    kApproach = 2,
    kCharge = 3,
    kArmShots = 4,
    kRiserAttack = 5,
    kLeapAndHops = 6,
    kSpray = 7,
    kMarkerJumps = 8,
    kDoubleHop = 9,
    kFinish = 10,
};

// The flat distance from the creature within which its choice (state 1) in the first phase charges
// the player (state 3).
constexpr float kChargeRange = 350.0f;

// The states the creature sets on its risers and markers.
enum SubordinateState : std::int32_t { kRest = 1, kRise = 2, kBob = 2, kSink = 3, kLeapAway = 3 };

// No animation asked for this tick.
constexpr std::int16_t kNoRequest = -1;

// The creature's work block beyond the fields every object has.
struct velm_s35_creature_work : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<float> speed{this, 0x00};
    GuestField<float> heading{this, 0x04};
    GuestField<float> vertical_velocity{this, 0x14};
    // The step of states 5-10; the frame counter of state 4.
    GuestField<std::int16_t> step{this, 0x34};
    // State 3's bounce flag, state 7's spray frames, the landings of states 8 and 9, state 10's frames.
    GuestField<std::int16_t> count{this, 0x36};
    GuestField<std::int16_t> hops{this, 0x38};
    // 0, or 2 once the hit points came down to 5: the sprite scripts' variant.
    GuestField<std::int16_t> sprite_variant{this, 0x3E};
    GuestField<std::int16_t> cycle{this, 0x40};
    GuestField<std::int16_t> phase{this, 0x42};
    // The animation part 0 gets after the state routine, kNoRequest for none.
    GuestField<std::int16_t> request{this, 0x44};
    GuestField<float> target_x{this, 0x58};
    GuestField<float> target_z{this, 0x5C};
    // The hits left on the weak points: A on collision part 14, B on part 15; 0.0 once broken.
    GuestField<float> weak_point_a{this, 0x74};
    GuestField<float> weak_point_b{this, 0x78};
    // Child entries 0 and 1, the risers' pool slots; read as one word it is -1 once both are gone.
    GuestArrayField<std::int16_t, 2> riser{this, 0x80};
    GuestField<std::int32_t> risers{this, 0x80};
    GuestField<std::int16_t> hit_points{this, 0xD0};
    // The collision part of the creature the last contact struck.
    GuestField<std::int16_t> struck_part{this, 0xE0};
};

}  // namespace game::section35
