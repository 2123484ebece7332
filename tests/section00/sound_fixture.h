#pragma once
// Section 0's sound tests: a player array of four control players and four voiced ones, the
// sequencer's rate and the handler table as the game's data lays them out.

#include "game/section00/functions.h"
#include "game/section00/sound_player.h"
#include "section00_fixture.h"

#include <cstdint>
#include <vector>

namespace section00_test {

class SoundTest : public Section00Test {
public:
    static constexpr std::uint32_t kFirstBankAddress = 0x80310000;

protected:
    static constexpr std::uint32_t kPlayers = 0x80300000;
    static constexpr std::uint32_t kVoices = 0x802F0000;
    static constexpr std::int32_t kPlayerTotal = 8;
    static constexpr std::int32_t kPeriod = 16666;

    SoundTest() {
        mem.set_u32(game::section00::kPlayerArray, kPlayers);
        mem.set_u32(game::section00::kVoiceArray, kVoices);
        mem.set_s32(game::section00::kPlayerCount, kPlayerTotal);
        mem.set_s32(game::section00::kSeqRate, 60);
        mem.set_s32(game::section00::kSeqPeriodUs, kPeriod);
        mem.set_u32(game::section00::kFirstBank, kFirstBankAddress);
        mem.set_u32(game::section00::kNextHandle, 1);
        const std::vector<std::uint32_t> handlers = {
#define VELM_SOUND_TEST_HANDLER(name, address, size) address,
            VELM_SECTION00_SEQUENCER_COMMANDS(VELM_SOUND_TEST_HANDLER, VELM_SOUND_TEST_HANDLER)
#undef VELM_SOUND_TEST_HANDLER
        };
        for (std::uint32_t i = 0; i < handlers.size(); ++i) {
            mem.set_u32(game::section00::kSeqHandlerTable + 4 * i, handlers[i]);
        }
        // The synthesizer's interface, recorded: these tests look at what the sequencer asks of it.
        namespace fn = game::section00::fn;
        stand_ins({fn::velm_audio_init, fn::velm_seq_select_reverb_preset, fn::velm_audio_frame_samples,
                   fn::velm_synth_build_frame, fn::velm_synth_add_client, fn::velm_synth_alloc_voice,
                   fn::velm_synth_stop_voice, fn::velm_synth_start_voice, fn::velm_synth_set_pitch,
                   fn::velm_synth_set_volume, fn::velm_synth_set_fx_mix, fn::velm_synth_set_pan});
    }

    static std::uint32_t player_at(std::int32_t i) {
        return kPlayers + game::section00::velm_sound_player::kSize * static_cast<std::uint32_t>(i);
    }
    game::section00::velm_sound_player player(std::int32_t i) const {
        return game::section00::velm_sound_player{mem, player_at(i)};
    }
    static std::uint32_t voice_at(std::int32_t voice_index) {
        return kVoices + game::section00::kVoiceSize * static_cast<std::uint32_t>(voice_index);
    }
    // Guest bytes in stream order.
    void put_bytes(std::uint32_t address, const std::vector<std::uint8_t>& bytes) const {
        for (std::uint32_t i = 0; i < bytes.size(); ++i) {
            mem.set_u8(address + i, bytes[i]);
        }
    }
    std::vector<test_support::RecordedCall> calls_to(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> found;
        for (const test_support::RecordedCall& c : calls.calls()) {
            if (c.address == address) {
                found.push_back(c);
            }
        }
        return found;
    }
};

}  // namespace section00_test
