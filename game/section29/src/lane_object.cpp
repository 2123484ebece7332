// Section 29's lane-object place: object record 8 + p, where in use, on its player's lane.
#include "game/section29/lane_object.h"

#include "game/section00/matrix.h"
#include "game/section00/resource_manager.h"
#include "game/section29/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section29;

void velm_s29_lane_object_place(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kFirstLaneObject = 8;
    const GuestMemory mem{rdram};
    const std::int16_t player = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    const s0::velm_object_record lane_object{
        mem, s0::objects::record(kFirstLaneObject + static_cast<std::uint32_t>(player))};
    if (lane_object.state == 0) {
        return;
    }
    const game::section00::velm_vec3 lane{
        mem, kLanePositions + game::section00::velm_vec3::kSize * static_cast<std::uint32_t>(player)};
    lane_object.view_x = lane.x;
    lane_object.view_y = lane.y;
}
