// Sample banks made ready once, the player reset, the choice of players for songs and effects,
// the starts, the handle flags and the sequencer's random numbers.
#include "game/section00/sound_players.h"

#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::SoundTest;

constexpr std::uint32_t kPlayerBank = 0x80320000;
constexpr std::uint32_t kSampleData = 0x00B00000;

class SoundBankTest : public SoundTest {
protected:
    // Two sounds: an ADPCM wave with a loop and a raw one whose data lies in the second region.
    void plant_bank() {
        mem.set_u32(kPlayerBank + 0x10, 0x00000005);
        mem.set_s32(kPlayerBank + 0x20, 2);
        mem.set_u32(kPlayerBank + 0x24, 0x100);
        mem.set_u32(kPlayerBank + 0x28, 0x110);
        mem.set_u32(kPlayerBank + 0x2C, 0x120);
        put_bytes(kPlayerBank + 0x100, {60, 40});
        mem.set_u32(kPlayerBank + 0x110, 0xCE000000);  // fine tuning -50
        mem.set_u32(kPlayerBank + 0x114, 0x00000000);
        mem.set_u32(kPlayerBank + 0x120, 0x200);
        mem.set_u32(kPlayerBank + 0x124, 0x240);
        wave(0x200, 0x1000, 0, 0x300, 0x380);
        wave(0x240, 0xFF000010, 1, 0, 0x390);
        mem.set_f64(kFineTuningDivisor, 100.0);
    }
    void wave(std::uint32_t offset, std::uint32_t data, std::uint8_t kind, std::uint32_t loop, std::uint32_t book) {
        mem.set_u32(kPlayerBank + offset, data);
        mem.set_u8(kPlayerBank + offset + 8, kind);
        mem.set_u8(kPlayerBank + offset + 9, 0);
        mem.set_u32(kPlayerBank + offset + 0x0C, loop);
        mem.set_u32(kPlayerBank + offset + 0x10, book);
    }
};

TEST_F(SoundBankTest, RelocationMakesAddressesAndSemitonesOnce) {
    plant_bank();
    call(velm_sound_bank_relocate, {kPlayerBank, kSampleData});
    EXPECT_EQ(mem.u32(kPlayerBank + 0x10), 0x80000005u);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x24), kPlayerBank + 0x100);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x2C), kPlayerBank + 0x120);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x120), kPlayerBank + 0x200);
    // -50 / 100 + (60 - 48) and 0 + (40 - 48).
    EXPECT_EQ(bits(mem.f32(kPlayerBank + 0x110)), bits(11.5f));
    EXPECT_EQ(bits(mem.f32(kPlayerBank + 0x114)), bits(-8.0f));
    EXPECT_EQ(mem.u32(kPlayerBank + 0x200), 0x1000 + kSampleData);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x20C), kPlayerBank + 0x300);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x210), kPlayerBank + 0x380) << "an ADPCM wave's codebook";
    EXPECT_EQ(mem.u8(kPlayerBank + 0x209), 1);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x240), 0xFF000010u) << "second-region data keeps its address";
    EXPECT_EQ(mem.u32(kPlayerBank + 0x24C), 0u) << "no loop stays no loop";
    EXPECT_EQ(mem.u32(kPlayerBank + 0x250), 0x390u) << "a raw wave has no codebook";

    call(velm_sound_bank_relocate, {kPlayerBank, kSampleData});
    EXPECT_EQ(mem.u32(kPlayerBank + 0x24), kPlayerBank + 0x100) << "a second relocation does nothing";
    EXPECT_EQ(mem.u32(kPlayerBank + 0x200), 0x1000 + kSampleData);
}

TEST_F(SoundBankTest, AWaveSharedWithAnotherBankIsRelocatedOnce) {
    plant_bank();
    mem.set_u8(kPlayerBank + 0x209, 1);
    call(velm_sound_bank_relocate, {kPlayerBank, kSampleData});
    EXPECT_EQ(mem.u32(kPlayerBank + 0x200), 0x1000u);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x20C), 0x300u);
}

// Sound 0 has no wave and sound 2's entry points outside the console's RAM once relocated: both
// are left as they are, and the waves of sounds 1 and 3 are prepared as ever.
TEST_F(SoundBankTest, WaveEntriesThatAre0OrOutsideGuestRamAreSkipped) {
    plant_bank();
    mem.set_s32(kPlayerBank + 0x20, 4);
    put_bytes(kPlayerBank + 0x100, {48, 48, 48, 48});
    for (std::uint32_t i = 0; i < 4; ++i) {
        mem.set_u32(kPlayerBank + 0x110 + 4 * i, 0);
    }
    constexpr std::uint32_t kOutside = 0x7FF00000;  // kPlayerBank + this wraps to 0x00220000
    const std::uint32_t entries[] = {0, 0x200, kOutside, 0x240};
    for (std::uint32_t i = 0; i < 4; ++i) {
        mem.set_u32(kPlayerBank + 0x120 + 4 * i, entries[i]);
    }
    call(velm_sound_bank_relocate, {kPlayerBank, kSampleData});
    EXPECT_EQ(mem.u32(kPlayerBank + 0x120), 0u);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x128), kPlayerBank + kOutside);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x200), 0x1000 + kSampleData);
    EXPECT_EQ(mem.u32(kPlayerBank + 0x210), kPlayerBank + 0x380);
    EXPECT_EQ(mem.u8(kPlayerBank + 0x249), 1) << "sound 3's wave";
}

struct RandomCase {
    std::uint32_t state;
    std::int32_t range;
    std::uint32_t next_state;
    std::int32_t result;
};

class SoundRandom : public SoundTest, public ::testing::WithParamInterface<RandomCase> {};

// Worked by a script stepping the shift register and each single-precision step.
TEST_P(SoundRandom, StepsTheRegisterEightTimesAndScalesTheRange) {
    const RandomCase c = GetParam();
    mem.set_u32(kSeqRandomState, c.state);
    EXPECT_EQ(call(velm_seq_random, {static_cast<std::uint32_t>(c.range)}).s_v0(), c.result);
    EXPECT_EQ(mem.u32(kSeqRandomState), c.next_state);
}

INSTANTIATE_TEST_SUITE_P(States, SoundRandom,
                         ::testing::Values(RandomCase{0x12345678, 100, 0x34567823, 20},
                                           RandomCase{0x12345678, 7, 0x34567823, 1},
                                           RandomCase{0x12345678, 0, 0x34567823, 0},
                                           RandomCase{0xF0000000, 100, 0x00000000, 0},
                                           RandomCase{0x89ABCDEF, 255, 0xABCDEF9A, -83}));

struct PlayerResetCase {
    std::int32_t rate;
    std::uint16_t tempo;
    std::uint32_t current_bank;
    std::uint32_t bank;
};

class PlayerReset : public SoundTest, public ::testing::WithParamInterface<PlayerResetCase> {};

TEST_P(PlayerReset, ClearsTheRecordButTheVoiceOnFlagAndSetsTheDefaults) {
    const PlayerResetCase c = GetParam();
    mem.set_s32(kSeqRate, c.rate);
    mem.set_u32(kCurrentSampleBank, c.current_bank);
    for (std::uint32_t i = 0; i < velm_sound_player::kSize + 4; ++i) {
        mem.set_u8(player_at(5) + i, static_cast<std::uint8_t>(0xA0 + i));
    }
    const velm_sound_player p = player(5);
    p.voice_on = 1;
    call(velm_seq_player_reset, {player_at(5)});
    EXPECT_EQ(p.voice_on, 1);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.stream, 0u);
    EXPECT_EQ(p.handle, 0u);
    EXPECT_EQ(p.loop_depth, 0);
    EXPECT_EQ(p.loop_bend_value[3].address() + 4, player_at(5) + 0x138);
    EXPECT_EQ(mem.u32(player_at(5) + 0x138), 0u);
    EXPECT_EQ(mem.u8(player_at(6)), 0xA0 + 316 % 256) << "the next record is not touched";
    EXPECT_EQ(p.volume_sent, 0xFFFF);
    EXPECT_EQ(p.reverb_sent, 255);
    EXPECT_EQ(p.pan_sent, 255);
    EXPECT_EQ(bits(p.pitch_sent), bits(99.9f));
    EXPECT_EQ(p.tempo, c.tempo);
    EXPECT_EQ(p.base_tempo, c.tempo);
    EXPECT_EQ(p.duration, 1);
    EXPECT_EQ(p.default_velocity, 127);
    EXPECT_EQ(p.expression, 127);
    EXPECT_EQ(bits(p.bend_range), bits(0.03125f));
    EXPECT_EQ(p.pan, 64);
    EXPECT_EQ(p.expression_steps, 1);
    EXPECT_EQ(p.bend_steps, 1);
    EXPECT_EQ(p.fade, -1);
    EXPECT_EQ(p.volume, 128);
    EXPECT_EQ(p.pan_scale, 128);
    EXPECT_EQ(p.tempo_scale, 128);
    EXPECT_EQ(p.envelope_speed, 1);
    EXPECT_EQ(p.level0, 0);
    EXPECT_EQ(p.level1, 127);
    EXPECT_EQ(p.level2, 127);
    EXPECT_EQ(p.time1, 1);
    EXPECT_EQ(p.time2, 255);
    EXPECT_EQ(p.time3, 15);
    EXPECT_EQ(bits(p.rise_rate1), bits(1.0f));
    EXPECT_EQ(bits(p.rise_rate2), bits(1.0f / 255.0f));
    EXPECT_EQ(bits(p.release_rate), bits(1.0f / 15.0f));
    EXPECT_EQ(p.bank, c.bank);
}

INSTANTIATE_TEST_SUITE_P(RatesAndBanks, PlayerReset,
                         ::testing::Values(PlayerResetCase{60, 409, 0, SoundTest::kFirstBankAddress},
                                           PlayerResetCase{50, 491, 0x80330000, 0x80330000}));

constexpr std::uint32_t kPlayerSong = 0x80340000;
constexpr std::uint32_t kOtherSong = 0x80348000;
constexpr std::uint32_t kPlayerEffects = 0x80350000;

// A player's state for the choice: free, a song track (header, stream start) or an effect
// (priority).
struct Seat {
    std::uint32_t stream;
    std::uint32_t song;
    std::uint32_t effect_table;
    std::int32_t priority;
    std::uint32_t stream_base;
};

constexpr Seat kFree{0, 0, 0, 0, 0};
constexpr Seat kControlBusy{1, kPlayerSong, 0, 0, 0};

struct PickCase {
    const char* name;
    std::int32_t track;
    Seat seats[8];
    std::int32_t picked;
};

class PlayerPick : public SoundTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PlayerPick, TakesTheFirstRuleThatGivesAPlayer) {
    const PickCase& c = GetParam();
    mem.set_u32(kPlayerSong + 0x0C, kPlayerSong + 0x40);
    mem.set_u32(kPlayerSong + 0x40, 0x80341000);
    mem.set_u32(kPlayerSong + 0x44, 0x80342000);
    mem.set_u32(kPlayerSong + 0x3C, 0x80349000);  // the word before the table, read for track -1
    for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
        const velm_sound_player p = player(i);
        p.stream = c.seats[i].stream;
        p.song = c.seats[i].song;
        p.effect_table = c.seats[i].effect_table;
        p.priority = c.seats[i].priority;
        p.stream_base = c.seats[i].stream_base;
    }
    EXPECT_EQ(call(velm_sound_player_pick, {kPlayerSong, static_cast<std::uint32_t>(c.track)}).s_v0(), c.picked)
        << c.name;
}

constexpr Seat kEffect3{1, 0, kPlayerEffects, 3, 0};
constexpr Seat kEffect1{1, 0, kPlayerEffects, 1, 0};
constexpr Seat kSongTrack0{1, kPlayerSong, 0, 0, 0x80341000};
constexpr Seat kSongTrack1{1, kPlayerSong, 0, 0, 0x80342000};
constexpr Seat kOther{1, kOtherSong, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Rules, PlayerPick,
    ::testing::Values(
        PickCase{"a free control player", -1, {kControlBusy, kControlBusy, kFree, kFree, kFree}, 2},
        PickCase{"control players busy: a free voiced one",
                 -1,
                 {kControlBusy, kControlBusy, kControlBusy, kControlBusy, kOther, kFree, kFree, kFree},
                 5},
        PickCase{"a track takes no control player", 0, {kFree, kFree, kFree, kFree, kOther, kOther, kFree, kOther}, 6},
        PickCase{"the lowest effect priority, the last of equals",
                 0,
                 {kControlBusy, kControlBusy, kControlBusy, kControlBusy, kEffect3, kEffect1, kOther, kEffect1},
                 7},
        PickCase{
            "a player of another song",
            0,
            {kControlBusy, kControlBusy, kControlBusy, kControlBusy, kSongTrack0, kSongTrack1, kOther, kSongTrack0},
            6},
        PickCase{"the same song's player of the same track",
                 1,
                 {kControlBusy, kControlBusy, kControlBusy, kControlBusy, kSongTrack0, kSongTrack0, kSongTrack1,
                  kSongTrack0},
                 6},
        PickCase{"else the track modulo the voiced players",
                 5,
                 {kControlBusy, kControlBusy, kControlBusy, kControlBusy, kSongTrack0, kSongTrack0, kSongTrack0,
                  kSongTrack0},
                 5},
        PickCase{"track -1 with every player busy: player 3",
                 -1,
                 {kControlBusy, kControlBusy, kControlBusy, kControlBusy, kSongTrack0, kSongTrack0, kSongTrack0,
                  kSongTrack0},
                 3}));

class EffectStartTest : public SoundTest {
protected:
    EffectStartTest() {
        mem.set_u32(kPlayerEffects + 0x10, 0x80360000);
        mem.set_u32(kPlayerEffects + 0x18 + 8 * 2, 0x80370000);
        mem.set_s32(kPlayerEffects + 0x1C + 8 * 2, 6);
        mem.set_u32(kNextHandle, 41);
        for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
            player(i).stream = 1;
        }
    }
    std::uint32_t start(std::int32_t priority) {
        return call().arg(kPlayerEffects).arg(2u).arg(100u).arg(90u).arg(priority).call(velm_seq_start_effect).v0();
    }
    void make_effect(std::int32_t i, std::int32_t priority) {
        player(i).effect_table = kPlayerEffects;
        player(i).priority = priority;
    }
};

TEST_F(EffectStartTest, AFreePlayerIsSetUpForTheEffect) {
    player(6).stream = 0;
    make_effect(5, 0);
    EXPECT_EQ(start(-1), 41u);
    const velm_sound_player p = player(6);
    EXPECT_EQ(p.handle, 41u);
    EXPECT_EQ(mem.u32(kNextHandle), 42u);
    EXPECT_EQ(p.effect_number, 2);
    EXPECT_EQ(p.effect_table, kPlayerEffects);
    EXPECT_EQ(p.volume, 100);
    EXPECT_EQ(p.pan_scale, 90);
    EXPECT_EQ(p.priority, 6) << "-1 takes the table's priority";
    EXPECT_EQ(p.bank, 0x80360000u);
    EXPECT_EQ(p.stream, 0x80370000u);
    EXPECT_EQ(p.stream_base, 0x80370000u);
    EXPECT_EQ(p.tempo, 409) << "the player was reset";
}

struct TakeOverCase {
    std::int32_t lowest;
    std::int32_t taken;
};

class EffectTakeOver : public EffectStartTest, public ::testing::WithParamInterface<TakeOverCase> {};

TEST_P(EffectTakeOver, OnlyALowerPriorityEffectIsTakenOver) {
    const TakeOverCase c = GetParam();
    make_effect(4, 9);
    make_effect(5, c.lowest);
    make_effect(7, c.lowest);
    const std::uint32_t handle = start(5);
    if (c.taken < 0) {
        EXPECT_EQ(handle, 0u);
        EXPECT_EQ(mem.u32(kNextHandle), 41u);
        return;
    }
    EXPECT_EQ(handle, 41u);
    EXPECT_EQ(player(c.taken).handle, 41u);
    EXPECT_EQ(player(c.taken).priority, 5);
}

INSTANTIATE_TEST_SUITE_P(Priorities, EffectTakeOver,
                         ::testing::Values(TakeOverCase{5, -1}, TakeOverCase{4, 5}, TakeOverCase{6, -1}));

TEST_F(SoundTest, ASongTakesAPausedControlPlayerAndOnePlayerPerTrack) {
    // Three tracks, the middle one empty; offsets until the first start.
    mem.set_s32(kPlayerSong + 0x04, 3);
    mem.set_u32(kPlayerSong + 0x0C, 0x40);
    mem.set_u32(kPlayerSong + 0x10, 0x50);
    mem.set_u32(kPlayerSong + 0x14, 0x60);
    mem.set_u32(kPlayerSong + 0x18, 0x70);
    mem.set_u32(kPlayerSong + 0x1C, 0);
    mem.set_u32(kPlayerSong + 0x20, 0x80);
    mem.set_u32(kPlayerSong + 0x24, 0x90);
    mem.set_u32(kPlayerSong + 0x28, 0);
    ram.write_words(kPlayerSong + 0x40, {0x100, 0, 0x200});
    ram.write_words(kPlayerSong + 0x50, {0x110, 0, 0x210});
    ram.write_words(kPlayerSong + 0x60, {0x120, 0, 0});
    mem.set_u32(kCurrentSampleBank, 0x80390000);
    mem.set_u32(kNextHandle, 7);
    EXPECT_EQ(call(velm_seq_start_song_players, {kPlayerSong}).v0(), 7u);
    EXPECT_EQ(mem.u32(kPlayerSong + 0x1C), 0u) << "a zero word stays zero";
    EXPECT_EQ(mem.u32(kCurrentSampleBank), 0u);
    const velm_sound_player control = player(0);
    EXPECT_EQ(control.flags, kPlayerPaused | kPlayerMaster);
    EXPECT_EQ(control.stream, kPlayerSong + 0x90);
    EXPECT_EQ(control.stream_base, kPlayerSong + 0x90);
    EXPECT_EQ(control.handle, 7u);
    EXPECT_EQ(control.velocity_per_note, 1);
    EXPECT_EQ(control.bank, 0x80390000u);
    const velm_sound_player first = player(4);
    EXPECT_EQ(first.flags, kPlayerPaused);
    EXPECT_EQ(first.song, kPlayerSong);
    EXPECT_EQ(first.stream, kPlayerSong + 0x100);
    EXPECT_EQ(first.expression_stream, kPlayerSong + 0x110);
    EXPECT_EQ(first.expression_base, kPlayerSong + 0x110);
    EXPECT_EQ(first.bend_stream, kPlayerSong + 0x120);
    EXPECT_EQ(first.bend_base, kPlayerSong + 0x120);
    const velm_sound_player third = player(5);
    EXPECT_EQ(third.stream, kPlayerSong + 0x200);
    EXPECT_EQ(third.bend_stream, 0u);
    EXPECT_EQ(player(6).stream, 0u);

    // A second start finds the tables relocated already.
    for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
        player(i).stream = 0;
    }
    EXPECT_EQ(call(velm_seq_start_song_players, {kPlayerSong}).v0(), 8u);
    EXPECT_EQ(mem.u32(kPlayerSong + 0x24), kPlayerSong + 0x90);
    EXPECT_EQ(player(4).stream, kPlayerSong + 0x100);
}

TEST_F(SoundTest, HandleFlagsChangeOnlyThatHandlesPlayers) {
    for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
        player(i).flags = 0x10u + static_cast<std::uint32_t>(i);
        player(i).handle = i % 2 == 0 ? 3u : 4u;
    }
    call(velm_seq_set_handle_flags, {3, ~1u, 0x100});
    for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
        const std::uint32_t before = 0x10u + static_cast<std::uint32_t>(i);
        EXPECT_EQ(player(i).flags, i % 2 == 0 ? ((before & ~1u) | 0x100) : before) << i;
    }
}

}  // namespace
