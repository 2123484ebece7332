#include "stage_run_world.h"

#include "../section03/player_steps_stage.h"
#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/item_use.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_module.h"
#include "item_use_road.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <initializer_list>

namespace stage_overlay_test {

void let_objects_move(GuestMemory mem) {
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    for (const std::uint32_t factor : {game::section03::kHeadingVelocityRadians, game::section03::kPitchVelocityRadians,
                                       game::section03::kHeadingPitchVelocityRadians}) {
        mem.set_f64(factor, kRadiansPerDegree);
    }
}

void let_angles_be_measured(GuestMemory mem) {
    mem.set_f64(game::section00::kRadiansToDegreesDivisor, 3.141592653589793);
}

void world_update_step(std::uint8_t* rdram, guest_context* ctx) {
    run_item_use(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_world_message_poll);
}

void close_message_window(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_close);
}

}  // namespace stage_overlay_test
