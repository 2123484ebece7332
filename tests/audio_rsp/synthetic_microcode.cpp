#include "synthetic_microcode.h"

#include "audio_rsp/dmem_layout.h"

#include <algorithm>
#include <span>

namespace audio_rsp_test {
namespace {

namespace layout = audio_rsp::layout;

constexpr std::uint16_t kJumpTargets[16] = {0x118, 0x470, 0x1DC, 0xB38, 0x214, 0x87C, 0x254, 0x2D0,
                                            0x2EC, 0x328, 0x40C, 0x294, 0xE24, 0x38C, 0x70C, 0x44C};

}  // namespace

std::int16_t resample_coefficient(int phase, int tap) {
    // A smooth four-tap kernel whose taps all matter, so a wrong tap or phase shows in the output.
    const int t = phase * 512;  // Q15 position between the middle taps
    switch (tap) {
        case 0:
            return static_cast<std::int16_t>(-(t / 16));
        case 1:
            return static_cast<std::int16_t>(30000 - (t * 30000) / 32768);
        case 2:
            return static_cast<std::int16_t>((t * 30000) / 32768 + 1000);
        default:
            return static_cast<std::int16_t>(-((32768 - t) / 20));
    }
}

const char* name_of(MicrocodeData data) { return data == MicrocodeData::kPlain ? "plain" : "distinct_lanes"; }

namespace {

// The rows of one data set, in DMEM order from the constant vector to DB0.
struct DataRows {
    std::uint16_t constants[8];
    std::uint16_t nibble_masks[4];
    std::uint16_t nibble_multipliers[4];
    std::uint16_t rows[8][8];  // D40 to DB0
};

constexpr DataRows kPlainRows{{0, 1, 2, 0xFFFF, kOutputScale, kNewSampleWeight, kMixerKeep, 0x4000},
                              {0xF000, 0x0F00, 0x00F0, 0x000F},
                              {1, 16, 256, 4096},
                              {{2, 4, 6, 8, 10, 12, 14, 16},
                               {1, 1, 1, 1, 1, 1, 1, 1},
                               {0, 0, 2, 0, 8, 0, 0, 0},
                               {1, 0, 0, 0, 1, 0, 0, 0},
                               {0, 1, 0, 0, 0, 1, 0, 0},
                               {0, 0, 1, 0, 0, 0, 1, 0},
                               {0, 0, 0, 1, 0, 0, 0, 1},
                               {0x0000, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000}}};

// Each selection row (D70 to DA0) gives each output lane one sum, in an order that is neither the
// lane's own nor symmetric; the elements of D60 the resampler does not use differ from those it uses.
constexpr DataRows kDistinctRows{{0, 1, 2, 0xFFFF, 0x0028, 0x0700, 0x6000, 0x4000},
                                 {0xF000, 0x0E00, 0x00F0, 0x0007},
                                 {2, 16, 128, 8192},
                                 {{2, 5, 6, 9, 10, 12, 15, 16},
                                  {1, 2, 3, 4, 5, 6, 7, 8},
                                  {0x0010, 0x0101, 2, 0x0303, 8, 0x0505, 0x0606, 0x0707},
                                  {0, 1, 0, 0, 0, 0, 1, 0},
                                  {0, 0, 0, 1, 1, 0, 0, 0},
                                  {1, 0, 0, 0, 0, 0, 0, 1},
                                  {0, 0, 1, 0, 0, 1, 0, 0},
                                  {0x1000, 0x3000, 0x2000, 0x7000, 0x5000, 0xF000, 0x9000, 0xB000}}};

}  // namespace

std::vector<std::uint16_t> microcode_data(MicrocodeData data) {
    std::vector<std::uint16_t> image(0x300 / 2, 0);
    for (int op = 0; op < 16; ++op) {
        image[layout::kJumpTable / 2 + static_cast<std::size_t>(op)] = kJumpTargets[op];
    }
    for (int phase = 0; phase < 64; ++phase) {
        for (int tap = 0; tap < 4; ++tap) {
            image[layout::kResampleTable / 2 + static_cast<std::size_t>(phase * 4 + tap)] =
                static_cast<std::uint16_t>(resample_coefficient(phase, tap));
        }
    }
    const DataRows& rows = data == MicrocodeData::kPlain ? kPlainRows : kDistinctRows;
    const auto put = [&image](std::uint32_t address, std::span<const std::uint16_t> values) {
        std::copy(values.begin(), values.end(), image.begin() + address / 2);
    };
    put(layout::kConstantVector, rows.constants);
    put(layout::kNibbleMasks, rows.nibble_masks);
    put(layout::kNibbleMultipliers, rows.nibble_multipliers);
    for (std::uint32_t r = 0; r < 8; ++r) {
        put(layout::kRowD40 + 16 * r, rows.rows[r]);
    }
    return image;
}

void load_microcode_data(const audio_rsp::Dmem& dmem, MicrocodeData data) {
    const auto image = microcode_data(data);
    for (std::size_t i = 0; i < image.size(); ++i) {
        dmem.set_u16(static_cast<std::uint32_t>(2 * i), image[i]);
    }
}

void write_microcode_data(const GuestMemory& mem, std::uint32_t guest_address, MicrocodeData data) {
    const auto image = microcode_data(data);
    for (std::size_t i = 0; i < image.size(); ++i) {
        mem.set_u16(guest_address + static_cast<std::uint32_t>(2 * i), image[i]);
    }
}

}  // namespace audio_rsp_test
