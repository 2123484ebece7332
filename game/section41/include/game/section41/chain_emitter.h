#pragma once
// Kinds 372 and 373, the chain emitter and the chain segment: the hidden emitter starts a chain of
// floating segments along its yaw every 130 frames while its first child slot is free; segment n
// moves out once by 35 + 13n, creates segment n + 1 on its second frame, faces the camera, grows,
// hovers 58 + 16n above the ground, bobs, and after 90 - 3n frames shrinks away.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION41_CHAIN_EMITTER(F, ALIAS)      \
    F(velm_s41_kind372_contact, 0x802305D0, 0x54)   \
    F(velm_s41_kind372_state1, 0x80230624, 0x1A8)   \
    F(velm_s41_kind372_state10, 0x802307CC, 0x74)   \
    F(velm_s41_kind372_behaviour, 0x80230840, 0x54) \
    F(velm_s41_kind373_state1, 0x80230968, 0x600)   \
    F(velm_s41_kind373_behaviour, 0x80230FA0, 0x54)

VELM_SECTION_FUNCTIONS(section41, VELM_SECTION41_CHAIN_EMITTER)

namespace game::section41 {

// The segment's state 2: removed on its next frame.
constexpr std::int32_t kSegmentGone = 2;

}  // namespace game::section41
