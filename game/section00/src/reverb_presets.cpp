// The reverb's creation and presets. A preset is a list of words: the section count, the delay
// length, then eight words per section. Loading one clears the delay line and rewrites every
// section, so a switch cuts the old tail. A preset that would not fit the memory reserved for the
// largest preset of the table is refused, since it would run past the delay line and the sections.
// A switch also refuses a preset with sections whose line is shorter than one pass of the
// synthesizer or whose taps lie beyond its line (the pull leaves such a line or section alone, so
// the reverb would fall silent); the preset loaded at creation is taken as it is.
#include "game/section00/reverb.h"

#include "game/section00/audio_buses.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/audio_heap.h"
#include "game/section00/synth_create.h"

#include "osemu/errors.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace game::section00;

namespace {

// The chorus depth's divisor in the game's data.
constexpr std::uint32_t kDepthDivisor = 0x8007E3B0;
// The parameter handler's depth divisor, and what a wrapped tap difference is lifted by.
constexpr std::uint32_t kParamDepthDivisor = 0x8007E670;
constexpr std::uint32_t kParamWrappedLength = 0x8007E678;
// The low-pass coefficients' scale.
constexpr std::uint32_t kLowpassScale = 0x8007E4F0;
constexpr std::int16_t kLowpassUnityGain = 0x4000;
constexpr std::uint32_t kLowpassFirstPole = 8;
constexpr std::uint32_t kPresetWordsPerSection = 8;
constexpr std::uint32_t kTapAlign = 7;
constexpr std::uint32_t kFirstSectionParam = 2;

// A preset as the table holds it: the section count in its first word's low byte, the delay
// length, then kPresetWordsPerSection words a section, its taps first.
struct velm_reverb_preset_section : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 4 * kPresetWordsPerSection;
    GuestField<std::uint32_t> input_tap{this, 0x0};
    GuestField<std::uint32_t> output_tap{this, 0x4};
};
struct velm_reverb_preset : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> count_word{this, 0x0};
    GuestField<std::uint32_t> length{this, 0x4};
    GuestRecordSpan<velm_reverb_preset_section> sections(std::uint32_t count) const { return {this, 0x8, count}; }
};

std::uint32_t synth_reverb(const GuestMemory& mem) {
    const velm_synth synth{mem, mem.u32(kSynthPointer)};
    return synth.aux_buses + kAuxBusReverbOffset;
}

float chorus_rate(std::int32_t rate, std::int32_t output_rate) {
    return static_cast<float>(static_cast<double>(rate) / 1000.0 * 2.0 / static_cast<double>(output_rate));
}

// The largest of one word over the preset table (signed), 0 for an empty table.
std::int32_t largest_preset_word(const GuestMemory& mem, std::uint32_t word) {
    std::int32_t largest = 0;
    for (std::uint32_t entry = kReverbPresetTable; mem.u32(entry) != 0; entry += 4) {
        largest = std::max(largest, mem.s32(mem.u32(entry) + 4 * word));
    }
    return largest;
}

// Parameter 2 + 8 i + k sets field k of section i.
void set_section_param(std::uint8_t* rdram, guest_context* ctx, const velm_audio_reverb& reverb, std::uint32_t param,
                       std::int32_t value) {
    const GuestMemory mem{rdram};
    const std::uint32_t line = param / kPresetWordsPerSection;
    // An id past the last section would write beyond the section array.
    if (line >= reverb.section_count) {
        return;
    }
    const velm_audio_reverb_section section{mem, reverb.sections + velm_audio_reverb_section::kSize * line};
    switch (param % kPresetWordsPerSection) {
        case 0:
            section.input_tap = static_cast<std::uint32_t>(value) & ~kTapAlign;
            break;
        case 1:
            section.output_tap = static_cast<std::uint32_t>(value) & ~kTapAlign;
            break;
        case 2:
            section.feedback = static_cast<std::int16_t>(value);
            break;
        case 3:
            section.feed_forward = static_cast<std::int16_t>(value);
            break;
        case 4:
            section.output_gain = static_cast<std::int16_t>(value);
            break;
        case 5: {
            const std::int32_t output_rate = velm_synth{mem, mem.u32(kSynthPointer)}.output_rate;
            const float per_second = static_cast<float>(value) / 1000.0f;
            section.chorus_rate =
                static_cast<float>(static_cast<double>(per_second) * 2.0 / static_cast<double>(output_rate));
            break;
        }
        case 6: {
            const auto difference = static_cast<std::int32_t>(section.output_tap - section.input_tap);
            double length = static_cast<double>(difference);
            if (difference < 0) {
                length += mem.f64(kParamWrappedLength);
            }
            section.chorus_depth =
                static_cast<float>(static_cast<double>(value) / mem.f64(kParamDepthDivisor) * length);
            break;
        }
        default:
            if (section.lowpass != 0) {
                velm_audio_lowpass{mem, section.lowpass}.cutoff = static_cast<std::int16_t>(value);
                GuestCall{rdram, ctx}.arg(section.lowpass).call(velm_audio_lowpass_init);
            }
            break;
    }
}

// The reverb's blocks lie one after the other on the heap, so the room reserved for the sections
// and the line is the distance to the next block (which the table may since have outgrown).
bool fits_reserved_memory(const GuestMemory& mem, std::uint32_t count, std::uint32_t length) {
    const std::uint64_t section_room = std::uint64_t{mem.u32(kReverbDelayLine)} - mem.u32(kReverbSections);
    const std::uint64_t line_room = std::uint64_t{mem.u32(kReverbChorus)} - mem.u32(kReverbDelayLine);
    return mem.u32(kReverbSections) != 0 && std::uint64_t{count} * velm_audio_reverb_section::kSize <= section_room &&
           std::uint64_t{length} * 2 <= line_room;
}

// A preset with sections whose line cannot take a pass, or with a tap beyond its line.
bool preset_outruns_its_line(const GuestMemory& mem, std::uint32_t address) {
    const velm_reverb_preset preset{mem, address};
    const std::uint32_t count = preset.count_word.get() & 0xFF;
    const std::uint32_t length = preset.length;
    if (count != 0 && !reverb_line_holds_a_pass(mem, length)) {
        return true;
    }
    const GuestRecordSpan<velm_reverb_preset_section> sections = preset.sections(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        const velm_reverb_preset_section section = sections[k];
        if (section.input_tap > length || section.output_tap > length) {
            return true;
        }
    }
    return false;
}

}  // namespace

void velm_audio_synth_alloc_fx(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, args.u32(0)};
    const auto bus_index = static_cast<std::int16_t>(args.u32(1));
    const std::uint32_t config = args.u32(2);
    const std::uint32_t heap = args.u32(3);
    const std::uint32_t aux = synth.aux_buses + kAuxBusSize * static_cast<std::uint32_t>(bus_index);
    const std::uint32_t reverb = aux + kAuxBusReverbOffset;
    GuestCall{rdram, ctx}.arg(reverb).arg(config).arg(heap).call(velm_audio_reverb_create);
    set_filter_param(rdram, ctx, reverb, kParamSetSource, aux);
    set_filter_param(rdram, ctx, synth.main_bus, kParamAddSource, reverb);
    guest_return(ctx, reverb);
}

void velm_audio_reverb_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb reverb{mem, args.u32(0)};
    const velm_audio_synth_config config{mem, args.u32(1)};
    const std::uint32_t heap = args.u32(2);
    GuestCall{rdram, ctx}
        .arg(reverb.address())
        .arg(0u)
        .arg(fn::velm_audio_reverb_param)
        .arg(kFilterReverb)
        .call(velm_audio_filter_init);
    reverb.pull_handler = fn::velm_audio_reverb_pull;
    reverb.set_param = fn::velm_s0_closure_80053C68;

    const auto sections = GuestCall{rdram, ctx}.call(velm_audio_reverb_max_sections).v0();
    const auto length = GuestCall{rdram, ctx}.call(velm_audio_reverb_max_length).v0();
    const auto alloc = [&](std::uint32_t count, std::uint32_t size, const char* what) {
        return audio_heap_alloc_or_exit(rdram, ctx, heap, count, size, what);
    };
    mem.set_u32(kReverbSections, alloc(sections, velm_audio_reverb_section::kSize, "the reverb's sections"));
    mem.set_u32(kReverbDelayLine, alloc(length, 2, "the reverb's delay line"));
    mem.set_u32(kReverbChorus, alloc(1, velm_audio_resample_filter::kSize, "the reverb's chorus"));
    mem.set_u32(kReverbChorusState, alloc(1, 32, "the reverb's chorus state"));
    mem.set_u32(kReverbLowpass, alloc(1, velm_audio_lowpass::kSize, "the reverb's low-pass filter"));
    mem.set_u32(kReverbLowpassState, alloc(1, velm_audio_lowpass::kStateSize, "the reverb's low-pass state"));
    const std::uint32_t preset = config.fx_params;
    if (GuestCall{rdram, ctx}.arg(preset).call(velm_audio_reverb_load_preset).v0() != 0) {
        char message[120];
        std::snprintf(message, sizeof message, "Reverb preset at 0x%08X is larger than the reverb's memory", preset);
        osemu::fatal_exit(message, osemu::kFatalErrorStatus);
    }
}

void velm_audio_reverb_max_sections(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, largest_preset_word(GuestMemory{rdram}, 0));
}

void velm_audio_reverb_max_length(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, largest_preset_word(GuestMemory{rdram}, 1));
}

void velm_audio_reverb_load_preset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::uint32_t word = GuestArgs{rdram, ctx}.u32(0);
    const auto next_word = [&] {
        const std::uint32_t value = mem.u32(word);
        word += 4;
        return value;
    };
    const std::uint32_t count = next_word() & 0xFF;
    const std::uint32_t length = next_word();
    if (!fits_reserved_memory(mem, count, length)) {
        guest_return(ctx, 1u);
        return;
    }

    const velm_audio_reverb reverb{mem, synth_reverb(mem)};
    const std::int32_t output_rate = velm_synth{mem, mem.u32(kSynthPointer)}.output_rate;
    reverb.section_count = static_cast<std::uint8_t>(count);
    reverb.delay_length = length;
    reverb.sections = mem.u32(kReverbSections);
    reverb.delay_base = mem.u32(kReverbDelayLine);
    reverb.input_position = reverb.delay_base;
    for (std::uint32_t i = 0; i < length; ++i) {
        mem.set_s16(reverb.delay_base + 2 * i, 0);
    }

    for (std::uint32_t k = 0; k < count; ++k) {
        const velm_audio_reverb_section section{mem, reverb.sections + velm_audio_reverb_section::kSize * k};
        section.input_tap = next_word();
        section.output_tap = next_word();
        section.feedback = static_cast<std::int16_t>(next_word());
        section.feed_forward = static_cast<std::int16_t>(next_word());
        section.output_gain = static_cast<std::int16_t>(next_word());
        if (mem.u32(word) != 0) {
            section.chorus_rate = chorus_rate(static_cast<std::int32_t>(next_word()), output_rate);
            const auto depth = static_cast<std::int32_t>(next_word());
            const std::uint32_t tap_length = section.output_tap - section.input_tap;
            section.chorus_depth = static_cast<float>(static_cast<double>(depth) / mem.f64(kDepthDivisor) *
                                                      static_cast<double>(tap_length));
            section.chorus_phase = 1.0f;
            section.chorus_drift = 0;
            const velm_audio_resample_filter chorus{mem, mem.u32(kReverbChorus)};
            section.chorus = chorus.address();
            chorus.state = mem.u32(kReverbChorusState);
            chorus.fraction = 0.0f;
            chorus.first = 1;
        } else {
            section.chorus = 0;
            word += 8;
        }
        if (mem.u32(word) != 0) {
            const velm_audio_lowpass lowpass{mem, mem.u32(kReverbLowpass)};
            section.lowpass = lowpass.address();
            lowpass.state = mem.u32(kReverbLowpassState);
            lowpass.cutoff = static_cast<std::int16_t>(next_word());
            GuestCall{rdram, ctx}.arg(lowpass.address()).call(velm_audio_lowpass_init);
        } else {
            section.lowpass = 0;
            word += 4;
        }
    }
    guest_return(ctx, 0u);
}

void velm_seq_select_reverb_preset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t preset = GuestArgs{rdram, ctx}.s32(0);
    if (preset >= mem.s32(kReverbPresetCount)) {
        guest_return(ctx, 1u);
        return;
    }
    const std::uint32_t address = mem.u32(kReverbPresetTable + 4u * static_cast<std::uint32_t>(preset));
    if (preset_outruns_its_line(mem, address) ||
        GuestCall{rdram, ctx}.arg(address).call(velm_audio_reverb_load_preset).v0() != 0) {
        guest_return(ctx, 1u);
        return;
    }
    const std::uint32_t reverb = synth_reverb(mem);
    set_filter_param(rdram, ctx, reverb, kParamSetSource, reverb - kAuxBusReverbOffset);
    guest_return(ctx, 0u);
}

void velm_s0_closure_80053C68(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_reverb reverb{mem, args.u32(0)};
    const std::int32_t id = args.s32(1);
    const std::int32_t value = mem.s32(args.u32(2));
    if (id >= static_cast<std::int32_t>(kFirstSectionParam)) {
        set_section_param(rdram, ctx, reverb, static_cast<std::uint32_t>(id) - kFirstSectionParam, value);
    }
    guest_return(ctx, 0u);
}

void velm_audio_lowpass_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_audio_lowpass lowpass{mem, GuestArgs{rdram, ctx}.u32(0)};
    lowpass.first = 1;
    const std::int16_t half = static_cast<std::int16_t>(lowpass.cutoff >> 1);
    lowpass.gain = static_cast<std::int16_t>(kLowpassUnityGain - half);
    for (std::uint32_t k = 0; k < kLowpassFirstPole; ++k) {
        mem.set_s16(lowpass.coefficients() + 2 * k, 0);
    }
    mem.set_s16(lowpass.coefficients() + 2 * kLowpassFirstPole, half);
    const double scale = mem.f64(kLowpassScale);
    const double ratio = static_cast<double>(half) / scale;
    double power = ratio;
    for (std::uint32_t k = kLowpassFirstPole + 1; k < velm_audio_lowpass::kCoefficients; ++k) {
        power = power * ratio;
        mem.set_s16(lowpass.coefficients() + 2 * k, static_cast<std::int16_t>(guest_trunc_w(power * scale)));
    }
}
