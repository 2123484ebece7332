#include "native/music_request.h"

#include "native/native_hooks_internal.h"

#include "game/section00/sound_interface.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/sound.h"

#include <atomic>
#include <cstdint>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

struct NativeMusicRequest {
    std::atomic<bool> pending{false};
    std::uint32_t music_id = 0;
};

NativeMusicRequest& music_request() {
    static NativeMusicRequest request;
    return request;
}

// a0 the music asked for, v0 the handle of the music that plays: only music that still plays
// holds the request back.
void remember_music_request(std::uint8_t*, guest_context* ctx) {
    const NativeHookSite site{ctx};
    if (site.v0 == 0) {
        return;
    }
    NativeMusicRequest& request = music_request();
    request.music_id = site.a0;
    request.pending.store(true, std::memory_order_release);
}

void clear_music_request(std::uint8_t*, guest_context*) {
    music_request().pending.store(false, std::memory_order_release);
}

// After the slot upkeep: the music that held the request back has ended once its slot is free.
void replay_music_request(std::uint8_t* rdram, guest_context* ctx) {
    NativeMusicRequest& request = music_request();
    if (!request.pending.load(std::memory_order_acquire)) {
        return;
    }
    const GuestMemory mem{rdram};
    if (mem.u32(s0::kSoundOff) == 1) {
        request.pending.store(false, std::memory_order_release);
        return;
    }
    if (s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle != 0) {
        return;
    }
    request.pending.store(false, std::memory_order_release);
    guest_context copy;
    native_copy_guest_context(&copy, ctx);
    GuestCall{rdram, &copy}.arg(request.music_id).call_at(s0::fn::velm_sound_play_music);
}

}  // namespace

void install_music_request_hooks() {
    ::velm_native_remember_music_request.install(remember_music_request);
    ::velm_native_clear_music_request.install(clear_music_request);
    ::velm_native_replay_music_request.install(replay_music_request);
    runtime::register_boot_reset(runtime::BootResetOrder::kMusicRequest, "music request", clear_music_request);
}

}  // namespace velm::native_session
