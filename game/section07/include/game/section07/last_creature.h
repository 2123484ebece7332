#pragma once
// Kind 390, the last creature of the chain. Created by kind 389's transformation it greets the
// player, leaves a gift beside itself and flies off; from spawn points at stage progress 3 it
// stands, talks, and after a reaction flies off, comes back along a fixed path and hands over a
// gift at the next talk.

#include "game/function_table.h"
#include "game/section03/object_creation.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_LAST_CREATURE(F, ALIAS)      \
    F(velm_s7_kind390_spawn, 0x8022271C, 0xFC)      \
    F(velm_s7_kind390_contact, 0x80222818, 0xE8)    \
    F(velm_s7_level1_80222900, 0x80222900, 0x450)   \
    F(velm_s7_kind390_idle, 0x80222D50, 0x58)       \
    F(velm_s7_kind390_excursion, 0x80222DA8, 0x320) \
    F(velm_s7_kind390_talk, 0x802230C8, 0x160)      \
    F(velm_s7_kind390_give, 0x80223228, 0x394)      \
    F(velm_s7_kind390_reaction, 0x802235BC, 0x188)  \
    F(velm_s7_kind390_behaviour, 0x80223744, 0x12C)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_LAST_CREATURE)

namespace game::section07 {

enum LastState : std::int32_t {
    kLastArrival = 1,
    kLastExcursion = 2,
    kLastIdle = 3,
    kLastTalk = 4,
    kLastGive = 5,
    kLastReaction = 100,
};

// World data: the gifts' description lists. Overlay data: the messages of the arrival (and of the
// talk in area 237), the ordinary talk, the reaction and the gift; the blink script; the arrival's
// jump table; the doubles of the arrival's rise growth and shrink, and of the excursion's rise
// growth, shrink and growth back.
constexpr std::uint32_t kArrivalGiftList = game::section03::kDropListD;
constexpr std::uint32_t kOwedGiftList = game::section03::kDropListA;
constexpr std::uint32_t kKind390ArrivalMessage = 0x80224550;
constexpr std::uint32_t kKind390TalkMessage = 0x80224554;
constexpr std::uint32_t kKind390ReactionMessage = 0x80224558;
constexpr std::uint32_t kKind390GiftMessage = 0x8022455C;
constexpr std::uint32_t kKind390BlinkScript = 0x80224594;
constexpr std::uint32_t kKind390ArrivalJumps = 0x80224800;
constexpr std::uint32_t kKind390ArrivalGrowth = 0x80224818;
constexpr std::uint32_t kKind390ArrivalShrink = 0x80224820;
constexpr std::uint32_t kKind390TripGrowth = 0x80224828;
constexpr std::uint32_t kKind390TripShrink = 0x80224830;
constexpr std::uint32_t kKind390TripRegrowth = 0x80224838;
// The area where it always greets and never hands over a gift.
constexpr std::int16_t kGreetingArea = 237;

}  // namespace game::section07
