// The audio manager: frame sizes, its creation from the sound configuration, the audio thread's
// client, retrace wait and audio task, and the frame loop that hands each buffer to the audio
// interface one retrace after it was synthesised.
#include "game/section00/audio_manager.h"

#include "game/section00/audio_heap.h"
#include "game/section00/scheduler.h"
#include "game/section00/sound_system.h"
#include "osemu/os_records.h"
#include "runtime/os_calls.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::SoundTest;

constexpr std::uint32_t kHeapArea = 0x80600000;
constexpr std::uint32_t kConfig = 0x80200000;

struct FrameSizeCase {
    std::uint32_t frames, rate, refresh;
    std::uint32_t frame_size, minimum, extra, maximum;
};

class AudioFrameSizes : public SoundTest, public ::testing::WithParamInterface<FrameSizeCase> {};

TEST_P(AudioFrameSizes, AreAMultipleOf16AboveTheSamplesOfAFrame) {
    const FrameSizeCase c = GetParam();
    EXPECT_EQ(call(velm_audio_frame_sizes_init, {c.frames, c.rate, c.refresh, 30}).v0(), c.maximum);
    EXPECT_EQ(mem.u32(kAudioFrameSize), c.frame_size);
    EXPECT_EQ(mem.u32(kAudioMinFrameSize), c.minimum);
    EXPECT_EQ(mem.u32(kAudioExtraSamples), c.extra);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioFrameSizes,
                         ::testing::Values(FrameSizeCase{1, 32000, 60, 544, 512, 163, 723},
                                           FrameSizeCase{1, 32000, 50, 656, 624, 196, 868},
                                           FrameSizeCase{1, 22050, 60, 384, 352, 115, 515},
                                           FrameSizeCase{2, 22050, 60, 736, 704, 220, 972},
                                           FrameSizeCase{1, 20, 1, 32, 16, 9, 57}));

class AudioManagerTest : public SoundTest {
protected:
    AudioManagerTest() {
        call(velm_sound_heap_setup, {kHeapArea, 0x40000});
        mem.set_u32(kAudioScheduler, kScheduler);
    }
};

TEST_F(AudioManagerTest, CreationAllocatesInOrderAndStartsTheAudioThread) {
    const velm_sound_config config{mem, kConfig};
    config.voices = 5;
    config.thread_priority = 0x1234006E;
    config.parameter_events = 48;
    config.output_rate = 32100;
    config.command_capacity = 100;
    config.frames_per_audio_frame = 1;
    config.dma_buffers = 2;
    config.dma_buffer_size = 0x40;
    // What the thread's creation was handed, while the set-up's stack frame was live.
    std::vector<std::uint32_t> thread_args;
    stand_in(runtime::os_call_address<message_queue_create_runtime>);
    stand_in(runtime::os_call_address<pi_handle_create_runtime>);
    stand_in(runtime::os_call_address<thread_start_runtime>);
    stand_in(runtime::os_call_address<audio_set_frequency_runtime>,
             [](std::uint8_t*, guest_context* c) { guest_return(c, 32000u); });
    stand_in(runtime::os_call_address<thread_create_runtime>, [&](std::uint8_t* rdram, guest_context* c) {
        const GuestArgs args{rdram, c};
        thread_args = {args.u32(0), args.u32(1), args.u32(2), args.u32(3), args.u32(4), args.u32(5)};
    });
    forget_synth();
    call(velm_audio_manager_setup, {kConfig, 60, 0x302});
    // The synthesizer was created as the configuration asks: five physical voices, 48 updates, the
    // audio DMA's set-up, the sound heap and the rate the audio interface gave, with its reverb.
    const velm_synth synth{mem, kSynth};
    EXPECT_EQ(synth.pvoice_count, 5);
    EXPECT_EQ(free_updates(synth), 48);
    EXPECT_EQ(synth.dma_setup, fn::velm_audio_dma_new);
    EXPECT_EQ(synth.heap, kSoundHeap);
    EXPECT_EQ(synth.output_rate, 32000);
    EXPECT_EQ(velm_audio_filter(mem, synth.aux_buses + kAuxBusReverbOffset).pull_handler, fn::velm_audio_reverb_pull)
        << "with its reverb";
    EXPECT_EQ(calls_to(runtime::os_call_address<audio_set_frequency_runtime>)[0].args[0], 32100u);
    // 723 sample frames at most: buffers of 2892 bytes, rounded to 2896 by the heap.
    const std::uint32_t list = mem.u32(kAudioCommandList);
    const std::uint32_t records = mem.u32(kAudioOutBuffers);
    EXPECT_EQ(records, list + 800);
    std::uint32_t expected_buffer = records + 32;
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(velm_audio_out_buffer(mem, records + 8 * k).samples_address, expected_buffer) << k;
        expected_buffer += 2896;
    }
    const std::uint32_t stack = mem.u32(kAudioThreadStack);
    EXPECT_EQ(stack, expected_buffer);
    const std::vector<std::uint32_t> thread{kAudioThread, 3, fn::velm_audio_thread_main, 0, stack + 8192, 0x1234006E};
    EXPECT_EQ(thread_args, thread);
    const auto started = calls_to(runtime::os_call_address<thread_start_runtime>);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args[0], kAudioThread);
}

TEST_F(AudioManagerTest, TheSchedulerWordIsSetBeforeTheManager) {
    call(velm_sound_set_frame_buffer, {0x801A0000});
    EXPECT_EQ(mem.u32(kAudioScheduler), 0x801A0000u);
}

TEST_F(AudioManagerTest, TheClientHasTwoQueuesAndJoinsTheScheduler) {
    call(velm_audio_client_setup);
    const std::uint32_t client = mem.u32(kAudioClient);
    EXPECT_EQ(client, kHeapArea);
    EXPECT_EQ(velm_scheduler(mem, kScheduler).first_client, client);
    EXPECT_EQ(mem.u32(client + 4), client + 8) << "the client's queue is its retrace queue";
    EXPECT_EQ(mem.s32(client + 8 + 8), 0) << "the retrace queue is empty";
    EXPECT_EQ(mem.s32(client + 8 + 16), 4) << "of four messages";
    EXPECT_EQ(mem.u32(client + 8 + 20), client + 32);
    EXPECT_EQ(mem.s32(client + 48 + 16), 4);
    EXPECT_EQ(mem.u32(client + 48 + 20), client + 72);
}

class AudioRetraceWait : public AudioManagerTest {
protected:
    AudioRetraceWait() { call(velm_audio_client_setup); }
    std::uint32_t queue() const { return mem.u32(kAudioClient) + velm_audio_client::kRetraceQueue; }
    void post_type(std::int16_t type) {
        const std::uint32_t record = 0x80480000 + 16 * posted++;
        mem.set_s16(record, type);
        call(message_send_runtime, {queue(), record, 0});
    }
    std::int32_t waiting() const { return mem.s32(queue() + 8); }
    std::uint32_t posted = 0;
};

TEST_F(AudioRetraceWait, TwoWaitingRetracesAreConsumedByOneWait) {
    post_type(kRetraceType);
    post_type(kRetraceType);
    post_type(kRetraceType);
    call(velm_audio_wait_retrace);
    EXPECT_EQ(waiting(), 1);
}

TEST_F(AudioRetraceWait, OtherMessagesAreDropped) {
    post_type(kPreNmiType);
    post_type(kPreNmiType);
    post_type(kRetraceType);
    post_type(kTaskDoneType);
    post_type(kRetraceType);
    call(velm_audio_wait_retrace);
    EXPECT_EQ(waiting(), 0) << "the second retrace went with the one before it";
}

TEST_F(AudioManagerTest, TheTaskGoesToTheSchedulerAndTheThreadWaitsForTheReply) {
    call(velm_audio_client_setup);
    const std::uint32_t client = mem.u32(kAudioClient);
    std::uint32_t sent_task = 0;
    std::uint32_t sent_queue = 0;
    std::vector<std::uint32_t> task_words;
    stand_in(runtime::os_call_address<message_send_runtime>, [&](std::uint8_t* rdram, guest_context* c) {
        const GuestArgs args{rdram, c};
        sent_queue = args.u32(0);
        sent_task = args.u32(1);
        for (std::uint32_t i = 0; i < 0x58; i += 4) {
            task_words.push_back(GuestMemory{rdram}.u32(sent_task + i));
        }
    });
    stand_in(runtime::os_call_address<message_receive_runtime>);
    constexpr std::uint32_t kInfo = 0x80490000;
    ram.write_words(kInfo, {0x80123450, 0x1F8, 0x800626F0, 0x80078B40});
    call(velm_audio_run_task, {kInfo});
    EXPECT_EQ(sent_queue, call(velm_scheduler_get_cmd_queue, {kScheduler}).v0());
    ASSERT_EQ(task_words.size(), 22u);
    EXPECT_EQ(task_words[0], 0u) << "next";
    EXPECT_EQ(task_words[2], 2u) << "flags: needs the RSP";
    const std::vector<std::uint32_t> os_task(task_words.begin() + 4, task_words.begin() + 20);
    const std::vector<std::uint32_t> expected{osemu::kTaskTypeAudio,
                                              0,
                                              0x80062620,
                                              208,
                                              0x800626F0,
                                              4096,
                                              0x80078B40,
                                              2048,
                                              0,
                                              0,
                                              0,
                                              0,
                                              0x80123450,
                                              0x1F8,
                                              0,
                                              0};
    EXPECT_EQ(os_task, expected);
    EXPECT_EQ(task_words[20], client + 48) << "reply queue";
    const auto received = calls_to(runtime::os_call_address<message_receive_runtime>);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].args[0], client + 48);
    EXPECT_EQ(received[0].args[2], 1u) << "blocking";
}

struct EndOfFrames {};

// The loop with the synthesizer's own frame and sample count: frame n (from 1) finds 300 - 16 (n - 1)
// sample frames still queued, so it synthesises 416 + 16 (n - 1) samples of a nominal 700 in one
// pass. The synthesizer's one client and its output filter are stood in at their addresses, as
// the synthesizer calls them: the filter writes 1 + n commands behind the pass's segment command.
class AudioThreadLoop : public AudioManagerTest {
protected:
    static constexpr std::uint32_t kRoutines = 0x80490000;
    static constexpr std::uint32_t kSetUp = 0x804A0000;
    static constexpr std::uint32_t kWait = 0x804A0100;
    static constexpr std::uint32_t kRun = 0x804A0200;
    static constexpr std::uint32_t kClientHandler = 0x804A0300;
    static constexpr std::uint32_t kOutputPull = 0x804A0400;
    static constexpr std::uint32_t kOutputParam = 0x804A0500;
    static constexpr std::uint32_t kList = 0x804B0000;
    static constexpr std::uint32_t kClient = 0x804D0000;
    static constexpr std::uint32_t kOutputFilter = 0x804D0100;

    AudioThreadLoop() {
        ram.write_words(kRoutines, {kSetUp, kWait, kRun});
        mem.set_u32(kAudioThreadRoutines, kRoutines);
        mem.set_u32(kAudioCommandList, kList);
        mem.set_u32(kAudioOutBuffers, 0x804C0000);
        ram.write_words(0x804C0000, {0x80500000, 0, 0x80510000, 0, 0x80520000, 0});
        mem.set_u32(kAudioFrameLength, 700);
        mem.set_u32(kAudioFrameExtra, 0);
        mem.set_u32(kAudioFrameMinimum, 0);
        const velm_synth synth{mem, kSynth};
        synth.pass_length = 1024;
        synth.output_filter = kOutputFilter;
        const velm_audio_filter output{mem, kOutputFilter};
        output.pull_handler = kOutputPull;
        output.param_handler = kOutputParam;
        const velm_synth_client client{mem, kClient};
        client.handler = kClientHandler;
        stand_in(kSetUp);
        // A frame listed as silent finds the synthesizer without a client, which writes nothing.
        stand_in(kWait, [this](std::uint8_t*, guest_context*) {
            if (retraces++ == frames) {
                throw EndOfFrames{};
            }
            velm_synth{mem, kSynth}.first_client = silent.count(retraces) != 0 ? 0 : kClient;
        });
        stand_in(kRun, [this](std::uint8_t* rdram, guest_context* c) {
            const velm_audio_task_info info{rdram, GuestArgs{rdram, c}.u32(0)};
            task_lengths.push_back(info.length);
            EXPECT_EQ(info.command_list, kList);
            EXPECT_EQ(info.ucode_text, kAudioUcodeText);
            EXPECT_EQ(info.ucode_data, kAudioUcodeData);
        });
        stand_in(runtime::os_call_address<audio_remaining_length_runtime>,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, 4 * (316 - 16 * retraces) + 3); });
        stand_in(runtime::os_call_address<audio_queue_buffer_runtime>);
        stand_in(runtime::os_call_address<virtual_to_physical_runtime>, [](std::uint8_t* rdram, guest_context* c) {
            guest_return(c, GuestArgs{rdram, c}.u32(0) & 0x1FFFFFFF);
        });
        // One second to the client's next call: once a frame is more than enough.
        stand_in(kClientHandler, [](std::uint8_t*, guest_context* c) { guest_return(c, 1000000u); });
        stand_in(kOutputParam);
        stand_in(kOutputPull, [this](std::uint8_t* rdram, guest_context* c) {
            const std::uint32_t commands = GuestArgs{rdram, c}.u32(4);
            for (std::uint32_t i = 0; i < 2 * (1 + retraces); ++i) {
                GuestMemory{rdram}.set_u32(commands + 4 * i, 0x0A000000 + 0x100 * retraces + i);
            }
            guest_return(c, commands + 8 * (1 + retraces));
        });
    }
    void run(std::uint32_t count) {
        frames = count;
        EXPECT_THROW(call(velm_audio_thread_main, {0}), EndOfFrames);
    }

    std::uint32_t frames = 0;
    std::uint32_t retraces = 0;
    std::set<std::uint32_t> silent;
    std::vector<std::uint32_t> task_lengths;
};

TEST_F(AudioThreadLoop, EachRetraceSynthesisesOneBufferAndQueuesTheOneBefore) {
    run(4);
    EXPECT_EQ(calls_to(kSetUp).size(), 1u);
    const std::vector<std::uint32_t> lengths{24, 32, 40, 48};
    EXPECT_EQ(task_lengths, lengths) << "the list's length in whole commands";
    // Each frame points the output filter at its buffer and pulls the frame's samples.
    const auto outputs = calls_to(kOutputParam);
    const auto pulls = calls_to(kOutputPull);
    ASSERT_EQ(outputs.size(), 4u);
    ASSERT_EQ(pulls.size(), 4u);
    const std::uint32_t physical[] = {0x00500000, 0x00510000, 0x00520000, 0x00500000};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(outputs[i].args[1], static_cast<std::uint32_t>(kParamSetOutput));
        EXPECT_EQ(outputs[i].args[2], physical[i]) << "the buffers rotate";
        EXPECT_EQ(pulls[i].args[2], 416u + 16u * i);
    }
    const auto queued = calls_to(runtime::os_call_address<audio_queue_buffer_runtime>);
    ASSERT_EQ(queued.size(), 3u) << "nothing at the first retrace";
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(queued[i].args[0], physical[i] | 0x80000000) << i;
        EXPECT_EQ(queued[i].args[1], 4 * (416u + 16u * i)) << i;
    }
    EXPECT_EQ(mem.u32(kAudioPendingBuffer), 0x804C0000u);
}

TEST_F(AudioThreadLoop, AFrameWithoutCommandsRunsNoTaskAndQueuesNothingNext) {
    silent = {2};
    run(4);
    const std::vector<std::uint32_t> lengths{24, 40, 48};
    EXPECT_EQ(task_lengths, lengths);
    const auto queued = calls_to(runtime::os_call_address<audio_queue_buffer_runtime>);
    ASSERT_EQ(queued.size(), 2u) << "after the silent frame the buffer before it is not queued again";
    EXPECT_EQ(queued[0].args[0], 0x80500000u);
    EXPECT_EQ(queued[1].args[0], 0x80520000u);
    EXPECT_EQ(mem.u32(kAudioPendingBuffer), 0x804C0000u);
}

}  // namespace
