// The cutscene's sound commands on the game's own sound interface and players (sound_stage.h): an
// effect started into a cutscene slot and stopped or changed through it, the character's choice,
// the voice, the music, and slots that hold no sound or lie outside the cutscene's sixteen.
#include "game/section03/cutscene_sound_commands.h"
#include "cutscene_fixture.h"
#include "game/section00/progress_record.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "game/section03/functions.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace cutscene_sound_commands_test {

using namespace game::section03;
namespace s0 = game::section00;
using section03_test::CutsceneTest;
using section03_test::SoundStage;

std::uint16_t h(std::int32_t v) { return static_cast<std::uint16_t>(v); }

class SoundCommandTest : public CutsceneTest {
protected:
    static constexpr std::uint32_t kEffectStreams = 0x806F3000;
    static constexpr std::int32_t kTableEffects = 120;
    // The stage's effect sits in the interface's effect slots 0 and 1, so a new one takes slot 2.
    static constexpr std::int32_t kFirstFreeEffectSlot = 2;

    SoundCommandTest() {
        const s0::velm_effect_table table{mem, SoundStage::kEffectTable};
        table.count = kTableEffects;
        for (std::int32_t e = 0; e < kTableEffects; ++e) {
            const s0::velm_effect_entry entry = table.effects()[static_cast<std::uint32_t>(e)];
            entry.stream = kEffectStreams + 0x10u * static_cast<std::uint32_t>(e);
            entry.default_priority = 0;
        }
        mem.set_u32(s0::kDefaultEffectTable, SoundStage::kEffectTable);
        mem.set_u32(s0::kNextHandle, 0x200);
        sound.effect_in_slot(0);
        sound.effect_in_slot(1);
        for (std::uint32_t slot = 0; slot < 16; ++slot) {
            mem.set_s16(kCutsceneEffectHandles + 2 * slot, 0x55);
            mem.set_s16(kCutsceneSequenceHandles + 2 * slot, 0x55);
        }
    }

    // Runs one command on track 2 and returns how far the stream moved.
    std::uint32_t run(const std::vector<std::uint16_t>& command) {
        const std::uint32_t stream = give_track(2, command);
        call(velm_s3_801E3ECC, {track(2).address()});
        return track(2).stream - stream;
    }

    std::int16_t effect_handle(std::uint32_t slot) const { return mem.s16(kCutsceneEffectHandles + 2 * slot); }
    std::int16_t sequence_handle(std::uint32_t slot) const { return mem.s16(kCutsceneSequenceHandles + 2 * slot); }
    s0::velm_sound_slot effect_slot(std::int32_t n) const {
        return {mem, s0::kEffectSlots + s0::velm_sound_slot::kSize * static_cast<std::uint32_t>(n)};
    }
    // The player that plays what interface effect slot n holds.
    s0::velm_sound_player player_of_slot(std::int32_t n) const {
        for (std::int32_t i = 0; i <= SoundStage::kIdlePlayer; ++i) {
            if (sound.player(i).handle == effect_slot(n).handle) {
                return sound.player(i);
            }
        }
        ADD_FAILURE() << "no player plays effect slot " << n;
        return sound.player(SoundStage::kIdlePlayer);
    }
    void switch_sound_off() const { mem.set_u32(s0::kSoundOff, 1); }

    SoundStage sound{mem};
};

TEST_F(SoundCommandTest, AnEffectStartedIntoASlotIsStoppedThroughThatSlot) {
    EXPECT_EQ(run({14, 3, 27}), 6u);
    ASSERT_EQ(effect_handle(3), kFirstFreeEffectSlot) << "the interface's slot is kept";
    EXPECT_EQ(effect_slot(kFirstFreeEffectSlot).id, 27);
    const s0::velm_sound_player started = player_of_slot(kFirstFreeEffectSlot);
    EXPECT_EQ(started.stream, kEffectStreams + 0x10u * 27) << "the effect's own stream plays";
    EXPECT_EQ(started.fade, SoundStage::kNotFading);

    EXPECT_EQ(run({16, 3}), 4u);
    EXPECT_EQ(started.fade, 0) << "it stops at the sequencer's next call";
    EXPECT_EQ(started.fade_length, 1);
    EXPECT_EQ(sound.fade_of(SoundStage::kEffectPlayer), SoundStage::kNotFading) << "the other effect plays on";
}

TEST_F(SoundCommandTest, AForcedEffectStartsAgainWhileTheSameIdPlays) {
    run({14, 0, 27});
    run({14, 1, 27});
    EXPECT_EQ(effect_handle(0), kFirstFreeEffectSlot);
    EXPECT_EQ(effect_handle(1), kFirstFreeEffectSlot + 1);
}

TEST_F(SoundCommandTest, LevelAndFloatCommandsReachTheSlotsSound) {
    run({14, 5, 9});
    const s0::velm_sound_player started = player_of_slot(kFirstFreeEffectSlot);
    EXPECT_EQ(run({17, 5, h(-300)}), 6u);
    EXPECT_EQ(started.volume, -300);
    struct Case {
        std::int16_t value;
        float passed;
    };
    for (const Case c : {Case{50, 0.5f}, Case{0, 0.0f}, Case{-100, -1.0f}, Case{7, 0.07f}}) {
        EXPECT_EQ(run({18, 5, h(c.value)}), 6u);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(started.pitch_offset.get()), std::bit_cast<std::uint32_t>(c.passed))
            << c.value;
    }
    EXPECT_EQ(sound.player(SoundStage::kEffectPlayer).volume, 0) << "only the slot's own sound";
}

TEST_F(SoundCommandTest, TheSequenceLevelReachesTheSequenceSlotsSound) {
    mem.set_s16(kCutsceneSequenceHandles + 2 * 4, 0);  // the slot the stage's song plays in
    EXPECT_EQ(run({21, 4, 900}), 6u);
    EXPECT_EQ(sound.player(SoundStage::kSongPlayer).volume, 900);
}

TEST_F(SoundCommandTest, ASequenceIdBelowThreeKeepsTheInterfacesOne) {
    EXPECT_EQ(run({19, 6, 2}), 6u);
    EXPECT_EQ(sequence_handle(6), 1);
}

TEST_F(SoundCommandTest, TheCharacterCommandsPlayTheCurrentCharactersIdAndConsumeAllSeven) {
    game::section00::velm_game_state{mem}.current_character = 4;
    EXPECT_EQ(run({15, 7, 30, 31, 32, 33, 34, 35}), 16u);
    EXPECT_EQ(effect_handle(7), kFirstFreeEffectSlot);
    EXPECT_EQ(effect_slot(kFirstFreeEffectSlot).id, 34) << "id4, the sixth parameter";

    game::section00::velm_game_state{mem}.current_character = 1;
    EXPECT_EQ(run({20, 8, 0, 2, 9, 9, 9, 9}), 16u);
    EXPECT_EQ(sequence_handle(8), 1) << "id1 is 2, below the sequence effects";
}

TEST_F(SoundCommandTest, ACharacterPastTheSixStartsNothingAndKeepsTheSlot) {
    game::section00::velm_game_state{mem}.current_character = 6;
    EXPECT_EQ(run({15, 7, 30, 31, 32, 33, 34, 35}), 16u);
    EXPECT_EQ(run({20, 8, 30, 31, 32, 33, 34, 35}), 16u);
    EXPECT_EQ(run({23}), 2u);
    EXPECT_EQ(effect_handle(7), 0x55);
    EXPECT_EQ(sequence_handle(8), 0x55);
    EXPECT_EQ(effect_slot(kFirstFreeEffectSlot).handle, 0u);
}

TEST_F(SoundCommandTest, TheVoiceOfTheEffectCharactersIsAForcedEffect) {
    struct Case {
        std::uint8_t character;
        std::int32_t effect;
    };
    for (const Case c : {Case{3, 106}, Case{4, 107}}) {
        game::section00::velm_game_state{mem}.current_character = c.character;
        effect_slot(kFirstFreeEffectSlot).handle = 0;
        EXPECT_EQ(run({23}), 2u);
        EXPECT_EQ(effect_slot(kFirstFreeEffectSlot).id, c.effect) << int{c.character};
    }
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(effect_handle(slot), 0x55) << "the voice is not kept";
    }
}

TEST_F(SoundCommandTest, TheMusicCommandAsksForItsPieceAndLowIdsStopTheMusic) {
    EXPECT_EQ(run({22, 9}), 4u);
    EXPECT_EQ(sound.music_requests, (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), SoundStage::kNotFading);
    EXPECT_EQ(run({22, 3}), 4u);
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), 0) << "ids below 4 stop it";
}

// The interface answers -1 when sound is off; the slot keeps it, and later commands on that slot
// must not hand it back, since the interface would read the word before its first slot.
TEST_F(SoundCommandTest, ASoundThatDidNotStartIsNeverHandedBack) {
    switch_sound_off();
    run({14, 3, 27});
    run({19, 4, 40});
    ASSERT_EQ(effect_handle(3), -1);
    ASSERT_EQ(sequence_handle(4), -1);
    mem.set_u32(s0::kSoundOff, 0);
    // What lies before each table of the interface names the stage's effect.
    mem.set_u32(s0::kEffectSlots - s0::velm_sound_slot::kSize, SoundStage::kEffectHandle);
    mem.set_u32(s0::kSequenceSlots - s0::velm_sound_slot::kSize, SoundStage::kEffectHandle);
    EXPECT_EQ(run({16, 3}), 4u);
    EXPECT_EQ(run({17, 3, 70}), 6u);
    EXPECT_EQ(run({18, 3, 70}), 6u);
    EXPECT_EQ(run({21, 4, 70}), 6u);
    const s0::velm_sound_player effect = sound.player(SoundStage::kEffectPlayer);
    EXPECT_EQ(effect.fade, SoundStage::kNotFading);
    EXPECT_EQ(effect.volume, 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(effect.pitch_offset.get()), 0u);
}

TEST_F(SoundCommandTest, ASlotPastTheSixteenIsConsumedAndIgnored) {
    for (const std::int16_t slot : {std::int16_t{16}, std::int16_t{-1}, std::int16_t{0x7FFF}}) {
        const std::uint32_t before_effects = mem.u32(kCutsceneEffectHandles - 4);
        const std::uint32_t after_effects = mem.u32(kCutsceneEffectHandles + 32);
        EXPECT_EQ(run({14, h(slot), 27}), 6u);
        EXPECT_EQ(run({19, h(slot), 2}), 6u);
        EXPECT_EQ(run({16, h(slot)}), 4u);
        EXPECT_EQ(run({21, h(slot), 5}), 6u);
        EXPECT_EQ(mem.u32(kCutsceneEffectHandles - 4), before_effects) << slot;
        EXPECT_EQ(mem.u32(kCutsceneEffectHandles + 32), after_effects) << slot;
        EXPECT_EQ(mem.s32(kCutsceneRunning), 0) << "the word after the sequence slots";
    }
    EXPECT_EQ(sound.fade_of(SoundStage::kEffectPlayer), SoundStage::kNotFading);
}

}  // namespace cutscene_sound_commands_test
