// The sound system's set-up, its operations on handles and the request queue to the audio thread.
#include "game/section00/sound_system.h"

#include "game/section00/addresses.h"
#include "game/section00/audio_heap.h"
#include "game/section00/audio_manager.h"
#include "game/section00/sequencer.h"
#include "game/section00/sound_players.h"
#include "runtime/os_calls.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::SoundTest;

constexpr std::uint32_t kSoundConfig = 0x80200000;
constexpr std::uint32_t kSystemHeapArea = 0x80600000;
constexpr std::uint32_t kEffects = 0x80420000;

class SoundInitTest : public SoundTest {
protected:
    SoundInitTest() {
        const velm_sound_config config{mem, kSoundConfig};
        config.flags = 0x11;
        config.voices = 3;
        config.scheduler = 0x801A69D0;
        config.thread_priority = 110;
        config.heap_area = kSystemHeapArea;
        config.heap_size = 0x20000;
        config.queue_entries = 10;
        config.parameter_events = 32;
        config.output_rate = 22050;
        config.command_capacity = 16;
        config.frames_per_audio_frame = 1;
        config.dma_buffers = 2;
        config.dma_buffer_size = 64;
        config.second_region = 0x1234;
        for (const std::uint32_t os_call :
             {runtime::os_call_address<message_queue_create_runtime>, runtime::os_call_address<thread_create_runtime>,
              runtime::os_call_address<thread_start_runtime>, runtime::os_call_address<pi_handle_create_runtime>}) {
            stand_in(os_call);
        }
        stand_in(runtime::os_call_address<audio_set_frequency_runtime>, [](std::uint8_t* rdram, guest_context* c) {
            guest_return(c, GuestArgs{rdram, c}.u32(0));
        });
    }
    std::uint32_t init() {
        forget_synth();
        return call(velm_sound_init, {kSoundConfig}).v0();
    }
};

struct OutputRateCase {
    std::uint32_t tv_type;
    std::int32_t rate;
    std::int32_t period;
    std::uint16_t tempo;
};

class SoundInitRates : public SoundInitTest, public ::testing::WithParamInterface<OutputRateCase> {};

TEST_P(SoundInitRates, TheTelevisionChoosesTheSequencerRate) {
    const OutputRateCase c = GetParam();
    mem.set_u32(kTvType, c.tv_type);
    init();
    EXPECT_EQ(mem.s32(kSeqRate), c.rate);
    EXPECT_EQ(mem.s32(kSeqPeriodUs), c.period);
    EXPECT_EQ(velm_sound_player(mem, player_address(mem, 6)).tempo, c.tempo);
}

INSTANTIATE_TEST_SUITE_P(Televisions, SoundInitRates,
                         ::testing::Values(OutputRateCase{0, 50, 20000, 491}, OutputRateCase{1, 60, 16666, 409},
                                           OutputRateCase{2, 60, 16666, 409}));

TEST_F(SoundInitTest, SetsUpPlayersVoicesQueueAndTheSequencerAsClient) {
    mem.set_u32(kTvType, 1);
    mem.set_u32(kMarkerCallback, 0x80001234);
    const std::uint32_t used = init();
    EXPECT_EQ(mem.u32(kSecondRegionHandle), 0x1234u);
    EXPECT_EQ(mem.u32(kSoundFlags), 0x11u);
    EXPECT_EQ(mem.s32(kPlayerCount), 7);
    const std::uint32_t voices = mem.u32(kVoiceArray);
    const std::uint32_t players = mem.u32(kPlayerArray);
    EXPECT_EQ(voices, kSystemHeapArea) << "the first allocation of the laid heap";
    EXPECT_EQ(players, kSystemHeapArea + 96) << "three voices of 28 bytes, rounded to 16";
    EXPECT_EQ(mem.u32(kFirstVoicedPlayer), players + 1264);
    EXPECT_EQ(mem.s32(kQueueSize), 64) << "10 entries are raised to 64";
    EXPECT_EQ(mem.u32(kQueueEntries), players + 2224);
    EXPECT_EQ(mem.u32(kAudioScheduler), 0x801A69D0u);
    EXPECT_EQ(mem.u32(kMarkerCallback), 0u);
    EXPECT_EQ(mem.u32(kSoundWordFef4), 2u);
    EXPECT_EQ(mem.u16(kEffectsMasterVolume), 0x7FFF);
    EXPECT_EQ(mem.u16(kMusicMasterVolume), 0x7FFF);
    EXPECT_EQ(mem.u32(kNextHandle), 1u);
    EXPECT_EQ(mem.u32(kSeqRandomState), 0x12345678u);
    EXPECT_EQ(mem.u32(kFirstBank), 0u);
    EXPECT_EQ(mem.u32(kDefaultEffectTable), 0u);
    EXPECT_EQ(mem.u32(kSeqClient), 0u);
    EXPECT_EQ(mem.u32(kSeqClient + 4), kSeqClient);
    EXPECT_EQ(mem.u32(kSeqClient + 8), fn::velm_seq_update);
    const velm_synth synth{mem, kSynth};
    EXPECT_EQ(synth.first_client, kSeqClient) << "the sequencer is the synthesizer's client";
    EXPECT_EQ(synth.pvoice_count, 3) << "the synthesizer was created for three voices";
    EXPECT_EQ(synth.output_rate, 22050);
    std::vector<std::uint32_t> bound;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const velm_synth_voice voice{mem, voices + 28 * i};
        EXPECT_EQ(voice.priority, 110) << "the configuration's voice priority";
        EXPECT_EQ(velm_synth_pvoice(mem, voice.pvoice).owner, voice.address()) << i;
        bound.push_back(voice.pvoice);
    }
    EXPECT_EQ(std::set<std::uint32_t>(bound.begin(), bound.end()).size(), 3u) << "a physical voice each";
    EXPECT_EQ(velm_sound_player(mem, player_address(mem, 6)).fade, -1) << "every player was reset";
    EXPECT_EQ(used, mem.u32(kSoundHeap + 4) - kSystemHeapArea);
}

TEST_F(SoundInitTest, TheBankAndTheEffectTableAreRegistered) {
    const velm_sound_config config{mem, kSoundConfig};
    constexpr std::uint32_t kBank = 0x80430000;
    config.sample_bank = kBank;
    config.sample_data = 0xB00000;
    config.effect_table = kEffects;
    mem.set_u32(kBank + 0x24, 0x40);
    init();
    EXPECT_EQ(mem.u32(kFirstBank), kBank);
    EXPECT_EQ(mem.u32(kBank + 0x24), kBank + 0x40);
    EXPECT_EQ(mem.u32(kDefaultEffectTable), kEffects);
    EXPECT_EQ(mem.u32(kEffects + 0x0C), 1u);
}

TEST_F(SoundInitTest, ASoundHeapTooSmallEndsTheProgramNamingTheAllocation) {
    velm_sound_config{mem, kSoundConfig}.heap_size = 128;
    EXPECT_EXIT(init(), ::testing::ExitedWithCode(80), "Sound heap exhausted: no 2212 bytes for the sound players");
}

class SoundQueueTest : public SoundTest {
protected:
    SoundQueueTest() {
        call(velm_sound_heap_setup, {kSystemHeapArea, 0x10000});
        call(velm_sound_queue_init, {64});
    }
    std::uint32_t post(std::uint8_t kind, std::uint32_t argument) {
        constexpr std::uint32_t kRequest = 0x80440000;
        mem.set_u8(kRequest, kind);
        mem.set_u32(kRequest + 4, argument);
        return call(velm_sound_queue_post, {kRequest}).v0();
    }
};

struct QueueSizeCase {
    std::int32_t asked;
    std::int32_t size;
};

class SoundQueueSizes : public SoundTest, public ::testing::WithParamInterface<QueueSizeCase> {};

TEST_P(SoundQueueSizes, AreKeptBetween64And1024) {
    const QueueSizeCase c = GetParam();
    call(velm_sound_heap_setup, {kSystemHeapArea, 0x10000});
    mem.set_s32(kQueueRead, 5);
    mem.set_s32(kQueueWrite, 6);
    call(velm_sound_queue_init, {static_cast<std::uint32_t>(c.asked)});
    EXPECT_EQ(mem.s32(kQueueSize), c.size);
    EXPECT_EQ(mem.s32(kQueueRead), 0);
    EXPECT_EQ(mem.s32(kQueueWrite), 0);
    EXPECT_EQ(call(velm_audio_heap_used).v0(), static_cast<std::uint32_t>(c.size) * 8);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundQueueSizes,
                         ::testing::Values(QueueSizeCase{10, 64}, QueueSizeCase{64, 64}, QueueSizeCase{100, 100},
                                           QueueSizeCase{1024, 1024}, QueueSizeCase{5000, 1024}));

TEST_F(SoundQueueTest, AQueueOfNEntriesHoldsNMinus1Requests) {
    for (int i = 0; i < 63; ++i) {
        ASSERT_EQ(post(kRequestResume, 100 + i), 1u) << i;
    }
    EXPECT_EQ(post(kRequestResume, 999), 0u);
    EXPECT_EQ(mem.s32(kQueueWrite), 63);
    const std::uint32_t entries = mem.u32(kQueueEntries);
    EXPECT_EQ(mem.u8(entries + 8 * 62), kRequestResume);
    EXPECT_EQ(mem.u32(entries + 8 * 62 + 4), 162u);
}

// The game posts pause and resume requests from its own threads; one that comes before the sound
// system's start finds no queue and is refused, with nothing written at the bottom of guest RAM.
TEST_F(SoundTest, ARequestBeforeTheQueueIsSetUpIsRefusedAndWritesNothing) {
    constexpr std::uint32_t kRequest = 0x80440000;
    mem.set_u8(kRequest, kRequestResume);
    mem.set_u32(kRequest + 4, 0x1234);
    const std::vector<std::uint32_t> bottom = ram.read_words(0x80000000, 4);
    EXPECT_EQ(call(velm_sound_queue_post, {kRequest}).v0(), 0u);
    EXPECT_EQ(ram.read_words(0x80000000, 4), bottom);
    EXPECT_EQ(mem.s32(kQueueWrite), 0);
}

TEST_F(SoundQueueTest, TheDrainPausesAndResumesHandlesAndWrapsTheReadIndex) {
    player(4).handle = 5;
    player(5).handle = 6;
    player(5).flags = kPlayerPaused | kPlayerMaster;
    mem.set_s32(kQueueRead, 62);
    mem.set_s32(kQueueWrite, 62);
    EXPECT_EQ(post(kRequestPause, 5), 1u);
    EXPECT_EQ(post(kRequestResume, 6), 1u);
    EXPECT_EQ(post(kRequestReverbPreset, 3), 1u);
    EXPECT_EQ(post(9, 3), 1u);
    EXPECT_EQ(mem.s32(kQueueWrite), 2) << "the write index wrapped";
    call(velm_sound_queue_drain);
    EXPECT_EQ(mem.s32(kQueueRead), 2);
    EXPECT_EQ(player(4).flags, kPlayerPaused);
    EXPECT_EQ(player(5).flags, kPlayerMaster);
    EXPECT_EQ(reverb().delay_length, preset_delay(3)) << "the reverb took preset 3";
}

TEST_F(SoundQueueTest, AStartedSongLeavesItsPauseAtTheNextSequencerCall) {
    constexpr std::uint32_t kSong = 0x80450000;
    mem.set_s32(kSong + 0x04, 1);
    mem.set_u32(kSong + 0x0C, 0x40);
    mem.set_u32(kSong + 0x10, 0x50);
    mem.set_u32(kSong + 0x14, 0x60);
    mem.set_u32(kSong + 0x24, 0x80);
    mem.set_u32(kSong + 0x40, 0x90);
    const std::uint32_t handle = call(velm_sound_start_song, {kSong}).v0();
    EXPECT_EQ(handle, 1u);
    EXPECT_EQ(player(0).flags, kPlayerPaused | kPlayerMaster);
    EXPECT_EQ(player(4).flags, kPlayerPaused);
    call(velm_sound_queue_drain);
    EXPECT_EQ(player(0).flags, kPlayerMaster);
    EXPECT_EQ(player(4).flags, 0u);
}

class SoundHandleTest : public SoundTest {
protected:
    SoundHandleTest() {
        for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
            call(velm_seq_player_reset, {player_at(i)});
        }
        // Players 4 and 6 belong to handle 3; 5 is an effect, 7 music; all running.
        for (std::int32_t i = 4; i < kPlayerTotal; ++i) {
            player(i).stream = 0x80460000;
        }
        player(4).handle = 3;
        player(6).handle = 3;
        player(5).handle = 8;
        player(7).handle = 9;
        player(4).effect_table = kEffects;
        player(5).effect_table = kEffects;
    }
};

struct GroupCase {
    std::uint32_t groups;
    bool effects;
    bool music;
};

class SoundStopGroups : public SoundHandleTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(SoundStopGroups, FadeTheGroupsPlayersThatAreNotFadingYet) {
    const GroupCase c = GetParam();
    player(6).fade = 2;
    player(6).fade_length = 9;
    call(velm_sound_stop_groups, {c.groups, 5});
    EXPECT_EQ(player(4).fade, c.effects ? 5 : -1);
    EXPECT_EQ(player(5).fade, c.effects ? 5 : -1);
    EXPECT_EQ(player(5).fade_length, c.effects ? 5 : 0);
    EXPECT_EQ(player(7).fade, c.music ? 5 : -1);
    EXPECT_EQ(player(6).fade, 2) << "a fading player keeps its fade";
    EXPECT_EQ(player(6).fade_length, 9);
    EXPECT_EQ(player(0).fade, -1) << "an idle player is not stopped";
}

INSTANTIATE_TEST_SUITE_P(Groups, SoundStopGroups,
                         ::testing::Values(GroupCase{1, true, false}, GroupCase{2, false, true},
                                           GroupCase{3, true, true}));

struct FadeCase {
    std::int32_t asked;
    std::int32_t fade;
    std::int32_t length;
};

class SoundStopHandle : public SoundHandleTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SoundStopHandle, FadesEveryPlayerOfTheHandle) {
    const FadeCase c = GetParam();
    EXPECT_EQ(call(velm_sound_stop_handle, {3, static_cast<std::uint32_t>(c.asked)}).s_v0(), 2);
    for (const std::int32_t i : {4, 6}) {
        EXPECT_EQ(player(i).fade, c.fade) << i;
        EXPECT_EQ(player(i).fade_length, c.length) << i;
    }
    EXPECT_EQ(player(5).fade, -1);
    EXPECT_EQ(call(velm_sound_stop_handle, {3, 4}).s_v0(), 0) << "already fading";
}

INSTANTIATE_TEST_SUITE_P(Fades, SoundStopHandle,
                         ::testing::Values(FadeCase{7, 7, 7}, FadeCase{0, 0, 1}, FadeCase{-3, 0, 1}));

TEST_F(SoundHandleTest, APausedPlayerEndsAtTheNextCallAndIsUnpaused) {
    player(4).flags = kPlayerPaused | kPlayerMaster;
    player(4).stream = 0;
    EXPECT_EQ(call(velm_sound_stop_handle, {3, 30}).s_v0(), 2) << "the stream is not tested";
    EXPECT_EQ(player(4).fade, 0);
    EXPECT_EQ(player(4).fade_length, 1);
    EXPECT_EQ(player(4).flags, kPlayerMaster);
}

TEST_F(SoundHandleTest, HandleZeroFindsNothing) {
    player(0).handle = 0;
    EXPECT_EQ(call(velm_sound_stop_handle, {0, 1}).s_v0(), 0);
    EXPECT_EQ(call(velm_sound_count_handle_players, {0}).s_v0(), 0);
    EXPECT_EQ(call(velm_sound_set_handle_volume, {0, 5}).s_v0(), 0);
    EXPECT_EQ(player(0).volume, 128);
    EXPECT_EQ(player(0).fade, -1);
}

TEST_F(SoundHandleTest, VolumeAndPitchChangeTheHandlesPlayers) {
    player(6).detune = 0.25f;
    EXPECT_EQ(call(velm_sound_count_handle_players, {3}).s_v0(), 2);
    EXPECT_EQ(call(velm_sound_set_handle_volume, {3, 0x1FFC0}).s_v0(), 2);
    EXPECT_EQ(player(4).volume, -64) << "the low 16 bits, signed";
    EXPECT_EQ(player(5).volume, 128);
    EXPECT_EQ(call().arg(3u).arg_float_bits(1.5f).call(velm_sound_set_handle_pitch).s_v0(), 2);
    EXPECT_EQ(bits(player(4).pitch_offset), bits(1.5f));
    EXPECT_EQ(bits(player(6).pitch_offset), bits(1.75f)) << "the detune stays added";
}

TEST_F(SoundHandleTest, MasterVolumesByGroup) {
    call(velm_sound_set_master_volume, {1, 0x12345});
    EXPECT_EQ(mem.u16(kEffectsMasterVolume), 0x2345);
    call(velm_sound_set_master_volume, {2, 0x777});
    EXPECT_EQ(mem.u16(kMusicMasterVolume), 0x777);
    EXPECT_EQ(mem.u16(kEffectsMasterVolume), 0x2345);
}

class SoundEffectTest : public SoundHandleTest {
protected:
    SoundEffectTest() {
        mem.set_s32(kEffects + 0x00, 3);
        mem.set_u32(kEffects + 0x0C, 0);
        mem.set_u32(kEffects + 0x10, 0x80470000);
        mem.set_u32(kEffects + 0x14, 0x100);
        for (std::uint32_t n = 0; n < 3; ++n) {
            mem.set_u32(kEffects + 0x18 + 8 * n, 0x200 + 0x10 * n);
            mem.set_s32(kEffects + 0x1C + 8 * n, static_cast<std::int32_t>(10 + n));
        }
        call(velm_effect_table_init, {kEffects});
        mem.set_u32(kNextHandle, 50);
        player(4).effect_number = 2;
        player(7).stream = 0;
    }
    std::uint32_t start(std::uint32_t effect, std::uint32_t retrigger) {
        return call().arg(effect).arg(100u).arg(64u).arg(retrigger).arg(-1).call(velm_sound_start_effect).v0();
    }
};

TEST_F(SoundEffectTest, TheTableIsRelocatedOnceAndItsBankServesOneStart) {
    EXPECT_EQ(mem.u32(kDefaultEffectTable), kEffects);
    EXPECT_EQ(mem.u32(kEffects + 0x0C), 1u);
    EXPECT_EQ(mem.u32(kEffects + 0x10), 0u) << "the table's bank word is cleared";
    EXPECT_EQ(mem.u32(kEffects + 0x14), kEffects + 0x100);
    EXPECT_EQ(mem.u32(kEffects + 0x18 + 16), kEffects + 0x220);
    call(velm_effect_table_init, {kEffects});
    EXPECT_EQ(mem.u32(kEffects + 0x14), kEffects + 0x100) << "not relocated twice";
}

TEST_F(SoundEffectTest, WithoutRetriggerAnotherPlayerIsTaken) {
    EXPECT_EQ(start(2, 0), 50u);
    EXPECT_EQ(player(7).handle, 50u);
    EXPECT_EQ(player(7).stream, kEffects + 0x220);
    EXPECT_EQ(player(7).priority, 12);
    EXPECT_EQ(player(7).volume, 100);
    EXPECT_EQ(player(7).pan_scale, 64);
    EXPECT_EQ(player(7).bank, kFirstBankAddress);
    EXPECT_EQ(player(4).handle, 3u);
    EXPECT_EQ(mem.u32(kCurrentSampleBank), 0u);
}

TEST_F(SoundEffectTest, WithRetriggerThePlayerOfThatEffectStartsAgain) {
    EXPECT_EQ(start(2, 1), 50u);
    EXPECT_EQ(player(4).handle, 50u) << "the same player under a new handle";
    EXPECT_EQ(player(4).priority, 12);
    EXPECT_EQ(player(7).stream, 0u);
}

TEST_F(SoundEffectTest, TheOneShotTableServesOneStart) {
    constexpr std::uint32_t kOther = 0x80480000;
    mem.set_u32(kOther + 0x18, 0x80490000);
    mem.set_s32(kOther + 0x1C, 1);
    mem.set_u32(kOther + 0x10, 0x804A0000);
    mem.set_u32(kOneShotEffectTable, kOther);
    EXPECT_EQ(start(0, 0), 50u);
    EXPECT_EQ(player(7).effect_table, kOther);
    EXPECT_EQ(player(7).bank, 0x804A0000u) << "the table's bank";
    EXPECT_EQ(mem.u32(kOneShotEffectTable), 0u);
}

TEST_F(SoundEffectTest, WithoutAnyTableNothingStarts) {
    mem.set_u32(kDefaultEffectTable, 0);
    mem.set_u32(kCurrentSampleBank, 0x804B0000);
    EXPECT_EQ(start(0, 0), 0u);
    EXPECT_EQ(mem.u32(kCurrentSampleBank), 0u);
    EXPECT_EQ(player(7).stream, 0u);
}

}  // namespace
