// A whole audio task as the game sends one: a synthetic command list in guest RAM decodes a voice,
// resamples it, mixes it into the dry and wet buses, interleaves the output and saves it.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "reference_dsp.h"
#include "rsp_task_driver.h"
#include "synthetic_microcode.h"
#include "test_data.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace audio_task_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kCodebookAddress = 0x80310000;
constexpr std::uint32_t kFramesAddress = 0x80310100;
constexpr std::uint32_t kAdpcmState = 0x80310200;
constexpr std::uint32_t kResampleState = 0x80310300;
constexpr std::uint32_t kMixerState = 0x80310400;
constexpr std::uint32_t kOutputAddress = 0x80320000;

// DMEM buffers (absolute) and their command offsets.
constexpr std::uint32_t kCompressed = 0x980;
constexpr std::uint32_t kDecoded = 0x5C0;  // 32 bytes of state, then the samples
constexpr std::uint32_t kResampled = 0x700;
constexpr std::uint32_t kDryLeft = 0x780;
constexpr std::uint32_t kDryRight = 0x800;
constexpr std::uint32_t kWetLeft = 0x880;
constexpr std::uint32_t kWetRight = 0x900;
constexpr std::uint32_t kInterleaved = 0xA00;
constexpr std::uint32_t offset(std::uint32_t address) { return address - layout::kBufferBase; }
constexpr std::uint32_t physical(std::uint32_t address) { return address & 0x1FFFFFFF; }

constexpr std::uint16_t kPitch = 0x6000;
constexpr std::uint32_t kFrames = 4;

// The whole road of a task: the microcode data reaches DMEM through the task's own data load, and
// the handlers run on what it loaded.
class AudioTask : public ::testing::TestWithParam<MicrocodeData> {
protected:
    AudioTask() {
        write_microcode_data(ram.mem(), kMicrocodeDataAddress, GetParam());
        TestData data{41};
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < 16; ++i) {
                codebook[p][i] = static_cast<std::int16_t>(data.between(-3000, 3000));
                ram.mem().set_s16(kCodebookAddress + static_cast<std::uint32_t>(32 * p + 2 * i), codebook[p][i]);
            }
        }
        frames.resize(9 * kFrames);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            frames[i] = static_cast<std::uint8_t>(i % 9 == 0 ? (0x90 | (i / 9) % 2) : data.next());
        }
        ram.write_bytes(kFramesAddress, frames);
    }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> command_list() const {
        const auto op = [](audio::Opcodes o, std::uint32_t flags = 0, std::uint32_t low = 0) {
            return (std::uint32_t{o} << 24) | (flags << 16) | low;
        };
        return {
            {op(audio::kSegment), 0},
            {op(audio::kLoadCodebook, 0, 64), physical(kCodebookAddress)},
            {op(audio::kSetBuffers, 0, offset(kCompressed)), (offset(kDecoded) << 16) | (9 * kFrames)},
            {op(audio::kLoadBuffer), physical(kFramesAddress)},
            {op(audio::kSetBuffers, 0, offset(kCompressed)), (offset(kDecoded) << 16) | (32 * kFrames)},
            {op(audio::kAdpcm, audio::kFlagInit), physical(kAdpcmState)},
            {op(audio::kSetBuffers, 0, offset(kDecoded + 32)), (offset(kResampled) << 16) | 128},
            {op(audio::kResample, audio::kFlagInit, kPitch), physical(kResampleState)},
            {op(audio::kClearBuffer, 0, offset(kDryLeft)), 0x200},
            {op(audio::kSetVolume, 0x06, 0x5000), 0},
            {op(audio::kSetVolume, 0x04, 0x2000), 0},
            {op(audio::kSetVolume, 0x02, 0x1000), 0x0000F000},
            {op(audio::kSetVolume, 0x00, 0x6000), 0x00011000},
            {op(audio::kSetVolume, 0x08, 0x7000), 0x3000},
            {op(audio::kSetBuffers, 0, offset(kResampled)), (offset(kDryLeft) << 16) | 128},
            {op(audio::kSetBuffers, audio::kFlagAuxiliary, offset(kDryRight)),
             (offset(kWetLeft) << 16) | offset(kWetRight)},
            {op(audio::kEnvelopeMixer, audio::kFlagInit | audio::kFlagAuxiliary), physical(kMixerState)},
            {op(audio::kSetBuffers, 0, 0), (offset(kInterleaved) << 16) | 128},
            {op(audio::kInterleave), (offset(kDryLeft) << 16) | offset(kDryRight)},
            {op(audio::kSetBuffers, 0, 0), (offset(kInterleaved) << 16) | 256},
            {op(audio::kSaveBuffer), physical(kOutputAddress)},
        };
    }

    // DMEM as the task leaves it before the decoder runs: the 3968 bytes of guest memory from the
    // microcode-data address, the task record, the cleared segment table, the fetched command list,
    // and the codebook and frames the list loads. A lane whose microcode data sends it far from its
    // buffer reads the same bytes here as in the microcode's DMEM.
    DmemBytes dmem_before_decoding() const {
        DmemBytes m{};
        for (std::uint32_t i = 0; i < 0xF80; ++i) {
            m[i] = ram.mem().u8(kMicrocodeDataAddress + i);
        }
        const OSTask task = audio_task(kList, static_cast<std::uint32_t>(8 * command_list().size()));
        std::uint32_t words[16];
        std::memcpy(words, &task, sizeof words);
        for (std::uint32_t i = 0; i < 64; ++i) {
            m[0xFC0 + i] = static_cast<std::uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
        }
        std::fill_n(m.begin() + layout::kSegmentTable, 64, 0);
        for (std::uint32_t i = 0; i < 8 * command_list().size(); ++i) {
            m[layout::kCommandBuffer + i] = ram.mem().u8(kList + i);
        }
        for (std::uint32_t i = 0; i < 64; ++i) {
            m[layout::kCodebook + i] = ram.mem().u8(kCodebookAddress + i);
        }
        std::copy(frames.begin(), frames.end(), m.begin() + kCompressed);
        std::fill_n(m.begin() + kDecoded, 32, 0);
        return m;
    }

    // The same steps on the plain re-statements of each command.
    Samples expected_output() const {
        DmemBytes m = dmem_before_decoding();
        const auto put = [&m](std::uint32_t a, std::int64_t v) {
            m[a & 0xFFF] = static_cast<std::uint8_t>(v >> 8);
            m[(a + 1) & 0xFFF] = static_cast<std::uint8_t>(v);
        };
        const auto get = [&m](std::uint32_t a) {
            return static_cast<std::int16_t>((m[a & 0xFFF] << 8) | m[(a + 1) & 0xFFF]);
        };
        const auto set_buffers = [&put](std::uint32_t input, std::uint32_t output, std::uint32_t count) {
            put(layout::kInputBuffer, input);
            put(layout::kOutputBuffer, output);
            put(layout::kCount, count);
        };
        set_buffers(kCompressed, kDecoded, 32 * kFrames);
        const Samples decoded = reference_adpcm_decode(m, frames, codebook, Samples(16, 0), kFrames);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            put(kDecoded + 32 + 2 * static_cast<std::uint32_t>(i), decoded[i]);
        }
        set_buffers(kDecoded + 32, kResampled, 128);
        ResampleState resample_state;
        std::copy_n(m.begin() + layout::kStateArea, 32, resample_state.bytes.begin());
        reference_resample(m, kDecoded + 32, kResampled, 128, kPitch, audio::kFlagInit, physical(kResampleState),
                           resample_state);

        const std::pair<std::uint32_t, std::int64_t> parameters[] = {
            {0x360, kResampled}, {0x362, kDryLeft},  {0x364, 128},      {0x366, 0x5000},
            {0x368, 0x2000},     {0x36A, kDryRight}, {0x36C, kWetLeft}, {0x36E, kWetRight},
            {0x370, 0x1000},     {0x372, 0},         {0x374, 0xF000},   {0x376, 0x6000},
            {0x378, 1},          {0x37A, 0x1000},    {0x37C, 0x7000},   {0x37E, 0x3000}};
        for (const auto& [address, value] : parameters) {
            put(address, value);
        }
        std::fill_n(m.begin() + kDryLeft, 0x200, 0);
        std::array<std::int64_t, 40> mixer_state{};
        reference_envelope_mixer(m, audio::kFlagInit | audio::kFlagAuxiliary, mixer_state);

        Samples out;
        for (std::uint32_t i = 0; i < 64; ++i) {
            out.push_back(get(kDryLeft + 2 * i));
            out.push_back(get(kDryRight + 2 * i));
        }
        return out;
    }

    test_support::GuestRam ram;
    Codebook codebook{};
    std::vector<std::uint8_t> frames;
};

TEST_P(AudioTask, ProducesTheExpectedOutputBufferInGuestRam) {
    std::uint32_t a = kList;
    const auto commands = command_list();
    for (const auto& [w0, w1] : commands) {
        ram.write_words(a, {w0, w1});
        a += 8;
    }
    std::memset(dmem_image(), 0, kDmemSize);  // nothing left over from an earlier task
    ASSERT_TRUE(run_rsp_task(ram.rdram(), audio_task(kList, static_cast<std::uint32_t>(8 * commands.size()))));

    Samples saved(128);
    for (std::uint32_t i = 0; i < 128; ++i) {
        saved[i] = ram.mem().s16(kOutputAddress + 2 * i);
    }
    const Samples expected = expected_output();
    EXPECT_EQ(saved, expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0), 128) << "the voice is audible";
    // The decoder's state is the last frame's last 16 samples.
    const Samples decoded = reference_adpcm_decode(dmem_before_decoding(), frames, codebook, Samples(16, 0), kFrames);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(ram.mem().s16(kAdpcmState + 2 * i), decoded[48 + i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, AudioTask, ::testing::Values(MicrocodeData::kPlain, MicrocodeData::kDistinctLanes),
                         [](const auto& info) { return std::string(name_of(info.param)); });

}  // namespace audio_task_test
