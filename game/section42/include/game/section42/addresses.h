#pragma once
// Where section 42 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// several of its files read.

#include "game/section00/point_tables.h"
#include "game/section03/spawner.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section42 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 42;
constexpr std::uint32_t kRomAddress = 0x126BA0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x2E90;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 364's description list.
constexpr std::uint32_t kCodeEnd = 0x80230020;

// The description lists the spawn and state routines create (overlay data).
constexpr std::uint32_t kKind364List = kCodeEnd;
constexpr std::uint32_t kKind365List = 0x80230034;
constexpr std::uint32_t kTurntableList = 0x80230050;
constexpr std::uint32_t kKind526List = 0x80230064;
constexpr std::uint32_t kButtonList = 0x802300DC;
constexpr std::uint32_t kTopList = 0x80230100;
constexpr std::uint32_t kKind529List = 0x80230110;
constexpr std::uint32_t kKind530List = 0x8023012C;
constexpr std::uint32_t kKind531List = 0x80230148;
constexpr std::uint32_t kKind532List = 0x80230188;
constexpr std::uint32_t kKind533List = 0x802301A4;
constexpr std::uint32_t kKind534List = 0x802301C0;
constexpr std::uint32_t kMarkerList = 0x80230334;
constexpr std::uint32_t kReleasedList = 0x8023035C;
constexpr std::uint32_t kKind379List = 0x80230508;

// The turntable's four orientations (signed halfwords, degrees), the buttons' sprite scripts (12
// bytes per mark 0 to 5) and the degrees-to-radians double of its spawn.
constexpr std::uint32_t kOrientations = 0x80230048;
constexpr std::uint32_t kButtonScripts = 0x80230094;
constexpr std::uint32_t kButtonScriptSize = 12;
constexpr std::uint32_t kDegreesToRadians = 0x80230528;
// The switches' sprite scripts, on and off, and the markers' script.
constexpr std::uint32_t kSwitchOnScript = 0x80230170;
constexpr std::uint32_t kSwitchOffScript = 0x8023017C;
constexpr std::uint32_t kMarkerScript = 0x80230328;
// The marker groups' positions: the released objects' (velm_release_position), five per group,
// and the timer's markers' (velm_floor_point), ten per group, a group ended early by (999, 999);
// ten groups each.
constexpr std::uint32_t kReleasePositions = 0x802301D4;
constexpr std::uint32_t kMarkerPositions = 0x80230378;
constexpr std::int32_t kMarkerGroups = 10;
using game::section00::velm_floor_point;
// Where an object a group releases starts, and its yaw in degrees.
struct velm_release_position : GuestRecord {
    static constexpr std::uint32_t kSize = 6;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> z{this, 0x2};
    GuestField<std::int16_t> yaw{this, 0x4};
};
// The jump table of object 529's states 1 to 5.
constexpr std::uint32_t kKind529StateTable = 0x80230530;
// The doubles: kind 364's recoil turn fraction; kind 381's shrink step and threshold.
constexpr std::uint32_t kRecoilTurnFraction = 0x80230520;
constexpr std::uint32_t kKind381ShrinkStep = 0x80230548;
constexpr std::uint32_t kKind381Threshold = 0x80230550;

// The event flags: 69 and 71 open object 529 and wake buttons 3 and 2; 72 and 73, set by switches
// 532 and 533, let doors 530 and 531 open.
constexpr std::uint32_t kFirstStageFlag = 69;
constexpr std::uint32_t kSecondStageFlag = 71;
constexpr std::uint32_t kKind532Flag = 72;
constexpr std::uint32_t kKind533Flag = 73;

}  // namespace game::section42
