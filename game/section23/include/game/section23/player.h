#pragma once
// The player character of the minigame (object slot 1) and its mark (slot 2): its creation, its
// step by phase, the play step with the commands, the throw's start and the lane movement, the
// stand after play, and the mark's draw.

#include "game/function_table.h"
#include "game/section23/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_PLAYER(F, ALIAS)                          \
    F(velm_s23_create_player_mark, 0x801C61EC, 0x6C)             \
    /* a0 owner slot. */                                         \
    F(velm_s23_draw_player_mark, 0x801C6258, 0x130)              \
    F(velm_s23_reset_player_record, 0x801C6388, 0x60)            \
    /* a0 slot, a1 character index. */                           \
    F(velm_s23_create_player, 0x801C63E8, 0x29C)                 \
    /* a0 player index, a1 object, a2 player record. */          \
    F(velm_s23_command_buttons, 0x801C6684, 0x7C)                \
    F(velm_s23_command_clear, 0x801C6700, 0x10)                  \
    /* a0 owner slot, a1 object, a2 player record. */            \
    F(velm_s23_player_throw_start, 0x801C6710, 0x4C)             \
    /* a0 player index, a1 object, a2 player record. */          \
    F(velm_s23_player_move, 0x801C675C, 0x108)                   \
    /* a0 player index (unused), a1 object, a2 player record. */ \
    F(velm_s23_player_play_step, 0x801C6864, 0x124)              \
    /* a0 object. */                                             \
    F(velm_s23_player_stand, 0x801C6988, 0x44)                   \
    /* a0 slot. */                                               \
    F(velm_s23_mini_801C7200, 0x801C7200, 0xCC)                  \
    F(velm_s23_command_voice, 0x801C7A10, 0x7C)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_PLAYER)

namespace game::section23 {

// The player's record beside its object, in the section's zero-initialised words.
struct velm_s23_player_record : GuestRecord {
    explicit velm_s23_player_record(GuestMemory mem) : GuestRecord(mem, kPlayerRecord) {}
    static constexpr std::int32_t kReaction = 0x04;
    static constexpr std::int32_t kReactionTimer = 0x08;
    static constexpr std::int32_t kFacing = 0x0C;
    static constexpr std::int32_t kLaneSpeed = 0x10;
    static constexpr std::int32_t kAnimation = 0x14;
    static constexpr std::int32_t kRequestedAnimation = 0x18;
    static constexpr std::int32_t kHits = 0x1C;
    static constexpr std::int32_t kBusy = 0x20;
    GuestField<std::int32_t> character{at(0x00)};
    GuestField<std::int32_t> reaction{at(kReaction)};
    GuestField<std::int32_t> reaction_timer{at(kReactionTimer)};
    GuestField<float> facing{at(kFacing)};               // degrees
    GuestField<float> lane_speed{at(kLaneSpeed)};        // units per tick along z
    GuestField<std::int32_t> animation{at(kAnimation)};  // slot of the character's animation list
    GuestField<std::int32_t> requested_animation{at(kRequestedAnimation)};
    GuestField<std::int32_t> hits{at(kHits)};
    GuestField<std::int32_t> busy{at(kBusy)};  // 1 from a throw's start until its animation ended
};
constexpr std::uint32_t kHitCount = kPlayerRecord + velm_s23_player_record::kHits;  // s32

// The character's animation slots.
constexpr std::int32_t kStandAnimation = 0;
constexpr std::int32_t kWalkAnimation = 2;
constexpr std::int32_t kThrowAnimation = 3;
constexpr std::int32_t kWinAnimation = 8;
constexpr std::int32_t kLoseAnimation = 9;

// The characters the section's tables hold.
constexpr std::int32_t kCharacterCount = 6;

}  // namespace game::section23
