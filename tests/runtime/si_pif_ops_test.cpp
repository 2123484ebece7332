// The serial interface wired to the program: controllers from the input callbacks with the stick
// mapped, raw EEPROM traffic only for the 16-Kbit EEPROM.
#include "runtime/si_pif_ops.h"
#include "osemu/pif.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kPifRam = 0x80400000;
using Frame = std::vector<std::uint8_t>;

Frame exchange(const test_support::GuestRam& ram, Frame frame) {
    frame.resize(64, 0);
    frame[63] = 1;
    ram.write_bytes(kPifRam, frame);
    osemu::si_start_dma(ram.rdram(), 1, kPifRam);
    osemu::si_start_dma(ram.rdram(), 0, kPifRam);
    return ram.read_bytes(kPifRam, 16);
}

TEST(SiPifOps, ControllersComeFromTheInputCallbacksWithTheStickMapped) {
    int polls = 0;
    runtime::RuntimeConfiguration config;
    config.input.poll = [&] { ++polls; };
    config.input.device_info = [](int port) -> std::uint64_t { return port == 0 ? 1 : port == 1 ? 2 : 0; };
    config.input.get_input = [](int, std::uint16_t* buttons, float* x, float* y) {
        *buttons = 0x1000;
        *x = 1.0f;
        *y = 1.0f;
        return true;
    };
    runtime::install_si_pif_ops(config);
    test_support::GuestRam ram;
    // Channel 0: a controller; channel 1: a device of another kind; channel 4: the EEPROM, which
    // answers no raw reads while the game has no 16-Kbit EEPROM.
    const Frame answer = exchange(ram, {0x01, 0x04, 0x01, 0, 0, 0, 0, 0x01, 0x04, 0x01, 0, 0, 0, 0, 0xFE});
    EXPECT_EQ(Frame(answer.begin(), answer.begin() + 15),
              (Frame{0x01, 0x04, 0x01, 0x10, 0x00, 69, 69, 0x01, 0x84, 0x01, 0, 0, 0, 0, 0xFE}));
    EXPECT_EQ(polls, 1);
    const Frame eeprom = exchange(ram, {0, 0, 0, 0, 0x02, 0x08, 0x04, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE});
    EXPECT_EQ(eeprom[5], 0x88);
}

}  // namespace
