#pragma once
// Where section 18 lives: stage slot B, loaded beside section 19 in slot C, and the words of the
// character work block its routines share.

#include "game/section03/object_creation.h"
#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section18 {

constexpr std::uint32_t kRomAddress = 0x1456C0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x7E00;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kinds 29 and 30's first message.
constexpr std::uint32_t kCodeEnd = 0x80232C90;

// The character work block's own halfwords (velm_object_work::counter, from work +0x34) and floats
// (velm_object_work::value_float, from work +0x48).
namespace work_word {
// +0x34: the phase of the state routine (turning to the player done, the pause's frame count).
constexpr std::uint32_t kPhase = 0;
// +0x36: the frame count of the turn back, or of a scene.
constexpr std::uint32_t kCount = 1;
// +0x42: the spawn's number (message number, message-table index, spawn mode or animation base).
constexpr std::uint32_t kSpawnNumber = 7;
// +0x44: the variant, which picks scripts and animations, or a kind's own mark.
constexpr std::uint32_t kVariant = 8;
}  // namespace work_word
namespace work_float {
// +0x58: the heading to return to after a conversation; +0x5C: the turn back's step per frame.
constexpr std::uint32_t kSavedHeading = 4;
constexpr std::uint32_t kTurnStep = 5;
// +0x74: kinds 31 and 32 hand over their item when the talk ends; +0x78: the walkers' radius, and
// the item mark of kinds 35, 36 and 46.
constexpr std::uint32_t kItemMark = 11;
constexpr std::uint32_t kRadius = 12;
constexpr std::uint32_t kStandingItemMark = 12;
}  // namespace work_float

// The mark that hands over an item at the end of a talk.
constexpr float kItemDue = 1.0f;

// The part slots of a character: the body model, the face, a second sprite.
constexpr std::uint32_t kBodyPart = 0;
constexpr std::uint32_t kFacePart = 2;
constexpr std::uint32_t kSecondSpritePart = 3;

// Scripts of one set lie this far apart.
constexpr std::uint32_t kScriptStride = 12;

// The sound of an examination.
constexpr std::uint32_t kTalkSound = 281;
constexpr std::uint32_t kEventTalkSound = 282;

// Section-3 data: the description lists of the item objects handed over, items 8, 2 and 13.
constexpr std::uint32_t kItem8List = game::section03::kPickup119List;
constexpr std::uint32_t kItem2List = game::section03::kPickup113List;
constexpr std::uint32_t kItem13List = game::section03::kPickup128List;

// The one flag that swaps many looks and messages.
constexpr std::uint32_t kLaterStoryFlag = 126;
// The event flags the section tests or sets.
constexpr std::uint32_t kFlag31 = 31;
constexpr std::uint32_t kFlag35 = 35;
constexpr std::uint32_t kFlag36 = 36;
constexpr std::uint32_t kFlag63 = 63;
constexpr std::uint32_t kFlag64 = 64;
constexpr std::uint32_t kFlag65 = 65;
constexpr std::uint32_t kFlag66 = 66;
constexpr std::uint32_t kFlag67 = 67;
constexpr std::uint32_t kFlag80 = 80;
constexpr std::uint32_t kFlag97 = 97;
constexpr std::uint32_t kFlag98 = 98;
constexpr std::uint32_t kFlag99 = 99;
constexpr std::uint32_t kFlag100 = 100;
constexpr std::uint32_t kFlag101 = 101;
constexpr std::uint32_t kFlag112 = 112;
constexpr std::uint32_t kFlag113 = 113;
constexpr std::uint32_t kFlag114 = 114;
constexpr std::uint32_t kFlag115 = 115;
constexpr std::uint32_t kFlag116 = 116;
constexpr std::uint32_t kFlag123 = 123;
constexpr std::uint32_t kFlag125 = 125;

}  // namespace game::section18
