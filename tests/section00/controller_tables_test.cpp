// The controller layer on synthetic pad reads: accumulation between steps, edges and latch,
// stick directions by their thresholds, disconnection, the current-controller copy and the menu
// auto-repeat of stick directions.
#include "game/section00/controller_tables.h"
#include "game/section00/addresses.h"
#include "game/section00/screen_fade.h"
#include "game/section00/serial_glue.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/library_routines.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/overlays.h"
#include "section00_fixture.h"
#include "test_support/guest_functions.h"

namespace {

using namespace section00_test;
using namespace game::section00;

struct PadRead {
    std::uint16_t buttons = 0;
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::uint8_t error = 0;
};

class PadTest : public Section00Test {
protected:
    PadTest() { mem.set_u8(kPadPresentMask, 0x0F); }

    void retrace(std::uint32_t n, const PadRead& read) {
        const std::uint32_t record = kPadRawRecords + 6 * n;
        mem.set_u16(record, read.buttons);
        mem.set_s8(record + 2, read.x);
        mem.set_s8(record + 3, read.y);
        mem.set_u8(record + 4, read.error);
        call().call(velm_pad_accumulate);
    }
    // One game step as the main step runs it: edges, then latch.
    void game_step() {
        call().call(velm_pad_edges);
        call().call(velm_pad_latch);
    }
    std::uint16_t table(std::uint32_t base, std::uint32_t n) const { return mem.u16(base + 2 * n); }
};

TEST_F(PadTest, StickDirectionsByTheirThresholds) {
    struct Case {
        std::int8_t x, y;
        std::uint16_t directions;
    };
    const Case cases[] = {{50, 0, kDirectionRight}, {49, 0, 0},
                          {-50, 0, kDirectionLeft}, {-49, 49, 0},
                          {0, 50, kDirectionUp},    {0, -50, kDirectionDown},
                          {-60, 50, 0xA00},         {127, -128, kDirectionRight | kDirectionDown}};
    for (const Case& c : cases) {
        retrace(1, {0, c.x, c.y});
        game_step();
        EXPECT_EQ(table(kPadStickHeld, 1), c.directions) << int{c.x} << ", " << int{c.y};
        EXPECT_EQ(mem.s8(kPadStickX + 1), c.x);
        EXPECT_EQ(mem.s8(kPadStickY + 1), c.y);
        retrace(1, {});  // back to the centre before the next case
        game_step();
    }
}

TEST_F(PadTest, PressAndReleaseBetweenStepsIsStillSeen) {
    retrace(0, {osemu::kContButtonA});
    retrace(0, {});
    game_step();
    EXPECT_EQ(table(kPadHeld, 0), osemu::kContButtonA);
    EXPECT_EQ(table(kPadNewlyPressed, 0), osemu::kContButtonA);
    retrace(0, {});
    game_step();
    EXPECT_EQ(table(kPadHeld, 0), 0);
    EXPECT_EQ(table(kPadNewlyPressed, 0), 0);
    EXPECT_EQ(table(kPadHeldPrevious, 0), osemu::kContButtonA);
}

TEST_F(PadTest, HeldButtonIsNewOnlyAtItsFirstStep) {
    retrace(2, {osemu::kContButtonA});
    game_step();
    EXPECT_EQ(table(kPadNewlyPressed, 2), osemu::kContButtonA);
    retrace(2, {osemu::kContButtonA | osemu::kContButtonB});
    game_step();
    EXPECT_EQ(table(kPadHeld, 2), osemu::kContButtonA | osemu::kContButtonB);
    EXPECT_EQ(table(kPadNewlyPressed, 2), osemu::kContButtonB);
    EXPECT_EQ(table(kPadHeldPrevious, 2), osemu::kContButtonA);
    EXPECT_EQ(table(kPadConnected, 2), 1);
}

TEST_F(PadTest, ReadErrorDisconnectsForTheStep) {
    retrace(3, {osemu::kContButtonA, 80, 80});
    game_step();
    retrace(3, {osemu::kContButtonA, 80, 80, 1});
    game_step();
    for (const std::uint32_t base : {kPadHeld, kPadNewlyPressed, kPadHeldPrevious, kPadConnected, kPadStickHeld,
                                     kPadStickNewlyEntered, kPadStickHeldPrevious}) {
        EXPECT_EQ(table(base, 3), 0) << std::hex << base;
    }
    EXPECT_EQ(mem.u8(kPadStickX + 3), 0);
    EXPECT_EQ(table(kPadConnectedNow, 3), 0);
}

TEST_F(PadTest, EveryAccumulationIsSampledForTheNativeInput) {
    static int samples = 0;
    samples = 0;
    velm_native_record_input_sample.install([](std::uint8_t*) { ++samples; });
    retrace(0, {osemu::kContButtonA});
    mem.set_u8(kPadPresentMask, 0);
    call().call(velm_pad_accumulate);  // sampled even with no controller present
    velm_native_record_input_sample.uninstall();
    EXPECT_EQ(samples, 2);
}

TEST_F(PadTest, AbsentControllersAreNotAccumulated) {
    mem.set_u8(kPadPresentMask, 0x01);
    retrace(1, {osemu::kContButtonA});
    game_step();
    EXPECT_EQ(table(kPadHeld, 1), 0);
    EXPECT_EQ(table(kPadConnectedNow, 1), 0);
}

TEST_F(PadTest, SelectCopiesTheControllerAndConvertsTheStick) {
    retrace(2, {osemu::kContButtonB, -100, 60});
    game_step();
    call().arg(0x10002).call(velm_pad_select_current);  // the low 16 bits name the controller
    EXPECT_EQ(mem.u16(kCurrentPadIndex), 2);
    EXPECT_EQ(mem.u16(kCurrentPadHeld), osemu::kContButtonB);
    EXPECT_EQ(mem.u16(kCurrentPadNewlyPressed), osemu::kContButtonB);
    EXPECT_EQ(mem.u16(kCurrentPadStickHeld), kDirectionLeft | kDirectionUp);
    EXPECT_EQ(mem.u16(kCurrentPadStickNewlyEntered), kDirectionLeft | kDirectionUp);
    EXPECT_EQ(mem.f32(kCurrentPadStickX), -100.0f);
    EXPECT_EQ(mem.f32(kCurrentPadStickY), 60.0f);
}

TEST_F(PadTest, StickRepeatReportsAtOnceThenEveryFourthCallWithUpFirst) {
    call().call(velm_stick_repeat_reset);
    std::vector<std::uint16_t> reported;
    for (int step = 0; step < 10; ++step) {
        retrace(1, {0, 90, 90});  // up and right held
        game_step();
        call().arg(1).call(velm_stick_repeat_read);
        reported.push_back(mem.u16(kStickRepeatDirection + 2));
    }
    const std::vector<std::uint16_t> expected = {kDirectionUp, 0, 0, 0, kDirectionUp, 0, 0, 0, kDirectionUp, 0};
    EXPECT_EQ(reported, expected);
}

TEST_F(PadTest, StickRepeatPriorityAmongSingleDirections) {
    struct Case {
        std::int8_t x, y;
        std::uint16_t reported;
    };
    const Case cases[] = {
        {90, -90, kDirectionDown}, {90, 0, kDirectionRight}, {-90, 0, kDirectionLeft}, {-90, -90, kDirectionDown}};
    for (const Case& c : cases) {
        call().call(velm_stick_repeat_reset);
        retrace(0, {0, c.x, c.y});
        game_step();
        call().arg(0).call(velm_stick_repeat_read);
        EXPECT_EQ(mem.u16(kStickRepeatDirection), c.reported);
        retrace(0, {});
        game_step();
    }
}

class PadReadTest : public PadTest {
protected:
    PadReadTest() {
        test_support::add_guest_function(runtime::os_call_address<controller_start_read_runtime>,
                                         recorder.recording(runtime::os_call_address<controller_start_read_runtime>,
                                                            [](auto, auto* c) { guest_return(c, 0); }));
        test_support::add_guest_function(runtime::os_call_address<message_receive_runtime>,
                                         recorder.recording(runtime::os_call_address<message_receive_runtime>));
        test_support::add_guest_function(runtime::os_call_address<controller_read_data_runtime>,
                                         recorder.recording(runtime::os_call_address<controller_read_data_runtime>));
    }
    test_support::CallRecorder recorder;
};

TEST_F(PadReadTest, ReadsAllPortsThroughTheSerialQueue) {
    call().call(velm_pad_read);
    const auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].address, runtime::os_call_address<controller_start_read_runtime>);
    EXPECT_EQ(calls[0].args[0], kSerialQueue);
    EXPECT_EQ(calls[1].address, runtime::os_call_address<message_receive_runtime>);
    EXPECT_EQ(calls[1].args[0], kSerialQueue);
    EXPECT_EQ(calls[1].args[2], osemu::kOsMesgBlock);
    EXPECT_EQ(calls[2].address, runtime::os_call_address<controller_read_data_runtime>);
    EXPECT_EQ(calls[2].args[0], kPadRawRecords);
}

TEST_F(PadReadTest, WithoutControllerZeroNothingIsRead) {
    mem.set_u8(kPadPresentMask, 0x0E);
    call().call(velm_pad_read);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(PadReadTest, ChangedPlayersOnThePcRebuildThePresentMaskFirst) {
    test_support::add_guest_function(fn::velm_pads_query_present, recorder.recording(fn::velm_pads_query_present));
    input_connected_mask.install([] { return std::uint8_t{0x03}; });
    mem.set_u8(kPadPresentMask, 0x01);
    call().call(velm_pad_read);
    ASSERT_FALSE(recorder.calls().empty());
    EXPECT_EQ(recorder.calls()[0].address, fn::velm_pads_query_present);
    const auto calls_before = recorder.calls().size();
    mem.set_u8(kPadPresentMask, 0x03);
    call().call(velm_pad_read);
    EXPECT_NE(recorder.calls()[calls_before].address, fn::velm_pads_query_present);
    input_connected_mask.uninstall();
}

TEST_F(PadTest, TablesClearOnlyWhileFading) {
    for (const std::int8_t mode : {0, 1, 2, -1, -2}) {
        retrace(0, {osemu::kContButtonA, 90, 0});
        game_step();
        mem.set_s8(fade::kMode, mode);
        call().call(velm_pad_tables_clear);
        const bool cleared = mode == 1 || mode == -1;
        EXPECT_EQ(table(kPadHeld, 0), cleared ? 0 : osemu::kContButtonA) << int(mode);
        EXPECT_EQ(table(kPadStickHeld, 0), cleared ? 0 : kDirectionRight) << int(mode);
        EXPECT_EQ(mem.s8(kPadStickX), cleared ? 0 : 90) << int(mode);
        EXPECT_EQ(table(kPadConnected, 0), 1) << int(mode);  // not among the cleared tables
    }
}

TEST_F(PadTest, InitClearsTheTablesButNotTheConnectedCopy) {
    // The present-mask rebuild at the end asks the serial layer for the controllers' status.
    test_support::CallRecorder recorder;
    for (const std::uint32_t address :
         {runtime::os_call_address<controller_init_runtime>, runtime::os_call_address<controller_set_count_runtime>,
          runtime::os_call_address<controller_acknowledge_runtime>, runtime::os_call_address<message_receive_runtime>,
          runtime::os_call_address<controller_query_runtime>}) {
        test_support::add_guest_function(address, recorder.recording(address));
    }
    retrace(1, {osemu::kContButtonA, 90, 90});
    game_step();
    mem.set_u8(kPadPresentMask, 0x0F);
    call().call(velm_pad_init);
    EXPECT_EQ(mem.u8(kPadPresentMask), 0);
    const auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].args[0], kSerialQueue);
    EXPECT_EQ(calls[0].args[1], kPadPresentMask);
    EXPECT_EQ(calls[0].args[2], kPadStatusRecords);
    EXPECT_EQ(calls[1].args[0], 4u);
    EXPECT_EQ(calls[2].address, runtime::os_call_address<controller_acknowledge_runtime>);
    EXPECT_EQ(calls[4].address, runtime::os_call_address<controller_query_runtime>);
    for (const std::uint32_t base :
         {kPadHeld, kPadNewlyPressed, kPadButtonsAccumulated, kPadStickHeld, kPadConnectedNow}) {
        EXPECT_EQ(table(base, 1), 0) << std::hex << base;
    }
    EXPECT_EQ(mem.u8(kPadLastStickX + 1), 0);
    EXPECT_EQ(table(kPadConnected, 1), 1);
}

}  // namespace
