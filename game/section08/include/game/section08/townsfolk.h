#pragma once
// Section 8's walking townsfolk, kinds 13-17 and 20-22: one design in eight copies that differ in
// data. The spawn routine picks the variant from event flags 126 and 1 (walking in one of two looks,
// or resting with a companion), the contact routine starts a conversation on an examination, and
// the behaviour runs the state's routine and walks at 5 units a frame in state 2.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION08_TOWNSFOLK(F, ALIAS)                                      \
    /* Spawn, contact and behaviour of kinds 13, 14, 15, 16, 17, 20, 21, 22. */ \
    F(velm_s8_8022DC04, 0x8022DC04, 400)                                        \
    F(velm_s8_8022DD94, 0x8022DD94, 220)                                        \
    F(velm_s8_8022E480, 0x8022E480, 228)                                        \
    F(velm_s8_8022E564, 0x8022E564, 400)                                        \
    F(velm_s8_8022E6F4, 0x8022E6F4, 220)                                        \
    F(velm_s8_8022ED78, 0x8022ED78, 228)                                        \
    F(velm_s8_8022EE5C, 0x8022EE5C, 360)                                        \
    F(velm_s8_8022EFC4, 0x8022EFC4, 220)                                        \
    F(velm_s8_8022F648, 0x8022F648, 228)                                        \
    F(velm_s8_8022F72C, 0x8022F72C, 384)                                        \
    F(velm_s8_8022F8AC, 0x8022F8AC, 220)                                        \
    F(velm_s8_8022FF44, 0x8022FF44, 228)                                        \
    F(velm_s8_80230028, 0x80230028, 360)                                        \
    F(velm_s8_80230190, 0x80230190, 220)                                        \
    F(velm_s8_80230830, 0x80230830, 228)                                        \
    F(velm_s8_8023103C, 0x8023103C, 344)                                        \
    F(velm_s8_80231194, 0x80231194, 220)                                        \
    F(velm_s8_802317CC, 0x802317CC, 228)                                        \
    F(velm_s8_802318B0, 0x802318B0, 360)                                        \
    F(velm_s8_80231A18, 0x80231A18, 260)                                        \
    F(velm_s8_802322EC, 0x802322EC, 296)                                        \
    F(velm_s8_80232414, 0x80232414, 356)                                        \
    F(velm_s8_80232578, 0x80232578, 220)                                        \
    F(velm_s8_80232BD0, 0x80232BD0, 240)

VELM_SECTION_FUNCTIONS(section08, VELM_SECTION08_TOWNSFOLK)

namespace game::section08 {

// The walking speed of state 2, in units a frame.
constexpr float kTownsfolkWalkSpeed = 5.0f;
// The frames a waiting character stands before its turning animation starts.
constexpr std::int16_t kTownsfolkWaitFrames = 40;
// Each kind's description list and the face its walking look starts with.
constexpr std::uint32_t kTownsfolk13List = 0x80232DB8;
constexpr std::uint32_t kTownsfolk13WalkingFace = 0x80232D70;
constexpr std::uint32_t kTownsfolk14List = 0x80232E64;
constexpr std::uint32_t kTownsfolk14WalkingFace = 0x80232E28;
constexpr std::uint32_t kTownsfolk15List = 0x80232F04;
constexpr std::uint32_t kTownsfolk15WalkingFace = 0x80232EC8;
constexpr std::uint32_t kTownsfolk16List = 0x80232FAC;
constexpr std::uint32_t kTownsfolk16WalkingFace = 0x80232F70;
constexpr std::uint32_t kTownsfolk17List = 0x80233048;
constexpr std::uint32_t kTownsfolk17WalkingFace = 0x80233018;
constexpr std::uint32_t kTownsfolk20List = 0x802331A8;
constexpr std::uint32_t kTownsfolk20WalkingFace = 0x8023316C;
constexpr std::uint32_t kTownsfolk21List = 0x80233248;
constexpr std::uint32_t kTownsfolk21WalkingFace = 0x8023320C;
constexpr std::uint32_t kTownsfolk22List = 0x802332F4;
constexpr std::uint32_t kTownsfolk22WalkingFace = 0x802332B8;

}  // namespace game::section08
