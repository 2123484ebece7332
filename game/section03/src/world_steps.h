#pragma once
// Small calls many of the world's routines make alike: the event flags, the message box, the
// square root, the current character and item, an object routine's record and its release, and a
// yes-or-no answer in v0.

#include "game/section00/math.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>

namespace game::section03 {

inline constexpr std::uint32_t kReleaseEverything = section00::objects::kReleaseEverything;

struct WorldPoint {
    float x, y, z;
};

inline bool event_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t flag) {
    return GuestCall{rdram, ctx}.arg(flag).call_at(section01::fn::velm_event_flag_test).v0() != 0;
}

inline bool message_pending(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_world_message_pending).v0() != 0;
}

inline float square_root(std::uint8_t* rdram, guest_context* ctx, float x) {
    return GuestCall{rdram, ctx}.f12(x).call(velm_sqrtf).f0();
}

inline std::int32_t character_in_play(const GuestMemory& mem) {
    return section00::velm_game_state{mem}.current_character;
}

inline std::int32_t current_item(const GuestMemory& mem) { return section00::velm_game_state{mem}.current_item; }

// The object record an object routine receives in a0, and its work block.
inline velm_object_record routine_record(std::uint8_t* rdram, guest_context* ctx) {
    return velm_object_record{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
}

inline velm_object_work routine_work(std::uint8_t* rdram, const velm_object_record& record) {
    return velm_object_work{GuestMemory{rdram}, record.work};
}

inline void release(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                    std::uint32_t what = kReleaseEverything) {
    GuestCall{rdram, ctx}.arg(record.address()).arg(what).call(velm_object_release_resources);
}

inline void answer(guest_context* ctx, bool yes) { guest_return(ctx, yes ? 1 : 0); }

}  // namespace game::section03
