#pragma once
// Section 44's characters that pace and rest: kind 24 walks along z (or stands, in area 240), talks,
// announces a scene and rewards the player; kind 25 stands in area 161 and paces along x in area
// 192, kind 26 stands until something starts its pacing. Kinds 25 and 26 hand out items after a talk
// and kind 26 sends the player to area 373.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION44_WALKING_CHARACTERS(F, ALIAS)                                        \
    /* Kind 24: spawn, contact, rest, pace along z, talk, stand, reward, behaviour. */     \
    F(velm_s44_8022D6D0, 0x8022D6D0, 304)                                                  \
    F(velm_s44_8022D800, 0x8022D800, 384)                                                  \
    F(velm_s44_8022D980, 0x8022D980, 224)                                                  \
    F(velm_s44_8022DA60, 0x8022DA60, 344)                                                  \
    F(velm_s44_8022DBB8, 0x8022DBB8, 764)                                                  \
    F(velm_s44_8022DEB4, 0x8022DEB4, 64)                                                   \
    F(velm_s44_8022DEF4, 0x8022DEF4, 176)                                                  \
    F(velm_s44_8022DFA4, 0x8022DFA4, 344)                                                  \
    /* Kind 25: spawn, contact, first talk, rest, pace along x, second talk, behaviour. */ \
    F(velm_s44_8022E0FC, 0x8022E0FC, 260)                                                  \
    F(velm_s44_8022E200, 0x8022E200, 696)                                                  \
    F(velm_s44_8022E4F8, 0x8022E4F8, 520)                                                  \
    F(velm_s44_8022E700, 0x8022E700, 224)                                                  \
    F(velm_s44_8022E7E0, 0x8022E7E0, 344)                                                  \
    F(velm_s44_8022E938, 0x8022E938, 604)                                                  \
    F(velm_s44_8022EB94, 0x8022EB94, 252)                                                  \
    /* Kind 26: spawn, contact, rest (kind 25's), pace along x, talk, behaviour. */        \
    F(velm_s44_8022EC90, 0x8022EC90, 356)                                                  \
    F(velm_s44_8022EDF4, 0x8022EDF4, 488)                                                  \
    ALIAS(velm_s44_8022E700, 0x8022F01C, 224)                                              \
    F(velm_s44_8022F0FC, 0x8022F0FC, 344)                                                  \
    F(velm_s44_8022F254, 0x8022F254, 1056)                                                 \
    F(velm_s44_8022F674, 0x8022F674, 228)

VELM_SECTION_FUNCTIONS(section44, VELM_SECTION44_WALKING_CHARACTERS)

namespace game::section44 {

// Kind 24's description list, which its spawn reads, the message of its talk once flag 123 is set
// (which sets flag 75) and that of the scene it announces.
constexpr std::uint32_t kKind24List = 0x80232A68;
constexpr std::uint32_t kKind24Flag123Message = 0x802329BC;
constexpr std::uint32_t kKind24AnnounceMessage = 0x80232A1C;

// Kind 25's list and the messages of its talk in area 161: the first, which sets flag 26, and the
// one once flag 26 is set.
constexpr std::uint32_t kGiverList = 0x80232BAC;
constexpr std::uint32_t kGiverFirstMessage = 0x80232A94;
constexpr std::uint32_t kGiverAgainMessage = 0x80232B08;

// Kind 26's list and its idle and talking faces.
constexpr std::uint32_t kWalkerList = 0x80232CD0;
constexpr std::uint32_t kWalkerIdleFace = 0x80232CB8;
constexpr std::uint32_t kWalkerTalkFace = 0x80232CC4;
// Kind 26's messages: in area 253 the frozen one before the scene's flag 91, and the one once flag
// 77 is set (which sets flag 92); in area 193 the one of a later chapter (flag 123), before the
// gift.
constexpr std::uint32_t kWalkerSceneMessage = 0x80232C38;
constexpr std::uint32_t kWalkerFlag77Message = 0x80232C64;
constexpr std::uint32_t kWalkerFlag123Message = 0x80232C94;

}  // namespace game::section44
