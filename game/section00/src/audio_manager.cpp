// The audio manager: its creation from the sound configuration and the audio thread's frame loop.
#include "game/section00/audio_manager.h"

#include "game/section00/functions.h"

#include "game/section00/audio_dma_cache.h"
#include "game/section00/audio_heap.h"
#include "game/section00/math.h"
#include "game/section00/scheduler.h"
#include "game/section00/sound_player.h"
#include "game/section00/sound_system.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kThreadStackSize = 8192;
constexpr std::uint32_t kBytesPerFrame = 4;
constexpr std::uint32_t kExtraPercent = 30;
constexpr std::uint32_t kQueueFull = std::uint32_t{1} << 31;

constexpr std::uint32_t kAudioTaskFlags = 2;
constexpr std::uint32_t kUcodeBootSize = 208;
constexpr std::uint32_t kUcodeSize = 4096;
constexpr std::uint32_t kUcodeDataSize = 2048;
// The scheduler task record, its OSTask included.
constexpr std::uint32_t kScTaskSize = 0x68;

std::uint32_t routine(GuestMemory mem, std::uint32_t role) { return mem.u32(mem.u32(kAudioThreadRoutines) + role); }
constexpr std::uint32_t kSetUpRole = 0;
constexpr std::uint32_t kWaitRole = 4;
constexpr std::uint32_t kRunRole = 8;

void create_queue(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue, std::uint32_t messages) {
    GuestCall{rdram, ctx}
        .arg(queue)
        .arg(messages)
        .arg(velm_audio_client::kQueueCapacity)
        .call_os<message_queue_create_runtime>();
}

}  // namespace

void velm_sound_set_frame_buffer(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kAudioScheduler, GuestArgs{rdram, ctx}.u32(0));
}

void velm_audio_client_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t client =
        sound_heap_alloc_or_exit(rdram, ctx, velm_audio_client::kSize, "the audio thread's client");
    mem.set_u32(kAudioClient, client);
    create_queue(rdram, ctx, client + velm_audio_client::kRetraceQueue, client + velm_audio_client::kRetraceMessages);
    create_queue(rdram, ctx, client + velm_audio_client::kReplyQueue, client + velm_audio_client::kReplyMessages);
    GuestCall{rdram, ctx}
        .arg(mem.u32(kAudioScheduler))
        .arg(client)
        .arg(client + velm_audio_client::kRetraceQueue)
        .call(velm_scheduler_add_client);
}

void velm_audio_wait_retrace(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t queue = mem.u32(kAudioClient) + velm_audio_client::kRetraceQueue;
    const GuestStackFrame frame{ctx, 4};
    const std::uint32_t message = frame.local(0);
    do {
        GuestCall{rdram, ctx}.arg(queue).arg(message).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
        // A second retrace already waiting is dropped: the thread is a frame behind.
        GuestCall{rdram, ctx}.arg(queue).arg(0u).arg(osemu::kOsMesgNoBlock).call_os<message_receive_runtime>();
    } while (mem.s16(mem.u32(message)) != kRetraceType);
}

void velm_audio_run_task(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_audio_task_info info{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t client = mem.u32(kAudioClient);
    const GuestStackFrame frame{ctx, kScTaskSize + 8};
    const velm_sc_task task{mem, frame.local(0)};
    const std::uint32_t reply = frame.local(kScTaskSize);
    task.next = 0;
    task.flags = kAudioTaskFlags;
    task.reply_queue = client + velm_audio_client::kReplyQueue;
    task.reply_message = reply;
    const osemu::velm_os_task& os_task = task.os_task;
    os_task.type = osemu::kTaskTypeAudio;
    os_task.flags = 0;
    os_task.ucode_boot = kAudioUcodeBoot;
    os_task.ucode_boot_size = kUcodeBootSize;
    os_task.ucode = info.ucode_text;
    os_task.ucode_size = kUcodeSize;
    os_task.ucode_data = info.ucode_data;
    os_task.ucode_data_size = kUcodeDataSize;
    os_task.dram_stack = 0;
    os_task.dram_stack_size = 0;
    os_task.output_buff = 0;
    os_task.output_buff_size = 0;
    os_task.yield_data_ptr = 0;
    os_task.yield_data_size = 0;
    os_task.data_ptr = info.command_list;
    os_task.data_size = info.length;
    const std::uint32_t commands =
        GuestCall{rdram, ctx}.arg(mem.u32(kAudioScheduler)).call(velm_scheduler_get_cmd_queue).v0();
    GuestCall{rdram, ctx}.arg(commands).arg(task.address()).arg(osemu::kOsMesgBlock).call_os<message_send_runtime>();
    GuestCall{rdram, ctx}
        .arg(client + velm_audio_client::kReplyQueue)
        .arg(0u)
        .arg(osemu::kOsMesgBlock)
        .call_os<message_receive_runtime>();
}

void velm_audio_manager_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_sound_config config{mem, args.u32(0)};
    const std::uint32_t refresh = args.u32(1);
    const std::uint32_t effect_type = args.u32(2);
    const GuestStackFrame frame{ctx, velm_audio_synth_config::kSize};
    const velm_audio_synth_config synth{mem, frame.local(0)};
    synth.voices = config.voices;
    synth.pvoices = config.voices;
    synth.updates = config.parameter_events;
    synth.dma_setup = GuestCall{rdram, ctx}
                          .arg(config.dma_buffers.get())
                          .arg(config.dma_buffer_size.get())
                          .call(velm_audio_dma_init)
                          .v0();
    synth.fx_type = static_cast<std::uint8_t>(effect_type);
    const std::uint32_t rate =
        GuestCall{rdram, ctx}.arg(config.output_rate.get()).call_os<audio_set_frequency_runtime>().v0();
    synth.output_rate = static_cast<std::int32_t>(rate);
    synth.heap = GuestCall{rdram, ctx}.call(velm_audio_heap_get).v0();
    GuestCall{rdram, ctx}.arg(kSynth).arg(synth.address()).call(velm_audio_init);
    const std::uint32_t max_frame = GuestCall{rdram, ctx}
                                        .arg(config.frames_per_audio_frame.get())
                                        .arg(rate)
                                        .arg(refresh)
                                        .arg(kExtraPercent)
                                        .call(velm_audio_frame_sizes_init)
                                        .v0();
    const auto capacity = static_cast<std::uint32_t>(config.command_capacity.get());
    mem.set_u32(kAudioCommandList, sound_heap_alloc_or_exit(rdram, ctx, capacity * 8, "the audio command list"));
    const std::uint32_t records = sound_heap_alloc_or_exit(
        rdram, ctx, kAudioOutBufferCount * velm_audio_out_buffer::kSize, "the audio output buffer records");
    mem.set_u32(kAudioOutBuffers, records);
    for (std::uint32_t k = 0; k < kAudioOutBufferCount; ++k) {
        const velm_audio_out_buffer record{mem, records + velm_audio_out_buffer::kSize * k};
        record.samples_address =
            sound_heap_alloc_or_exit(rdram, ctx, max_frame * kBytesPerFrame, "an audio output buffer");
    }
    const std::uint32_t stack = sound_heap_alloc_or_exit(rdram, ctx, kThreadStackSize, "the audio thread's stack");
    mem.set_u32(kAudioThreadStack, stack);
    GuestCall{rdram, ctx}
        .arg(kAudioThread)
        .arg(kAudioThreadId)
        .arg(fn::velm_audio_thread_main)
        .arg(0u)
        .arg(stack + kThreadStackSize)
        .arg(config.thread_priority.get())
        .call_os<thread_create_runtime>();
    GuestCall{rdram, ctx}.arg(kAudioThread).call_os<thread_start_runtime>();
}

void velm_audio_thread_main(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame{ctx, velm_audio_task_info::kSize + 4};
    const velm_audio_task_info info{mem, frame.local(0)};
    const std::uint32_t command_count = frame.local(velm_audio_task_info::kSize);
    const std::uint32_t list = mem.u32(kAudioCommandList);
    info.command_list = list;
    info.ucode_text = kAudioUcodeText;
    info.ucode_data = kAudioUcodeData;
    mem.set_u32(command_count, 0);
    std::uint32_t k = 0;
    GuestCall{rdram, ctx}.call_at(routine(mem, kSetUpRole));
    for (;;) {
        GuestCall{rdram, ctx}.call_at(routine(mem, kWaitRole));
        const std::uint32_t status = GuestCall{rdram, ctx}.call(velm_return_zero).v0();
        const std::uint32_t queued = GuestCall{rdram, ctx}.call_os<audio_remaining_length_runtime>().v0() >> 2;
        if ((status & kQueueFull) != 0) {
            continue;
        }
        GuestCall{rdram, ctx}.call(velm_audio_dma_frame_update);
        const std::uint32_t pending = mem.u32(kAudioPendingBuffer);
        if (pending != 0 && mem.u32(command_count) != 0) {
            const velm_audio_out_buffer ready{mem, pending};
            GuestCall{rdram, ctx}
                .arg(ready.samples_address.get())
                .arg(static_cast<std::uint32_t>(ready.sample_count.get()) * kBytesPerFrame)
                .call_os<audio_queue_buffer_runtime>();
        }
        const velm_audio_out_buffer current{mem, mem.u32(kAudioOutBuffers) + velm_audio_out_buffer::kSize * k};
        current.sample_count = GuestCall{rdram, ctx}.arg(queued).call(velm_audio_frame_samples).s_v0();
        const std::uint32_t physical =
            GuestCall{rdram, ctx}.arg(current.samples_address.get()).call_os<virtual_to_physical_runtime>().v0();
        const std::uint32_t end = GuestCall{rdram, ctx}
                                      .arg(list)
                                      .arg(command_count)
                                      .arg(physical)
                                      .arg(current.sample_count.get())
                                      .call(velm_synth_build_frame)
                                      .v0();
        if (mem.u32(command_count) != 0) {
            info.length = (end - list) & ~7u;
            GuestCall{rdram, ctx}.arg(info.address()).call_at(routine(mem, kRunRole));
            mem.set_u32(kAudioPendingBuffer, current.address());
        }
        k = (k + 1) % kAudioOutBufferCount;
    }
}

void velm_audio_frame_sizes_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t frames = args.u32(0);
    const std::uint32_t rate = args.u32(1);
    const std::uint32_t refresh = args.u32(2);
    const std::uint32_t extra_percent = args.u32(3);
    const std::uint32_t samples = guest_divu(frames * rate + refresh - 1, refresh).lo;
    const std::uint32_t frame_size = (samples & ~15u) + 16;
    const std::uint32_t minimum = frame_size - 16 < 32 ? frame_size - 16 : frame_size - 32;
    const std::uint32_t extra = guest_divu(frame_size * extra_percent, 100).lo;
    mem.set_u32(kAudioFrameSize, frame_size);
    mem.set_u32(kAudioMinFrameSize, minimum);
    mem.set_u32(kAudioExtraSamples, extra);
    guest_return(ctx, frame_size + extra + 16);
}
