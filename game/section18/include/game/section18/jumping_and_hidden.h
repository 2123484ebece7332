#pragma once
// Section 18's kind 46, which at one story stage follows its talk with a jump 400 units high and a
// second talk that hands over item 2 once (flag 115), and kind 68, which stands on the ground below
// its spawn point, picks one of four message tables by area, flags and spawn mode, and can wait
// hidden until flag 98 is set.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_JUMPING_AND_HIDDEN(F, ALIAS) \
    F(velm_s18_80231184, 0x80231184, 208)           \
    F(velm_s18_80231254, 0x80231254, 332)           \
    F(velm_s18_802313E0, 0x802313E0, 988)           \
    F(velm_s18_802317BC, 0x802317BC, 724)           \
    F(velm_s18_80231A90, 0x80231A90, 128)           \
    F(velm_s18_80231B10, 0x80231B10, 544)           \
    F(velm_s18_80231D30, 0x80231D30, 424)           \
    F(velm_s18_80231F18, 0x80231F18, 664)           \
    F(velm_s18_802321B0, 0x802321B0, 136)           \
    F(velm_s18_80232238, 0x80232238, 128)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_JUMPING_AND_HIDDEN)

namespace game::section18 {

// Overlay data: kind 68's four message tables, each ending where the next begins, the last before
// its first face script.
constexpr std::uint32_t kHiddenFirstTable = 0x80233528;
constexpr std::uint32_t kHiddenFlag98Table = 0x8023355C;
constexpr std::uint32_t kHiddenFlag100Table = 0x80233590;
constexpr std::uint32_t kHiddenLaterTable = 0x802335C0;
constexpr std::uint32_t kHiddenFace = 0x802335E4;
// The double that turns kind 46's jump angle into radians.
constexpr std::uint32_t kJumpRadians = 0x80234E38;

// Kind 46's list, the idle and talking sprites of its greeting before flag 112 and its message
// before flag 113; kind 68's list, its face once shown, its second sprite and the double its turn
// back scales by.
constexpr std::uint32_t kKind46List = 0x802334D8;
constexpr std::uint32_t kJumperLateIdleSprite = 0x802334B4;
constexpr std::uint32_t kJumperLateTalkSprite = 0x802334CC;
constexpr std::uint32_t kJumperBefore113Message = 0x802333D0;
// Kind 46 after flag 112: its greeting's idle and talking sprites, the jump it offers and the
// message after its first jump; the animations of the jump (crouch, rise, land).
constexpr std::uint32_t kJumperEarlyIdleSprite = 0x802334A8;
constexpr std::uint32_t kJumperEarlyTalkSprite = 0x802334C0;
constexpr std::uint32_t kJumpOfferMessage = 0x80233438;
constexpr std::uint32_t kJumperGiftMessage = 0x80233444;
constexpr std::uint32_t kCrouchAnimation = 7;
constexpr std::uint32_t kRiseAnimation = 8;
constexpr std::uint32_t kLandAnimation = 9;
constexpr std::uint32_t kKind68List = 0x80233608;
constexpr std::uint32_t kHiddenShownFace = 0x802335E4;
constexpr std::uint32_t kHiddenSecondSprite = 0x802335FC;
constexpr std::uint32_t kHiddenTurnBackFactor = 0x80235160;
}  // namespace game::section18
