#pragma once
// The sound player: everything the sequencer keeps for one track of a song or one effect, the
// records it reads through the player, and the sound system's words. Players 0 to 3 drive no
// voice (a song's control stream runs on one of them); player k from 4 on drives voice k - 4.

#include "game/section00/synth_records.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

// The sound system's words.
constexpr std::uint32_t kSeqClient = 0x8007FEB0;
constexpr std::uint32_t kPlayerCount = 0x8007FEC4;
constexpr std::uint32_t kVoiceArray = 0x8007FEC8;
constexpr std::uint32_t kPlayerArray = 0x8007FECC;
constexpr std::uint32_t kFirstVoicedPlayer = 0x8007FED0;
constexpr std::uint32_t kSeqRate = 0x8007FED4;
constexpr std::uint32_t kSeqPeriodUs = 0x8007FED8;
constexpr std::uint32_t kEffectsMasterVolume = 0x8007FEDC;
constexpr std::uint32_t kMusicMasterVolume = 0x8007FEDE;
constexpr std::uint32_t kNextHandle = 0x8007FEE0;
constexpr std::uint32_t kSeqRandomState = 0x8007FEE4;
constexpr std::uint32_t kCurrentSampleBank = 0x8007FEE8;
constexpr std::uint32_t kFirstBank = 0x8007FEEC;
constexpr std::uint32_t kReverbPresetSwitch = 0x8007FEF0;
constexpr std::uint32_t kSoundWordFef4 = 0x8007FEF4;
constexpr std::uint32_t kDefaultEffectTable = 0x8007FEF8;
constexpr std::uint32_t kOneShotEffectTable = 0x8007FEFC;
constexpr std::uint32_t kMarkerCallback = 0x8007FF00;
constexpr std::uint32_t kQueueRead = 0x8007FF04;
constexpr std::uint32_t kQueueWrite = 0x8007FF08;
constexpr std::uint32_t kQueueSize = 0x8007FF0C;
constexpr std::uint32_t kQueueEntries = 0x8007FF10;
// The audio globals record; the synthesizer is its first member and every voice operation's first
// argument.
constexpr std::uint32_t kSynth = kAudioGlobals;

constexpr std::uint32_t kControlPlayers = 4;
constexpr std::uint32_t kVoiceSize = 28;
// A tick is 256 units of a player's position.
constexpr std::uint32_t kTickUnits = 256;
// An event length that holds the player: its stream is not read.
constexpr std::uint16_t kHeldEvent = 0x7FFF;
constexpr std::uint8_t kRestNote = 96;
// Flags of a player.
constexpr std::uint32_t kPlayerPaused = 1;
constexpr std::uint32_t kPlayerMaster = 2;

struct velm_sound_player : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 316;
    static constexpr std::uint32_t kLoopFrames = 4;

    GuestField<std::uint32_t> flags{at(0x00)};
    GuestField<std::uint32_t> stream{at(0x04)};
    GuestField<std::uint32_t> pending_wave{at(0x08)};
    GuestField<std::int32_t> position{at(0x0C)};
    GuestField<std::int32_t> fade{at(0x10)};
    GuestField<std::int32_t> expression_time{at(0x14)};
    GuestField<std::int32_t> bend_time{at(0x18)};
    GuestField<std::int32_t> fade_length{at(0x1C)};
    GuestField<float> vibrato_depth{at(0x20)};
    GuestField<float> bend_offset{at(0x24)};
    GuestField<float> pitch_sent{at(0x28)};
    GuestField<float> note_pitch{at(0x2C)};
    GuestField<float> pitch_offset{at(0x30)};
    GuestField<std::uint32_t> bend_stream{at(0x34)};
    GuestField<std::uint32_t> expression_stream{at(0x38)};
    GuestField<std::int32_t> next_event{at(0x3C)};
    GuestField<std::int32_t> note_start{at(0x40)};
    GuestField<std::uint32_t> handle{at(0x44)};
    GuestField<std::int32_t> priority{at(0x48)};
    GuestField<float> glide_from{at(0x4C)};
    GuestField<float> glide_reached{at(0x50)};
    GuestField<std::int32_t> note_off{at(0x54)};
    GuestField<float> rise_rate1{at(0x58)};
    GuestField<float> rise_rate2{at(0x5C)};
    GuestField<float> release_rate{at(0x60)};
    GuestField<std::int32_t> envelope_scale{at(0x64)};
    GuestField<float> vibrato_offset{at(0x68)};
    GuestField<float> bend_range{at(0x6C)};
    GuestField<float> bend_value{at(0x70)};
    GuestField<std::uint32_t> song{at(0x74)};
    GuestField<std::uint32_t> effect_table{at(0x78)};
    GuestField<std::uint32_t> bank{at(0x7C)};
    GuestField<std::uint32_t> stream_base{at(0x80)};
    GuestField<std::uint32_t> drum_map{at(0x84)};
    GuestField<std::uint32_t> bend_base{at(0x88)};
    GuestField<std::uint32_t> expression_base{at(0x8C)};
    GuestField<float> detune{at(0x90)};
    GuestField<std::int32_t> auto_pan_time{at(0x94)};
    GuestField<std::int16_t> tempo_scale{at(0x98)};
    GuestField<std::uint16_t> duration{at(0x9A)};
    GuestField<std::uint16_t> tempo{at(0x9C)};
    GuestField<std::int16_t> volume{at(0x9E)};
    GuestField<std::uint16_t> volume_sent{at(0xA0)};
    GuestField<std::uint16_t> expression_steps{at(0xA2)};
    GuestField<std::uint16_t> bend_steps{at(0xA4)};
    GuestField<std::uint16_t> effect_number{at(0xA6)};
    GuestField<std::uint16_t> base_tempo{at(0xA8)};
    GuestField<std::uint16_t> note_age{at(0xAA)};
    GuestField<std::uint16_t> default_duration{at(0xAC)};
    GuestField<std::uint16_t> instrument{at(0xAE)};
    GuestField<std::int16_t> pan_scale{at(0xB0)};
    GuestField<std::uint16_t> fixed_length{at(0xB2)};
    GuestField<std::uint16_t> gap{at(0xB4)};
    GuestField<std::uint8_t> vibrato_delay{at(0xB6)};
    GuestField<std::uint8_t> duration_next{at(0xB7)};
    GuestField<std::uint8_t> glide_time{at(0xB8)};
    GuestField<std::int8_t> transpose{at(0xB9)};
    GuestField<std::uint8_t> transpose_ignore{at(0xBA)};
    GuestField<std::uint8_t> velocity{at(0xBB)};
    GuestField<std::uint8_t> expression{at(0xBC)};
    GuestField<std::uint8_t> pan{at(0xBD)};
    GuestField<std::uint8_t> pan_sent{at(0xBE)};
    GuestField<std::uint8_t> envelope_speed{at(0xBF)};
    GuestField<std::uint8_t> level0{at(0xC0)};
    GuestField<std::uint8_t> level1{at(0xC1)};
    GuestField<std::uint8_t> level2{at(0xC2)};
    GuestField<std::uint8_t> envelope_stage{at(0xC3)};
    GuestField<std::uint8_t> envelope_level{at(0xC4)};
    GuestField<std::uint8_t> envelope_speed_copy{at(0xC5)};
    GuestField<std::uint8_t> time1{at(0xC6)};
    GuestField<std::uint8_t> time2{at(0xC7)};
    GuestField<std::uint8_t> time3{at(0xC8)};
    GuestField<std::uint8_t> voice_on{at(0xC9)};
    GuestField<std::uint8_t> reverb_send{at(0xCA)};
    GuestField<std::uint8_t> reverb_base{at(0xCB)};
    GuestField<std::uint8_t> reverb_sent{at(0xCC)};
    GuestField<std::uint8_t> release_level{at(0xCD)};
    GuestField<std::uint8_t> trill_on_time{at(0xCE)};
    GuestField<std::uint8_t> trill_off_time{at(0xCF)};
    GuestField<std::uint8_t> trill_countdown{at(0xD0)};
    GuestField<std::int8_t> trill_offset{at(0xD1)};
    GuestField<std::uint8_t> velocity_per_note{at(0xD2)};
    GuestField<std::uint8_t> default_velocity{at(0xD3)};
    GuestField<std::uint8_t> auto_pan_speed{at(0xD4)};
    GuestField<std::uint8_t> vibrato_period{at(0xD5)};
    GuestField<std::uint8_t> legato{at(0xD6)};
    GuestField<std::uint8_t> hold_wave{at(0xD7)};
    GuestField<std::int8_t> trill_interval{at(0xD8)};
    GuestField<std::uint8_t> auto_pan_phase{at(0xD9)};
    GuestField<std::uint8_t> auto_pan_down{at(0xDA)};
    GuestField<std::uint8_t> loop_depth{at(0xDB)};
    GuestField<float> vibrato_speed{at(0xDC)};

    // Loop frame i (0..3).
    GuestField<std::uint32_t> loop_return(std::uint32_t i) const { return GuestField<std::uint32_t>{at(0xE0 + 4 * i)}; }
    GuestField<std::uint32_t> loop_expression_stream(std::uint32_t i) const {
        return GuestField<std::uint32_t>{at(0xF0 + 4 * i)};
    }
    GuestField<std::uint32_t> loop_bend_stream(std::uint32_t i) const {
        return GuestField<std::uint32_t>{at(0x100 + 4 * i)};
    }
    GuestField<std::uint16_t> loop_expression_steps(std::uint32_t i) const {
        return GuestField<std::uint16_t>{at(0x110 + 2 * i)};
    }
    GuestField<std::uint16_t> loop_bend_steps(std::uint32_t i) const {
        return GuestField<std::uint16_t>{at(0x118 + 2 * i)};
    }
    GuestField<std::uint8_t> loop_passes(std::uint32_t i) const { return GuestField<std::uint8_t>{at(0x120 + i)}; }
    GuestField<std::uint8_t> loop_expression(std::uint32_t i) const { return GuestField<std::uint8_t>{at(0x124 + i)}; }
    GuestField<float> loop_bend_value(std::uint32_t i) const { return GuestField<float>{at(0x128 + 4 * i)}; }
};

// A song: the control stream and one note, expression and bend stream per track.
struct velm_seq_song : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int32_t> track_count{at(0x04)};
    GuestField<std::uint32_t> note_streams{at(0x0C)};
    GuestField<std::uint32_t> expression_streams{at(0x10)};
    GuestField<std::uint32_t> bend_streams{at(0x14)};
    GuestField<std::uint32_t> envelopes{at(0x18)};
    GuestField<std::uint32_t> drum_maps{at(0x1C)};
    GuestField<std::uint32_t> instrument_map{at(0x20)};
    GuestField<std::uint32_t> control_stream{at(0x24)};
    GuestField<std::uint32_t> prepared{at(0x28)};
};

struct velm_effect_table : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int32_t> count{at(0x00)};
    GuestField<std::uint32_t> relocated{at(0x0C)};
    GuestField<std::uint32_t> bank{at(0x10)};
    GuestField<std::uint32_t> instrument_map{at(0x14)};
    GuestField<std::uint32_t> stream(std::uint32_t n) const { return GuestField<std::uint32_t>{at(0x18 + 8 * n)}; }
    GuestField<std::int32_t> default_priority(std::uint32_t n) const {
        return GuestField<std::int32_t>{at(0x1C + 8 * n)};
    }
};

struct velm_sample_bank : GuestRecord {
    using GuestRecord::GuestRecord;
    // Bit 31: relocated.
    GuestField<std::uint32_t> state{at(0x10)};
    GuestField<std::int32_t> count{at(0x20)};
    GuestField<std::uint32_t> keys{at(0x24)};
    GuestField<std::uint32_t> tunings{at(0x28)};
    GuestField<std::uint32_t> waves{at(0x2C)};
};

// One request queue entry.
struct velm_sound_request : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint8_t> kind{at(0x00)};
    GuestField<std::uint32_t> argument{at(0x04)};
};

inline std::uint32_t player_address(GuestMemory mem, std::int32_t index) {
    return mem.u32(kPlayerArray) + velm_sound_player::kSize * static_cast<std::uint32_t>(index);
}

// The voice of player `voice_index` + 4.
inline std::uint32_t voice_address(GuestMemory mem, std::int32_t voice_index) {
    return mem.u32(kVoiceArray) + kVoiceSize * static_cast<std::uint32_t>(voice_index);
}

// Clock times are compared by the sign of their difference, so they may wrap.
inline bool lies_before(std::int32_t time, std::int32_t clock) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(time) - static_cast<std::uint32_t>(clock)) < 0;
}

}  // namespace game::section00
