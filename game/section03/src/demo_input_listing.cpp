// Lists the tick's input in the form of a demo table line and advances the demo index.
#include "game/section03/demo_input_listing.h"

#include "game/section00/functions.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;
namespace globals = game::section03::velm_world_globals;

void velm_demo_input_list_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t index = mem.s16(globals::kDemoInputIndex);
    GuestCall{rdram, ctx}
        .arg(kDemoInputLineFormat)
        .arg(guest_trunc_w(mem.f32(kPlayerStickX)))
        .arg(guest_trunc_w(mem.f32(kPlayerStickZ)))
        .arg(static_cast<std::uint32_t>(mem.u16(kPlayerButtonsHeld)))
        .arg(static_cast<std::uint32_t>(mem.u16(kPlayerButtonsPressed)))
        .arg(static_cast<std::int32_t>(index))
        .call(velm_debug_print);
    mem.set_u16(globals::kDemoInputIndex, static_cast<std::uint16_t>(mem.u16(globals::kDemoInputIndex) + 1));
}
