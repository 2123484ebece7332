#pragma once
// The reverb: a circular delay line in RAM and a list of sections (delay taps), each with
// feed-forward, feedback and output gains, an optional chorus (a resampler whose pitch is
// modulated) and an optional low-pass filter. It pulls the aux bus and leaves the room sound in
// its buffers for the main bus. The game picks one of its presets; the memory is reserved once for
// the largest of them.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_REVERB(F, ALIAS)                                                                   \
    /* a0 synthesizer, a1 aux bus index, a2 configuration, a3 heap -> v0 the reverb. */                   \
    F(velm_audio_synth_alloc_fx, 0x8004C964, 0x168)                                                       \
    /* a0 reverb, a1 configuration, a2 heap. */                                                           \
    F(velm_audio_reverb_create, 0x8004CACC, 0x188)                                                        \
    /* a0 preset address -> v0 0, or 1 when the preset does not fit the memory reserved. */               \
    F(velm_audio_reverb_load_preset, 0x8004CC54, 0x49C)                                                   \
    /* -> v0 the largest section count, the largest delay length of the preset table. */                  \
    F(velm_audio_reverb_max_sections, 0x8004D130, 0xBC)                                                   \
    F(velm_audio_reverb_max_length, 0x8004D1EC, 0xC4)                                                     \
    /* a0 preset number -> v0 0, or 1 when there is no such preset, it does not fit, or it has sections \
       whose line cannot take a pass or a tap beyond its line. */ \
    F(velm_seq_select_reverb_preset, 0x8004D2B0, 0xB0)                                                    \
    /* a0 low-pass record. */                                                                             \
    F(velm_audio_lowpass_init, 0x800513A0, 0x53C)                                                         \
    /* a0 reverb, a1 work offset address, a2 samples, a3 chunk time, sp+16 commands -> v0 commands. */    \
    F(velm_audio_reverb_pull, 0x800538E0, 0x374)                                                          \
    /* a0 reverb, a1 parameter type, a2 value -> v0 0. */                                                 \
    F(velm_audio_reverb_param, 0x80053C54, 0x14)                                                          \
    /* a0 reverb, a1 parameter id, a2 address of the value -> v0 0. */                                    \
    F(velm_s0_closure_80053C68, 0x80053C68, 0x1F0)                                                        \
    /* a0 reverb, a1 section, a2 work buffer, a3 samples, sp+16 commands -> v0 commands. */               \
    F(velm_audio_reverb_load_output, 0x80053E58, 0x218)                                                   \
    /* a0 reverb, a1 delay line position, a2 work buffer, a3 samples, sp+16 commands -> v0 commands. */   \
    F(velm_audio_reverb_load_buffer, 0x80054070, 0x170)                                                   \
    F(velm_audio_reverb_save_buffer, 0x800541E0, 0x170)                                                   \
    /* a0 low-pass record, a1 work buffer, a2 samples, a3 commands -> v0 commands. */                     \
    F(velm_audio_lowpass_emit, 0x80054350, 0x9C)                                                          \
    /* a0 section, a1 samples -> f0 the chorus offset in samples. */                                      \
    F(velm_audio_mod_step, 0x800543EC, 0x94)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_REVERB)

// The names the sound API and the reverb's own code know these routines by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_reverb_set_preset, velm_seq_select_reverb_preset)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_reverb_modulation, velm_audio_mod_step)

namespace game::section00 {

struct velm_audio_reverb : velm_audio_filter {
    using velm_audio_filter::velm_audio_filter;
    static constexpr std::uint32_t kSize = 44;
    GuestField<std::uint32_t> delay_base{this, 0x14};
    // A byte address in the delay line.
    GuestField<std::uint32_t> input_position{this, 0x18};
    // In samples.
    GuestField<std::uint32_t> delay_length{this, 0x1C};
    GuestField<std::uint32_t> sections{this, 0x20};
    GuestField<std::uint8_t> section_count{this, 0x24};
    GuestField<std::uint32_t> set_param{this, 0x28};
};

// One delay tap of the reverb.
struct velm_audio_reverb_section : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 40;
    // Samples behind the input position.
    GuestField<std::uint32_t> input_tap{this, 0x00};
    GuestField<std::uint32_t> output_tap{this, 0x04};
    GuestField<std::int16_t> feed_forward{this, 0x08};
    GuestField<std::int16_t> feedback{this, 0x0A};
    GuestField<std::int16_t> output_gain{this, 0x0C};
    GuestField<float> chorus_rate{this, 0x10};
    GuestField<float> chorus_phase{this, 0x14};
    GuestField<std::int32_t> chorus_drift{this, 0x18};
    GuestField<float> chorus_depth{this, 0x1C};
    GuestField<std::uint32_t> lowpass{this, 0x20};
    GuestField<std::uint32_t> chorus{this, 0x24};
};

struct velm_audio_lowpass : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 48;
    static constexpr std::uint32_t kCoefficientsOffset = 0x08;
    static constexpr std::uint32_t kCoefficients = 16;
    static constexpr std::uint32_t kStateSize = 8;
    GuestField<std::int16_t> cutoff{this, 0x00};
    GuestField<std::int16_t> gain{this, 0x02};
    GuestField<std::uint32_t> state{this, 0x28};
    GuestField<std::uint32_t> first{this, 0x2C};
    std::uint32_t coefficients() const { return address() + kCoefficientsOffset; }
};

// The preset table of the game's data, and the records its largest preset is reserved in.
constexpr std::uint32_t kReverbPresetCount = 0x80077280;
constexpr std::uint32_t kReverbPresetTable = 0x80077284;
constexpr std::uint32_t kReverbSections = 0x800FADC0;
constexpr std::uint32_t kReverbDelayLine = 0x800FADC4;
constexpr std::uint32_t kReverbChorus = 0x800FADC8;
constexpr std::uint32_t kReverbChorusState = 0x800FADCC;
constexpr std::uint32_t kReverbLowpass = 0x800FADD0;
constexpr std::uint32_t kReverbLowpassState = 0x800FADD4;

// Whether a delay line of `length` samples takes a whole pass of the synthesizer: its loads and
// saves split at the line's end only once.
inline bool reverb_line_holds_a_pass(const GuestMemory& mem, std::uint32_t length) {
    return length >= static_cast<std::uint32_t>(velm_synth{mem, mem.u32(kSynthPointer)}.pass_length.get());
}

// The microcode's buffers the reverb works in.
constexpr std::uint32_t kReverbWork = 0x000;
constexpr std::uint32_t kReverbSectionOutput = 0x140;
constexpr std::uint32_t kReverbChorusInput = 0x280;

}  // namespace game::section00
