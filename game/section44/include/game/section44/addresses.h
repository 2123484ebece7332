#pragma once
// Where section 44 lives: stage slot B, the character overlay of kinds 24-28 and 47-65, and the words
// of the character work block its routines share. The natives tell its objects by its ROM address.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section44 {

constexpr std::uint32_t kRomAddress = 0x1398A0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x8DD0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 24's first message.
constexpr std::uint32_t kCodeEnd = 0x80232990;

// The character work block's own halfwords (velm_object_work::counter, from work +0x34) and floats
// (velm_object_work::value_float, from work +0x48).
namespace work_word {
// +0x34: the phase of the state (the rest's frames; a talk's 0 while facing the player, then 1).
constexpr std::uint32_t kPhase = 0;
// +0x36: a talk's turn back (0 while the message shows; counted talks count it up); kind 65's
// walking frames.
constexpr std::uint32_t kTurnBack = 1;
// +0x42: kind 27 reports to the trigger system when its talk ends.
constexpr std::uint32_t kReport = 7;
// +0x44: the kind's variant: an animation base, a report mark, whether it paced, or the spawn value.
constexpr std::uint32_t kVariant = 8;
}  // namespace work_word
namespace work_float {
// +0x58: the angle saved at the start of a talk; +0x5C: the turn back's step per frame (kind 65:
// its facing before the scene and its sideways heading).
constexpr std::uint32_t kSavedAngle = 4;
constexpr std::uint32_t kTurnStep = 5;
// +0x78: kind 24 reports to the trigger system when its talk ends; kinds 56-64's pacing radius.
constexpr std::uint32_t kMark = 12;
}  // namespace work_float

// The part slots of a character: the body model and the face.
constexpr std::uint32_t kBodyPart = 0;
constexpr std::uint32_t kFacePart = 2;

// The standing state every kind starts in, and the scene states an area trigger hands over.
constexpr std::int32_t kStateStand = 1;
constexpr std::int32_t kStateScene = 100;
constexpr std::int32_t kStateSecondScene = 200;

// Kind 24's reward message, which the gameplay preview opens itself where it takes the reward over.
constexpr std::uint32_t kRewardMessage = 0x80232A40;

// The speed of a walking character.
constexpr float kWalkSpeed = 5.0f;

}  // namespace game::section44
