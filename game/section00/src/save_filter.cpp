// The save filter and the audio frame's length: a frame is as long as it takes to bring the queue
// of samples waiting for output back to one nominal frame and a little, on a 16-sample grid.
#include "game/section00/save_filter.h"

#include "game/section00/audio_command_words.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/synth_create.h"

#include "runtime/guest_call.h"

#include <algorithm>

using namespace game::section00;

namespace {

constexpr std::uint32_t kFrameGrid = 16;
// The interleaved samples are written at the start of the sample buffer area.
constexpr std::uint32_t kInterleaved = 0;

}  // namespace

void velm_audio_frame_samples(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t nominal = mem.u32(kAudioFrameLength) + mem.u32(kAudioFrameExtra);
    const std::uint32_t queued = std::min(GuestArgs{rdram, ctx}.u32(0), nominal + kFrameGrid);
    const std::uint32_t samples = (nominal - queued + kFrameGrid) & ~(kFrameGrid - 1);
    guest_return(ctx, std::max(samples, mem.u32(kAudioFrameMinimum)));
}

void velm_audio_save_new(std::uint8_t* rdram, guest_context* ctx) {
    const velm_audio_save_filter save{rdram, GuestArgs{rdram, ctx}.u32(0)};
    GuestCall{rdram, ctx}
        .arg(save.address())
        .arg(fn::velm_audio_save_filter_pull)
        .arg(fn::velm_audio_save_filter_param)
        .arg(kFilterOutput)
        .call(velm_audio_filter_init);
    save.output = 0;
    save.first = 1;
}

void velm_audio_save_filter_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_save_filter save{rdram, args.u32(0)};
    const std::int32_t type = args.s32(1);
    if (type == kParamSetSource) {
        save.source = args.u32(2);
    } else if (type == kParamSetOutput) {
        save.output = args.u32(2);
    }
    guest_return(ctx, 0u);
}

void velm_audio_save_filter_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_save_filter save{mem, args.u32(0)};
    const auto samples = args.u32(2);
    const std::uint32_t commands =
        pull_filter(rdram, ctx, save.source, args.u32(1), args.s32(2), args.s32(3), args.u32(4));
    audio_cmd::Writer out{mem, commands};
    out.put(audio_cmd::set_buffers(kInterleaved, 0, 2 * samples))
        .put(audio_cmd::interleave(kBufferMainLeft, kBufferMainRight))
        .put(audio_cmd::set_buffers(kInterleaved, 0, 4 * samples))
        .put(audio_cmd::save_buffer(save.output));
    guest_return(ctx, out.position());
}
