#include "synthetic_microcode.h"

#include "audio_rsp/dmem_layout.h"

namespace audio_rsp_test {
namespace {

namespace layout = audio_rsp::layout;

constexpr std::uint16_t kJumpTargets[16] = {0x118, 0x470, 0x1DC, 0xB38, 0x214, 0x87C, 0x254, 0x2D0,
                                            0x2EC, 0x328, 0x40C, 0x294, 0xE24, 0x38C, 0x70C, 0x44C};

void put_row(std::vector<std::uint16_t>& image, std::uint32_t address, std::initializer_list<int> row) {
    std::size_t i = address / 2;
    for (int v : row) {
        image[i++] = static_cast<std::uint16_t>(v);
    }
}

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
    if (data == MicrocodeData::kPlain) {
        put_row(image, layout::kConstantVector, {0, 1, 2, 0xFFFF, kOutputScale, kNewSampleWeight, kMixerKeep, 0x4000});
        put_row(image, layout::kNibbleMasks, {0xF000, 0x0F00, 0x00F0, 0x000F});
        put_row(image, layout::kNibbleMultipliers, {1, 16, 256, 4096});
        put_row(image, layout::kRowD40, {2, 4, 6, 8, 10, 12, 14, 16});
        put_row(image, layout::kRowD50, {1, 1, 1, 1, 1, 1, 1, 1});
        put_row(image, layout::kRowD60, {0, 0, 2, 0, 8, 0, 0, 0});
        put_row(image, layout::kRowD70, {1, 0, 0, 0, 1, 0, 0, 0});
        put_row(image, layout::kRowD80, {0, 1, 0, 0, 0, 1, 0, 0});
        put_row(image, layout::kRowD90, {0, 0, 1, 0, 0, 0, 1, 0});
        put_row(image, layout::kRowDA0, {0, 0, 0, 1, 0, 0, 0, 1});
        put_row(image, layout::kRowDB0, {0x0000, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000});
        return image;
    }
    put_row(image, layout::kConstantVector, {0, 1, 2, 0xFFFF, 0x0028, 0x0700, 0x6000, 0x4000});
    put_row(image, layout::kNibbleMasks, {0xF000, 0x0E00, 0x00F0, 0x0007});
    put_row(image, layout::kNibbleMultipliers, {2, 16, 128, 8192});
    put_row(image, layout::kRowD40, {2, 5, 6, 9, 10, 12, 15, 16});
    put_row(image, layout::kRowD50, {1, 2, 3, 4, 5, 6, 7, 8});
    put_row(image, layout::kRowD60, {0x0010, 0x0101, 2, 0x0303, 8, 0x0505, 0x0606, 0x0707});
    // Each output lane takes one sum, in an order that is not its own and not symmetric.
    put_row(image, layout::kRowD70, {0, 1, 0, 0, 0, 0, 1, 0});
    put_row(image, layout::kRowD80, {0, 0, 0, 1, 1, 0, 0, 0});
    put_row(image, layout::kRowD90, {1, 0, 0, 0, 0, 0, 0, 1});
    put_row(image, layout::kRowDA0, {0, 0, 1, 0, 0, 1, 0, 0});
    put_row(image, layout::kRowDB0, {0x1000, 0x3000, 0x2000, 0x7000, 0x5000, 0xF000, 0x9000, 0xB000});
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
