#pragma once
// Section 18's standing talkers with message tables: kinds 35 and 36 pick an entry of one of five
// tables by event flags and their spawn's number, and the one with number 5 hands over item 8 at
// most twice (flags 63 and 64); kinds 39 and 40 greet with an animation before they talk, their
// coming, messages and animation set chosen by flags 112, 113 and 126.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_TABLE_TALKERS(F, ALIAS) \
    F(velm_s18_8022EA68, 0x8022EA68, 340)      \
    F(velm_s18_8022EBBC, 0x8022EBBC, 340)      \
    F(velm_s18_8022ED10, 0x8022ED10, 508)      \
    F(velm_s18_8022EF4C, 0x8022EF4C, 892)      \
    F(velm_s18_8022F2C8, 0x8022F2C8, 192)      \
    F(velm_s18_8022FD5C, 0x8022FD5C, 316)      \
    F(velm_s18_8022FE98, 0x8022FE98, 316)      \
    F(velm_s18_8022FFD4, 0x8022FFD4, 376)      \
    F(velm_s18_8023018C, 0x8023018C, 776)      \
    F(velm_s18_80230494, 0x80230494, 84)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_TABLE_TALKERS)

namespace game::section18 {

// Overlay data: the five message tables of kinds 35 and 36, four of which kinds 37 and 38 read,
// and the message record that follows them. Each table ends where the next begins.
constexpr std::uint32_t kFirstTable = 0x80232EF8;
constexpr std::uint32_t kPairTable = 0x80232F44;
constexpr std::uint32_t kFlag123Table = 0x80232F8C;
constexpr std::uint32_t kFlag100Table = 0x80232FDC;
constexpr std::uint32_t kLaterTable = 0x80233038;
constexpr std::uint32_t kFirstGiftMessage = 0x8023305C;
constexpr std::uint32_t kBeforeFlag67Message = 0x80232EA0;

// Kinds 35 and 36's lists, their looks' idle and talking sprite scripts (the first look first) and
// the double their turn back scales by; kinds 39 and 40's lists, the idle and talking sprites of
// their greeting before flag 112, and their messages before flag 113.
constexpr std::uint32_t kKind35List = 0x802330CC;
constexpr std::uint32_t kKind36List = 0x802330FC;
constexpr std::uint32_t kTableIdleSprites = 0x8023309C;
constexpr std::uint32_t kTableTalkSprites = 0x802330B4;
constexpr std::uint32_t kTableTurnBackFactor = 0x80234558;
constexpr std::uint32_t kKind39List = 0x8023325C;
constexpr std::uint32_t kKind40List = 0x80233290;
constexpr std::uint32_t kGreeterLateIdleSprite = 0x80233238;
constexpr std::uint32_t kGreeterLateTalkSprite = 0x80233250;
constexpr std::uint32_t kKind39Before113 = 0x802331F4;
constexpr std::uint32_t kKind40Before113 = 0x802331D0;
}  // namespace game::section18
