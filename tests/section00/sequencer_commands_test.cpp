// The sequencer's command handlers: each consumes exactly its operands and changes its player as
// the stream says; loops nest four deep, and what lies outside the four loop frames is ignored.
#include "game/section00/sequencer_commands.h"

#include "game/section00/sequencer.h"
#include "game/section00/sound_players.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::SoundTest;

constexpr std::uint32_t kCommandStream = 0x80400000;
constexpr std::uint32_t kCommandSong = 0x80410000;
constexpr std::uint32_t kEffectTable = 0x80420000;

class SeqCommandTest : public SoundTest {
protected:
    SeqCommandTest() {
        // Distinct constants, so that a handler reading its neighbour's shows.
        mem.set_f64(kEnvelopeRise1, 1.5);
        mem.set_f64(kEnvelopeRise2, 2.5);
        mem.set_f64(kEnvelopeRelease, 1.0);
        mem.set_f64(kVibratoDepthDivisor, 16.0);
        mem.set_f64(kVibratoSpeed, 0.5);
        mem.set_f64(kInvertedVibratoDepthDivisor, 32.0);
        mem.set_f64(kInvertedVibratoSpeed, 0.25);
        mem.set_f64(kDetuneDivisor, 64.0);
        mem.set_f64(kBendRangeStep, 0.125);
        mem.set_u32(kCommandSong + 0x18, 0x80411000);
        mem.set_u32(kCommandSong + 0x1C, 0x80412000);
        for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
            call(velm_seq_player_reset, {player_at(i)});
        }
        p().song = kCommandSong;
    }
    velm_sound_player p() const { return player(4); }
    // Runs `handler` on player 4 with its operands at kCommandStream; the address it returns, from kCommandStream.
    std::int64_t run(guest_func handler, const std::vector<std::uint8_t>& operands) {
        put_bytes(kCommandStream, operands);
        const std::uint32_t next = call(handler, {player_at(4), kCommandStream}).v0();
        return next == 0 ? -1 : static_cast<std::int64_t>(next) - kCommandStream;
    }
};

struct CommandCase {
    std::string name;
    guest_func handler;
    std::vector<std::uint8_t> operands;
    std::int64_t consumed;
    std::function<void(const velm_sound_player&)> prepare;
    std::function<void(const velm_sound_player&)> expect;
};

void nothing(const velm_sound_player&) {}

class SeqCommands : public SeqCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SeqCommands, ConsumeTheirOperandsAndSetTheirFields) {
    const CommandCase& c = GetParam();
    c.prepare(p());
    EXPECT_EQ(run(c.handler, c.operands), c.consumed) << c.name;
    c.expect(p());
}

std::vector<CommandCase> command_cases() {
    return {
        {"end",
         velm_seq_cmd_end,
         {},
         -1,
         [](const velm_sound_player& p) {
             p.pending_wave = 1;
             p.bend_stream = 2;
             p.expression_stream = 3;
             p.handle = 4;
             p.effect_table = 6;
             p.stream_base = 7;
         },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.pending_wave, 0u);
             EXPECT_EQ(p.bend_stream, 0u);
             EXPECT_EQ(p.expression_stream, 0u);
             EXPECT_EQ(p.handle, 0u);
             EXPECT_EQ(p.song, 0u);
             EXPECT_EQ(p.effect_table, 0u);
             EXPECT_EQ(p.stream_base, 7u);
         }},
        {"instrument, one-byte varlen",
         velm_seq_cmd_instrument,
         {0x05, 0xEE},
         1,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.instrument, 5); }},
        {"instrument, varlen 0x80 0x00",
         velm_seq_cmd_instrument,
         {0x80, 0x00},
         2,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.instrument, 0); }},
        {"instrument, varlen 0xFF 0xFF",
         velm_seq_cmd_instrument,
         {0xFF, 0xFF},
         2,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.instrument, 0x7FFF); }},
        {"glide starts from the current note",
         velm_seq_cmd_glide,
         {6},
         1,
         [](const velm_sound_player& p) { p.note_pitch = 62.5f; },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.glide_time, 6);
             EXPECT_EQ(bits(p.glide_reached), bits(62.5f));
         }},
        {"glide of 0 keeps the glide source",
         velm_seq_cmd_glide,
         {0},
         1,
         [](const velm_sound_player& p) {
             p.note_pitch = 62.5f;
             p.glide_reached = 1.25f;
         },
         [](const velm_sound_player& p) { EXPECT_EQ(bits(p.glide_reached), bits(1.25f)); }},
        {"glide off",
         velm_seq_cmd_glide_off,
         {},
         0,
         [](const velm_sound_player& p) { p.glide_time = 9; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.glide_time, 0); }},
        {"envelope",
         velm_seq_cmd_envelope,
         {3, 10, 4, 110, 5, 60, 7},
         7,
         nothing,
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.envelope_speed, 3);
             EXPECT_EQ(p.envelope_scale, 341);
             EXPECT_EQ(p.level0, 10);
             EXPECT_EQ(p.time1, 4);
             EXPECT_EQ(p.level1, 110);
             EXPECT_EQ(p.time2, 5);
             EXPECT_EQ(p.level2, 60);
             EXPECT_EQ(p.time3, 7);
             // (1.5 / 4) x 100, (2.5 / 5) x -50 and 1 / 7, each in double and stored as float.
             EXPECT_EQ(bits(p.rise_rate1), 0x42160000u);
             EXPECT_EQ(bits(p.rise_rate2), 0xC1C80000u);
             EXPECT_EQ(bits(p.release_rate), 0x3E124925u);
         }},
        {"envelope with a speed and times of 0",
         velm_seq_cmd_envelope,
         {0, 0, 0, 30, 0, 30, 0},
         7,
         nothing,
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.envelope_speed, 1);
             EXPECT_EQ(p.envelope_scale, 1024);
             EXPECT_EQ(p.time1, 1);
             EXPECT_EQ(p.time2, 1);
             EXPECT_EQ(p.time3, 1);
             EXPECT_EQ(bits(p.rise_rate1), bits(45.0f));
             EXPECT_EQ(bits(p.rise_rate2), bits(0.0f));
         }},
        {"gap",
         velm_seq_cmd_gap,
         {9},
         1,
         [](const velm_sound_player& p) { p.fixed_length = 30; },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.gap, 9);
             EXPECT_EQ(p.fixed_length, 0);
         }},
        {"length, high byte first",
         velm_seq_cmd_length,
         {0x01, 0x02},
         2,
         [](const velm_sound_player& p) { p.gap = 4; },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.fixed_length, 0x0102);
             EXPECT_EQ(p.gap, 0);
         }},
        {"vibrato",
         velm_seq_cmd_vibrato,
         {2, 8, 4},
         3,
         nothing,
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.vibrato_delay, 2);
             EXPECT_EQ(p.vibrato_period, 8);
             EXPECT_EQ(bits(p.vibrato_depth), bits(0.25f));
             EXPECT_EQ(bits(p.vibrato_speed), bits(0.0625f));
         }},
        {"inverted vibrato",
         velm_seq_cmd_vibrato_inverted,
         {2, 8, 4},
         3,
         nothing,
         [](const velm_sound_player& p) {
             EXPECT_EQ(bits(p.vibrato_depth), bits(-0.125f));
             EXPECT_EQ(bits(p.vibrato_speed), bits(0.03125f));
         }},
        {"vibrato off keeps the depth",
         velm_seq_cmd_vibrato_off,
         {},
         0,
         [](const velm_sound_player& p) {
             p.vibrato_period = 8;
             p.vibrato_offset = 0.5f;
             p.vibrato_depth = 0.75f;
         },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.vibrato_period, 0);
             EXPECT_EQ(bits(p.vibrato_offset), bits(0.0f));
             EXPECT_EQ(bits(p.vibrato_depth), bits(0.75f));
         }},
        {"default duration",
         velm_seq_cmd_default_duration,
         {0x81, 0x10},
         2,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.default_duration, 0x110); }},
        {"default duration off",
         velm_seq_cmd_default_duration_off,
         {},
         0,
         [](const velm_sound_player& p) { p.default_duration = 5; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.default_duration, 0); }},
        {"duration next",
         velm_seq_cmd_duration_next,
         {},
         0,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.duration_next, 1); }},
        {"transpose",
         velm_seq_cmd_transpose,
         {0xF4},
         1,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.transpose, -12); }},
        {"transpose ignored",
         velm_seq_cmd_transpose_ignore,
         {},
         0,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.transpose_ignore, 1); }},
        {"detune replaces the earlier detune and keeps the game's pitch",
         velm_seq_cmd_detune,
         {0xF0},
         1,
         [](const velm_sound_player& p) {
             p.detune = 0.5f;
             p.pitch_offset = 2.0f;
         },
         [](const velm_sound_player& p) {
             EXPECT_EQ(bits(p.detune), bits(-0.25f));
             EXPECT_EQ(bits(p.pitch_offset), bits(1.25f));
         }},
        {"legato on",
         velm_seq_cmd_legato_on,
         {},
         0,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.legato, 1); }},
        {"legato off",
         velm_seq_cmd_legato_off,
         {},
         0,
         [](const velm_sound_player& p) { p.legato = 1; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.legato, 0); }},
        {"hold wave on",
         velm_seq_cmd_hold_wave_on,
         {},
         0,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.hold_wave, 1); }},
        {"hold wave off",
         velm_seq_cmd_hold_wave_off,
         {},
         0,
         [](const velm_sound_player& p) { p.hold_wave = 1; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.hold_wave, 0); }},
        {"trill",
         velm_seq_cmd_trill,
         {0xFD, 4, 6},
         3,
         nothing,
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.trill_interval, -3);
             EXPECT_EQ(p.trill_on_time, 4);
             EXPECT_EQ(p.trill_off_time, 6);
         }},
        {"trill off",
         velm_seq_cmd_trill_off,
         {},
         0,
         [](const velm_sound_player& p) { p.trill_on_time = 4; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.trill_on_time, 0); }},
        {"velocity per note",
         velm_seq_cmd_velocity_per_note,
         {},
         0,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.velocity_per_note, 1); }},
        {"velocity per note off",
         velm_seq_cmd_velocity_per_note_off,
         {},
         0,
         [](const velm_sound_player& p) { p.velocity_per_note = 1; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.velocity_per_note, 0); }},
        {"velocity",
         velm_seq_cmd_velocity,
         {0x44},
         1,
         [](const velm_sound_player& p) { p.velocity_per_note = 1; },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.default_velocity, 0x44);
             EXPECT_EQ(p.velocity_per_note, 0);
         }},
        {"pan 255", velm_seq_cmd_pan, {255}, 1, nothing, [](const velm_sound_player& p) { EXPECT_EQ(p.pan, 127); }},
        {"pan 1", velm_seq_cmd_pan, {1}, 1, nothing, [](const velm_sound_player& p) { EXPECT_EQ(p.pan, 0); }},
        {"skip two bytes", velm_seq_cmd_skip2, {0x90, 0x91}, 2, nothing, nothing},
        {"drum map",
         velm_seq_cmd_drum_map,
         {0x81, 0x01},
         2,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.drum_map, 0x80412000u + 6 * 0x101); }},
        {"drum map off",
         velm_seq_cmd_drum_map_off,
         {},
         0,
         [](const velm_sound_player& p) { p.drum_map = 9; },
         [](const velm_sound_player& p) { EXPECT_EQ(p.drum_map, 0u); }},
        {"debug mark", velm_seq_cmd_debug_mark, {7}, 1, nothing, nothing},
        {"jump moves all three streams",
         velm_seq_cmd_jump,
         {0x01, 0x02, 0x00, 0x30, 0x00, 0x44},
         0x102 - 0x400000,
         [](const velm_sound_player& p) {
             p.stream_base = 0x80000000;
             p.expression_base = 0x80500000;
             p.bend_base = 0x80600000;
             p.expression_steps = 9;
             p.bend_steps = 8;
             p.expression_time = 1234;
             p.bend_time = 5678;
         },
         [](const velm_sound_player& p) {
             EXPECT_EQ(p.expression_stream, 0x80500030u);
             EXPECT_EQ(p.bend_stream, 0x80600044u);
             EXPECT_EQ(p.expression_steps, 1);
             EXPECT_EQ(p.bend_steps, 1);
             EXPECT_EQ(p.expression_time, 1234);
             EXPECT_EQ(p.bend_time, 5678);
         }},
        {"reverb send",
         velm_seq_cmd_reverb,
         {0x33},
         1,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.reverb_send, 0x33); }},
        {"expression",
         velm_seq_cmd_expression,
         {0x55},
         1,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.expression, 0x55); }},
        {"bend range recomputes the bend offset",
         velm_seq_cmd_bend_range,
         {12},
         1,
         [](const velm_sound_player& p) { p.bend_value = 2.0f; },
         [](const velm_sound_player& p) {
             EXPECT_EQ(bits(p.bend_range), bits(1.5f));
             EXPECT_EQ(bits(p.bend_offset), bits(3.0f));
         }},
        {"auto pan",
         velm_seq_cmd_auto_pan,
         {32},
         1,
         nothing,
         [](const velm_sound_player& p) { EXPECT_EQ(p.auto_pan_speed, 32); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Handlers, SeqCommands, ::testing::ValuesIn(command_cases()));

TEST_F(SeqCommandTest, AnEnvelopeNumberLoadsThatRecordOfTheSongsTable) {
    put_bytes(0x80411000 + 7 * 2, {4, 20, 2, 120, 3, 90, 5});
    EXPECT_EQ(run(velm_seq_cmd_envelope_select, {0x02}), 1);
    EXPECT_EQ(p().envelope_speed, 4);
    EXPECT_EQ(p().level0, 20);
    EXPECT_EQ(p().level2, 90);
    EXPECT_EQ(p().time3, 5);
}

struct TempoCase {
    std::int32_t rate;
    std::int16_t scale;
    std::uint16_t base;
    std::uint16_t tempo;
};

class SeqTempo : public SeqCommandTest, public ::testing::WithParamInterface<TempoCase> {};

TEST_P(SeqTempo, SetsEveryPlayerOfTheSong) {
    const TempoCase c = GetParam();
    mem.set_s32(kSeqRate, c.rate);
    p().tempo_scale = c.scale;
    player(6).song = kCommandSong;
    player(5).song = kCommandSong + 4;
    EXPECT_EQ(run(velm_seq_cmd_tempo, {120}), 1);
    for (const std::int32_t i : {4, 6}) {
        EXPECT_EQ(player(i).base_tempo, c.base) << i;
        EXPECT_EQ(player(i).tempo, c.tempo) << i;
    }
    EXPECT_EQ(player(5).tempo, 409) << "another song keeps its tempo";
}

INSTANTIATE_TEST_SUITE_P(Rates, SeqTempo,
                         ::testing::Values(TempoCase{60, 128, 409, 409}, TempoCase{50, 128, 491, 491},
                                           TempoCase{60, 64, 409, 204}));

TEST_F(SeqCommandTest, TheTempoOfAnEffectPlayerIsItsOwnAndUnscaled) {
    p().song = 0;
    p().effect_table = kEffectTable;
    p().tempo_scale = 64;
    player(5).song = 0;
    EXPECT_EQ(run(velm_seq_cmd_tempo, {100}), 1);
    EXPECT_EQ(p().tempo, 24576 * 100 / 120 / 60);
    EXPECT_EQ(player(5).tempo, 409);
}

struct RandomCommandCase {
    guest_func handler;
    std::uint8_t range;
    std::uint8_t base;
    std::uint8_t result;
};

class SeqRandomCommands : public SeqCommandTest, public ::testing::WithParamInterface<RandomCommandCase> {};

// The register 0x12345678 gives 0.20444 of the range (see the random number tests).
TEST_P(SeqRandomCommands, StoreTheBasePlusARandomShareOfTheRange) {
    const RandomCommandCase c = GetParam();
    mem.set_u32(kSeqRandomState, 0x12345678);
    EXPECT_EQ(run(c.handler, {c.range, c.base}), 2);
    const std::uint8_t fields[] = {static_cast<std::uint8_t>(p().transpose.get()), p().expression, p().pan};
    const std::uint8_t got = c.handler == velm_seq_cmd_random_transpose    ? fields[0]
                             : c.handler == velm_seq_cmd_random_expression ? fields[1]
                                                                           : fields[2];
    EXPECT_EQ(got, c.result);
}

INSTANTIATE_TEST_SUITE_P(Fields, SeqRandomCommands,
                         ::testing::Values(RandomCommandCase{velm_seq_cmd_random_transpose, 100, 5, 25},
                                           RandomCommandCase{velm_seq_cmd_random_expression, 0, 77, 77},
                                           RandomCommandCase{velm_seq_cmd_random_pan, 7, 255, 0}));

// Loops, counted by the notes a control player reads until its stream ends.
class SeqLoops : public SeqCommandTest {
protected:
    std::uint32_t notes_until_end(const std::vector<std::uint8_t>& stream, std::uint32_t limit = 1000) {
        put_bytes(kCommandStream, stream);
        const velm_sound_player control = player(1);
        control.stream = kCommandStream;
        std::uint32_t notes = 0;
        for (; notes <= limit; ++notes) {
            call(velm_seq_run_commands, {player_at(1), static_cast<std::uint32_t>(1 - 4)});
            if (control.stream == 0) {
                return notes;
            }
        }
        return notes;
    }
};

constexpr std::uint8_t kLoopStart = 0x95;
constexpr std::uint8_t kLoopEnd = 0x96;
constexpr std::uint8_t kEndCommand = 0x80;
constexpr std::uint8_t kNote = 0x3C;

TEST_F(SeqLoops, ACountPlaysTheBodyThatOftenAndNestedCountsMultiply) {
    EXPECT_EQ(notes_until_end({kLoopStart, 1, kNote, 1, kLoopEnd, kEndCommand}), 1u);
    EXPECT_EQ(notes_until_end({kLoopStart, 3, kNote, 1, kLoopEnd, kEndCommand}), 3u);
    EXPECT_EQ(notes_until_end({kLoopStart, 3, kLoopStart, 2, kNote, 1, kLoopEnd, kLoopEnd, kEndCommand}), 6u);
    EXPECT_EQ(player(1).loop_depth, 0);
}

TEST_F(SeqLoops, CountsOf255And0PlayForEver) {
    EXPECT_GT(notes_until_end({kLoopStart, 255, kNote, 1, kLoopEnd, kEndCommand}, 300), 300u);
    EXPECT_GT(notes_until_end({kLoopStart, 0, kNote, 1, kLoopEnd, kEndCommand}, 300), 300u);
}

TEST_F(SeqLoops, AFifthLoopStartAndALoopEndWithNoOpenLoopAreIgnored) {
    // The bytes after the loop frames, and the next player, must stay as they are.
    for (std::uint32_t i = 0x138; i < velm_sound_player::kSize + 8; ++i) {
        mem.set_u8(player_at(4) + i, static_cast<std::uint8_t>(i));
    }
    for (int depth = 0; depth < 5; ++depth) {
        EXPECT_EQ(run(velm_seq_cmd_loop_start, {static_cast<std::uint8_t>(2 + depth)}), 1);
    }
    EXPECT_EQ(p().loop_depth, 4);
    EXPECT_EQ(p().loop_passes[3], 5) << "the fourth loop is the innermost";
    for (std::uint32_t i = 0x138; i < velm_sound_player::kSize + 8; ++i) {
        ASSERT_EQ(mem.u8(player_at(4) + i), static_cast<std::uint8_t>(i)) << i;
    }
    p().loop_depth = 0;
    for (std::uint32_t i = 0xDC; i < 0x138; ++i) {
        mem.set_u8(player_at(4) + i, static_cast<std::uint8_t>(3 * i));
    }
    EXPECT_EQ(run(velm_seq_cmd_loop_end, {}), 0) << "the stream goes on after the loop end";
    EXPECT_EQ(p().loop_depth, 0);
    for (std::uint32_t i = 0xDC; i < 0x138; ++i) {
        ASSERT_EQ(mem.u8(player_at(4) + i), static_cast<std::uint8_t>(3 * i)) << i;
    }
}

TEST_F(SeqLoops, ALoopEndRestoresTheSecondaryStreamsSavedAtItsStart) {
    const velm_sound_player q = p();
    q.expression_stream = 0x80500010;
    q.bend_stream = 0x80600020;
    q.expression_steps = 3;
    q.bend_steps = 4;
    q.expression = 90;
    q.bend_value = 2.0f;
    q.bend_range = 0.5f;
    EXPECT_EQ(run(velm_seq_cmd_loop_start, {2}), 1);
    q.expression_stream = 0x80500099;
    q.bend_stream = 0x80600099;
    q.expression_steps = 30;
    q.bend_steps = 40;
    q.expression = 10;
    q.bend_value = 6.0f;
    q.bend_range = 0.75f;
    q.bend_offset = 9.0f;
    put_bytes(kCommandStream + 0x20, {kLoopEnd});
    EXPECT_EQ(call(velm_seq_cmd_loop_end, {player_at(4), kCommandStream + 0x21}).v0(), kCommandStream + 1);
    EXPECT_EQ(q.expression_stream, 0x80500010u);
    EXPECT_EQ(q.bend_stream, 0x80600020u);
    EXPECT_EQ(q.expression_steps, 3);
    EXPECT_EQ(q.bend_steps, 4);
    EXPECT_EQ(q.expression, 90);
    EXPECT_EQ(bits(q.bend_value), bits(2.0f));
    EXPECT_EQ(bits(q.bend_offset), bits(1.5f)) << "the saved bend value times the current range";
    EXPECT_EQ(q.loop_passes[0], 1);
}

class SeqSubSound : public SeqCommandTest {
protected:
    SeqSubSound() {
        mem.set_u32(kEffectTable + 0x18 + 8 * 3, 0x80430000);
        const velm_sound_player q = p();
        q.song = 0;
        q.effect_table = kEffectTable;
        q.handle = 9;
        q.bank = 0x80440000;
        q.priority = 3;
        q.volume = 100;
        q.pan_scale = 70;
        q.stream = 1;
        mem.set_u32(kNextHandle, 20);
    }
};

TEST_F(SeqSubSound, TheNewEffectJoinsThisSound) {
    EXPECT_EQ(run(velm_seq_cmd_start_sub_sound, {3}), 1);
    const velm_sound_player sub = player(5);
    EXPECT_EQ(sub.stream, 0x80430000u);
    EXPECT_EQ(sub.handle, 9u);
    EXPECT_EQ(sub.bank, 0x80440000u);
    EXPECT_EQ(sub.priority, 4) << "started one above its parent";
    EXPECT_EQ(sub.volume, 100);
    EXPECT_EQ(sub.pan_scale, 70);
    EXPECT_EQ(p().priority, 3);
}

TEST_F(SeqSubSound, WithNoPlayerToHaveNothingChanges) {
    for (std::int32_t i = 5; i < kPlayerTotal; ++i) {
        player(i).stream = 1;
        player(i).effect_table = kEffectTable;
        player(i).priority = 50;
        player(i).handle = 30;
    }
    EXPECT_EQ(run(velm_seq_cmd_start_sub_sound, {3}), 1);
    EXPECT_EQ(player(5).handle, 30u);
    EXPECT_EQ(p().priority, 3);
}

struct MarkerCase {
    std::uint32_t flags;
    std::uint32_t callback;
    bool called;
};

class SeqMarker : public SeqCommandTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(SeqMarker, OnlyAPlayingMasterPlayerNotifiesTheCallback) {
    const MarkerCase c = GetParam();
    constexpr std::uint32_t kCallback = 0x80450000;
    stand_in(kCallback);
    mem.set_u32(kMarkerCallback, c.callback);
    p().flags = c.flags;
    p().handle = 12;
    EXPECT_EQ(run(velm_seq_cmd_marker, {0x21, 0x81, 0x05, 0x3C}), 3);
    const auto called = calls_to(kCallback);
    ASSERT_EQ(called.size(), c.called ? 1u : 0u);
    if (c.called) {
        EXPECT_EQ(called[0].args[0], 12u);
        EXPECT_EQ(called[0].args[1], 0x21u);
    }
}

INSTANTIATE_TEST_SUITE_P(States, SeqMarker,
                         ::testing::Values(MarkerCase{kPlayerMaster, 0x80450000, true},
                                           MarkerCase{kPlayerMaster | kPlayerPaused, 0x80450000, false},
                                           MarkerCase{0, 0x80450000, false}, MarkerCase{kPlayerMaster, 0, false}));

TEST_F(SeqCommandTest, AReverbPresetIsSelectedOnlyWhileTheSwitchIsOne) {
    mem.set_u32(kReverbPresetSwitch, 0);
    EXPECT_EQ(run(velm_seq_cmd_reverb_preset, {2}), 1);
    EXPECT_EQ(reverb().delay_length, 0u) << "no preset loaded";
    mem.set_u32(kReverbPresetSwitch, 1);
    EXPECT_EQ(run(velm_seq_cmd_reverb_preset, {2}), 1);
    EXPECT_EQ(reverb().delay_length, preset_delay(2)) << "preset 2 loaded";
    EXPECT_EQ(reverb().source, reverb().address() - kAuxBusReverbOffset);
}

}  // namespace
