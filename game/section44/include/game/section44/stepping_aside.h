#pragma once
// Section 44's kind 65, a standing character of areas 190 and 238 whose scene turns it 90 degrees,
// walks it 100 units sideways and turns it back; once the area's flag is set it is made where the
// scene left it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION44_STEPPING_ASIDE(F, ALIAS)        \
    /* Spawn, contact, talk, step-aside, behaviour. */ \
    F(velm_s44_802321A4, 0x802321A4, 340)              \
    F(velm_s44_802322F8, 0x802322F8, 208)              \
    F(velm_s44_80232408, 0x80232408, 656)              \
    F(velm_s44_80232698, 0x80232698, 632)              \
    F(velm_s44_80232910, 0x80232910, 128)

VELM_SECTION_FUNCTIONS(section44, VELM_SECTION44_STEPPING_ASIDE)

namespace game::section44 {

// Overlay data: kind 65's list and its idle and talking faces.
constexpr std::uint32_t kStepperList = 0x8023338C;
constexpr std::uint32_t kStepperIdleFace = 0x80233374;
constexpr std::uint32_t kStepperTalkFace = 0x80233380;
// The frozen message with which a kind 65 of spawn value 1 begins its scene.
constexpr std::uint32_t kStepperSceneMessage = 0x80233358;

}  // namespace game::section44
