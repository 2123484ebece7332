#pragma once
// Kinds 385 and 386, the event-bound props: 385 stands tilted at x 3600 with four nodes flagged
// until event flag 96 is set, then upright at x 3450 with its animation held at its end; 386 waits
// hidden for state 100, grows in, shows its message, shrinks away, reports itself found and sets
// event flag 95.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_EVENT_PROPS(F, ALIAS)        \
    F(velm_s16_kind385_state1, 0x8023097C, 0xE0)    \
    F(velm_s16_kind385_state2, 0x80230A5C, 0x124)   \
    F(velm_s16_kind385_behaviour, 0x80230B80, 0x54) \
    F(velm_s16_kind386_state100, 0x80230C78, 0x250) \
    F(velm_s16_kind386_behaviour, 0x80230EC8, 0x54)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_EVENT_PROPS)

namespace game::section16 {

constexpr std::uint32_t kPropEventFlag = 96;
constexpr std::int32_t kPropAfterTheEvent = 2;
// The state other code writes to start kind 386's reveal.
constexpr std::int32_t kRevealState = 100;
// Overlay data: kind 385's sprite script after the event; kind 386's messages before and after it
// and its growth's and shrink's degrees as radians.
constexpr std::uint32_t kLargePropScript = 0x80231A50;
constexpr std::uint32_t kMessageBefore = 0x80231A78;
constexpr std::uint32_t kMessageAfter = 0x80231AB4;
constexpr std::uint32_t kGrowRadians = 0x80231EB0;
constexpr std::uint32_t kShrinkRadians = 0x80231EB8;

}  // namespace game::section16
