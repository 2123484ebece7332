// The handlers that keep a state in guest RAM can also be entered past their state load, at the
// body the microcode's jump table can name: the body then works on whatever state DMEM holds. A
// run entered at the body on a state planted in DMEM must equal a full run that loads the same
// state from guest RAM, and differ from one that loads another.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "rsp_task_driver.h"
#include "synthetic_microcode.h"
#include "test_data.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace body_entry_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kGuestState = 0x80310000;
constexpr std::uint32_t kIn = 0x800;
constexpr std::uint32_t kOut = 0x900;
constexpr std::uint32_t kDryRight = 0xA00;
constexpr std::uint32_t kWetLeft = 0xB00;
constexpr std::uint32_t kWetRight = 0xC00;
constexpr std::uint32_t kResultsEnd = 0xD00;

using Command = std::pair<std::uint32_t, std::uint32_t>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t offset(std::uint32_t address) { return address - layout::kBufferBase; }
constexpr std::uint32_t physical(std::uint32_t address) { return address & 0x1FFFFFFF; }

Command set_buffers(std::uint32_t count) {
    return {(audio::kSetBuffers << 24) | offset(kIn), (offset(kOut) << 16) | count};
}

struct BodyCase {
    std::string name;
    std::uint16_t body;         // the jump target past the state load
    audio::Opcodes opcode;      // the same handler's opcode, entered in full
    std::uint32_t w0_low;       // flags and the low halfword of the command
    std::uint32_t state_place;  // where the body finds its state in DMEM
    std::uint32_t state_size;
    std::vector<Command> setup;
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

struct TaskResult {
    Bytes results;
    Bytes saved_state;
};

class BodyEntry : public ::testing::TestWithParam<std::tuple<BodyCase, MicrocodeData>> {
protected:
    BodyEntry() {
        TestData data{53};
        planted_ = bytes(data, test_case().state_size);
        other_ = bytes(data, test_case().state_size);
        inputs_ = bytes(data, 0x100);
        coefficients_ = bytes(data, 0x100);
    }
    const BodyCase& test_case() const { return std::get<0>(GetParam()); }

    static Bytes bytes(TestData& data, std::size_t count) {
        Bytes out(count);
        for (auto& b : out) {
            b = static_cast<std::uint8_t>(data.next());
        }
        return out;
    }

    // One task: the case's set-up, then the handler entered at `target` (through opcode 0's
    // jump-table entry) or in full. `dmem_state` is put where the body reads its state and
    // `guest_state` where a full entry loads it from.
    TaskResult run(bool at_body, const Bytes& dmem_state, const Bytes& guest_state) {
        const BodyCase& c = test_case();
        test_support::GuestRam ram;
        write_microcode_data(ram.mem(), kMicrocodeDataAddress, std::get<1>(GetParam()));
        // DMEM below 0xF80 comes from guest memory at the microcode-data address.
        ram.write_bytes(kMicrocodeDataAddress + kIn, inputs_);
        ram.write_bytes(kMicrocodeDataAddress + layout::kCodebook, coefficients_);
        ram.write_bytes(kGuestState, guest_state);
        std::memset(dmem_image(), 0, kDmemSize);
        if (c.state_place >= 0xF80) {
            const Dmem dmem{dmem_image()};
            for (std::uint32_t i = 0; i < c.state_size; ++i) {
                dmem.set_u8(c.state_place + i, dmem_state[i]);
            }
        } else {
            ram.write_bytes(kMicrocodeDataAddress + c.state_place, dmem_state);
        }
        std::vector<Command> list = c.setup;
        const std::uint32_t opcode = at_body ? 0u : static_cast<std::uint32_t>(c.opcode);
        if (at_body) {
            ram.mem().set_u16(kMicrocodeDataAddress + layout::kJumpTable, c.body);
        }
        list.push_back({(opcode << 24) | c.w0_low, physical(kGuestState)});
        std::uint32_t a = kList;
        for (const auto& [w0, w1] : list) {
            ram.write_words(a, {w0, w1});
            a += 8;
        }
        EXPECT_TRUE(run_rsp_task(ram.rdram(), audio_task(kList, static_cast<std::uint32_t>(8 * list.size()))));
        const Dmem dmem{dmem_image()};
        TaskResult out;
        for (std::uint32_t i = kOut; i < kResultsEnd; ++i) {
            out.results.push_back(dmem.u8(i));
        }
        out.saved_state = ram.read_bytes(kGuestState, c.state_size);
        return out;
    }

    // The state as the body finds it: the envelope mixer's reaches into the task record at 0xFC0,
    // which the task's start wrote over the planted bytes there.
    Bytes as_dmem_holds_it(const Bytes& planted) const {
        const BodyCase& c = test_case();
        const OSTask task = audio_task(kList, static_cast<std::uint32_t>(8 * (c.setup.size() + 1)));
        std::uint32_t words[16];
        std::memcpy(words, &task, sizeof words);
        Bytes out = planted;
        for (std::uint32_t i = 0; i < c.state_size; ++i) {
            const std::uint32_t address = c.state_place + i;
            if (address >= layout::kTaskRecord) {
                const std::uint32_t k = address - layout::kTaskRecord;
                out[i] = static_cast<std::uint8_t>(words[k / 4] >> (24 - 8 * (k % 4)));
            }
        }
        return out;
    }

    Bytes planted_;
    Bytes other_;
    Bytes inputs_;
    Bytes coefficients_;
};

TEST_P(BodyEntry, WorksOnTheStateDmemHolds) {
    const TaskResult at_body = run(true, planted_, other_);
    const TaskResult loaded = run(false, Bytes(planted_.size(), 0), as_dmem_holds_it(planted_));
    const TaskResult other = run(false, Bytes(planted_.size(), 0), other_);
    EXPECT_EQ(at_body.results, loaded.results);
    EXPECT_EQ(at_body.saved_state, loaded.saved_state);
    EXPECT_NE(at_body.results, other.results) << "the state must matter to the case";
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, BodyEntry,
    ::testing::Combine(
        ::testing::Values(
            // The decoder's state is the 32 bytes before its output.
            BodyCase{"adpcm", 0x4FC, audio::kAdpcm, 0, kOut, 32, {set_buffers(64)}},
            BodyCase{"pole_filter", 0x790, audio::kPoleFilter, 0x4000, layout::kStateArea, 8, {set_buffers(32)}},
            BodyCase{"resample", 0x8C8, audio::kResample, 0x5A3C, layout::kStateArea, 32, {set_buffers(64)}},
            BodyCase{"envelope_mixer",
                     0xB8C,
                     audio::kEnvelopeMixer,
                     audio::kFlagAuxiliary << 16,
                     layout::kStateArea,
                     80,
                     {set_buffers(48),
                      {(audio::kSetBuffers << 24) | (audio::kFlagAuxiliary << 16) | offset(kDryRight),
                       (offset(kWetLeft) << 16) | offset(kWetRight)}}}),
        ::testing::Values(MicrocodeData::kPlain, MicrocodeData::kDistinctLanes)),
    [](const auto& info) { return std::get<0>(info.param).name + "_" + name_of(std::get<1>(info.param)); });

}  // namespace body_entry_test
