// The scatter forecast: one wander step on the side, under the wander run's guard.
#include "native/preview/scatter_forecast.h"

#include "native/native_hooks_internal.h"
#include "native/preview/preview_identity.h"
#include "native/preview/side_run_guard.h"

#include "game/section00/resource_manager.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <optional>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace scatter_forecast {

// The tick-start values the snapshot kept, in the order of its scatter fields.
void put_tick_start(const GuestMemory& mem, const PickupScatterSnapshot& record) {
    const std::uint32_t object = record.head.object;
    const std::uint32_t work = record.head.work;
    const velm_object_record o{mem, object};
    const velm_object_work w{mem, work};
    const std::uint32_t addresses[] = {o.rotation_y.address(), o.x.address(),          o.z.address(),
                                       w.speed.address(),      w.velocity_x.address(), w.velocity_y.address(),
                                       w.velocity_z.address()};
    for (std::size_t i = 0; i < record.scatter.restore.size(); ++i) {
        mem.set_u32(addresses[i], record.scatter.restore[i]);
    }
    mem.set_u32(object + velm_object_record::kWorldPositionY, record.head.shared_restore[0]);
}

ScatterForecast read_forecast(const GuestMemory& mem, std::uint32_t object, std::uint32_t work) {
    return {mem.u32(velm_object_record{mem, object}.rotation_y.address()),
            mem.u32(object + velm_object_record::kWorldPosition),
            mem.u32(object + velm_object_record::kWorldPositionY),
            mem.u32(object + velm_object_record::kWorldPositionZ),
            mem.u32(velm_object_work{mem, work}.speed.address()),
            mem.u32(velm_object_work{mem, work}.heading.address()),
            mem.u32(velm_object_work{mem, work}.velocity_x.address()),
            mem.u32(velm_object_work{mem, work}.velocity_y.address()),
            mem.u32(velm_object_work{mem, work}.velocity_z.address()),
            mem.u32(object + velm_object_record::kState),
            mem.u8(velm_object_work{mem, work}.first_call.address()),
            mem.s16(velm_object_work{mem, work}.counter[0].address())};
}

}  // namespace scatter_forecast

using namespace scatter_forecast;

ScatterForecast native_scatter_forecast(std::uint8_t* rdram, const guest_context* ctx,
                                        const PickupScatterSnapshot& record) {
    const std::uint32_t object = record.head.object;
    const std::uint32_t work = record.head.work;
    const auto sp = static_cast<std::uint32_t>(ctx->r[reg::sp]);
    if (!native_guest_range_in_rdram(object, 204) || !native_guest_range_in_rdram(work, 244) ||
        !native_preview_stack_fits(sp)) {
        throw std::logic_error("Invalid scatter forecast fixture identity/stack");
    }
    const GuestMemory mem{rdram};
    const SideRunGuard guard{rdram, native_preview_wander_run_areas(object, work, sp)};
    put_tick_start(mem, record);
    guest_context registers;
    native_session::native_copy_guest_context(&registers, ctx);
    {
        std::optional<native_time::SubsystemSuspension> hidden;
        if (native_time::native_time_current_slice() != nullptr) {
            hidden.emplace();
        }
        GuestCall{rdram, &registers}.call_at(game::section03::fn::velm_object_wander_step);
    }
    return read_forecast(mem, object, work);
}

}  // namespace velm::native_preview
