#pragma once
// The synthesizer's records in guest RAM: the synthesizer, its clients, voices and physical voices,
// the parameter updates queued on a voice, and the filters of the tree that turns voices into
// audio commands. Where the sound code knows a record under a second name, that name is declared
// beside it.

#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

// The globals record whose first member is the synthesizer; every routine reaches it through the
// word kSynthPointer.
constexpr std::uint32_t kAudioGlobals = 0x800DAE80;
constexpr std::uint32_t kSynthPointer = 0x800775E0;
constexpr std::uint32_t kSynthPointerCopy = 0x800FADB0;

// A list node {next, previous}; a list head is a node whose next word names the first member.
struct velm_list_node : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{this, 0x00};
    GuestField<std::uint32_t> previous{this, 0x04};
};

struct velm_synth : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> first_client{this, 0x00};
    velm_list_node free_pvoices{memory(), address() + 0x04};
    velm_list_node allocated_pvoices{memory(), address() + 0x0C};
    // Physical voices that finished during the current frame.
    velm_list_node retired_pvoices{memory(), address() + 0x14};
    // The output-sample time stamped on updates queued now.
    GuestField<std::int32_t> param_time{this, 0x1C};
    // Output samples produced so far: the time of the next pass.
    GuestField<std::int32_t> output_time{this, 0x20};
    GuestField<std::uint32_t> dma_setup{this, 0x24};
    GuestField<std::uint32_t> heap{this, 0x28};
    GuestField<std::uint32_t> free_updates{this, 0x2C};
    GuestField<std::uint32_t> main_bus{this, 0x30};
    GuestField<std::uint32_t> aux_buses{this, 0x34};
    GuestField<std::uint32_t> output_filter{this, 0x38};
    GuestField<std::int32_t> pvoice_count{this, 0x3C};
    GuestField<std::int32_t> aux_bus_count{this, 0x40};
    GuestField<std::int32_t> output_rate{this, 0x44};
    GuestField<std::int32_t> pass_length{this, 0x48};
};
using velm_audio_synth = velm_synth;

// A client of the synthesizer (the sequencer is one), called back at its own period.
struct velm_synth_client : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{this, 0x00};
    GuestField<std::uint32_t> data{this, 0x04};
    // (client) -> microseconds to its next call.
    GuestField<std::uint32_t> handler{this, 0x08};
    GuestField<std::int32_t> next_call_time{this, 0x10};
};

// A player's voice; it holds a physical voice while one is bound to it.
struct velm_synth_voice : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 28;
    GuestField<std::uint32_t> pvoice{this, 0x08};
    GuestField<std::uint32_t> word_0c{this, 0x0C};
    GuestField<std::int16_t> state{this, 0x14};
    GuestField<std::int16_t> priority{this, 0x16};
    GuestField<std::int16_t> fx_bus{this, 0x18};
    GuestField<std::int16_t> unity_pitch{this, 0x1A};
};

// What a voice allocation asks for.
struct velm_synth_voice_config : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::int16_t> priority{this, 0x0};
    GuestField<std::int16_t> fx_bus{this, 0x2};
    GuestField<std::uint8_t> unity_pitch{this, 0x4};
};

// One voice's filter chain: loader, resampler and envelope mixer.
struct velm_synth_pvoice : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 220;
    static constexpr std::uint32_t kDecoderOffset = 0x10;
    static constexpr std::uint32_t kResamplerOffset = 0x58;
    static constexpr std::uint32_t kEnvelopeOffset = 0x8C;
    GuestField<std::uint32_t> owner{this, 0x08};
    // The filter that receives the voice's parameter updates: its envelope mixer.
    GuestField<std::uint32_t> channel_filter{this, 0x0C};
    // Added to the time of every update queued for the voice: kHandOverSamples while a stolen
    // voice fades out for its new owner, else 0.
    GuestField<std::int32_t> start_offset{this, 0xD8};
    std::uint32_t decoder() const { return address() + kDecoderOffset; }
    std::uint32_t resampler() const { return address() + kResamplerOffset; }
    std::uint32_t envelope() const { return address() + kEnvelopeOffset; }
};
using velm_audio_pvoice = velm_synth_pvoice;

// Parameter types: the second argument of every parameter handler and the type of an update.
enum AudioParam : std::int32_t {
    kParamFreeVoice = 0,
    kParamSetSource = 1,
    kParamAddSource = 2,
    kParamAddUpdate = 3,
    kParamReset = 4,
    kParamSetWaveTable = 5,
    kParamSetOutput = 6,
    kParamSetPitch = 7,
    kParamUnityPitch = 8,
    kParamStart = 9,
    kParamSetVolume = 11,
    kParamSetPan = 12,
    kParamStartWithParams = 13,
    kParamStartVoice = 14,
    kParamStopVoice = 15,
    kParamSetFxMix = 16,
};

// A parameter update queued on a physical voice's envelope mixer.
struct velm_synth_update : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 28;
    GuestField<std::uint32_t> next{this, 0x00};
    GuestField<std::int32_t> time{this, 0x04};
    GuestField<std::int16_t> type{this, 0x08};
    GuestField<std::int16_t> unity_pitch{this, 0x0A};
    // Volume, pan, effect mix, wave table (start), physical voice (free voice), pitch bits.
    GuestField<std::uint32_t> value{this, 0x0C};
    GuestField<std::int32_t> ramp_length{this, 0x10};
    // The start with parameters (type 13) lays its values out so.
    GuestField<float> start_pitch{this, 0x0C};
    GuestField<std::int16_t> start_volume{this, 0x10};
    GuestField<std::uint8_t> start_pan{this, 0x12};
    GuestField<std::uint8_t> start_fx_mix{this, 0x13};
    GuestField<std::int32_t> start_ramp_length{this, 0x14};
    GuestField<std::uint32_t> start_wave_table{this, 0x18};
};
using velm_audio_param_event = velm_synth_update;

struct velm_audio_synth_config : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 0x24;
    GuestField<std::int32_t> voices{this, 0x00};
    GuestField<std::int32_t> pvoices{this, 0x04};
    GuestField<std::int32_t> updates{this, 0x08};
    GuestField<std::uint32_t> dma_setup{this, 0x10};
    GuestField<std::uint32_t> heap{this, 0x14};
    GuestField<std::int32_t> output_rate{this, 0x18};
    GuestField<std::uint8_t> fx_type{this, 0x1C};
    GuestField<std::uint32_t> fx_params{this, 0x20};
};

// Filter types.
enum AudioFilterType : std::int32_t {
    kFilterLoader = 0,
    kFilterResampler = 1,
    kFilterOutput = 3,
    kFilterEnvelope = 4,
    kFilterReverb = 5,
    kFilterAuxBus = 6,
    kFilterMainBus = 7,
};

// The header every filter begins with. Pull handlers take (filter, address of an s16 work offset,
// sample count, chunk start time, command pointer on the stack) and return the command pointer
// behind what they wrote; parameter handlers take (filter, type, value) and return 0.
struct velm_audio_filter : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 20;
    GuestField<std::uint32_t> source{this, 0x00};
    GuestField<std::uint32_t> pull_handler{this, 0x04};
    GuestField<std::uint32_t> param_handler{this, 0x08};
    GuestField<std::int16_t> input_offset{this, 0x0C};
    GuestField<std::int16_t> output_offset{this, 0x0E};
    GuestField<std::int32_t> type{this, 0x10};
};

// The sample loader that decodes a voice's wave table.
struct velm_audio_load_filter : velm_audio_filter {
    using velm_audio_filter::velm_audio_filter;
    static constexpr std::uint32_t kSize = 72;
    GuestField<std::uint32_t> state{this, 0x14};
    GuestField<std::uint32_t> loop_state{this, 0x18};
    GuestField<std::int32_t> loop_start{this, 0x1C};
    GuestField<std::int32_t> loop_end{this, 0x20};
    // Passes left; -1 for ever, 0 no loop.
    GuestField<std::int32_t> loop_count{this, 0x24};
    GuestField<std::uint32_t> wave_table{this, 0x28};
    GuestField<std::int32_t> codebook_size{this, 0x2C};
    // (cartridge address, byte count, state) -> physical address of the bytes.
    GuestField<std::uint32_t> dma_callback{this, 0x30};
    GuestField<std::uint32_t> dma_state{this, 0x34};
    GuestField<std::int32_t> position{this, 0x38};
    // Samples of the current 16-sample ADPCM frame already used.
    GuestField<std::int32_t> frame_used{this, 0x3C};
    GuestField<std::uint32_t> first{this, 0x40};
    GuestField<std::uint32_t> cartridge_address{this, 0x44};
};

enum WaveTableKind : std::uint8_t { kWaveAdpcm = 0, kWaveRaw16 = 1 };

struct velm_wave_table : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 0x14;
    GuestField<std::uint32_t> data{this, 0x00};
    GuestField<std::int32_t> length{this, 0x04};
    GuestField<std::uint8_t> kind{this, 0x08};
    GuestField<std::uint8_t> prepared{this, 0x09};
    GuestField<std::uint32_t> loop{this, 0x0C};
    GuestField<std::uint32_t> codebook{this, 0x10};
};
using velm_audio_wave_table = velm_wave_table;

// A bank's wave-table entry that can be read: 0 (a bank without that wave) and addresses outside
// the console's RAM cannot.
constexpr bool wave_table_in_guest_ram(std::uint32_t address) {
    return address >= kGuestRamBase &&
           std::uint64_t{address} + velm_wave_table::kSize <= std::uint64_t{kGuestRamBase} + kGuestRdramSize;
}

struct velm_wave_loop : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kStateOffset = 12;
    GuestField<std::int32_t> start{this, 0x0};
    GuestField<std::int32_t> end{this, 0x4};
    GuestField<std::int32_t> count{this, 0x8};
};

struct velm_wave_codebook : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kTableOffset = 8;
    GuestField<std::int32_t> order{this, 0x0};
    GuestField<std::int32_t> predictors{this, 0x4};
};

// The resampler of a voice, and the chorus record of the reverb, which has its layout.
struct velm_audio_resample_filter : velm_audio_filter {
    using velm_audio_filter::velm_audio_filter;
    static constexpr std::uint32_t kSize = 52;
    GuestField<std::uint32_t> state{this, 0x14};
    GuestField<float> ratio{this, 0x18};
    GuestField<std::uint32_t> unity{this, 0x1C};
    GuestField<float> fraction{this, 0x20};
    GuestField<std::uint32_t> first{this, 0x24};
    GuestField<std::uint32_t> word_28{this, 0x28};
    GuestField<std::uint32_t> word_2c{this, 0x2C};
    GuestField<std::uint32_t> motion{this, 0x30};
};

struct velm_audio_envelope_filter : velm_audio_filter {
    using velm_audio_filter::velm_audio_filter;
    static constexpr std::uint32_t kSize = 76;
    static constexpr std::uint32_t kStateSize = 80;
    GuestField<std::uint32_t> state{this, 0x14};
    GuestField<std::int16_t> pan{this, 0x18};
    GuestField<std::int16_t> volume{this, 0x1A};
    GuestField<std::int16_t> current_left{this, 0x1C};
    GuestField<std::int16_t> current_right{this, 0x1E};
    GuestField<std::int16_t> dry{this, 0x20};
    GuestField<std::int16_t> wet{this, 0x22};
    GuestField<std::uint16_t> left_rate_fraction{this, 0x24};
    GuestField<std::int16_t> left_rate{this, 0x26};
    GuestField<std::int16_t> left_target{this, 0x28};
    GuestField<std::uint16_t> right_rate_fraction{this, 0x2A};
    GuestField<std::int16_t> right_rate{this, 0x2C};
    GuestField<std::int16_t> right_target{this, 0x2E};
    GuestField<std::int32_t> ramp_done{this, 0x30};
    GuestField<std::int32_t> ramp_length{this, 0x34};
    GuestField<std::int32_t> first{this, 0x38};
    GuestField<std::uint32_t> first_update{this, 0x3C};
    GuestField<std::uint32_t> last_update{this, 0x40};
    GuestField<std::uint32_t> word_44{this, 0x44};
    GuestField<std::int32_t> motion{this, 0x48};
};

// The main bus (32 bytes) and the aux bus (76 bytes, its reverb at kReverbOffset).
struct velm_audio_bus : velm_audio_filter {
    using velm_audio_filter::velm_audio_filter;
    static constexpr std::uint32_t kSize = 32;
    GuestField<std::int32_t> source_count{this, 0x14};
    GuestField<std::int32_t> max_sources{this, 0x18};
    GuestField<std::uint32_t> sources{this, 0x1C};
};
using velm_audio_main_bus = velm_audio_bus;
using velm_audio_aux_bus = velm_audio_bus;
constexpr std::uint32_t kMainBusSize = velm_audio_bus::kSize;
constexpr std::uint32_t kAuxBusSize = 76;
constexpr std::uint32_t kAuxBusReverbOffset = 0x20;

// The output filter, which writes the interleaved samples of each pass.
struct velm_audio_save_filter : velm_audio_filter {
    using velm_audio_filter::velm_audio_filter;
    static constexpr std::uint32_t kSize = 28;
    GuestField<std::uint32_t> output{this, 0x14};
    GuestField<std::uint32_t> first{this, 0x18};
};

// Where the microcode's buffers lie, as byte offsets in its sample buffer area.
constexpr std::uint32_t kBufferDecoded = 0x140;
constexpr std::uint32_t kBufferMainLeft = 0x440;
constexpr std::uint32_t kBufferMainRight = 0x580;
constexpr std::uint32_t kBufferAuxLeft = 0x6C0;
constexpr std::uint32_t kBufferAuxRight = 0x800;

}  // namespace game::section00
