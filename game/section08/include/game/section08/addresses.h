#pragma once
// Where section 8 lives: stage slot B, which the character sets and the enemy sets share, and the
// words of the character work block its routines share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section08 {

constexpr std::uint32_t kRomAddress = 0x132F80;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x6920;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 7's message.
constexpr std::uint32_t kCodeEnd = 0x80232CC0;

// The character work block's own halfwords (velm_object_work::counter, from work +0x34) and floats
// (velm_object_work::value_float, from work +0x48).
namespace work_word {
// +0x34: the wait's frame count, or the mark that the turn to the player is done.
constexpr std::uint32_t kPhase = 0;
// +0x36: the mark that the message window has closed (kind 21's standing talk: a count).
constexpr std::uint32_t kTurnBack = 1;
// +0x40: the walking direction of kinds 20 and 22; kind 18's animation request.
constexpr std::uint32_t kDirection = 6;
constexpr std::uint32_t kAnimationRequest = 6;
// +0x42: the face set k, whose scripts lie 12 bytes apart.
constexpr std::uint32_t kFaceSet = 7;
// +0x44: the base animation of the conversation.
constexpr std::uint32_t kBaseAnimation = 8;
}  // namespace work_word
namespace work_float {
// +0x58: the heading saved at the start of a conversation.
constexpr std::uint32_t kSavedHeading = 4;
// +0x5C: the yaw step per frame while turning back.
constexpr std::uint32_t kTurnStep = 5;
}  // namespace work_float

// Face scripts of one set lie this far apart.
constexpr std::uint32_t kFaceSetStride = 12;

// The part slots of a character: the body model, the extra model some variants attach, the face.
constexpr std::uint32_t kBodyPart = 0;
constexpr std::uint32_t kExtraModelPart = 1;
constexpr std::uint32_t kFacePart = 2;

// The states of the characters.
constexpr std::int32_t kStateWait = 1;
constexpr std::int32_t kStateWalk = 2;
constexpr std::int32_t kStateTalk = 3;
constexpr std::int32_t kStateResting = 100;
constexpr std::int32_t kStateStanding = 200;
constexpr std::int32_t kStateStandingTalk = 201;

// The event flags that choose a character's variant when it spawns: flag 126 wins over flag 1.
constexpr std::uint32_t kLaterStoryFlag = 126;
constexpr std::uint32_t kFirstStoryFlag = 1;

}  // namespace game::section08
