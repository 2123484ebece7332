#pragma once
// Whether an object's part 0 animation has ended, with the native model simulation sampling the
// model as the game reads it.

#include "game/section00/object_parts.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"

#include <cstdint>

namespace game::section03 {

inline bool animation_ended(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const std::uint32_t ended =
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_anim_ended).v0();
    NativeHookSite site{ctx};
    site.a0 = record.part_handle(0);
    site.v0 = ended;
    velm_native_sample_model_animation(rdram, ctx);
    return site.v0 != 0;
}

}  // namespace game::section03
