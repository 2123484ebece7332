// The serial device glue with stand-ins for the runtime's serial services: the usable-controller
// mask, the boot video step, the rumble patterns frame by frame and the voice manager's states.
#include "game/section00/serial_glue.h"
#include "accessory_fixture.h"
#include "game/section00/accessory_transfers.h"
#include "game/section00/addresses.h"
#include "game/section00/rumble.h"
#include "game/section00/voice_manager.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "section00_fixture.h"
#include "test_support/accessory_emulator.h"
#include "test_support/guest_functions.h"

#include <array>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;

class SerialTest : public Section00Test {
protected:
    SerialTest() {
        // The status query answers with the records planted in `status`.
        test_support::add_guest_function(runtime::os_call_address<controller_acknowledge_runtime>,
                                         recorder.recording(runtime::os_call_address<controller_acknowledge_runtime>));
        test_support::add_guest_function(runtime::os_call_address<message_receive_runtime>,
                                         recorder.recording(runtime::os_call_address<message_receive_runtime>));
        test_support::add_guest_function(runtime::os_call_address<controller_query_runtime>,
                                         [this](std::uint8_t* rdram, guest_context* c) {
                                             const GuestMemory m{rdram};
                                             const std::uint32_t records = GuestArgs{rdram, c}.u32(0);
                                             for (std::uint32_t n = 0; n < 4; ++n) {
                                                 m.set_u16(records + 4 * n, status[n].type);
                                                 m.set_u8(records + 4 * n + 2, 0);
                                                 m.set_u8(records + 4 * n + 3, status[n].error);
                                             }
                                         });
    }
    struct PortStatus {
        std::uint16_t type = 0;
        std::uint8_t error = 0x80;
    };
    std::array<PortStatus, 4> status{};
    test_support::CallRecorder recorder;
};

TEST_F(SerialTest, UsableControllerMask) {
    status = {PortStatus{0x0005, 0}, PortStatus{0x0005, 0x08}, PortStatus{0x0100, 0}, PortStatus{0x0007, 0}};
    mem.set_u8(kPadPresentMask, 0xF6);  // bits above 3 are kept
    call().call(velm_pads_query_present);
    EXPECT_EQ(mem.u8(kPadPresentMask), 0xF9);
    const auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0], kSerialQueue);
    EXPECT_EQ(calls[1].args[0], kSerialQueue);
    EXPECT_EQ(calls[1].args[2], osemu::kOsMesgBlock);
}

TEST_F(SerialTest, VoiceUnitSearch) {
    status = {PortStatus{0x0005, 0}, PortStatus{0x0100, 1}, PortStatus{0x0100 | 0x00F8, 0}, PortStatus{0x0100, 0}};
    EXPECT_EQ(call().call(velm_voice_find_port).v0(), 2u);  // type & 0x1F07 is what counts
    status[2].error = 4;
    EXPECT_EQ(call().call(velm_voice_find_port).v0(), 3u);
    status[3].type = 0x0005;
    EXPECT_EQ(call().call(velm_voice_find_port).v0(), 255u);
}

TEST_F(Section00Test, BootVideoStepSelectsTheModeAndRunsThePakScreen) {
    test_support::CallRecorder recorder;
    for (const std::uint32_t address :
         {runtime::os_call_address<vi_blank_runtime>, runtime::os_call_address<message_queue_create_runtime>,
          runtime::os_call_address<vi_set_event_runtime>, runtime::os_call_address<vi_set_mode_runtime>,
          runtime::os_call_address<controller_set_count_runtime>, runtime::os_call_address<controller_init_runtime>}) {
        test_support::add_guest_function(address, recorder.recording(address));
    }
    call().call(velm_boot_video_and_pak_screen);
    const auto calls = recorder.calls();
    const std::uint32_t order[] = {
        runtime::os_call_address<vi_blank_runtime>,       runtime::os_call_address<message_queue_create_runtime>,
        runtime::os_call_address<vi_set_event_runtime>,   runtime::os_call_address<vi_set_mode_runtime>,
        runtime::os_call_address<vi_blank_runtime>,       runtime::os_call_address<controller_set_count_runtime>,
        runtime::os_call_address<controller_init_runtime>};
    ASSERT_EQ(calls.size(), std::size(order));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].address, order[i]) << i;
    }
    const std::uint32_t retrace_queue = calls[1].args[0];
    EXPECT_LT(retrace_queue, kStackTop);  // in the routine's own frame
    EXPECT_EQ(calls[1].args[2], 1u);
    EXPECT_EQ(calls[2].args, (std::array<std::uint32_t, 4>{retrace_queue, 0, 1, calls[2].args[3]}));
    EXPECT_EQ(calls[3].args[0], kBootVideoMode);
    // The pak screen starts on the serial queue and, with no controller answering, goes no further.
    EXPECT_EQ(calls[6].args[0], kSerialQueue);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

// Rumble paks in every port behind the serial interface; the runtime's probe stands in, readying
// the motor of each port whose probe succeeds and laying out its motor frame as a probe would.
class RumbleTest : public AccessoryTest {
protected:
    RumbleTest() {
        for (int port = 0; port < 4; ++port) {
            emulator.plug(port, Kind::kRumblePak);
        }
        test_support::add_guest_function(runtime::os_call_address<controller_pak_probe_runtime>,
                                         [this](std::uint8_t* rdram, guest_context* c) {
                                             const GuestArgs args{rdram, c};
                                             const std::uint32_t port = args.u32(2);
                                             ++probes[port];
                                             const velm_pak_handle handle{GuestMemory{rdram}, args.u32(1)};
                                             handle.status = probe_result[port] == 0 ? kPakMotorReady : 0;
                                             handle.queue = args.u32(0);
                                             handle.port = static_cast<std::int32_t>(port);
                                             plant_motor_frame(port);
                                             guest_return_s32(c, probe_result[port]);
                                         });
    }
    void fail_motor_commands(bool fail) { emulator.corrupt_next_answers(fail ? 1000 : 0); }
    std::int32_t word(std::uint32_t base, std::uint32_t n) const { return mem.s32(base + 4 * n); }
    // The motor commands of port n over `frames` ticks: 1 on, 0 off, -1 nothing that frame.
    std::vector<int> ticks(std::uint32_t n, int frames) {
        std::vector<int> log;
        for (int i = 0; i < frames; ++i) {
            emulator.clear_motor_writes(static_cast<int>(n));
            call().call(velm_rumble_tick);
            const auto& writes = emulator.motor_writes(static_cast<int>(n));
            log.push_back(writes.empty() ? -1 : writes.back());
        }
        return log;
    }
    std::array<std::int32_t, 4> probe_result{0, 0, 0, 0};
    std::array<int, 4> probes{};
};

TEST_F(RumbleTest, BootProbeDisablesControllersWithoutAPak) {
    probe_result = {0, 1, 0, 1};
    call().call(velm_rumble_boot_probe);
    EXPECT_EQ(word(rumble::kDisabled, 1), 1);
    EXPECT_EQ(word(rumble::kStatus, 1), 1);
    EXPECT_EQ(word(rumble::kDisabled, 0), 0);
    EXPECT_EQ(word(rumble::kStatus, 0), 0);
    EXPECT_EQ(emulator.motor_writes(0), std::vector<int>{0});  // a ready pak is switched off
    probes = {};
    call().call(velm_rumble_init_all);
    EXPECT_EQ(probes, (std::array<int, 4>{1, 0, 1, 0}));  // never probed again
    EXPECT_EQ(call().arg(1).arg(60).arg(5).arg(10).call(velm_rumble_start).v0(), 1u);
}

TEST_F(RumbleTest, PatternOnOffThenThreeStopsThenIdleRefresh) {
    call().call(velm_rumble_boot_probe);
    EXPECT_EQ(call().arg(0).arg(60).arg(5).arg(10).call(velm_rumble_start).v0(), 4u);
    const auto log = ticks(0, 63 + 17);
    std::vector<int> expected(80, -1);
    for (const int on_frame : {0, 15, 30, 45}) {
        expected[on_frame] = 1;
    }
    for (const int off_frame : {5, 20, 35, 50}) {
        expected[off_frame] = 0;
    }
    expected[60] = expected[61] = expected[62] = 0;  // state 3, 2, 1
    expected[63 + 15] = 0;                           // idle: every 16th frame
    EXPECT_EQ(log, expected);
    EXPECT_EQ(word(rumble::kPatternState, 0), 0);
}

TEST_F(RumbleTest, FailedMotorCommandMarksThePakLostUntilAReprobeSucceeds) {
    call().call(velm_rumble_boot_probe);
    call().arg(2).arg(30).arg(4).arg(4).call(velm_rumble_start);
    fail_motor_commands(true);
    probes = {};
    ticks(2, 1);
    EXPECT_EQ(word(rumble::kStatus, 2), 2);
    EXPECT_EQ(probes[2], 1);  // probed again, result not stored
    EXPECT_EQ(call().arg(2).arg(30).arg(4).arg(4).call(velm_rumble_start).v0(), 1u);
    fail_motor_commands(false);
    probes = {};
    ticks(2, 15);
    EXPECT_EQ(probes[2], 0);
    ticks(2, 1);  // the 16th frame re-probes
    EXPECT_EQ(probes[2], 1);
    EXPECT_EQ(word(rumble::kStatus, 2), 0);
    EXPECT_EQ(word(rumble::kPatternState, 2), 0);
}

TEST_F(RumbleTest, FailedOffCommandIsSentTwice) {
    call().call(velm_rumble_boot_probe);
    fail_motor_commands(true);
    emulator.clear_motor_writes(3);
    call().arg(3).call(velm_rumble_motor_off);
    EXPECT_EQ(emulator.motor_writes(3), (std::vector<int>{0, 0}));
    emulator.clear_motor_writes(3);
    call().arg(3).call(velm_rumble_motor_on);  // the pak is lost now: nothing is sent
    EXPECT_TRUE(emulator.motor_writes(3).empty());
}

// The voice manager over the voice unit library and a voice unit behind the PIF. The receive
// stand-in of SerialTest answers every wait at once, so no completion needs to be queued.
class VoiceTest : public SerialTest {
protected:
    static constexpr std::uint32_t kWords = 0x80200000;
    using VoiceUnit = test_support::AccessoryEmulator::VoiceUnit;

    void boot_with_unit_on(std::uint32_t port) {
        status = {};
        status[port] = {0x0100, 0};
        emulator.plug(static_cast<int>(port), test_support::AccessoryEmulator::Kind::kVoiceUnit);
        call().arg(-1).call(velm_voice_boot_init);
    }
    // A word list of Shift-JIS words (bytes as iconv gives them), each ended by a zero character.
    void plant_words(const std::vector<std::vector<std::uint8_t>>& words) const {
        std::uint32_t text = kWords + 0x100;
        for (std::uint32_t i = 0; i < words.size(); ++i) {
            mem.set_u32(kWords + 4 * i, text);
            for (const std::uint8_t byte : words[i]) {
                mem.set_u8(text++, byte);
            }
            mem.set_u16(text, 0);
            text = (text + 2 + 15) & ~15u;
        }
    }
    // What the unit reports for a heard word: the candidate count, word 7 first at `distance`.
    static std::array<std::uint8_t, 36> heard(std::uint8_t candidates, std::uint16_t distance) {
        std::array<std::uint8_t, 36> block{};
        block[6] = candidates;
        block[14] = 7;
        block[16] = static_cast<std::uint8_t>(distance);
        block[17] = static_cast<std::uint8_t>(distance >> 8);
        return block;
    }
    std::int32_t error() const { return mem.s32(voice::kError); }
    std::uint8_t state() const { return mem.u8(voice::kRequestState); }
    std::int32_t word() { return call().call(velm_voice_get_word).s_v0(); }
    using Command = std::array<std::uint8_t, 4>;
    static constexpr Command kOpen{0x00, 0x00, 0x01, 0x00};
    static constexpr Command kStop{0x00, 0x00, 0x07, 0x00};
    static constexpr Command clear_for(std::uint8_t words) { return {0x02, 0x00, words, 0x00}; }

    test_support::AccessoryEmulator emulator{rdram};
};

const std::vector<std::uint8_t> kAi{0x82, 0xA0, 0x82, 0xA2};    // あい
const std::vector<std::uint8_t> kKaki{0x82, 0xA9, 0x82, 0xAB};  // かき
const std::vector<std::uint8_t> kLongVowel{0x81, 0x5B};         // ー, which cannot begin a word

TEST_F(VoiceTest, WithoutAUnitTheManagerStaysDisabled) {
    status = {PortStatus{0x0005, 0}, {}, {}, {}};
    call().arg(-1).call(velm_voice_boot_init);
    EXPECT_EQ(mem.s32(voice::kDisabled), 1);
    EXPECT_EQ(error(), voice::kNotOpened);
    EXPECT_EQ(call().call(velm_voice_start).s_v0(), 1);  // the pending error
    call().call(velm_voice_tick);
    EXPECT_EQ(word(), -1);
    EXPECT_TRUE(emulator.commands().empty());
}

TEST_F(VoiceTest, BootOnAnotherPortThanAskedDisables) {
    status = {};
    status[1] = {0x0100, 0};
    call().arg(2).call(velm_voice_boot_init);
    EXPECT_EQ(mem.s32(voice::kDisabled), 1);
    EXPECT_EQ(mem.u8(voice::kBootPort), 1);
    EXPECT_TRUE(emulator.commands().empty());
}

TEST_F(VoiceTest, ListeningRecognisesAWordBelowTheThresholdOnly) {
    boot_with_unit_on(1);
    ASSERT_EQ(error(), 0);
    EXPECT_EQ(mem.s32(voice::kDisabled), 0);
    EXPECT_EQ(mem.s32(voice::kThreshold), 1600);
    EXPECT_EQ(call().call(velm_voice_start).s_v0(), 1);
    EXPECT_EQ(state(), voice::kStartRequested);

    struct Case {
        std::uint8_t candidates;
        std::uint16_t distance;
        std::int32_t word;
    };
    const Case cases[] = {{1, 1599, 7}, {1, 1600, -1}, {0, 10, -1}, {2, 0, 7}};
    for (const Case& c : cases) {
        call().call(velm_voice_tick);  // the unit is started
        EXPECT_EQ(state(), voice::kListening);
        emulator.hear(1, heard(c.candidates, c.distance));
        call().call(velm_voice_tick);  // and its result read
        EXPECT_EQ(word(), c.word) << c.distance;
        EXPECT_EQ(state(), voice::kStartRequested);
        EXPECT_EQ(error(), 0);
    }
}

TEST_F(VoiceTest, ResultNotReadyIsRetriedAndOtherErrorsAreKept) {
    boot_with_unit_on(0);
    call().call(velm_voice_start);
    call().call(velm_voice_tick);
    ASSERT_EQ(state(), voice::kListening);
    call().call(velm_voice_tick);  // the unit is still listening: not ready
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(state(), voice::kListening);
    emulator.hear(0, heard(1, 5));
    emulator.voice(0).status = 0x02;  // it takes no command when asked for the result
    call().call(velm_voice_tick);
    EXPECT_EQ(error(), 15);
    EXPECT_EQ(state(), voice::kIdle);
    EXPECT_EQ(call().call(velm_voice_stop).s_v0(), 15);
}

TEST_F(VoiceTest, StopByState) {
    boot_with_unit_on(0);
    EXPECT_EQ(call().call(velm_voice_stop).s_v0(), 1);
    call().call(velm_voice_start);
    EXPECT_EQ(call().call(velm_voice_stop).s_v0(), 2);  // cancelled before the unit was started
    EXPECT_EQ(state(), voice::kIdle);
    call().call(velm_voice_start);
    call().call(velm_voice_tick);
    EXPECT_EQ(call().call(velm_voice_stop).s_v0(), 3);
    EXPECT_EQ(state(), voice::kStopRequested);
    EXPECT_EQ(call().call(velm_voice_stop).s_v0(), 3);
    mem.set_u8(voice::kHandleUnitState, 3);  // busy: the unit is told to stop
    call().call(velm_voice_tick);
    EXPECT_EQ(state(), voice::kIdle);
    EXPECT_EQ(emulator.voice(0).commands.back(), kStop);
}

TEST_F(VoiceTest, ErrorReopensEveryThirtyFirstFrameAndRestoresTheSettings) {
    boot_with_unit_on(2);
    VoiceUnit& unit = emulator.voice(2);
    plant_words({kAi, kKaki});
    const std::vector<std::uint8_t> mask{0x01, 0x00, 0x01, 0x01};
    for (std::uint32_t i = 0; i < mask.size(); ++i) {
        mem.set_u8(0x80200300 + i, mask[i]);
    }
    call().arg(kWords).arg(2).call(velm_voice_set_dictionary);
    call().arg(0x80200300).arg(4).call(velm_voice_set_mask);
    call().arg(1200).call(velm_voice_set_threshold);
    const std::vector<std::vector<std::uint16_t>> words{{0x82A0, 0x82A2}, {0x82A9, 0x82AB}};
    EXPECT_EQ(unit.words, words);
    EXPECT_EQ(unit.mask, mask);
    EXPECT_EQ(unit.commands, (std::vector<Command>{kOpen, clear_for(2)}));

    mem.set_s32(voice::kError, 4);
    call().arg(kWords).arg(2).call(velm_voice_set_dictionary);  // remembered, not sent
    unit.commands.clear();
    unit.mask.clear();
    const auto sent_before = emulator.commands().size();
    for (int frame = 0; frame < 30; ++frame) {
        call().call(velm_voice_tick);
    }
    EXPECT_EQ(emulator.commands().size(), sent_before);
    call().call(velm_voice_tick);
    EXPECT_EQ(unit.commands, (std::vector<Command>{kOpen, clear_for(2)}));
    EXPECT_EQ(unit.words, words);
    EXPECT_EQ(unit.mask, mask);
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(mem.s32(voice::kThreshold), 1200);  // the open resets it to 1600, the restore brings it back
}

TEST_F(VoiceTest, RejectedWordEndsTheDictionary) {
    boot_with_unit_on(0);
    plant_words({kAi, kLongVowel, kKaki});
    call().arg(kWords).arg(0x103).call(velm_voice_set_dictionary);  // the low byte counts: 3 words
    EXPECT_EQ(mem.u8(voice::kDictionarySize), 3);
    EXPECT_EQ(error(), 14);
    EXPECT_EQ(emulator.voice(0).words, (std::vector<std::vector<std::uint16_t>>{{0x82A0, 0x82A2}}));
    EXPECT_EQ(emulator.voice(0).commands.back(), clear_for(3));
}

}  // namespace
