// Frame services the kernel relies on: each bank's reply records and framebuffers, and the
// timing words the debug meter reads.
#include "game/section00/frame_services.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/scheduler.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"

using namespace game::section00;

// Each bank draws into one framebuffer and shows the other as the previous picture.
void velm_frame_banks_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t a = mem.u32(kFramebufferA);
    const std::uint32_t b = mem.u32(kFramebufferB);
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        const velm_frame_bank frame{mem, frame_bank(bank)};
        frame.done_message_type = kTaskDoneType;
        frame.pre_nmi_message_type = kPreNmiType;
        frame.framebuffer = bank == 0 ? a : b;
        frame.previous_framebuffer = bank == 0 ? b : a;
    }
    GuestCall{rdram, ctx}.arg(kViSpecialFeatures).call_os<vi_set_special_features_runtime>();
    mem.set_u32(kLongestDisplayList, 0);
}

void velm_time_mark_step(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kStepStartTime, GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0());
}

void velm_time_step_duration(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(kStepDuration, GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0() - mem.u32(kStepStartTime));
}

void velm_time_mark_build(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kBuildStartTime, GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0());
}

void velm_heap_note_high_water(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t payload = args.u32(0);
    const GuestMemory mem{rdram};
    if (mem.u32(kHeapHighWater) < payload) {
        mem.set_u32(kHeapHighWater, payload + args.u32(1));
    }
}
