#pragma once
// Section 0's sound tests: a player array of four control players and four voiced ones, the
// sequencer's rate and the handler table as the game's data lays them out, and the synthesizer the
// sequencer drives: each voice bound to a physical voice whose envelope mixer collects the updates
// the voice operations queue, and a reverb with a table of presets. What the sequencer asked of
// the synthesizer is read back from those queues.

#include "game/section00/functions.h"
#include "game/section00/reverb.h"
#include "game/section00/sound_player.h"
#include "game/section00/synth_records.h"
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
        plant_synth();
    }

    // An update the synthesizer queued for a voice.
    struct QueuedUpdate {
        std::int16_t type;
        std::uint32_t value;
        std::int32_t ramp_length;
        bool operator==(const QueuedUpdate&) const = default;
    };

    // The updates queued for voice `voice_index`, in order.
    std::vector<QueuedUpdate> updates_of(std::int32_t voice_index) const {
        std::vector<QueuedUpdate> found;
        const game::section00::velm_audio_envelope_filter envelope{mem, pvoice_at(voice_index) + kEnvelopeOffset};
        for (std::uint32_t at = envelope.first_update; at != 0;) {
            const game::section00::velm_synth_update update{mem, at};
            found.push_back({update.type, update.value, update.ramp_length});
            at = update.next;
        }
        return found;
    }
    std::vector<std::int16_t> update_types_of(std::int32_t voice_index) const {
        std::vector<std::int16_t> types;
        for (const QueuedUpdate& u : updates_of(voice_index)) {
            types.push_back(u.type);
        }
        return types;
    }
    // The updates of one type queued for a voice.
    std::vector<QueuedUpdate> updates_of(std::int32_t voice_index, std::int16_t type) const {
        std::vector<QueuedUpdate> found;
        for (const QueuedUpdate& u : updates_of(voice_index)) {
            if (u.type == type) {
                found.push_back(u);
            }
        }
        return found;
    }
    bool no_voice_touched() const {
        for (std::int32_t v = 0; v < kPlayerTotal - static_cast<std::int32_t>(game::section00::kControlPlayers); ++v) {
            if (!updates_of(v).empty()) {
                return false;
            }
        }
        return true;
    }
    // The length of the synthesizer's free list of updates.
    std::int32_t free_updates(const game::section00::velm_synth& synth) const {
        std::int32_t n = 0;
        for (std::uint32_t at = synth.free_updates; at != 0; at = game::section00::velm_synth_update{mem, at}.next) {
            ++n;
        }
        return n;
    }
    // For the tests of the sound system's set-up, which creates the synthesizer itself.
    void forget_synth() const { mem.set_u32(game::section00::kSynthPointer, 0); }
    // Binds voice `voice_index` (also one outside the array) to a physical voice of its own whose
    // envelope mixer collects its updates.
    void bind_voice(std::int32_t voice_index) const {
        namespace s0 = game::section00;
        const s0::velm_synth_pvoice pvoice{mem, pvoice_at(voice_index)};
        pvoice.owner = voice_at(voice_index);
        pvoice.channel_filter = pvoice.envelope();
        s0::velm_audio_envelope_filter{mem, pvoice.envelope()}.param_handler = s0::fn::velm_audio_envelope_filter_param;
        s0::velm_synth_voice{mem, voice_at(voice_index)}.pvoice = pvoice.address();
    }
    game::section00::velm_audio_reverb reverb() const { return {mem, kAuxBus + game::section00::kAuxBusReverbOffset}; }
    // Preset n is empty of sections with a delay of 8 (n + 1) samples.
    static std::uint32_t preset_delay(std::uint32_t n) { return 8 * (n + 1); }

    // The sequencer's period as the volume operation's ramp: 32000 x 16666 / 1e6 + 0.5, truncated,
    // on the 16-sample grid.
    static constexpr std::int32_t kPeriodRamp = 528;

    static std::uint32_t player_at(std::int32_t i) {
        return kPlayers + game::section00::velm_sound_player::kSize * static_cast<std::uint32_t>(i);
    }
    game::section00::velm_sound_player player(std::int32_t i) const {
        return game::section00::velm_sound_player{mem, player_at(i)};
    }
    static std::uint32_t voice_at(std::int32_t voice_index) {
        return kVoices + game::section00::kVoiceSize * static_cast<std::uint32_t>(voice_index);
    }
    static std::uint32_t pvoice_at(std::int32_t voice_index) {
        return kPhysicalVoices + game::section00::velm_synth_pvoice::kSize * static_cast<std::uint32_t>(voice_index);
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

private:
    static constexpr std::uint32_t kPhysicalVoices = 0x802F1000;
    static constexpr std::uint32_t kUpdates = 0x802F4000;
    static constexpr std::uint32_t kUpdateCount = 64;
    static constexpr std::uint32_t kAuxBus = 0x802F5000;
    static constexpr std::uint32_t kReverbMemory = 0x802F6000;
    static constexpr std::uint32_t kPresets = 0x802F7000;
    static constexpr std::uint32_t kPresetCount = 4;
    static constexpr std::uint32_t kEnvelopeOffset = game::section00::velm_synth_pvoice::kEnvelopeOffset;

    void plant_synth() {
        namespace s0 = game::section00;
        mem.set_u32(s0::kSynthPointer, s0::kSynth);
        const s0::velm_synth synth{mem, s0::kSynth};
        synth.output_rate = 32000;
        synth.param_time = 4800;
        synth.aux_buses = kAuxBus;
        for (std::uint32_t i = 0; i < kUpdateCount; ++i) {
            const std::uint32_t next = i + 1 < kUpdateCount ? kUpdates + s0::velm_synth_update::kSize * (i + 1) : 0;
            s0::velm_synth_update{mem, kUpdates + s0::velm_synth_update::kSize* i}.next = next;
        }
        synth.free_updates = kUpdates;
        // The sample conversions round microseconds x rate / 1e6 to the nearest sample.
        for (const std::uint32_t constants : {0x8007E6A0u, 0x8007E6B0u}) {
            mem.set_f64(constants, 1000000.0);
            mem.set_f64(constants + 8, 0.5);
        }
        for (std::int32_t v = 0; v < kPlayerTotal - static_cast<std::int32_t>(s0::kControlPlayers); ++v) {
            bind_voice(v);
        }
        reverb().param_handler = s0::fn::velm_audio_reverb_param;
        mem.set_u32(s0::kReverbSections, kReverbMemory);
        mem.set_u32(s0::kReverbDelayLine, kReverbMemory + 0x100);
        mem.set_u32(s0::kReverbChorus, kReverbMemory + 0x300);
        mem.set_s32(s0::kReverbPresetCount, static_cast<std::int32_t>(kPresetCount));
        for (std::uint32_t n = 0; n < kPresetCount; ++n) {
            const std::uint32_t preset = kPresets + 0x10 * n;
            mem.set_u32(preset, 0);
            mem.set_u32(preset + 4, preset_delay(n));
            mem.set_u32(s0::kReverbPresetTable + 4 * n, preset);
        }
        mem.set_u32(s0::kReverbPresetTable + 4 * kPresetCount, 0);
    }
};

}  // namespace section00_test
