// The players' set-up. Player n's object (slot n) gets the common model, the character's frame
// images and second model, its sprite and its five HUD images; the four players take four
// consecutive start slots of the course, beginning one after a random slot.
#include "game/section22/player_setup.h"

#include "game/section00/controller_tables.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_sprites.h"
#include "game/section22/addresses.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <string>

using namespace game::section22;
namespace s0 = game::section00;
using s0::velm_object_record;

namespace section22_player_setup {

constexpr std::uint32_t kCommonModel = 2800;
constexpr std::uint32_t kSpriteScript = 0x801C8678;
// The character table holds the six characters up to the drive buttons behind it.
constexpr std::int32_t kCharacterCount =
    static_cast<std::int32_t>((kDriveButtons - kCharacterTable) / velm_s22_character_entry::kSize);
constexpr std::int32_t kNoModel = -1;
constexpr std::uint32_t kModelKind = 1;
constexpr std::uint32_t kFrameKind = 3;
constexpr std::uint32_t kSpritePart = 2;
constexpr std::uint32_t kSlots = 4;
constexpr float kStartYaw = 180.0f;
constexpr float kShadowSize = 4.0f;

struct CharacterEntry {
    std::int32_t second_model;
    std::int32_t frames;
    std::uint32_t first_hud_item;
};
CharacterEntry character_entry(const GuestMemory& mem, std::int32_t c) {
    const velm_s22_character_entry entry{
        mem, kCharacterTable + velm_s22_character_entry::kSize * static_cast<std::uint32_t>(c)};
    return {entry.second_model, entry.frames, entry.first_hud_item};
}

}  // namespace section22_player_setup

void velm_s22_player_record_reset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t i = GuestArgs{rdram, ctx}.s32(0);
    const velm_s22_player_record r = player(mem, i);
    for (std::uint32_t word = 0; word <= P::kPressAccepted; word += 4) {
        mem.set_u32(r.address() + word, 0);
    }
    r.state = 0;
    r.place = 0;
    r.computer = velm_game_state{mem}.minigame_computer_flags(i);
    r.finish_time = 0;
    r.burst_stage = 0;
    r.rock_rising = 0;
    r.set_up = 0;
    r.shadow_size = 0.0f;
    r.landed = 0;
    r.sound_slot = kNoSound;
    if (r.computer != 0) {
        mem.set_s32(kComputerCount, mem.s32(kComputerCount) + 1);
    }
}

// A character outside the table's six (a mod or a save can hold any number) takes character 0's
// models and images; the record keeps the number, whose voice the results then leave out.
void velm_s22_player_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_player_setup;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t n = args.u32(0);
    const std::int32_t c = args.s32(1);
    const std::int32_t i = static_cast<std::int32_t>(n) - 1;
    std::int32_t table_c = c;
    if (c < 0 || c >= kCharacterCount) {
        osemu::report_notice("Race: character " + std::to_string(c) + " of player " + std::to_string(i) +
                             " is not one of the race's " + std::to_string(kCharacterCount) +
                             "; character 0's models are used");
        table_c = 0;
    }
    const CharacterEntry character = character_entry(mem, table_c);
    const velm_object_record o{mem, s0::objects::record(n)};
    const std::uint32_t object = o.address();
    o.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(object).arg(kModelKind).arg(2u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object).arg(kFrameKind).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object).arg(kModelKind).arg(0u).arg(0u).arg(kCommonModel).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}
        .arg(object)
        .arg(kFrameKind)
        .arg(0u)
        .arg(0u)
        .arg(static_cast<std::uint32_t>(character.frames))
        .call(velm_s0_8002E214);
    if (character.second_model != kNoModel) {
        GuestCall{rdram, ctx}
            .arg(object)
            .arg(kModelKind)
            .arg(1u)
            .arg(0u)
            .arg(static_cast<std::uint32_t>(character.second_model))
            .call(velm_s0_8002E214);
    }
    for (std::uint32_t k = 0; k < kHudImagesPerPlayer; ++k) {
        const std::uint32_t asset = game::section20::load_picture_asset(rdram, ctx, character.first_hud_item + k);
        mem.set_u32(kHudImages + 4 * (kHudImagesPerPlayer * static_cast<std::uint32_t>(i) + k), asset);
    }
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(object).arg(kSpritePart).arg(kSpriteScript).call(velm_object_part_start_sprite_anim);
    if (c != 0) {
        GuestCall{rdram, ctx}.arg(object).arg(1u).arg(1u).call(velm_object_part_create_model);
        GuestCall{rdram, ctx}.arg(object).arg(0u).arg(1u).arg(4u).arg(0u).call(velm_object_part_attach_node);
    }
    GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(i)).call(velm_s22_player_record_reset);
    if (i == 0) {
        mem.set_s32(kStartSlot,
                    static_cast<std::int32_t>(GuestCall{rdram, ctx}.arg(kSlots).call(velm_random_below).v0()));
    }
    std::int32_t slot = mem.s32(kStartSlot) + 1;
    if (slot == static_cast<std::int32_t>(kSlots)) {
        slot = 0;
    }
    mem.set_s32(kStartSlot, slot);
    // The random draw gives 0-3 and the count wraps at 4; a mod's draw outside them takes slot 0.
    const std::uint32_t s =
        slot >= 0 && slot < static_cast<std::int32_t>(kSlots) ? static_cast<std::uint32_t>(slot) : 0;
    const s0::velm_vec3 start{
        mem, kStartPositions + s0::velm_vec3::kSize * (kSlots * static_cast<std::uint32_t>(mem.s32(kCourse)) + s)};
    const velm_s22_player_record r = player(mem, i);
    o.x = start.x;
    o.y = start.y;
    o.z = start.z;
    r.x = o.x;
    r.y = o.y;
    r.z = o.z;
    o.rotation_y = kStartYaw;
    r.character = c;
    mem.set_u16(s0::kPadHeld + 2 * static_cast<std::uint32_t>(i), 0);
    mem.set_u16(s0::kPadNewlyPressed + 2 * static_cast<std::uint32_t>(i), 0);
    mem.set_u8(s0::kPadStickX + static_cast<std::uint32_t>(i), 0);
    mem.set_u8(s0::kPadStickY + static_cast<std::uint32_t>(i), 0);
    r.set_up = 1;
    r.shadow_size = kShadowSize;
}
