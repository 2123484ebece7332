#include "side_turn.h"

#include "native/native_hooks_internal.h"
#include "native/simulation_scope.h"

#include "game/section03/object_orientation.h"
#include "runtime/guest_call.h"

namespace velm::native_preview::side_turn {

PreviewSideTurn turn_toward_player(const guest_context* ctx, GuestMemory mem, std::uint32_t object, float step) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    const native_time::SubsystemSuspension hidden;
    const float turned = GuestCall{mem.rdram(), &copy}
                             .arg(object)
                             .arg_float_bits(step)
                             .call_at(game::section03::fn::velm_object_turn_toward_player)
                             .f0();
    return {turned, copy.r[reg::a1]};
}

}  // namespace velm::native_preview::side_turn
