#pragma once
// The player's model parts, animation, effect sprite and voice, the parameter record's mode bytes,
// and the current character's health. Stage overlays call the reduced mode, the hit-state reset
// and the party count; the camera and cutscene code the input lock.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_PARTS(F, ALIAS)               \
    F(velm_player_held_model_attach, 0x801C02A8, 0xF0)      \
    F(velm_player_held_model_remove, 0x801C0398, 0x64)      \
    /* a0 record, a1 item. */                               \
    F(velm_player_model_apply_parts, 0x801C03FC, 0x1F4)     \
    /* a0 value (stored as a byte), as for the next one. */ \
    F(velm_player_params_set_byte1, 0x801C0684, 0x10)       \
    F(velm_player_set_update_stop, 0x801C0694, 0x10)        \
    F(velm_player_contact_clear_flash, 0x801C06A4, 0x10)    \
    /* a0 nonzero: reduced mode on; as for the next one. */ \
    F(velm_player_params_set_reduced, 0x801C06B4, 0x68)     \
    F(velm_player_set_reduced_mode, 0x801C071C, 0x1C)       \
    /* a0 change, negative for damage. */                   \
    F(velm_player_health_add, 0x801C0738, 0x68)             \
    /* -> v0 party members with health, 0-6. */             \
    F(velm_party_count_alive, 0x801C07A0, 0x3C)             \
    /* a0 animation, effect script, voice: one each. */     \
    F(velm_player_set_animation, 0x801C07FC, 0x4C)          \
    F(velm_player_start_effect, 0x801C0848, 0x3C)           \
    F(velm_player_play_voice, 0x801C0884, 0x64)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_PARTS)

namespace game::section03 {

// Per item: the models of part slots 1 and 2 and whether the item hides two nodes of the main model.
struct velm_player_item_parts : GuestRecord {
    static constexpr std::uint32_t kTable = 0x801FA4F0;
    static constexpr std::uint32_t kSize = 6;
    velm_player_item_parts(GuestMemory mem, std::int32_t item)
        : GuestRecord(mem, kTable + kSize * static_cast<std::uint32_t>(item)) {}

    GuestField<std::int16_t> first_model{this, 0x00};
    GuestField<std::int16_t> second_model{this, 0x02};
    GuestField<std::int16_t> hide{this, 0x04};
};

// 12-byte sprite-animation scripts of the player's effect part; the held model's sprite uses two
// entries of the same table.
constexpr std::uint32_t kPlayerEffectScripts = 0x801FA1F0;
constexpr std::uint32_t kPlayerEffectScriptSize = 12;
constexpr std::uint32_t kHeldSpriteScript = 0x801FA4D8;
constexpr std::uint32_t kHeldSpriteScriptCharacter5 = 0x801FA4E4;
// 11 s16 sound ids per character.
constexpr std::uint32_t kPlayerVoiceTable = 0x801FA54C;
constexpr std::uint32_t kPlayerVoicesPerCharacter = 11;

}  // namespace game::section03
