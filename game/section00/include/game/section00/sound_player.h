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

    GuestField<std::uint32_t> flags{this, 0x00};
    GuestField<std::uint32_t> stream{this, 0x04};
    GuestField<std::uint32_t> pending_wave{this, 0x08};
    GuestField<std::int32_t> position{this, 0x0C};
    GuestField<std::int32_t> fade{this, 0x10};
    GuestField<std::int32_t> expression_time{this, 0x14};
    GuestField<std::int32_t> bend_time{this, 0x18};
    GuestField<std::int32_t> fade_length{this, 0x1C};
    GuestField<float> vibrato_depth{this, 0x20};
    GuestField<float> bend_offset{this, 0x24};
    GuestField<float> pitch_sent{this, 0x28};
    GuestField<float> note_pitch{this, 0x2C};
    GuestField<float> pitch_offset{this, 0x30};
    GuestField<std::uint32_t> bend_stream{this, 0x34};
    GuestField<std::uint32_t> expression_stream{this, 0x38};
    GuestField<std::int32_t> next_event{this, 0x3C};
    GuestField<std::int32_t> note_start{this, 0x40};
    GuestField<std::uint32_t> handle{this, 0x44};
    GuestField<std::int32_t> priority{this, 0x48};
    GuestField<float> glide_from{this, 0x4C};
    GuestField<float> glide_reached{this, 0x50};
    GuestField<std::int32_t> note_off{this, 0x54};
    GuestField<float> rise_rate1{this, 0x58};
    GuestField<float> rise_rate2{this, 0x5C};
    GuestField<float> release_rate{this, 0x60};
    GuestField<std::int32_t> envelope_scale{this, 0x64};
    GuestField<float> vibrato_offset{this, 0x68};
    GuestField<float> bend_range{this, 0x6C};
    GuestField<float> bend_value{this, 0x70};
    GuestField<std::uint32_t> song{this, 0x74};
    GuestField<std::uint32_t> effect_table{this, 0x78};
    GuestField<std::uint32_t> bank{this, 0x7C};
    GuestField<std::uint32_t> stream_base{this, 0x80};
    GuestField<std::uint32_t> drum_map{this, 0x84};
    GuestField<std::uint32_t> bend_base{this, 0x88};
    GuestField<std::uint32_t> expression_base{this, 0x8C};
    GuestField<float> detune{this, 0x90};
    GuestField<std::int32_t> auto_pan_time{this, 0x94};
    GuestField<std::int16_t> tempo_scale{this, 0x98};
    GuestField<std::uint16_t> duration{this, 0x9A};
    GuestField<std::uint16_t> tempo{this, 0x9C};
    GuestField<std::int16_t> volume{this, 0x9E};
    GuestField<std::uint16_t> volume_sent{this, 0xA0};
    GuestField<std::uint16_t> expression_steps{this, 0xA2};
    GuestField<std::uint16_t> bend_steps{this, 0xA4};
    GuestField<std::uint16_t> effect_number{this, 0xA6};
    GuestField<std::uint16_t> base_tempo{this, 0xA8};
    GuestField<std::uint16_t> note_age{this, 0xAA};
    GuestField<std::uint16_t> default_duration{this, 0xAC};
    GuestField<std::uint16_t> instrument{this, 0xAE};
    GuestField<std::int16_t> pan_scale{this, 0xB0};
    GuestField<std::uint16_t> fixed_length{this, 0xB2};
    GuestField<std::uint16_t> gap{this, 0xB4};
    GuestField<std::uint8_t> vibrato_delay{this, 0xB6};
    GuestField<std::uint8_t> duration_next{this, 0xB7};
    GuestField<std::uint8_t> glide_time{this, 0xB8};
    GuestField<std::int8_t> transpose{this, 0xB9};
    GuestField<std::uint8_t> transpose_ignore{this, 0xBA};
    GuestField<std::uint8_t> velocity{this, 0xBB};
    GuestField<std::uint8_t> expression{this, 0xBC};
    GuestField<std::uint8_t> pan{this, 0xBD};
    GuestField<std::uint8_t> pan_sent{this, 0xBE};
    GuestField<std::uint8_t> envelope_speed{this, 0xBF};
    GuestField<std::uint8_t> level0{this, 0xC0};
    GuestField<std::uint8_t> level1{this, 0xC1};
    GuestField<std::uint8_t> level2{this, 0xC2};
    GuestField<std::uint8_t> envelope_stage{this, 0xC3};
    GuestField<std::uint8_t> envelope_level{this, 0xC4};
    GuestField<std::uint8_t> envelope_speed_copy{this, 0xC5};
    GuestField<std::uint8_t> time1{this, 0xC6};
    GuestField<std::uint8_t> time2{this, 0xC7};
    GuestField<std::uint8_t> time3{this, 0xC8};
    GuestField<std::uint8_t> voice_on{this, 0xC9};
    GuestField<std::uint8_t> reverb_send{this, 0xCA};
    GuestField<std::uint8_t> reverb_base{this, 0xCB};
    GuestField<std::uint8_t> reverb_sent{this, 0xCC};
    GuestField<std::uint8_t> release_level{this, 0xCD};
    GuestField<std::uint8_t> trill_on_time{this, 0xCE};
    GuestField<std::uint8_t> trill_off_time{this, 0xCF};
    GuestField<std::uint8_t> trill_countdown{this, 0xD0};
    GuestField<std::int8_t> trill_offset{this, 0xD1};
    GuestField<std::uint8_t> velocity_per_note{this, 0xD2};
    GuestField<std::uint8_t> default_velocity{this, 0xD3};
    GuestField<std::uint8_t> auto_pan_speed{this, 0xD4};
    GuestField<std::uint8_t> vibrato_period{this, 0xD5};
    GuestField<std::uint8_t> legato{this, 0xD6};
    GuestField<std::uint8_t> hold_wave{this, 0xD7};
    GuestField<std::int8_t> trill_interval{this, 0xD8};
    GuestField<std::uint8_t> auto_pan_phase{this, 0xD9};
    GuestField<std::uint8_t> auto_pan_down{this, 0xDA};
    GuestField<std::uint8_t> loop_depth{this, 0xDB};
    GuestField<float> vibrato_speed{this, 0xDC};

    // Loop frame i (0..3).
    GuestArrayField<std::uint32_t, 4> loop_return{this, 0xE0};
    GuestArrayField<std::uint32_t, 4> loop_expression_stream{this, 0xF0};
    GuestArrayField<std::uint32_t, 4> loop_bend_stream{this, 0x100};
    GuestArrayField<std::uint16_t, 4> loop_expression_steps{this, 0x110};
    GuestArrayField<std::uint16_t, 4> loop_bend_steps{this, 0x118};
    GuestArrayField<std::uint8_t, 4> loop_passes{this, 0x120};
    GuestArrayField<std::uint8_t, 4> loop_expression{this, 0x124};
    GuestArrayField<float, 4> loop_bend_value{this, 0x128};
};

// A song: the control stream and one note, expression and bend stream per track.
struct velm_seq_song : GuestRecord {
    using GuestRecord::GuestRecord;
    // An envelope: 7 bytes. A drum-map entry: instrument, envelope number, pan x 2, note played.
    static constexpr std::uint32_t kEnvelopeSize = 7;
    static constexpr std::uint32_t kDrumEntrySize = 6;
    GuestField<std::int32_t> track_count{this, 0x04};
    GuestField<std::uint32_t> note_streams{this, 0x0C};
    GuestField<std::uint32_t> expression_streams{this, 0x10};
    GuestField<std::uint32_t> bend_streams{this, 0x14};
    GuestField<std::uint32_t> envelopes{this, 0x18};
    GuestField<std::uint32_t> drum_maps{this, 0x1C};
    GuestField<std::uint32_t> instrument_map{this, 0x20};
    GuestField<std::uint32_t> control_stream{this, 0x24};
    GuestField<std::uint32_t> prepared{this, 0x28};
};

// One entry of a song's drum map, by the note that plays it: the instrument, the envelope number,
// the pan doubled and the note played.
struct velm_seq_drum_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = velm_seq_song::kDrumEntrySize;
    GuestField<std::uint16_t> instrument{this, 0};
    GuestField<std::uint16_t> envelope{this, 2};
    GuestField<std::uint8_t> pan{this, 4};
    GuestField<std::uint8_t> note{this, 5};
};

// One sound effect of a table: its command stream and its priority when started without one.
struct velm_effect_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint32_t> stream{this, 0x00};
    GuestField<std::int32_t> default_priority{this, 0x04};
};

struct velm_effect_table : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int32_t> count{this, 0x00};
    GuestField<std::uint32_t> relocated{this, 0x0C};
    GuestField<std::uint32_t> bank{this, 0x10};
    GuestField<std::uint32_t> instrument_map{this, 0x14};
    GuestRecordSpan<velm_effect_entry> effects() const { return {this, 0x18, static_cast<std::uint32_t>(count.get())}; }
};

struct velm_sample_bank : GuestRecord {
    using GuestRecord::GuestRecord;
    // Bit 31: relocated.
    GuestField<std::uint32_t> state{this, 0x10};
    GuestField<std::int32_t> count{this, 0x20};
    GuestField<std::uint32_t> keys{this, 0x24};
    GuestField<std::uint32_t> tunings{this, 0x28};
    GuestField<std::uint32_t> waves{this, 0x2C};
};

// One request queue entry.
struct velm_sound_request : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint8_t> kind{this, 0x00};
    GuestField<std::uint32_t> argument{this, 0x04};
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

// Whether a stream position can be read: the note stream's, the expression's and the bend's come
// from a song's or an effect's offsets relocated, from a jump's operands and from a loop's return,
// all data a mod may patch. A position outside the console's RAM ends its stream with the debug
// print, as an unknown command does.
constexpr bool seq_stream_readable(std::uint32_t position) { return guest_range_in_rdram(position, 1); }

}  // namespace game::section00
