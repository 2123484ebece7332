#pragma once
// The game's audio manager: the audio thread that, once per video retrace, asks the synthesizer
// for the next stretch of samples, sends the command list as an audio task through the game's
// scheduler and queues the buffer finished one retrace earlier at the audio interface.

#include "game/function_table.h"
#include "game/section00/addresses.h"
#include "game/section00/save_filter.h"
#include "game/section00/synth_records.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_AUDIO_MANAGER(F, ALIAS)                                                     \
    /* a0 the scheduler that receives audio tasks. */                                              \
    F(velm_sound_set_frame_buffer, 0x8004DBD0, 0x30)                                               \
    F(velm_audio_client_setup, 0x8004DC00, 0xBC)                                                   \
    F(velm_audio_wait_retrace, 0x8004DCBC, 0x90)                                                   \
    /* a0 task info. */                                                                            \
    F(velm_audio_run_task, 0x8004DD4C, 0x124)                                                      \
    /* a0 sound configuration, a1 video refresh rate, a2 effect type (its low byte). */            \
    F(velm_audio_manager_setup, 0x8004DE70, 0x1D4)                                                 \
    /* a0 not read; never returns. */                                                              \
    F(velm_audio_thread_main, 0x8004E044, 0x25C)                                                   \
    /* a0 video frames per audio frame, a1 output rate, a2 refresh rate, a3 extra percentage     \
       -> v0 the most sample frames one audio frame can produce. */ \
    F(velm_audio_frame_sizes_init, 0x8004E560, 0x114)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_AUDIO_MANAGER)

// The sound set-up knows these routines by further names.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_set_scheduler, velm_sound_set_frame_buffer)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_manager_create, velm_audio_manager_setup)

namespace game::section00 {

constexpr std::uint32_t kAudioThreadStack = 0x80080120;
constexpr std::uint32_t kAudioOutBuffers = 0x80080124;
constexpr std::uint32_t kAudioCommandList = 0x80080128;
constexpr std::uint32_t kAudioFrameSize = kAudioFrameLength;
constexpr std::uint32_t kAudioMinFrameSize = kAudioFrameMinimum;
constexpr std::uint32_t kAudioExtraSamples = kAudioFrameExtra;
constexpr std::uint32_t kAudioScheduler = 0x8007FF60;
constexpr std::uint32_t kAudioClient = 0x8007FF64;
constexpr std::uint32_t kAudioThread = 0x8007FF70;
// Game data: the three routines the audio thread runs (set-up, retrace wait, task run).
constexpr std::uint32_t kAudioThreadRoutines = 0x800772AC;
constexpr std::uint32_t kAudioPendingBuffer = 0x800772B0;
constexpr std::uint32_t kAudioUcodeBoot = kRspBootMicrocode;
constexpr std::uint32_t kAudioUcodeText = 0x800626F0;
constexpr std::uint32_t kAudioUcodeData = 0x80078B40;
constexpr std::int32_t kAudioThreadId = 3;
constexpr std::uint32_t kAudioOutBufferCount = 3;

struct velm_audio_out_buffer : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint32_t> samples_address{this, 0};
    GuestField<std::int32_t> sample_count{this, 4};
};

struct velm_audio_client : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 88;
    static constexpr std::uint32_t kRetraceQueue = 8;
    static constexpr std::uint32_t kRetraceMessages = 32;
    static constexpr std::uint32_t kReplyQueue = 48;
    static constexpr std::uint32_t kReplyMessages = 72;
    static constexpr std::uint32_t kQueueCapacity = 4;
};

struct velm_audio_task_info : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<std::uint32_t> command_list{this, 0};
    GuestField<std::uint32_t> length{this, 4};
    GuestField<std::uint32_t> ucode_text{this, 8};
    GuestField<std::uint32_t> ucode_data{this, 12};
};

}  // namespace game::section00
