#pragma once
// Section 44's kinds 27 and 28, standing characters that talk and play the scenes an area trigger
// hands them: kind 27 calls out to the player, kind 28 announces or gives the player item 15.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION44_STANDING_CHARACTERS(F, ALIAS)          \
    /* Kind 28: spawn, contact, talk, giving, behaviour. */   \
    F(velm_s44_8022F758, 0x8022F758, 180)                     \
    F(velm_s44_8022F80C, 0x8022F80C, 268)                     \
    F(velm_s44_8022F920, 0x8022F920, 652)                     \
    F(velm_s44_8022FBAC, 0x8022FBAC, 672)                     \
    F(velm_s44_8022FE4C, 0x8022FE4C, 188)                     \
    /* Kind 27: spawn, contact, talk, call-out, behaviour. */ \
    F(velm_s44_8022FF08, 0x8022FF08, 224)                     \
    F(velm_s44_8022FFE8, 0x8022FFE8, 152)                     \
    F(velm_s44_802300C0, 0x802300C0, 720)                     \
    F(velm_s44_80230390, 0x80230390, 184)                     \
    F(velm_s44_80230448, 0x80230448, 128)

VELM_SECTION_FUNCTIONS(section44, VELM_SECTION44_STANDING_CHARACTERS)

namespace game::section44 {

// Overlay data: kind 27's list, faces and messages before its call-out (the second once flag 42
// is set); kind 28's list, faces, first message and the double of its counted turn back.
constexpr std::uint32_t kCallerList = 0x80232E94;
constexpr std::uint32_t kCallerIdleFace = 0x80232E7C;
constexpr std::uint32_t kCallerTalkFace = 0x80232E88;
constexpr std::uint32_t kCallerFirstMessage = 0x80232E34;
constexpr std::uint32_t kCallerFlag42Message = 0x80232E40;
// The frozen message of kind 27's first call-out, which sets flag 43.
constexpr std::uint32_t kCallOutFirstMessage = 0x80232E4C;
constexpr std::uint32_t kAnnouncerList = 0x80232E10;
constexpr std::uint32_t kAnnouncerIdleFace = 0x80232DF8;
constexpr std::uint32_t kAnnouncerTalkFace = 0x80232E04;
constexpr std::uint32_t kAnnouncerFirstMessage = 0x80232CFC;
// The message of the scene kind 28 announces.
constexpr std::uint32_t kAnnouncerSceneMessage = 0x80232D2C;
constexpr std::uint32_t kAnnouncerTurnBackFactor = 0x80235870;
// The message that opens kind 28's giving, and the giving's turn back.
constexpr std::uint32_t kGivingMessage = 0x80232D9C;
constexpr std::uint32_t kGivingTurnBackFactor = 0x80235878;

}  // namespace game::section44
