// The draw-state globals. A scene that never sets them draws with mode 0, parameter 1 (depth on),
// parameter 2 = 0 (no fog) and no colour override.
#include "game/section00/draw_state.h"

#include "game/section00/hook_sites.h"
#include "game/section00/model_morph.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/models.h"

using namespace game::section00;

namespace {

constexpr std::int32_t kResetDrawParam = 1;

void set_colour(GuestMemory mem, std::uint32_t mode, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    mem.set_u32(kDrawColourMode, mode);
    mem.set_u8(kDrawColourRed, static_cast<std::uint8_t>(red));
    mem.set_u8(kDrawColourGreen, static_cast<std::uint8_t>(green));
    mem.set_u8(kDrawColourBlue, static_cast<std::uint8_t>(blue));
}

}  // namespace

void velm_set_draw_mode(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kDrawMode, GuestArgs{rdram, ctx}.u32(0));
}

void velm_set_draw_param(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kDrawParam, GuestArgs{rdram, ctx}.u32(0));
}

void velm_set_draw_param2(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kDrawParam2, GuestArgs{rdram, ctx}.u32(0));
}

void velm_set_draw_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    set_colour(GuestMemory{rdram}, args.u32(0), args.u32(1), args.u32(2), args.u32(3));
}

void velm_draw_state_reset(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_model_animation_hook(rdram, ctx, site::kDrawStateResetSite);
    GuestCall{rdram, ctx}.call(velm_deferred_free_reset);
    const GuestMemory mem{rdram};
    mem.set_s32(kDrawMode, 0);
    mem.set_s32(kDrawParam, kResetDrawParam);
    mem.set_s32(kDrawParam2, 0);
    set_colour(mem, 0, 0, 0, 0);
}
