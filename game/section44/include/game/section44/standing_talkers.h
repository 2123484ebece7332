#pragma once
// Section 44's standing talkers of kinds 47-55: one behaviour, one talk and one contact routine,
// whose message the kind, the area, the spawn value and event flags choose; the spawns differ in
// their description list and model set-up.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION44_STANDING_TALKERS(F, ALIAS)             \
    /* The spawns of kinds 47 to 55, in kind order. */        \
    F(velm_s44_802304C8, 0x802304C8, 176)                     \
    F(velm_s44_80230578, 0x80230578, 176)                     \
    F(velm_s44_80230628, 0x80230628, 176)                     \
    F(velm_s44_802306D8, 0x802306D8, 176)                     \
    F(velm_s44_80230788, 0x80230788, 228)                     \
    F(velm_s44_8023086C, 0x8023086C, 228)                     \
    F(velm_s44_80230950, 0x80230950, 228)                     \
    F(velm_s44_80230A34, 0x80230A34, 268)                     \
    F(velm_s44_80230B40, 0x80230B40, 268)                     \
    /* The contact, the talk and the behaviour they share. */ \
    F(velm_s44_remaining_80230C4C, 0x80230C4C, 728)           \
    F(velm_s44_80230F64, 0x80230F64, 660)                     \
    F(velm_s44_802311F8, 0x802311F8, 84)

VELM_SECTION_FUNCTIONS(section44, VELM_SECTION44_STANDING_TALKERS)

namespace game::section44 {

// Overlay data: the talkers' idle and talking faces, the reply every kind outside the contact's
// table gives, and kind 47's list.
constexpr std::uint32_t kStandingIdleFace = 0x80232FA4;
constexpr std::uint32_t kStandingTalkFace = 0x80232FB0;
constexpr std::uint32_t kStandingCommonReply = 0x80232EC4;
constexpr std::uint32_t kKind47List = 0x80232FBC;

// Kind 52's message before flag 43 and kind 53's for spawn value 1.
constexpr std::uint32_t kKind52Message = 0x80232ED8;
constexpr std::uint32_t kKind53Value1Message = 0x80232F14;
// The messages of kinds 49, 50 and 54 in their own areas (189, 237 and 194), kind 54's before
// any of its flags.
constexpr std::uint32_t kKind49Message = 0x80232F2C;
constexpr std::uint32_t kKind50Message = 0x80232F38;
constexpr std::uint32_t kKind54Message = 0x80232F68;

// The lists of kinds 48 to 55.
constexpr std::uint32_t kKind48List = 0x80232FE4;
constexpr std::uint32_t kKind49List = 0x8023300C;
constexpr std::uint32_t kKind50List = 0x80233034;
constexpr std::uint32_t kKind51List = 0x8023305C;
constexpr std::uint32_t kKind52List = 0x80233088;
constexpr std::uint32_t kKind53List = 0x802330B4;
constexpr std::uint32_t kKind54List = 0x802330E0;
constexpr std::uint32_t kKind55List = 0x8023310C;

}  // namespace game::section44
