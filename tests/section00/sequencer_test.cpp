// The sequencer's call and note reader, and the voice control each player gives its voice.
#include "game/section00/sequencer.h"

#include "game/section00/sequencer_voice.h"
#include "game/section00/sound_players.h"
#include "game/section00/sound_system.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::SoundTest;

constexpr std::uint32_t kStream = 0x80400000;
constexpr std::uint32_t kSong = 0x80410000;
constexpr std::uint32_t kInstrumentMap = 0x80411000;
constexpr std::uint32_t kBank = 0x80420000;
constexpr std::uint32_t kWaves[] = {0x80500000, 0x80500100, 0x80500200};
constexpr std::int32_t kVoicedPlayer = 4;
constexpr std::int32_t kControlPlayer = 1;

class SequencerTest : public SoundTest {
protected:
    SequencerTest() {
        for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
            call(velm_seq_player_reset, {player_at(i)});
        }
        // A bank of three samples; instruments 0, 1 and 2 map to sample 2, a rest and sample 7.
        mem.set_s32(kBank + 0x20, 3);
        mem.set_u32(kBank + 0x28, kBank + 0x100);
        mem.set_u32(kBank + 0x2C, kBank + 0x200);
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem.set_u32(kBank + 0x200 + 4 * i, kWaves[i]);
        }
        mem.set_f32(kBank + 0x100, 0.25f);
        mem.set_f32(kBank + 0x104, -0.5f);
        mem.set_f32(kBank + 0x108, 1.0f);
        mem.set_u32(kSong + 0x20, kInstrumentMap);
        mem.set_u16(kInstrumentMap, 2);
        mem.set_u16(kInstrumentMap + 2, 0xFFFF);
        mem.set_u16(kInstrumentMap + 4, 7);
        for (const std::int32_t i : {kVoicedPlayer, kControlPlayer}) {
            const velm_sound_player p = player(i);
            p.song = kSong;
            p.bank = kBank;
            p.stream = kStream;
            p.position = 1000;
        }
    }
    velm_sound_player voiced() const { return player(kVoicedPlayer); }
    void read_event(std::int32_t i, const std::vector<std::uint8_t>& stream) {
        put_bytes(kStream, stream);
        call(velm_seq_run_commands, {player_at(i), static_cast<std::uint32_t>(i - 4)});
    }
};

TEST_F(SequencerTest, ANoteStartsTheVoiceWithItsSampleAndPitch) {
    voiced().transpose = 3;
    read_event(kVoicedPlayer, {60, 0x81, 0x00, 0x77});
    const velm_sound_player p = voiced();
    EXPECT_EQ(p.stream, kStream + 3);
    EXPECT_EQ(p.duration, 256);
    EXPECT_EQ(p.note_start, 0);
    EXPECT_EQ(p.next_event, 256 * 256);
    EXPECT_EQ(p.velocity, 127) << "the default velocity";
    // 60 + sample 2's tuning 1.0 + transpose 3.
    EXPECT_EQ(bits(p.note_pitch), bits(64.0f));
    EXPECT_EQ(p.voice_on, 1);
    EXPECT_EQ(p.pending_wave, 0u);
    EXPECT_EQ(p.envelope_stage, 1) << "the note gate restarted the envelope";
    EXPECT_EQ(updates_of(0, kParamStartVoice), (std::vector<QueuedUpdate>{{kParamStartVoice, kWaves[2], 0}}))
        << "voice 0 (player 4's) starts the sample's wave";
}

struct NoteCase {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::uint8_t velocity_per_note;
    std::uint16_t default_duration;
    std::uint8_t duration_next;
    std::uint32_t consumed;
    std::uint16_t duration;
    std::uint8_t velocity;
    std::uint8_t default_velocity;
    std::uint8_t velocity_per_note_after;
};

class SeqNotes : public SequencerTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(SeqNotes, ReadVelocityAndLengthAsTheFlagsSay) {
    const NoteCase& c = GetParam();
    const velm_sound_player p = voiced();
    p.velocity_per_note = c.velocity_per_note;
    p.default_duration = c.default_duration;
    p.duration_next = c.duration_next;
    p.velocity = 0x33;
    p.default_velocity = 0x22;
    read_event(kVoicedPlayer, c.stream);
    EXPECT_EQ(p.stream, kStream + c.consumed) << c.name;
    EXPECT_EQ(p.duration, c.duration) << c.name;
    EXPECT_EQ(p.velocity, c.velocity) << c.name;
    EXPECT_EQ(p.default_velocity, c.default_velocity) << c.name;
    EXPECT_EQ(p.velocity_per_note, c.velocity_per_note_after) << c.name;
    EXPECT_EQ(p.duration_next, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Events, SeqNotes,
    ::testing::Values(
        NoteCase{"one-byte length", {60, 0x7F}, 0, 0, 0, 2, 127, 0x22, 0x22, 0},
        NoteCase{"a velocity byte", {60, 0x45, 0x05}, 1, 0, 0, 3, 5, 0x45, 0x22, 1},
        NoteCase{"a velocity byte with bit 7 becomes the default", {60, 0x90, 0x05}, 1, 0, 0, 3, 5, 0x10, 0x10, 0},
        NoteCase{"a rest consumes its velocity byte", {96, 0x45, 0x05}, 1, 0, 0, 3, 5, 0x33, 0x22, 1},
        NoteCase{"the default duration", {60, 0x05}, 0, 9, 0, 1, 9, 0x22, 0x22, 0},
        NoteCase{"duration next reads a length once", {60, 0x05}, 0, 9, 1, 2, 5, 0x22, 0x22, 0}));

TEST_F(SequencerTest, ARestReleasesTheEnvelope) {
    const velm_sound_player p = voiced();
    p.envelope_stage = 2;
    p.envelope_level = 77;
    read_event(kVoicedPlayer, {96, 0x05});
    EXPECT_EQ(p.envelope_stage, 4);
    EXPECT_EQ(p.note_off, 1000);
    EXPECT_EQ(p.release_level, 77);
    EXPECT_EQ(p.envelope_speed_copy, 1);
    EXPECT_TRUE(no_voice_touched()) << "a rest does not touch the voice";
}

TEST_F(SequencerTest, AnInstrumentMappedTo0xFFFFIsARest) {
    voiced().instrument = 1;
    read_event(kVoicedPlayer, {60, 0x05});
    EXPECT_EQ(voiced().envelope_stage, 4);
    EXPECT_TRUE(no_voice_touched());
}

TEST_F(SequencerTest, ASampleOutsideTheBankPlaysSample0) {
    voiced().instrument = 2;
    read_event(kVoicedPlayer, {60, 0x05});
    EXPECT_EQ(bits(voiced().note_pitch), bits(60.25f));
    EXPECT_EQ(updates_of(0, kParamStartVoice), (std::vector<QueuedUpdate>{{kParamStartVoice, kWaves[0], 0}}));
}

TEST_F(SequencerTest, ANewNoteOnASoundingVoiceFadesItOutFirst) {
    const velm_sound_player p = voiced();
    p.voice_on = 1;
    p.volume_sent = 500;
    read_event(kVoicedPlayer, {60, 0x05});
    EXPECT_EQ(p.pending_wave, kWaves[2]) << "started at the next call";
    EXPECT_EQ(p.volume_sent, 0);
    EXPECT_TRUE(updates_of(0, kParamStartVoice).empty());
    EXPECT_EQ(updates_of(0, kParamSetVolume), (std::vector<QueuedUpdate>{{kParamSetVolume, 0, kPeriodRamp}}))
        << "silence over one sequencer period";
}

TEST_F(SequencerTest, TheReverbSendIsScaledAboveItsBase) {
    const velm_sound_player p = voiced();
    p.reverb_send = 64;
    p.reverb_base = 32;
    read_event(kVoicedPlayer, {60, 0x05});
    EXPECT_EQ(p.reverb_sent, 64);
    EXPECT_EQ(updates_of(0, kParamSetFxMix), (std::vector<QueuedUpdate>{{kParamSetFxMix, 32u + 64u * 96u / 128u, 0}}));
}

TEST_F(SequencerTest, HeldWaveAndLegatoKeepTheVoiceAndEnvelope) {
    const velm_sound_player p = voiced();
    p.hold_wave = 1;
    p.legato = 1;
    p.envelope_stage = 3;
    read_event(kVoicedPlayer, {62, 0x05});
    EXPECT_TRUE(updates_of(0, kParamStartVoice).empty());
    EXPECT_EQ(p.envelope_stage, 3);
    EXPECT_EQ(bits(p.note_pitch), bits(63.0f));
}

TEST_F(SequencerTest, ACommandAboveTheTableEndsTheStreamAndSilencesTheVoice) {
    voiced().voice_on = 1;
    read_event(kVoicedPlayer, {0xAD, 60, 0x05});
    EXPECT_EQ(voiced().stream, 0u);
    EXPECT_EQ(voiced().voice_on, 0);
    EXPECT_EQ(update_types_of(0), (std::vector<std::int16_t>{kParamSetVolume, kParamStopVoice}));
}

struct EndlessStream {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

class SeqEndlessStreams : public SequencerTest, public ::testing::WithParamInterface<EndlessStream> {};

// Commands that never reach a note would keep the audio thread in the command loop for ever.
TEST_P(SeqEndlessStreams, EndTheStreamAndSilenceTheVoice) {
    const EndlessStream& c = GetParam();
    const velm_sound_player p = voiced();
    p.stream_base = kStream;
    p.voice_on = 1;
    read_event(kVoicedPlayer, c.bytes);
    EXPECT_EQ(p.stream, 0u) << c.name;
    EXPECT_EQ(p.voice_on, 0) << c.name;
    EXPECT_EQ(update_types_of(0), (std::vector<std::int16_t>{kParamSetVolume, kParamStopVoice})) << c.name;
}

// 0x85 tempo, 0x95 loop start (count), 0x96 loop end, 0xA1 jump (to the command base + its first
// operand), 0x9B velocity, 0x80 end.
INSTANTIATE_TEST_SUITE_P(
    Streams, SeqEndlessStreams,
    ::testing::Values(EndlessStream{"a loop of count 0 around nothing", {0x85, 0x96, 0x95, 0x00, 0x96, 0x80}},
                      EndlessStream{"a jump to itself", {0xA1, 0, 0, 0, 0, 0, 0}},
                      EndlessStream{"an endless loop around a command", {0x95, 0xFF, 0x9B, 0x40, 0x96, 60, 0x05}}));

struct StreamOutsideRam {
    const char* name;
    std::uint32_t stream;
    std::uint32_t stream_base;
    std::vector<std::uint8_t> bytes;  // at kStream
};

class SeqStreamsOutsideRam : public SequencerTest, public ::testing::WithParamInterface<StreamOutsideRam> {};

// Stream positions come from a song's relocated offsets, a jump's operands and a loop's return,
// all data a mod may patch: a position outside the console's RAM ends the stream as an unknown
// command does, never a read from the host address it would map to.
TEST_P(SeqStreamsOutsideRam, EndTheStreamAndSilenceTheVoice) {
    const StreamOutsideRam& c = GetParam();
    const velm_sound_player p = voiced();
    p.stream_base = c.stream_base;
    p.voice_on = 1;
    // An open loop whose return lies in no RAM, for the loop's end.
    p.loop_depth = 1;
    p.loop_passes[0] = 2;
    p.loop_return[0] = 0x00001000;
    put_bytes(kStream, c.bytes);
    p.stream = c.stream;
    call(velm_seq_run_commands, {player_at(kVoicedPlayer), 0});
    EXPECT_EQ(p.stream, 0u);
    EXPECT_EQ(p.voice_on, 0);
    EXPECT_EQ(update_types_of(0), (std::vector<std::int16_t>{kParamSetVolume, kParamStopVoice}));
}

// 0xA1 jump (to the command base + its first operand), 0x96 loop end.
INSTANTIATE_TEST_SUITE_P(
    Streams, SeqStreamsOutsideRam,
    ::testing::Values(StreamOutsideRam{"a_track_offset_of_0x80000000_relocated", 0x0008C230, kStream, {}},
                      StreamOutsideRam{"a_jump_of_0xFFF0_from_a_base_of_0", kStream, 0, {0xA1, 0xFF, 0xF0, 0, 0, 0, 0}},
                      StreamOutsideRam{
                          "a_jump_past_the_end_of_ram", kStream, 0x807F0010, {0xA1, 0xFF, 0xF0, 0, 0, 0, 0}},
                      StreamOutsideRam{"a_loops_return_below_ram", kStream, kStream, {0x96}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequencerTest, ALongButFiniteRunOfCommandsStillReachesItsNote) {
    // 401 handler calls: the loop's start, then 200 passes of a velocity and the loop's end.
    read_event(kVoicedPlayer, {0x95, 200, 0x9B, 0x40, 0x96, 60, 0x05});
    EXPECT_EQ(voiced().stream, kStream + 7);
    EXPECT_EQ(voiced().velocity, 0x40);
    EXPECT_EQ(voiced().voice_on, 1);
}

// The bank's preparation leaves such entries as they are; a voice must never start on one.
TEST_F(SequencerTest, ANoteOnAWaveThatIs0OrOutsideGuestRamIsARest) {
    const velm_sound_player p = voiced();
    for (const std::uint32_t wave : {0u, 0x00100000u, 0x807FFFF0u, 0xFF000000u}) {
        mem.set_u32(kBank + 0x200 + 4 * 2, wave);
        p.stream = kStream;
        p.envelope_stage = 2;
        read_event(kVoicedPlayer, {60, 0x05});
        EXPECT_EQ(p.envelope_stage, 4) << std::hex << wave;
        EXPECT_EQ(p.pending_wave, 0u) << std::hex << wave;
        EXPECT_EQ(p.voice_on, 0) << std::hex << wave;
        EXPECT_TRUE(no_voice_touched()) << std::hex << wave;
    }
    // The last wave table that ends inside the 8 MiB plays.
    mem.set_u32(kBank + 0x200 + 4 * 2, 0x807FFFECu);
    p.stream = kStream;
    read_event(kVoicedPlayer, {60, 0x05});
    EXPECT_EQ(updates_of(0, kParamStartVoice), (std::vector<QueuedUpdate>{{kParamStartVoice, 0x807FFFECu, 0}}));
}

TEST_F(SequencerTest, CommandsBeforeANoteRunThroughTheHandlerTable) {
    // 0x9B: velocity 0x40; 0x8D: transpose -2.
    read_event(kVoicedPlayer, {0x9B, 0x40, 0x8D, 0xFE, 60, 0x05});
    EXPECT_EQ(voiced().velocity, 0x40);
    EXPECT_EQ(bits(voiced().note_pitch), bits(59.0f));
    EXPECT_EQ(voiced().stream, kStream + 6);
}

// A note on a control player would address a voice before the voice array: it keeps the stream's
// time and sounds nothing.
TEST_F(SequencerTest, ANoteOnAControlPlayerTouchesNoVoice) {
    const velm_sound_player control = player(kControlPlayer);
    control.note_pitch = 1.5f;
    // Where the voice before the array would be, a voice that would show any operation on it.
    constexpr std::int32_t kVoiceBeforeTheArray = kControlPlayer - 4;
    bind_voice(kVoiceBeforeTheArray);
    read_event(kControlPlayer, {60, 0x04});
    EXPECT_EQ(control.stream, kStream + 2);
    EXPECT_EQ(control.next_event, 4 * 256);
    EXPECT_EQ(control.pending_wave, 0u);
    EXPECT_EQ(control.voice_on, 0);
    EXPECT_EQ(bits(control.note_pitch), bits(1.5f));
    EXPECT_TRUE(no_voice_touched());
    EXPECT_TRUE(updates_of(kVoiceBeforeTheArray).empty());
}

class SeqUpdate : public SequencerTest {
protected:
    SeqUpdate() {
        // A request queue with nothing in it.
        mem.set_u32(kQueueEntries, 0x80460000);
        mem.set_s32(kQueueSize, 64);
        for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
            if (i != kVoicedPlayer) {
                player(i).stream = 0;
            }
        }
        const velm_sound_player p = voiced();
        p.position = 0;
        p.next_event = 0;
    }
    std::uint32_t update() { return call(velm_seq_update, {kSeqClient}).v0(); }
};

TEST_F(SeqUpdate, ReadsEveryEventWhoseTimeTheClockPassedAndReturnsThePeriod) {
    put_bytes(kStream, {60, 1, 62, 1, 64, 16});
    EXPECT_EQ(update(), static_cast<std::uint32_t>(kPeriod));
    const velm_sound_player p = voiced();
    EXPECT_EQ(p.position, 409);
    EXPECT_EQ(p.stream, kStream + 4) << "two events of one tick each within 409 units";
    EXPECT_EQ(p.next_event, 512);
    EXPECT_EQ(p.note_start, 256);
    EXPECT_EQ(p.note_age, (409 - 256) >> 8);
    EXPECT_EQ(p.pending_wave, kWaves[2]) << "the second note waits for its voice to fall silent";
    EXPECT_TRUE(updates_of(0, kParamSetPitch).empty()) << "no pitch while a wave is pending";

    update();
    EXPECT_EQ(p.position, 818);
    EXPECT_EQ(p.stream, kStream + 6);
    EXPECT_EQ(updates_of(0, kParamStartVoice).size(), 3u) << "the pending wave, then the next note at once";
    EXPECT_EQ(updates_of(0, kParamSetPitch).size(), 1u) << "the sounding voice got its pitch";
}

// Notes of length 0 never move the event time past the clock.
TEST_F(SeqUpdate, AnEndlessLoopOfNotesOfLength0EndsTheStream) {
    put_bytes(kStream, {0x95, 0x00, 60, 0x00, 0x96});
    EXPECT_EQ(update(), static_cast<std::uint32_t>(kPeriod));
    EXPECT_EQ(voiced().stream, 0u);
    EXPECT_EQ(voiced().voice_on, 0) << "each note restarted the voice; the end stopped it";
}

TEST_F(SeqUpdate, PausedAndHeldPlayersAreNotRead) {
    put_bytes(kStream, {60, 1});
    voiced().flags = kPlayerPaused;
    update();
    EXPECT_EQ(voiced().position, 0);
    voiced().flags = 0;
    voiced().duration = kHeldEvent;
    update();
    EXPECT_EQ(voiced().position, 409) << "a held player's clock runs";
    EXPECT_EQ(voiced().stream, kStream);
}

TEST_F(SeqUpdate, AFadeThatRunsOutEndsThePlayerAndStopsItsVoice) {
    put_bytes(kStream, {60, 0x7F});
    const velm_sound_player p = voiced();
    p.next_event = 0x10000;
    p.handle = 5;
    p.voice_on = 1;
    p.fade = 0;
    p.fade_length = 1;
    update();
    EXPECT_EQ(p.stream, 0u);
    EXPECT_EQ(p.handle, 0u);
    EXPECT_EQ(p.voice_on, 0);
    EXPECT_EQ(updates_of(0, kParamStopVoice).size(), 1u);
}

TEST_F(SeqUpdate, QueuedRequestsAreHandledFirst) {
    put_bytes(kStream, {60, 1});
    voiced().flags = kPlayerPaused;
    voiced().handle = 6;
    const std::uint32_t request = 0x80470000;
    mem.set_u8(request, kRequestResume);
    mem.set_u32(request + 4, 6);
    ASSERT_EQ(call(velm_sound_queue_post, {request}).v0(), 1u);
    update();
    EXPECT_EQ(voiced().flags, 0u);
    EXPECT_EQ(voiced().position, 409) << "resumed in the same call";
}

class SeqVoice : public SequencerTest {
protected:
    void volume() { call(velm_seq_voice_volume, {player_at(kVoicedPlayer), 0}); }
    void pitch(float offset) {
        call().arg(player_at(kVoicedPlayer)).arg(0u).arg_float_bits(offset).call(velm_seq_voice_pitch);
    }
    void plant_ratio_polynomials() {
        const double rising[] = {0.6931, 1.0, 0.2402, 0.0555, 0.00961, 0.001333, 0.000154};
        const double falling[] = {0.7, 1.0, 0.25, 0.05, 0.01, 0.001, 0.0001};
        for (std::uint32_t i = 0; i < 7; ++i) {
            mem.set_f64(kRatioRising + 8 * i, rising[i]);
            mem.set_f64(kRatioFalling + 8 * i, falling[i]);
        }
        mem.set_f64(kRatioFallingNumerator, 2.0);
        mem.set_f64(kPitchScale, 1.0 / 12.0);
        mem.set_f64(kPitchRatioLimit, 1000.0);
    }
};

struct SeqVolumeCase {
    std::uint8_t expression, level, velocity;
    std::int16_t volume;
    std::uint16_t master;
    std::int32_t fade, fade_length;
    std::uint32_t sent;
};

class SeqVolume : public SeqVoice, public ::testing::WithParamInterface<SeqVolumeCase> {};

TEST_P(SeqVolume, MultipliesTheLevelsCapsAndScales) {
    const SeqVolumeCase c = GetParam();
    const velm_sound_player p = voiced();
    p.expression = c.expression;
    p.envelope_level = c.level;
    p.velocity = c.velocity;
    p.volume = c.volume;
    p.fade = c.fade;
    p.fade_length = c.fade_length;
    mem.set_u16(kMusicMasterVolume, c.master);
    mem.set_u16(kEffectsMasterVolume, 1);
    volume();
    EXPECT_EQ(p.volume_sent, c.sent);
    EXPECT_EQ(updates_of(0, kParamSetVolume), (std::vector<QueuedUpdate>{{kParamSetVolume, c.sent, kPeriodRamp}}));
    volume();
    EXPECT_EQ(updates_of(0, kParamSetVolume).size(), 1u) << "an unchanged volume is not sent again";
}

INSTANTIATE_TEST_SUITE_P(Levels, SeqVolume,
                         ::testing::Values(SeqVolumeCase{127, 127, 127, 128, 0x7FFF, -1, 1, 32004},
                                           SeqVolumeCase{127, 127, 127, 128, 0x8000, -1, 1, 32005},
                                           SeqVolumeCase{127, 127, 127, 255, 0x8000, -1, 1, 0x7FFF},
                                           SeqVolumeCase{127, 127, 127, 128, 0x8000, 1, 4, 8001},
                                           SeqVolumeCase{100, 50, 20, 128, 0x4000, -1, 1, 781}));

TEST_F(SeqVoice, TheEffectsMasterVolumeServesEffectPlayers) {
    const velm_sound_player p = voiced();
    p.effect_table = 0x80480000;
    p.envelope_level = 127;
    p.velocity = 127;
    mem.set_u16(kEffectsMasterVolume, 0x4000);
    mem.set_u16(kMusicMasterVolume, 0x8000);
    volume();
    EXPECT_EQ(p.volume_sent, 32005 / 2);
}

TEST_F(SeqVoice, PanIsScaledAndSentWhenItChanges) {
    const velm_sound_player p = voiced();
    p.pan = 100;
    p.pan_scale = 64;
    volume();
    EXPECT_EQ(p.pan_sent, 50);
    EXPECT_EQ(updates_of(0, kParamSetPan), (std::vector<QueuedUpdate>{{kParamSetPan, 50, 0}}));
}

struct GlideCase {
    std::uint16_t age;
    float pitch;
};

class SeqGlide : public SeqVoice, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(SeqGlide, GlidesFromTheLastPitchOverItsTicks) {
    const GlideCase c = GetParam();
    plant_ratio_polynomials();
    const velm_sound_player p = voiced();
    p.note_pitch = 64.0f;
    p.glide_from = 60.0f;
    p.glide_time = 4;
    p.note_age = c.age;
    pitch(0.0f);
    EXPECT_EQ(bits(p.glide_reached), bits(c.pitch));
    EXPECT_EQ(bits(p.pitch_sent), bits(c.pitch));
}

INSTANTIATE_TEST_SUITE_P(Ticks, SeqGlide,
                         ::testing::Values(GlideCase{0, 60.0f}, GlideCase{1, 61.0f}, GlideCase{3, 63.0f},
                                           GlideCase{4, 64.0f}, GlideCase{9, 64.0f}));

// Expected ratios from a script doing the powers in single and the terms in double precision.
TEST_F(SeqVoice, ThePitchGoesToTheVoiceAsARatioOnlyWhenItChanges) {
    plant_ratio_polynomials();
    const velm_sound_player p = voiced();
    p.note_pitch = 50.0f;
    p.bend_offset = 0.75f;
    pitch(0.5f);
    EXPECT_EQ(bits(p.pitch_sent), bits(51.25f));
    p.note_pitch = 61.3f;
    p.bend_offset = 0.0f;
    pitch(0.0f);
    const auto sent = updates_of(0, kParamSetPitch);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].value, 0x42007F39u);
    pitch(0.0f);
    EXPECT_EQ(updates_of(0, kParamSetPitch).size(), 2u);
    p.note_pitch = -5.5f;
    pitch(0.0f);
    EXPECT_EQ(updates_of(0, kParamSetPitch).back().value, 0x3FB9B125u) << "below 0: the numerator over the "
                                                                          "falling polynomial";
}

TEST_F(SeqVoice, ARatioOutOfRangeIsReplacedAndATooHighOneSilencesTheNote) {
    plant_ratio_polynomials();
    const velm_sound_player p = voiced();
    p.velocity = 90;
    mem.set_f64(kPitchRatioLimit, 2.5);
    p.note_pitch = 61.3f;
    pitch(0.0f);
    EXPECT_EQ(updates_of(0, kParamSetPitch).back().value, bits(2.0f));
    EXPECT_EQ(p.velocity, 0);
    mem.set_f64(kRatioRising + 8, -1000.0);
    p.note_pitch = 30.0f;
    pitch(0.0f);
    EXPECT_EQ(updates_of(0, kParamSetPitch).back().value, bits(1.0f));
    EXPECT_EQ(bits(call_f(velm_seq_pitch_ratio, 0.0f)), bits(1.0f));
}

TEST_F(SeqVoice, ANaNPitchIsAlwaysSent) {
    plant_ratio_polynomials();
    voiced().note_pitch = std::bit_cast<float>(0x7FC00000u);
    pitch(0.0f);
    pitch(0.0f);
    EXPECT_EQ(updates_of(0, kParamSetPitch).size(), 2u);
}

struct GateCase {
    std::uint16_t duration;
    std::uint16_t fixed_length;
    std::uint16_t gap;
    std::int32_t note_off;
};

class SeqGate : public SeqVoice, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SeqGate, SetsTheNoteOffAndRestartsTheEnvelope) {
    const GateCase c = GetParam();
    const velm_sound_player p = voiced();
    p.note_start = 0x1000;
    p.next_event = 0x5000;
    p.duration = c.duration;
    p.fixed_length = c.fixed_length;
    p.gap = c.gap;
    p.level0 = 12;
    p.envelope_speed = 3;
    call(velm_seq_note_gate, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.note_off, c.note_off);
    EXPECT_EQ(p.envelope_level, 12);
    EXPECT_EQ(p.envelope_speed_copy, 3);
    EXPECT_EQ(p.envelope_stage, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SeqGate,
                         ::testing::Values(GateCase{0x7FFF, 3, 2, static_cast<std::int32_t>(0x1000 + 0x7FFFFFFFu)},
                                           GateCase{64, 3, 2, 0x1000 + 3 * 256}, GateCase{64, 0, 2, 0x5000 - 2 * 256}));

struct EnvelopeCase {
    const char* name;
    std::uint8_t stage;
    std::int32_t ticks;  // since the note start
    std::int32_t note_off_ticks;
    std::uint8_t stage_after;
    std::uint8_t level_after;
};

class SeqEnvelope : public SeqVoice, public ::testing::WithParamInterface<EnvelopeCase> {};

// Speed 2 (scale 512): two ticks per envelope step. Levels 10 -> 100 over 4 steps (22.5 a step),
// -> 60 over 5 steps (-8 a step), a release from 80 over 7 steps at 0.1 of it a step.
TEST_P(SeqEnvelope, StepsThroughTheStages) {
    const EnvelopeCase c = GetParam();
    const velm_sound_player p = voiced();
    p.envelope_speed = 2;
    p.envelope_scale = 512;
    p.level0 = 10;
    p.level1 = 100;
    p.level2 = 60;
    p.time1 = 4;
    p.time2 = 5;
    p.time3 = 7;
    p.rise_rate1 = 22.5f;
    p.rise_rate2 = -8.0f;
    p.release_rate = 0.1f;
    p.envelope_stage = c.stage;
    p.envelope_level = 80;
    p.release_level = 80;
    p.note_start = 0x4000;
    p.position = 0x4000 + c.ticks * 256 + 17;
    p.note_off = 0x4000 + c.note_off_ticks * 256;
    call(velm_seq_envelope_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.envelope_stage, c.stage_after) << c.name;
    EXPECT_EQ(p.envelope_level, c.level_after) << c.name;
    EXPECT_EQ(p.envelope_speed_copy, 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Stages, SeqEnvelope,
                         ::testing::Values(EnvelopeCase{"attack, step 1", 1, 3, 100, 1, 32},
                                           EnvelopeCase{"attack reaches its end", 1, 8, 100, 2, 100},
                                           EnvelopeCase{"decay, step 3", 2, 10, 100, 2, 76},
                                           EnvelopeCase{"decay reaches sustain", 2, 14, 100, 3, 60},
                                           EnvelopeCase{"sustain holds", 3, 40, 100, 3, 80},
                                           EnvelopeCase{"release, step 2", 4, 20, 16, 4, 64},
                                           EnvelopeCase{"release ends", 4, 40, 16, 5, 0},
                                           EnvelopeCase{"the note-off time starts the release", 3, 20, 16, 4, 64}));

struct SweepCase {
    std::uint8_t pan;
    std::uint8_t down;
    std::uint8_t speed;
    std::int32_t ticks;
    std::uint8_t pan_after;
    std::uint8_t down_after;
    std::uint8_t phase_after;
};

class SeqPanSweep : public SeqVoice, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SeqPanSweep, MovesThePanTickByTickAndTurnsAtTheEnds) {
    const SweepCase c = GetParam();
    const velm_sound_player p = voiced();
    p.pan = c.pan;
    p.auto_pan_down = c.down;
    p.auto_pan_speed = c.speed;
    p.auto_pan_phase = 0;
    p.auto_pan_time = 0;
    p.position = c.ticks * 256;
    call(velm_seq_pan_sweep_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.pan, c.pan_after);
    EXPECT_EQ(p.auto_pan_down, c.down_after);
    EXPECT_EQ(p.auto_pan_phase, c.phase_after);
    EXPECT_EQ(p.auto_pan_time, c.ticks * 256);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SeqPanSweep,
                         ::testing::Values(SweepCase{126, 0, 64, 3, 126, 1, 0}, SweepCase{2, 1, 64, 3, 1, 0, 0},
                                           SweepCase{60, 0, 32, 3, 61, 0, 32}, SweepCase{60, 1, 200, 1, 57, 1, 8}));

TEST_F(SeqVoice, APanSweepRestartsFromTheNoteStartTowardsTheFarSide) {
    const velm_sound_player p = voiced();
    p.note_start = 0x2300;
    p.pan = 100;
    p.auto_pan_phase = 9;
    call(velm_seq_pan_sweep_reset, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.auto_pan_time, 0x2300);
    EXPECT_EQ(p.auto_pan_phase, 0);
    EXPECT_NE(p.auto_pan_down, 0);
    p.pan = 30;
    call(velm_seq_pan_sweep_reset, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.auto_pan_down, 0);
}

TEST_F(SeqVoice, ATrillAlternatesBetweenItsIntervalAndThePlainPitch) {
    const velm_sound_player p = voiced();
    p.trill_interval = -3;
    p.trill_on_time = 2;
    p.trill_off_time = 5;
    p.trill_countdown = 1;
    p.trill_offset = 0;
    std::vector<float> offsets;
    for (int frame = 0; frame < 9; ++frame) {
        offsets.push_back(call(velm_seq_trill_step, {player_at(kVoicedPlayer)}).f0());
    }
    const std::vector<float> expected{-3, -3, 0, 0, 0, 0, 0, -3, -3};
    EXPECT_EQ(offsets, expected);
}

TEST_F(SeqVoice, VibratoWaitsForItsDelay) {
    const velm_sound_player p = voiced();
    p.vibrato_delay = 5;
    p.note_age = 5;
    p.vibrato_offset = 0.75f;
    p.vibrato_depth = 2.0f;
    p.vibrato_speed = 0.0f;
    EXPECT_EQ(bits(call(velm_seq_vibrato_step, {player_at(kVoicedPlayer)}).f0()), bits(0.0f));
    EXPECT_EQ(bits(p.vibrato_offset), bits(0.75f)) << "kept before the delay";
    p.note_age = 6;
    EXPECT_EQ(bits(call(velm_seq_vibrato_step, {player_at(kVoicedPlayer)}).f0()), bits(0.0f));
    EXPECT_EQ(bits(p.vibrato_offset), bits(0.0f)) << "depth x sin(0)";
}

TEST_F(SeqVoice, TheExpressionStreamStepsOncePerTick) {
    const velm_sound_player p = voiced();
    put_bytes(kStream + 0x100, {0x10, 0x20, 0x85, 0x03, 0x86, 0x81, 0x02});
    p.expression_stream = kStream + 0x100;
    p.expression_steps = 1;
    p.expression_time = 0;
    p.position = 3 * 256;
    call(velm_seq_volume_stream_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.expression, 5);
    EXPECT_EQ(p.expression_steps, 5) << "a wait of 3 + 2 ticks";
    EXPECT_EQ(p.expression_stream, kStream + 0x104);
    EXPECT_EQ(p.expression_time, 3 * 256);
    p.position = 8 * 256;
    call(velm_seq_volume_stream_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.expression, 6);
    EXPECT_EQ(p.expression_steps, 0x102 + 2);
    EXPECT_EQ(p.expression_stream, kStream + 0x107);
}

// A jump's expression and bend operands of 0xFFF0 on a track whose bases are 0 leave those streams
// at 0x0000FFF0: each ends there, and the note stream and the last values stay.
TEST_F(SeqVoice, AnExpressionOrBendStreamThatLeavesGuestRamEnds) {
    const velm_sound_player p = voiced();
    p.expression = 0x33;
    p.bend_value = 1.5f;
    p.expression_base = 0;
    p.bend_base = 0;
    put_bytes(kStream, {0xA1, 0x00, 0x10, 0xFF, 0xF0, 0xFF, 0xF0});
    p.stream_base = kStream;
    call().arg(p.address()).arg(kStream + 1).call(velm_seq_cmd_jump);
    ASSERT_EQ(p.expression_stream, 0x0000FFF0u);
    ASSERT_EQ(p.bend_stream, 0x0000FFF0u);
    p.position = 4 * 256;
    call(velm_seq_volume_stream_step, {player_at(kVoicedPlayer)});
    call(velm_seq_pitch_stream_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(p.expression_stream, 0u);
    EXPECT_EQ(p.bend_stream, 0u);
    EXPECT_EQ(p.expression, 0x33);
    EXPECT_EQ(bits(p.bend_value), bits(1.5f));
    EXPECT_EQ(p.stream, kStream);
}

TEST_F(SeqVoice, TheBendStreamSetsItsValueLessTheCentre) {
    const velm_sound_player p = voiced();
    mem.set_f64(kBendCentreLong, 32.0);
    mem.set_f64(kBendCentreShort, 16.0);
    put_bytes(kStream + 0x100, {0xC0, 0x05, 0x50});
    p.bend_stream = kStream + 0x100;
    p.bend_steps = 1;
    p.bend_time = 0;
    p.position = 1;
    call(velm_seq_pitch_stream_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(bits(p.bend_value), bits(32.0f));
    EXPECT_EQ(bits(p.bend_offset), bits(1.0f)) << "times the bend range 1/32";
    EXPECT_EQ(p.bend_steps, 7);
    p.position = 7 * 256 + 1;
    call(velm_seq_pitch_stream_step, {player_at(kVoicedPlayer)});
    EXPECT_EQ(bits(p.bend_value), bits(64.0f));
    EXPECT_EQ(p.bend_steps, 1);
    EXPECT_EQ(p.bend_stream, kStream + 0x103);
}

}  // namespace
