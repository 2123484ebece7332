#include "audio_rsp_fixture.h"
#include "reference_dsp.h"
#include "test_data.h"

#include <array>
#include <string>

namespace envelope_mixer_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kIn = 0x600;
constexpr std::uint32_t kDryLeft = 0x700;
constexpr std::uint32_t kDryRight = 0x800;
constexpr std::uint32_t kWetLeft = 0x900;
constexpr std::uint32_t kWetRight = 0xA00;
constexpr std::uint32_t kStateAddress = 0x80230000;

class EnvelopeMixer : public AudioRspTest {
protected:
    EnvelopeMixer() {
        TestData data{31};
        for (std::uint32_t a : {kIn, kDryLeft, kDryRight, kWetLeft, kWetRight}) {
            write_samples(a, data.samples(128, -20000, 20000));
        }
        dmem().set_u16(layout::kAuxDryRight, kDryRight);
        dmem().set_u16(layout::kWetLeft, kWetLeft);
        dmem().set_u16(layout::kWetRight, kWetRight);
    }
    // Volume commands as the game writes them.
    void set_volumes(std::uint16_t left, std::uint16_t right, std::uint16_t left_target, std::uint32_t left_rate,
                     std::uint16_t right_target, std::uint32_t right_rate, std::uint16_t dry, std::uint16_t wet) {
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x060000 | left, 0);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x040000 | right, 0);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x020000 | left_target, left_rate);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x000000 | right_target, right_rate);
        audio_cmd_set_volume(rsp, (audio::kSetVolume << 24) | 0x080000 | dry, wet);
    }
    void run(std::uint32_t flags, std::uint32_t count) {
        set_buffers(kIn, kDryLeft, count);
        audio_cmd_envelope_mixer(rsp, (audio::kEnvelopeMixer << 24) | (flags << 16), kStateAddress & 0x1FFFFFFF);
    }
    std::array<std::int64_t, 40> guest_state() const {
        std::array<std::int64_t, 40> s{};
        for (std::uint32_t i = 0; i < 40; ++i) {
            s[i] = mem().u16(kStateAddress + 2 * i);
        }
        return s;
    }
    Samples saved(std::uint32_t offset) const { return read_guest_samples(kStateAddress + offset, 8); }

    void expect_as_reference(std::uint32_t flags, std::uint32_t count) {
        DmemBytes memory = dmem_bytes(dmem());
        memory[0x364] = static_cast<std::uint8_t>(count >> 8);
        memory[0x365] = static_cast<std::uint8_t>(count);
        memory[0x360] = kIn >> 8;
        memory[0x361] = kIn & 0xFF;
        memory[0x362] = kDryLeft >> 8;
        memory[0x363] = kDryLeft & 0xFF;
        auto state = guest_state();
        reference_envelope_mixer(memory, flags, state);
        run(flags, count);
        for (std::uint32_t a = 0x600; a < 0xB00; ++a) {
            ASSERT_EQ(dmem().u8(a), memory[a]) << std::hex << "buffer byte 0x" << a;
        }
        EXPECT_EQ(guest_state(), state);
    }
};

TEST_F(EnvelopeMixer, InitRampDownStartsAtTheVolumeAndStepsByTheRate) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0x4000);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 16);
    // First group: 0x4000 + DB0[k] x (0x3C00 - 0x4000) / 65536; saved left = the second group's,
    // one rate step on.
    const Samples left = saved(0);
    EXPECT_EQ(left[0], 0x3C00);
    EXPECT_EQ(left[4], 0x3A20);  // 0x3E00 x 0xF000 >> 16
}

class EnvelopeMixerData : public EnvelopeMixer, public ::testing::WithParamInterface<MicrocodeData> {
protected:
    EnvelopeMixerData() { use_microcode_data(GetParam()); }
};

TEST_P(EnvelopeMixerData, InitRampDownMatchesTheReference) {
    set_volumes(0x4000, 0x3000, 0x1000, 0x0000F000, 0x0800, 0x0000E000, 0x6000, 0x2000);
    expect_as_reference(audio::kFlagInit | audio::kFlagAuxiliary, 64);
}

TEST_P(EnvelopeMixerData, ContinuedCallsMatchTheReference) {
    set_volumes(0x1000, 0x7000, 0x6000, 0x00011000, 0x0400, 0x0000C000, 0x7FFF, 0x7FFF);
    expect_as_reference(audio::kFlagInit | audio::kFlagAuxiliary, 48);
    for (int call = 0; call < 3; ++call) {
        expect_as_reference(audio::kFlagAuxiliary, 48);
    }
}

TEST_P(EnvelopeMixerData, RampUpWithoutAuxiliaryMatchesTheReference) {
    set_volumes(0x0800, 0x2000, 0x5000, 0x00012000, 0x6800, 0x00010800, 0x5000, 0x3000);
    expect_as_reference(audio::kFlagInit, 80);
    expect_as_reference(0, 32);
}

INSTANTIATE_TEST_SUITE_P(Data, EnvelopeMixerData, kBothMicrocodeData,
                         [](const auto& info) { return std::string(name_of(info.param)); });

TEST_F(EnvelopeMixer, RampUpReachesTheTargetAndHoldsItInLaterCalls) {
    set_volumes(0x1000, 0x1000, 0x2000, 0x00014000, 0x3000, 0x00018000, 0x7FFF, 0);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 160);
    EXPECT_EQ(saved(0), Samples(8, 0x2000));
    EXPECT_EQ(saved(32), Samples(8, 0x3000));
    run(audio::kFlagAuxiliary, 160);
    EXPECT_EQ(saved(0), Samples(8, 0x2000));
    EXPECT_EQ(saved(32), Samples(8, 0x3000));
}

TEST_F(EnvelopeMixer, RampDownHoldsAtItsTarget) {
    set_volumes(0x6000, 0x6000, 0x1000, 0x00008000, 0x2000, 0x00008000, 0x7FFF, 0);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 160);
    EXPECT_EQ(saved(0), Samples(8, 0x1000));
    EXPECT_EQ(saved(32), Samples(8, 0x2000));
}

TEST_F(EnvelopeMixer, RampUpWithATargetFrom8000NeverLimitsAndSaturates) {
    set_volumes(0x4000, 0x4000, 0x9000, 0x00020000, 0x9000, 0x00020000, 0x7FFF, 0);
    expect_as_reference(audio::kFlagInit | audio::kFlagAuxiliary, 64);
    EXPECT_EQ(saved(0), Samples(8, 0x7FFF));
}

TEST_F(EnvelopeMixer, WithoutAuxiliaryTheWetBuffersAreIgnoredAndScratchIsOverwritten) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0x7FFF);
    const Samples wet_left = read_samples(kWetLeft, 32);
    const Samples wet_right = read_samples(kWetRight, 32);
    dmem().fill(layout::kDiscardedWet, 0x11, 16);
    expect_as_reference(audio::kFlagInit, 32);
    EXPECT_EQ(read_samples(kWetLeft, 32), wet_left);
    EXPECT_EQ(read_samples(kWetRight, 32), wet_right);
    EXPECT_NE(dmem().u16(layout::kDiscardedWet), 0x1111);
}

TEST_F(EnvelopeMixer, InitMixesAtLeastTwoGroupsALaterCallOne) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0);
    const Samples before = read_samples(kDryLeft, 24);
    run(audio::kFlagInit, 16);
    const Samples after_init = read_samples(kDryLeft, 24);
    EXPECT_NE(Samples(after_init.begin() + 8, after_init.begin() + 16),
              Samples(before.begin() + 8, before.begin() + 16));
    EXPECT_EQ(Samples(after_init.begin() + 16, after_init.end()), Samples(before.begin() + 16, before.end()));
    run(0, 16);
    const Samples after_next = read_samples(kDryLeft, 24);
    EXPECT_EQ(Samples(after_next.begin() + 8, after_next.end()), Samples(after_init.begin() + 8, after_init.end()));
}

TEST_F(EnvelopeMixer, SetVolumeBetweenCallsWithoutInitHasNoEffect) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0x2000);
    run(audio::kFlagInit | audio::kFlagAuxiliary, 32);
    const auto state_after_first = guest_state();
    set_volumes(0x7000, 0x7000, 0x7000, 0x00020000, 0x7000, 0x00020000, 0x1000, 0x1000);
    expect_as_reference(audio::kFlagAuxiliary, 32);  // the reference reads only the saved state
    EXPECT_EQ(guest_state()[32], state_after_first[32]) << "the parameters come from the state";
}

TEST_F(EnvelopeMixer, SetLoopBetweenTargetAndInitMixerChangesTheLeftTargetAndRate) {
    set_volumes(0x4000, 0x4000, 0x1000, 0x0000F000, 0x1000, 0x0000F000, 0x7FFF, 0);
    audio_cmd_set_loop(rsp, audio::kSetLoop << 24, 0x00013000);
    expect_as_reference(audio::kFlagInit, 32);
    EXPECT_EQ(guest_state()[32], 0x0001) << "left target";
    EXPECT_EQ(guest_state()[33], 0x3000) << "left rate integer";
}

}  // namespace envelope_mixer_test
