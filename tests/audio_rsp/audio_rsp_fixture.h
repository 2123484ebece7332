#pragma once
// One microcode run's state over synthetic guest RAM and a cleared DMEM image holding the
// synthetic microcode data, for driving handlers one at a time.

#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "reference_dsp.h"
#include "synthetic_microcode.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace audio_rsp_test {

class AudioRspTest : public ::testing::Test {
protected:
    AudioRspTest() : rsp(ram.rdram(), clear_dmem()) { load_microcode_data(rsp.dmem); }

    static std::uint8_t* clear_dmem() {
        std::memset(audio_rsp::dmem_image(), 0, audio_rsp::kDmemSize);
        return audio_rsp::dmem_image();
    }

    void use_microcode_data(MicrocodeData data) const { load_microcode_data(rsp.dmem, data); }

    const audio_rsp::Dmem& dmem() const { return rsp.dmem; }
    GuestMemory mem() const { return ram.mem(); }

    // Input, output (absolute DMEM addresses) and count of the parameter block.
    void set_buffers(std::uint32_t input, std::uint32_t output, std::uint32_t count) const {
        dmem().set_u16(audio_rsp::layout::kInputBuffer, static_cast<std::uint16_t>(input));
        dmem().set_u16(audio_rsp::layout::kOutputBuffer, static_cast<std::uint16_t>(output));
        dmem().set_u16(audio_rsp::layout::kCount, static_cast<std::uint16_t>(count));
    }

    void write_samples(std::uint32_t address, const Samples& samples) const {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            dmem().set_u16(address + static_cast<std::uint32_t>(2 * i), static_cast<std::uint16_t>(samples[i]));
        }
    }
    Samples read_samples(std::uint32_t address, std::size_t count) const {
        Samples out(count);
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = dmem().s16(address + static_cast<std::uint32_t>(2 * i));
        }
        return out;
    }
    void write_guest_samples(std::uint32_t address, const Samples& samples) const {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            mem().set_s16(address + static_cast<std::uint32_t>(2 * i), samples[i]);
        }
    }
    Samples read_guest_samples(std::uint32_t address, std::size_t count) const {
        Samples out(count);
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = mem().s16(address + static_cast<std::uint32_t>(2 * i));
        }
        return out;
    }

    test_support::GuestRam ram;
    audio_rsp::AudioRsp rsp;
};

// Cases run on both microcode data sets, named "<case>_<data set>".
inline const auto kBothMicrocodeData = ::testing::Values(MicrocodeData::kPlain, MicrocodeData::kDistinctLanes);

template <typename Case>
std::string case_and_data_name(const ::testing::TestParamInfo<std::tuple<Case, MicrocodeData>>& info) {
    return std::get<0>(info.param).name + "_" + name_of(std::get<1>(info.param));
}

inline std::int16_t saturate16(std::int64_t v) {
    return static_cast<std::int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

}  // namespace audio_rsp_test
