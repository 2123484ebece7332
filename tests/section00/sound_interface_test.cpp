// The game's sound interface: the music slot, the sequence-effect and sound-effect slots, the
// upkeep that frees the slots of ended sounds, and the resources loaded from the cartridge.
#include "game/section00/sound_interface.h"

#include "game/section00/audio_heap.h"
#include "game/section00/audio_manager.h"
#include "game/section00/sound_players.h"
#include "game/section00/sound_system.h"
#include "native/music_request.h"
#include "runtime/native_hooks/sound.h"
#include "runtime/os_calls.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::bits;
using section00_test::SoundTest;
using test_support::Cartridge;

constexpr std::uint32_t kInterfaceEffects = 0x80420000;
// What the music-request hooks saw (hooks are plain functions).
std::vector<std::pair<std::uint32_t, std::uint32_t>> remembered;
int hook_calls = 0;

// Resource n lies at kSoundResourceBase + 0x400 n, 0x400 bytes each.
constexpr std::uint32_t kResourceStride = 0x400;

class SoundInterfaceTest : public SoundTest {
protected:
    SoundInterfaceTest() : cartridge(kSoundResourceBase + 64 * kResourceStride) {
        for (std::uint32_t n = 0; n < 40; ++n) {
            mem.set_u32(kSoundResourceOffsets + 4 * n, kResourceStride * n);
            // Every resource a song of one track whose first byte tells them apart.
            const std::uint32_t at = kSoundResourceBase + kResourceStride * n;
            put_rom_word(at + 0x04, 1);
            put_rom_word(at + 0x0C, 0x40);
            put_rom_word(at + 0x10, 0x50);
            put_rom_word(at + 0x14, 0x60);
            put_rom_word(at + 0x24, 0x80);
            put_rom_word(at + 0x40, 0x90);
            cartridge.bytes()[at + 0x90] = static_cast<std::uint8_t>(n);
        }
        prepare_rom_dma(cartridge);
        mem.set_u32(kQueueEntries, 0x80460000);
        mem.set_s32(kQueueSize, 64);
        for (std::uint32_t n = 0; n < kSequenceSlotCount; ++n) {
            sequence(n).handle = 0;
            sequence(n).id = -1;
        }
        for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
            effect(n).handle = 0;
            effect(n).id = -1;
        }
    }
    void put_rom_word(std::uint32_t at, std::uint32_t word) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            cartridge.bytes()[at + i] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
        }
    }
    velm_sound_slot sequence(std::uint32_t n) const { return velm_sound_slot{mem, kSequenceSlots + 8 * n}; }
    velm_sound_slot effect(std::uint32_t n) const { return velm_sound_slot{mem, kEffectSlots + 8 * n}; }
    void set_sound_off(bool off) { mem.set_u32(kSoundOff, off ? 1 : 0); }
    // An effect table with effects 0-9, each of priority 5.
    void plant_effects() {
        mem.set_s32(kInterfaceEffects, 10);
        for (std::uint32_t n = 0; n < 10; ++n) {
            mem.set_u32(kInterfaceEffects + 0x18 + 8 * n, 0x80430000 + n);
            mem.set_s32(kInterfaceEffects + 0x1C + 8 * n, 5);
        }
        mem.set_u32(kDefaultEffectTable, kInterfaceEffects);
    }
    std::int32_t play_effect(std::uint32_t id, std::uint32_t allow_repeat) {
        return call(velm_sound_play_effect, {id, allow_repeat}).s_v0();
    }

    Cartridge cartridge;
};

TEST_F(SoundInterfaceTest, AResourceIsCopiedFromItsCartridgeRange) {
    constexpr std::uint32_t kDestination = 0x80480000;
    mem.set_u32(kDestination + kResourceStride, 0xA5A5A5A5);
    call(velm_sound_load_resource, {7, kDestination});
    EXPECT_EQ(mem.u32(kDestination + 0x40), 0x90u);
    EXPECT_EQ(mem.u8(kDestination + 0x90), 7);
    EXPECT_EQ(mem.u32(kDestination + kResourceStride), 0xA5A5A5A5u) << "resource 8 is not copied";
}

// Each load buffer holds the bytes up to what the game keeps behind it; one byte more is refused.
TEST_F(SoundInterfaceTest, AResourceLargerThanItsBufferIsRefusedWithAMessage) {
    struct Case {
        const char* buffer;
        std::uint32_t destination;
        std::uint32_t capacity;
    };
    const Case cases[] = {
        {"music", kMusicBuffer, 0x5690},
        {"sequence slot 16", kSequenceBuffers + 1024 * 16, 1024},
        {"sample bank", kSampleBankBuffer, 120000},
        {"effect table", kEffectTableBuffer, 15000},
    };
    constexpr std::uint32_t kResource = 30;
    constexpr std::uint32_t kUntouched = 0xA5A5A5A5;
    for (const Case& c : cases) {
        for (const std::uint32_t size : {c.capacity, c.capacity + 1}) {
            const bool fits = size == c.capacity;
            mem.set_u32(kSoundResourceOffsets + 4 * kResource, 0);
            mem.set_u32(kSoundResourceOffsets + 4 * (kResource + 1), size);
            mem.set_u32(c.destination + 0x40, kUntouched);
            mem.set_u32(c.destination + c.capacity, kUntouched);
            testing::internal::CaptureStderr();
            EXPECT_EQ(call(velm_sound_load_resource, {kResource, c.destination}).v0(), fits ? 1u : 0u)
                << c.buffer << ", " << size << " bytes";
            const std::string message = testing::internal::GetCapturedStderr();
            EXPECT_EQ(mem.u32(c.destination + 0x40), fits ? 0x90u : kUntouched) << c.buffer << ", " << size;
            EXPECT_EQ(mem.u32(c.destination + c.capacity), kUntouched) << c.buffer << ", " << size;
            EXPECT_EQ(message.find("Sound resource 30") != std::string::npos, !fits) << message;
        }
    }
}

TEST_F(SoundInterfaceTest, ASongTooLargeForItsBufferStartsNothing) {
    // Resource 19 one byte over its kilobyte, resource 20 one byte over the music buffer.
    mem.set_u32(kSoundResourceOffsets + 4 * 20, kResourceStride * 19 + 1025);
    mem.set_u32(kSoundResourceOffsets + 4 * 21, kResourceStride * 19 + 1025 + 0x5691);
    testing::internal::CaptureStderr();
    EXPECT_EQ(call(velm_sound_play_sequence_effect, {19}).s_v0(), -1);
    call(velm_sound_play_music, {20});
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(sequence(0).handle, 0u);
    EXPECT_EQ(sequence(1).handle, 0u);
    EXPECT_EQ(sequence(1).id, -1);
    for (std::int32_t i = 0; i < kPlayerTotal; ++i) {
        EXPECT_EQ(player(i).stream, 0u) << "player " << i;
    }
}

TEST_F(SoundInterfaceTest, MusicIsLoadedAndStartedInTheMusicSlot) {
    call(velm_sound_play_music, {12});
    EXPECT_EQ(sequence(0).handle, 1u);
    EXPECT_EQ(mem.u8(kMusicBuffer + 0x90), 12);
    EXPECT_EQ(player(4).stream, kMusicBuffer + 0x90);
    EXPECT_EQ(player(4).handle, 1u);
}

TEST_F(SoundInterfaceTest, MusicAskedForWhileMusicPlaysIsHandedToTheRequestMemory) {
    remembered.clear();
    velm_native_remember_music_request.install([](std::uint8_t*, guest_context* c) {
        remembered.emplace_back(static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::v0]));
    });
    call(velm_sound_play_music, {5});
    call(velm_sound_play_music, {10});
    EXPECT_EQ(sequence(0).handle, 1u) << "music 5 keeps playing";
    EXPECT_EQ(mem.u8(kMusicBuffer + 0x90), 5);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{5, 0}, {10, 1}};
    EXPECT_EQ(remembered, expected);
}

TEST_F(SoundInterfaceTest, MusicIds0To3StopTheMusicAndEveryMusicCallClearsTheRequest) {
    hook_calls = 0;
    velm_native_clear_music_request.install([](std::uint8_t*, guest_context*) { ++hook_calls; });
    call(velm_sound_play_music, {5});
    call(velm_sound_play_music, {3});
    EXPECT_EQ(player(4).fade, 0) << "stopped at the next sequencer call";
    call(velm_sound_stop_music, {9});
    EXPECT_EQ(hook_calls, 4) << "music 5, music 3 and the stop it makes, the stop";
}

// The program's music request memory behind the hooks: music asked for while other music plays
// starts at the first slot upkeep after that music ended, unless a stop, a later music call or
// sound off came first.
class MusicRequestTest : public SoundInterfaceTest {
protected:
    MusicRequestTest() { velm::native_session::install_music_request_hooks(); }
    ~MusicRequestTest() override {
        velm_native_remember_music_request.uninstall();
        velm_native_clear_music_request.uninstall();
        velm_native_replay_music_request.uninstall();
    }
    // Music 5 plays; music 10 is asked for.
    void ask_while_playing() {
        call(velm_sound_play_music, {5});
        call(velm_sound_play_music, {10});
        ASSERT_EQ(mem.u8(kMusicBuffer + 0x90), 5);
    }
    // Every player of the music's handle stops.
    void end_music() {
        const std::uint32_t handle = sequence(0).handle;
        for (std::int32_t i = 0; i < mem.s32(kPlayerCount); ++i) {
            if (player(i).handle == handle) {
                player(i).handle = 0;
            }
        }
    }
    std::uint8_t music_loaded() const { return mem.u8(kMusicBuffer + 0x90); }
};

TEST_F(MusicRequestTest, TheRequestStartsWhenTheMusicThatHeldItBackHasEnded) {
    ask_while_playing();
    call(velm_sound_update_slots);
    EXPECT_EQ(music_loaded(), 5) << "music 5 still plays";
    end_music();
    call(velm_sound_update_slots);
    EXPECT_EQ(music_loaded(), 10);
    EXPECT_NE(sequence(0).handle, 0u);
    end_music();
    call(velm_sound_update_slots);
    call(velm_sound_update_slots);
    EXPECT_EQ(sequence(0).handle, 0u) << "replayed once";
}

TEST_F(MusicRequestTest, AStopOrSoundOffCancelsTheRequestAndALaterMusicCallReplacesIt) {
    enum class Then { stop, sound_off, other_music };
    struct Case {
        const char* what;
        Then then;
        std::uint8_t loaded;
        bool playing;
    };
    const Case cases[] = {
        {"a stop", Then::stop, 5, false},
        {"sound off at the upkeep", Then::sound_off, 5, false},
        {"music 7 asked for too", Then::other_music, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        end_music();
        sequence(0).handle = 0;
        ask_while_playing();
        switch (c.then) {
            case Then::stop:
                call(velm_sound_stop_music, {0});
                break;
            case Then::sound_off:
                end_music();
                set_sound_off(true);
                call(velm_sound_update_slots);
                set_sound_off(false);
                break;
            case Then::other_music:
                call(velm_sound_play_music, {7});
                break;
        }
        end_music();
        call(velm_sound_update_slots);
        EXPECT_EQ(music_loaded(), c.loaded);
        EXPECT_EQ(sequence(0).handle != 0, c.playing);
    }
}

TEST_F(SoundInterfaceTest, WithSoundOffNothingStarts) {
    set_sound_off(true);
    plant_effects();
    call(velm_sound_play_music, {5});
    EXPECT_EQ(sequence(0).handle, 0u);
    EXPECT_EQ(call(velm_sound_play_sequence_effect, {9}).s_v0(), -1);
    EXPECT_EQ(call(velm_sound_play_sequence_effect, {2}).s_v0(), -1);
    EXPECT_EQ(play_effect(1, 1), -1);
    EXPECT_EQ(player(4).stream, 0u);
}

TEST_F(SoundInterfaceTest, ASequenceEffectTakesTheFirstFreeSlotAndItsBuffer) {
    EXPECT_EQ(call(velm_sound_play_sequence_effect, {2}).s_v0(), 1) << "ids below 3 start nothing";
    EXPECT_EQ(player(4).stream, 0u);
    sequence(1).handle = 40;
    EXPECT_EQ(call(velm_sound_play_sequence_effect, {9}).s_v0(), 2);
    EXPECT_EQ(sequence(2).handle, 1u);
    EXPECT_EQ(sequence(2).id, 9);
    EXPECT_EQ(mem.u8(kSequenceBuffers + 1024 * 2 + 0x90), 9);
    for (std::uint32_t n = 1; n < kSequenceSlotCount; ++n) {
        sequence(n).handle = 40 + n;
    }
    EXPECT_EQ(call(velm_sound_play_sequence_effect, {9}).s_v0(), -1);
}

TEST_F(SoundInterfaceTest, AnEffectIsRefusedWhileItPlaysUnlessRepeatsAreAllowed) {
    plant_effects();
    EXPECT_EQ(play_effect(3, 0), 0);
    EXPECT_EQ(effect(0).handle, 1u);
    EXPECT_EQ(effect(0).id, 3);
    EXPECT_EQ(player(4).volume, 128);
    EXPECT_EQ(player(4).pan_scale, 128);
    EXPECT_EQ(player(4).priority, 5);
    EXPECT_EQ(play_effect(3, 0), -1);
    EXPECT_EQ(play_effect(3, 1), 1);
    EXPECT_EQ(player(5).handle, 2u) << "another player, not the first one again";
    for (std::uint32_t n = 0; n < kEffectSlotCount; ++n) {
        effect(n).handle = 100 + n;
    }
    EXPECT_EQ(play_effect(4, 1), -1);
}

TEST_F(SoundInterfaceTest, SlotOperationsReachTheSoundOfTheSlot) {
    plant_effects();
    play_effect(3, 0);
    call(velm_sound_set_channel_param, {0, 77});
    EXPECT_EQ(player(4).volume, 77);
    call().arg(0u).arg_float_bits(-2.5f).call(velm_sound_set_channel_float_param);
    EXPECT_EQ(bits(player(4).pitch_offset), bits(-2.5f));
    call(velm_sound_set_channel_param, {5, 99});
    EXPECT_EQ(player(4).volume, 77) << "an empty slot changes nothing";
    call(velm_sound_stop_channel, {0});
    EXPECT_EQ(player(4).fade, 0);
}

TEST_F(SoundInterfaceTest, SequenceSlotOperationsAndGroupStops) {
    plant_effects();
    call(velm_sound_play_sequence_effect, {9});
    play_effect(3, 0);
    call(velm_sound_set_sequence_volume, {1, 60});
    EXPECT_EQ(player(4).volume, 60) << "the sequence's track";
    call(velm_sound_stop_group1);
    EXPECT_EQ(player(5).fade, 0) << "the effect";
    EXPECT_EQ(player(4).fade, -1) << "music players are not in group 1";
    call(velm_sound_stop_sequence, {1});
    EXPECT_EQ(player(4).fade, 0);
}

TEST_F(SoundInterfaceTest, TheUpkeepFreesSlotsOfEndedSoundsAndReplaysTheMusicRequest) {
    hook_calls = 0;
    velm_native_replay_music_request.install([](std::uint8_t*, guest_context*) { ++hook_calls; });
    player(4).handle = 21;
    sequence(0).handle = 21;
    sequence(3).handle = 22;
    sequence(3).id = 8;
    effect(15).handle = 23;
    effect(15).id = 4;
    call(velm_sound_update_slots);
    EXPECT_EQ(sequence(0).handle, 21u);
    EXPECT_EQ(sequence(3).handle, 0u);
    EXPECT_EQ(sequence(3).id, -1);
    EXPECT_EQ(effect(15).handle, 0u);
    EXPECT_EQ(effect(15).id, -1);
    EXPECT_EQ(hook_calls, 1);
}

TEST_F(SoundInterfaceTest, StartUpSetsTheSoundSystemUpWithTheGamesConfiguration) {
    for (const std::uint32_t os_call :
         {runtime::os_call_address<thread_create_runtime>, runtime::os_call_address<thread_start_runtime>}) {
        stand_in(os_call);
    }
    stand_in(runtime::os_call_address<audio_set_frequency_runtime>, [](std::uint8_t* rdram, guest_context* c) {
        guest_return(c, GuestArgs{rdram, c}.u32(0));
    });
    sequence(4).handle = 9;
    effect(2).id = 6;
    forget_synth();
    call(velm_sound_startup);
    EXPECT_EQ(mem.s32(kPlayerCount), 28);
    EXPECT_EQ(mem.s32(kQueueSize), 64);
    EXPECT_EQ(mem.u32(kSoundHeap), kSoundHeapArea);
    EXPECT_EQ(mem.u32(kFirstBank), kSampleBankBuffer);
    EXPECT_EQ(mem.u32(kDefaultEffectTable), kEffectTableBuffer);
    EXPECT_EQ(mem.u8(kSampleBankBuffer + 0x90), 1) << "resource 1";
    EXPECT_EQ(mem.u8(kEffectTableBuffer + 0x90), 2) << "resource 2";
    EXPECT_EQ(mem.u16(kMusicMasterVolume), 0x7000);
    EXPECT_EQ(mem.u16(kEffectsMasterVolume), 0x7FFF);
    EXPECT_EQ(sequence(4).handle, 0u);
    EXPECT_EQ(effect(2).id, -1);
    // The 24 voices of the game's configuration, each bound to a physical voice at priority 110.
    const std::uint32_t voices = mem.u32(kVoiceArray);
    for (std::uint32_t i = 0; i < 24; ++i) {
        const velm_synth_voice voice{mem, voices + kVoiceSize * i};
        EXPECT_EQ(voice.priority, 110) << i;
        EXPECT_EQ(velm_synth_pvoice(mem, voice.pvoice).owner, voice.address()) << i;
    }
    EXPECT_EQ(velm_synth(mem, kSynth).pvoice_count, 24);
    const auto created = calls_to(runtime::os_call_address<thread_create_runtime>);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[0], kAudioThread);
}

}  // namespace
