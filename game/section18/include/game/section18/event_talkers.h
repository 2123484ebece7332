#pragma once
// Section 18's event talkers: kind 69, whose talk once flags 97 and 98 are set keeps the world
// frozen, after which it turns about, walks off, resumes the world and is gone for good (flag 99);
// and kind 70, which speaks on its own 50 frames after a trigger hands it its scene, sets flag 100,
// reports back to the trigger and hands over item 13 once (flags 80 and 101).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_EVENT_TALKERS(F, ALIAS) \
    F(velm_s18_802322B8, 0x802322B8, 220)      \
    F(velm_s18_80232394, 0x80232394, 232)      \
    F(velm_s18_802324BC, 0x802324BC, 156)      \
    F(velm_s18_80232558, 0x80232558, 312)      \
    F(velm_s18_80232690, 0x80232690, 128)      \
    F(velm_s18_80232710, 0x80232710, 244)      \
    F(velm_s18_80232804, 0x80232804, 256)      \
    F(velm_s18_80232944, 0x80232944, 248)      \
    F(velm_s18_80232A3C, 0x80232A3C, 456)      \
    F(velm_s18_80232C04, 0x80232C04, 140)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_EVENT_TALKERS)

namespace game::section18 {
// Kind 69's list, face and second sprite, its message before flag 97 and its leaving message;
// kind 70's list, its faces (before flag 100 first), its scene's face, its second sprite, its
// first message and its scene's two messages (without and with item 13).
constexpr std::uint32_t kKind69List = 0x8023366C;
constexpr std::uint32_t kKind69Face = 0x80233654;
constexpr std::uint32_t kKind69Sprite = 0x80233660;
constexpr std::uint32_t kBefore97Message = 0x80233630;
constexpr std::uint32_t kLeavingMessage = 0x80233640;
constexpr std::uint32_t kKind70List = 0x8023373C;
constexpr std::uint32_t kKind70Faces = 0x80233718;
constexpr std::uint32_t kKind70SceneFace = 0x80233724;
constexpr std::uint32_t kKind70Sprite = 0x80233730;
constexpr std::uint32_t kKind70FirstMessage = 0x80233694;
constexpr std::uint32_t kSceneMessage = 0x802336C0;
constexpr std::uint32_t kSceneGiftMessage = 0x802336E8;
}  // namespace game::section18
