#pragma once
// The minigame's fixed models: the centre model (slot 400), the two proximity models (slots 150
// and 151) with the alarm sound while a target is close, and the two figures of three poses each
// (slots 160-162 and 163-165), one pose of each shown. The entry creates them; DRAW draws them.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_MODELS(F, ALIAS)                    \
    F(velm_s23_create_centre_model, 0x801C4040, 0x98)      \
    F(velm_s23_draw_centre_model, 0x801C40D8, 0xE4)        \
    F(velm_s23_create_pose_models, 0x801C41BC, 0x14C)      \
    F(velm_s23_draw_pose_models, 0x801C4308, 0x2E0)        \
    F(velm_s23_create_proximity_models, 0x801C45E8, 0x140) \
    F(velm_s23_proximity_models_step, 0x801C4728, 0x84)    \
    F(velm_s23_draw_proximity_models, 0x801C47AC, 0x27C)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_MODELS)

namespace game::section23 {

constexpr std::uint32_t kCentreSlot = 400;
constexpr std::uint32_t kFirstProximityModel = 150;
constexpr std::uint32_t kProximityModelEnd = 152;
constexpr std::uint32_t kFirstPoseModel = 160;
constexpr std::uint32_t kPoseModelEnd = 166;

// The section's tables: per pose model its model item (s32) and position (three f32), per
// proximity model its position.
constexpr std::uint32_t kPoseModelItems = 0x801C83B0;
constexpr std::uint32_t kPoseModelPositions = 0x801C8368;
constexpr std::uint32_t kProximityModelPositions = 0x801C83C8;

constexpr std::int32_t kAlarmEffect = 261;

}  // namespace game::section23
