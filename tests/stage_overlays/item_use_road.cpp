#include "item_use_road.h"

#include "../section03/player_steps_stage.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace stage_overlay_test {

void reset_item_use(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_item_use_reset); }

void prepare_item_uses(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t work) {
    namespace s3 = game::section03;
    const GuestMemory mem{rdram};
    mem.set_u32(s3::kPlayerParameters, s3::kPlayerParamsRecord);
    mem.set_u32(s3::velm_player_globals::kPartyPair, game::section00::velm_game_state::kAddress + 0x0B);
    mem.set_u32(s3::velm_player_globals::kCharacter, game::section01::velm_character_record{mem, 0}.address());
    s3::velm_object_record{mem, object}.work = work;
    section03_test::PlayerStepsStage::plant_player_at_rest(mem, object, work);
    reset_item_use(rdram, ctx);
}

bool use_item(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) {
    if (GuestCall{rdram, ctx}.arg(kind).call(velm_s3_801D4978).v0() == 0) {
        return false;
    }
    GuestCall{rdram, ctx}.arg(kind).call(velm_item_use_begin);
    return true;
}

bool begin_a_long_heal(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kHealItem = 1;
    const GuestMemory mem{rdram};
    const std::int32_t character = game::section00::velm_game_state{mem}.current_character;
    game::section00::velm_game_state{mem}.health(character) = 1;
    game::section01::velm_character_record{mem, character}.maximum_health = 100;
    return use_item(rdram, ctx, kHealItem);
}

void run_item_use(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s3_801D4E30); }

}  // namespace stage_overlay_test
