// Section 29's lane-object place: object record 8 + p, where in use, on its player's lane.
#include "game/section29/lane_object.h"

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
    const std::uint32_t lane = kLanePositions + 12u * static_cast<std::uint32_t>(player);
    mem.set_f32(lane_object.address(), mem.f32(lane));
    mem.set_f32(lane_object.address() + 4, mem.f32(lane + 4));
}
