// The resampler, the envelope mixer, the ADPCM decoder and the pole filter against their instruction
// sequences on random machines: every
// vector register, accumulator slice and flag, all of DMEM and the saved state in guest RAM must
// come out the same after each of a chain of calls. The machines vary everything the fast forms
// choose by or could get wrong: the microcode data's rows (ones-and-zeros lane rows, rows of any
// value, lane-distinct data), buffers at odd and unaligned addresses, over the state area and the
// resampler's address scratch, counts from 0 up, pitches at the edges, rates whose integer part is
// 0, 1 or anything, output scales that are powers of two and others, and flags left set by earlier
// commands.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "step_by_step_handlers.h"
#include "synthetic_microcode.h"
#include "test_data.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace machine_state_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kStateAddress = 0x80240000;
constexpr std::uint32_t kStateBytes = 80;
constexpr int kMachines = 300;
constexpr int kCallsPerMachine = 4;

using Handler = void (*)(AudioRsp&, std::uint32_t, std::uint32_t, HandlerEntry);

struct alignas(16) DmemImage {
    std::array<std::uint8_t, kDmemSize> bytes{};
};

class MachineState : public ::testing::Test {
protected:
    MachineState() : fast_(ram_.rdram(), fast_dmem_.bytes.data()), steps_(ram_.rdram(), steps_dmem_.bytes.data()) {}

    // A random machine: DMEM, the microcode data with rows of the chosen kind, the registers, the
    // accumulator and the flags.
    void randomise(TestData& data) {
        const Dmem dmem = fast_.dmem;
        for (std::uint32_t a = 0; a < kDmemSize; ++a) {
            dmem.set_u8(a, static_cast<std::uint8_t>(data.next()));
        }
        load_microcode_data(dmem, data.next() % 2 == 0 ? MicrocodeData::kPlain : MicrocodeData::kDistinctLanes);
        switch (data.next() % 5) {
            case 0:  // lane rows of ones and zeros in any pattern
                for (std::uint32_t a = layout::kRowD70; a < layout::kRowDB0; a += 2) {
                    dmem.set_u16(a, static_cast<std::uint16_t>(data.next() % 3 == 0));
                }
                break;
            case 1:  // every row of any value
                for (std::uint32_t a = layout::kRowD40; a < layout::kResampleTable; a += 2) {
                    dmem.set_u16(a, static_cast<std::uint16_t>(data.next()));
                }
                break;
            case 2:  // D50 all ones, the position rows of any value: steps far and near
                for (std::uint32_t a = layout::kRowD40; a < layout::kRowD70; a += 2) {
                    dmem.set_u16(a, static_cast<std::uint16_t>(data.next() % 2 ? data.next() : data.between(-8, 8)));
                }
                for (std::uint32_t a = layout::kRowD50; a < layout::kRowD60; a += 2) {
                    dmem.set_u16(a, 1);
                }
                break;
            default:
                break;
        }
        if (data.next() % 3 == 0) {  // the decoder's output scale: a power of two, -32768 or any value
            constexpr std::uint16_t kScales[] = {0x0001, 0x0004, 0x4000, 0x8000, 0x0030};
            dmem.set_u16(layout::kConstantVector + 2 * 4, data.next() % 2 ? kScales[data.next() % std::size(kScales)]
                                                                          : static_cast<std::uint16_t>(data.next()));
        }
        if (data.next() % 4 == 0) {  // the mixers' keep constant at -32768 or any value
            dmem.set_u16(layout::kConstantVector + 2 * 6,
                         static_cast<std::uint16_t>(data.next() % 2 ? 0x8000 : data.next()));
        }
        for (auto& r : fast_.vu.v) {
            for (auto& e : r.e) {
                e = static_cast<std::uint16_t>(data.next());
            }
        }
        for (VectorRegister* slice : {&fast_.vu.acc_high, &fast_.vu.acc_mid, &fast_.vu.acc_low}) {
            for (auto& e : slice->e) {
                e = static_cast<std::uint16_t>(data.next());
            }
        }
        fast_.vu.vco_carry = static_cast<std::uint8_t>(data.next() % 3 == 0 ? data.next() : 0);
        fast_.vu.vco_not_equal = static_cast<std::uint8_t>(data.next() % 3 == 0 ? data.next() : 0);
        fast_.vu.vcc_compare = static_cast<std::uint8_t>(data.next());
        fast_.vu.vcc_clip = static_cast<std::uint8_t>(data.next());
        fast_.vu.vce = static_cast<std::uint8_t>(data.next());
        for (std::uint32_t i = 0; i < kStateBytes; ++i) {
            ram_.mem().set_u8(kStateAddress + i, static_cast<std::uint8_t>(data.next()));
        }
    }

    // A buffer address: mostly inside the sample buffers and aligned, sometimes odd, unaligned, over
    // the state area or anywhere.
    static std::uint16_t buffer(TestData& data) {
        switch (data.next() % 8) {
            case 0:
                return static_cast<std::uint16_t>(data.next());
            case 1:
                return static_cast<std::uint16_t>(data.between(0xF60, 0xFFF));
            case 2:
                return static_cast<std::uint16_t>(data.between(0x5C0, 0xF00) | 1);
            case 3:
                return static_cast<std::uint16_t>(data.between(0x5C0, 0xF00) & ~1);
            default:
                return static_cast<std::uint16_t>(data.between(0x5C0, 0xF00) & ~15);
        }
    }
    static std::uint16_t count(TestData& data) {
        switch (data.next() % 6) {
            case 0:
                return static_cast<std::uint16_t>(data.between(0, 17));
            case 1:
                return static_cast<std::uint16_t>(data.between(0, 0x1000));
            case 2:  // nearly all of DMEM: a run from the top wraps round into the state area
                return static_cast<std::uint16_t>(data.between(0xF80, 0x1000));
            default:
                return static_cast<std::uint16_t>(data.between(16, 0x180));
        }
    }
    // A rate's integer part: mostly those with a short exact form, sometimes any.
    static std::uint16_t rate_integer(TestData& data) {
        switch (data.next() % 5) {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                return static_cast<std::uint16_t>(data.between(-2, 3));
            default:
                return static_cast<std::uint16_t>(data.next());
        }
    }

    // Each call finds its state at its physical address (an earlier call's output may have run
    // over the segment table, and a state loaded from elsewhere would be the one a run before it
    // saved there).
    void set_parameters(TestData& data) const {
        const Dmem dmem = fast_.dmem;
        dmem.set_u32(layout::kSegmentTable, 0);
        for (const std::uint32_t a :
             {layout::kInputBuffer, layout::kOutputBuffer, layout::kAuxDryRight, layout::kWetLeft, layout::kWetRight}) {
            dmem.set_u16(a, buffer(data));
        }
        dmem.set_u16(layout::kCount, count(data));
        dmem.set_u16(layout::kLeftRate, rate_integer(data));
        dmem.set_u16(layout::kRightRate, rate_integer(data));
        // The saved parameters of a later call choose their ramps too.
        dmem.set_u16(layout::kStateArea + 64 + 2, rate_integer(data));
        dmem.set_u16(layout::kStateArea + 64 + 8, rate_integer(data));
        ram_.mem().set_u16(kStateAddress + 64 + 2, rate_integer(data));
        ram_.mem().set_u16(kStateAddress + 64 + 8, rate_integer(data));
    }

    static std::uint32_t pitch(TestData& data) {
        constexpr std::uint32_t kEdges[] = {0x0000, 0x0001, 0x8000, 0xFFFF, 0x7FFF, 0x6000};
        return data.next() % 3 == 0 ? kEdges[data.next() % std::size(kEdges)] : data.next() & 0xFFFF;
    }

    // Runs the handler's fast form and its instruction sequence on the same machine and compares
    // what they leave.
    void expect_same_machine(Handler fast, Handler steps, std::uint32_t w0, HandlerEntry entry,
                             const std::string& what) {
        std::array<std::uint8_t, kStateBytes> guest_before{};
        for (std::uint32_t i = 0; i < kStateBytes; ++i) {
            guest_before[i] = ram_.mem().u8(kStateAddress + i);
        }
        steps_dmem_ = fast_dmem_;
        steps_.vu = fast_.vu;
        steps_.r = fast_.r;
        steps(steps_, w0, kStateAddress & 0x1FFFFFFF, entry);
        std::array<std::uint8_t, kStateBytes> guest_steps{};
        for (std::uint32_t i = 0; i < kStateBytes; ++i) {
            guest_steps[i] = ram_.mem().u8(kStateAddress + i);
            ram_.mem().set_u8(kStateAddress + i, guest_before[i]);
        }
        fast(fast_, w0, kStateAddress & 0x1FFFFFFF, entry);

        for (int r = 0; r < 32; ++r) {
            ASSERT_EQ(fast_.vu.v[r].e, steps_.vu.v[r].e) << what << ": register " << r;
        }
        ASSERT_EQ(fast_.vu.acc_high.e, steps_.vu.acc_high.e) << what << ": accumulator high";
        ASSERT_EQ(fast_.vu.acc_mid.e, steps_.vu.acc_mid.e) << what << ": accumulator middle";
        ASSERT_EQ(fast_.vu.acc_low.e, steps_.vu.acc_low.e) << what << ": accumulator low";
        ASSERT_EQ(fast_.vu.vco_carry, steps_.vu.vco_carry) << what;
        ASSERT_EQ(fast_.vu.vco_not_equal, steps_.vu.vco_not_equal) << what;
        ASSERT_EQ(fast_.vu.vcc_compare, steps_.vu.vcc_compare) << what;
        ASSERT_EQ(fast_.vu.vcc_clip, steps_.vu.vcc_clip) << what;
        ASSERT_EQ(fast_.vu.vce, steps_.vu.vce) << what;
        for (std::uint32_t a = 0; a < kDmemSize; ++a) {
            ASSERT_EQ(fast_.dmem.u8(a), steps_.dmem.u8(a)) << what << ": DMEM byte 0x" << std::hex << a;
        }
        for (std::uint32_t i = 0; i < kStateBytes; ++i) {
            ASSERT_EQ(ram_.mem().u8(kStateAddress + i), guest_steps[i]) << what << ": guest state byte " << i;
        }
    }

    // A chain of calls on one random machine, each with new parameters; the state each leaves in
    // guest RAM and DMEM is the next one's.
    void run_chains(Handler fast, Handler steps, std::uint32_t opcode, std::uint32_t flag_choices, bool with_pitch) {
        for (int machine = 0; machine < kMachines; ++machine) {
            TestData data{static_cast<std::uint32_t>(1000 + machine)};
            randomise(data);
            for (int call = 0; call < kCallsPerMachine; ++call) {
                set_parameters(data);
                const std::uint32_t flags = data.next() & flag_choices;
                const std::uint32_t low = with_pitch ? pitch(data) : data.next() & 0xFFFF;
                const HandlerEntry entry = data.next() % 5 == 0 ? HandlerEntry::after_state_load : HandlerEntry::full;
                expect_same_machine(fast, steps, (opcode << 24) | (flags << 16) | low, entry,
                                    "machine " + std::to_string(machine) + ", call " + std::to_string(call));
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }

    test_support::GuestRam ram_;
    DmemImage fast_dmem_;
    DmemImage steps_dmem_;
    AudioRsp fast_;
    AudioRsp steps_;
};

TEST_F(MachineState, ResampleLeavesWhatItsInstructionsLeave) {
    run_chains(audio_cmd_resample, step_by_step_resample, audio::kResample, audio::kFlagInit | audio::kFlagWrap, true);
}

TEST_F(MachineState, AdpcmLeavesWhatItsInstructionsLeave) {
    run_chains(audio_cmd_adpcm, step_by_step_adpcm, audio::kAdpcm, audio::kFlagInit | audio::kFlagLoop, false);
}

TEST_F(MachineState, PoleFilterLeavesWhatItsInstructionsLeave) {
    run_chains(audio_cmd_pole_filter, step_by_step_pole_filter, audio::kPoleFilter, audio::kFlagInit, false);
}

TEST_F(MachineState, EnvelopeMixerLeavesWhatItsInstructionsLeave) {
    run_chains(audio_cmd_envelope_mixer, step_by_step_envelope_mixer, audio::kEnvelopeMixer,
               audio::kFlagInit | audio::kFlagAuxiliary, false);
}

// Buffers that all start past the state and run round DMEM's wrap into the left volumes' place in
// it: the last groups read and overwrite what the earlier ones saved there.
TEST_F(MachineState, EnvelopeMixerBuffersWrappingRoundOntoTheirState) {
    TestData data{77};
    randomise(data);
    set_parameters(data);
    const Dmem dmem = fast_.dmem;
    dmem.set_u16(layout::kInputBuffer, 0xFC0);
    dmem.set_u16(layout::kOutputBuffer, 0xFD0);
    dmem.set_u16(layout::kAuxDryRight, 0xFE0);
    dmem.set_u16(layout::kCount, 0xFE0);
    // A falling ramp that keeps moving: rate 0.99 towards 0.
    for (std::uint32_t i = 0; i < 8; ++i) {
        ram_.mem().set_u16(kStateAddress + 2 * i, static_cast<std::uint16_t>(0x7000 - 0x100 * i));
    }
    ram_.mem().set_u16(kStateAddress + 64, 0);
    ram_.mem().set_u16(kStateAddress + 66, 0);
    ram_.mem().set_u16(kStateAddress + 68, 0xFD70);
    expect_same_machine(audio_cmd_envelope_mixer, step_by_step_envelope_mixer, audio::kEnvelopeMixer << 24,
                        HandlerEntry::full, "wrapping input");
}

}  // namespace machine_state_test
