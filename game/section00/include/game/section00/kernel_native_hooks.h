#pragma once
// The native systems' side steps at section 0's fixed sites: the native frame road of the game
// loop and the scheduler, the process-slot gate, the draw-distance storage that holds each
// frame's display list and serves the heap when it runs dry, the model simulation's clock, the
// localized replacement of image pixels and the input sampler. The
// native subsystems install them; until then every site takes the game's own road, and the
// display list stays in the bank's own display-list area.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section00 {

struct KernelNativeHooks {
    using Site = void (*)(std::uint8_t* rdram, guest_context* ctx);
    using Test = bool (*)(std::uint8_t* rdram, guest_context* ctx);

    // Game loop.
    void (*perform_requested_reset)(std::uint8_t* rdram) = nullptr;
    void (*apply_cheats)(std::uint8_t* rdram) = nullptr;
    Test deferred_receive = nullptr;  // a0 queue, a1 destination
    Site loop_time = nullptr;
    Test frame_build = nullptr;  // the received word is at sp+16
    Test pre_nmi_bypass = nullptr;
    Site task_done = nullptr;
    Test skip_retrace = nullptr;
    Test after_main_step = nullptr;
    void (*fb_copy_begin)() = nullptr;
    void (*fb_copy_end)() = nullptr;
    // Scheduler.
    Test handle_wake_message = nullptr;  // the received word is at sp+16
    bool (*in_native_retrace)() = nullptr;
    bool (*task_is_native)(std::uint32_t task) = nullptr;
    Site release_frame_bank = nullptr;   // s0 = task
    Site present_framebuffer = nullptr;  // s0 = task
    // Process slots.
    Site process_install_barrier = nullptr;
    Test slot_gate = nullptr;   // s1 slot address, s2 slot index, s5 group; null lets every slot through
    Site pass_begin = nullptr;  // a0 = group
    Site pass_end = nullptr;    // s5 = group
    // Main step and frame build.
    bool (*fade_step_suppressed)() = nullptr;
    void (*model_animation)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) = nullptr;
    Site begin_display_list = nullptr;
    Site end_display_list = nullptr;     // a2 work-area start, a3 its size; sets a3 := start - a2
    Site display_list_offset = nullptr;  // a0 bank; sets a1 := a0 - display-list start
    void (*patch_display_list)(std::uint8_t* rdram) = nullptr;
    void (*light_snapshot)(std::uint8_t* rdram, std::uint32_t bank) = nullptr;
    Site mark_bank_owned = nullptr;  // t0 = bank
    Site record_gfx_task = nullptr;  // t0 = bank, v0 = framebuffer
    Site post_scheduler_wake = nullptr;
    // Game heap.
    Site allocator_begin = nullptr;  // a0 = size
    Site allocator_end = nullptr;    // v0 = the heap's result, may be replaced
    Test spill_free = nullptr;       // a0 = address; on true v0 = 0
    bool (*spill_free_address)(std::uint8_t* rdram, std::uint32_t address) = nullptr;
    Site spill_reset = nullptr;  // a1 = region size
    // Library routines.
    Test image_block_pixels = nullptr;  // a0 = image block; on true v0 = the replacement's pixels
    void (*record_input_sample)(std::uint8_t* rdram) = nullptr;
};

void install_kernel_native_hooks(const KernelNativeHooks& hooks);
const KernelNativeHooks& kernel_native_hooks();

// The site calls: each does what its hook does, or the game's own thing when none is installed.
namespace native_site {
bool test(KernelNativeHooks::Test hook, std::uint8_t* rdram, guest_context* ctx);
void run(KernelNativeHooks::Site hook, std::uint8_t* rdram, guest_context* ctx);
}  // namespace native_site

}  // namespace game::section00
