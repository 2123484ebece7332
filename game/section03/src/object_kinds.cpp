// The small routines of the world section's object kinds. A per-frame routine first offers the
// tick to the native enemy layer under its own address; when the layer has run the object, the
// routine leaves everything as it is.
#include "game/section03/object_kinds.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/object_library.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::int32_t kStateNormal = 1;

velm_object_record current_object(const GuestMemory& mem) { return velm_object_record{mem, mem.u32(kCurrentObject)}; }

}  // namespace

void velm_kind110_update(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_enemy_update_gate(rdram, ctx, fn::velm_kind110_update, kRomAddress, velm_kind110_update);
}

void velm_kind535_update(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_enemy_update_gate(rdram, ctx, fn::velm_kind535_update, kRomAddress, velm_kind535_update);
}

// The game reads the state word here and acts on none of its values.
void velm_kind544_update(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_enemy_update_gate(rdram, ctx, fn::velm_kind544_update, kRomAddress, velm_kind544_update);
}

void velm_kind135_update(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update_gate(rdram, ctx, fn::velm_kind135_update, kRomAddress, velm_kind135_update)) {
        return;
    }
    const std::int32_t state = current_object(GuestMemory{rdram}).state;
    if (state == kStateNormal) {
        GuestCall{rdram, ctx}.call(velm_kind135_active);
    } else if (state == kStateDefeated) {
        GuestCall{rdram, ctx}.call(velm_current_object_destroy_with_drop);
    }
}

void velm_area150_gate_value(std::uint8_t* rdram, guest_context* ctx) {
    const auto n = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    std::uint32_t open = 0;
    if (n == 1) {
        open = 1;
    } else if (n == 2) {
        open = GuestCall{rdram, ctx}
                           .arg(kGatedAreaSecondVariantFlag)
                           .call_at(game::section01::fn::velm_event_flag_test)
                           .v0() != 0
                   ? 1
                   : 0;
    }
    guest_return(ctx, open);
}

void velm_area150_gate(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    std::uint32_t open = 0;
    if (game::section00::velm_game_state{mem}.current_area_number == kGatedArea) {
        open = GuestCall{rdram, ctx}.arg(n).call(velm_area150_gate_value).v0() != 0 ? 1 : 0;
    }
    guest_return(ctx, open);
}

void velm_current_object_start_once(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_work work{mem, mem.u32(kCurrentWork)};
    if (work.first_call == 0) {
        work.first_call = 1;
        GuestCall{rdram, ctx}.arg(current_object(mem).address()).arg(0u).arg(0u).call(velm_object_part_set_animation);
    }
}

void velm_current_object_state1_start(std::uint8_t* rdram, guest_context* ctx) {
    if (current_object(GuestMemory{rdram}).state == kStateNormal) {
        GuestCall{rdram, ctx}.call(velm_current_object_start_once);
    }
}
