#pragma once
// Section 0 with accessories behind the serial interface (test_support/accessory_emulator.h): the
// serial queue created as the boot creates it and named as the emulator's completion queue, and
// the motor frame of a port laid out as the runtime's pak probe leaves it.

#include "osemu/message_queue.h"
#include "section00_fixture.h"
#include "test_support/accessory_emulator.h"

#include <cstdint>

namespace section00_test {

class AccessoryTest : public Section00Test {
protected:
    static constexpr std::uint32_t kQueue = 0x801AA668;  // the game's serial queue
    static constexpr std::uint32_t kQueueMessages = 0x80300000;
    static constexpr std::uint32_t kMotorFrames = 0x800825B0;
    using Kind = test_support::AccessoryEmulator::Kind;

    AccessoryTest() {
        osemu::create_message_queue(rdram, kQueue, kQueueMessages, 1);
        emulator.set_completion_queue(kQueue);
    }

    // A one-block write to the motor address 0xC000 (block 0x600) in the port's motor frame.
    void plant_motor_frame(std::uint32_t port) const {
        const std::uint32_t buffer = kMotorFrames + 64 * port;
        for (std::uint32_t i = 0; i < port; ++i) {
            mem.set_u8(buffer + i, 0);
        }
        const std::uint32_t frame = buffer + port;
        const std::uint8_t header[] = {0xFF, 35, 1, 3, 0xC0, test_support::AccessoryEmulator::address_crc(0x600)};
        for (std::uint32_t i = 0; i < sizeof header; ++i) {
            mem.set_u8(frame + i, header[i]);
        }
        mem.set_u8(frame + 38, 0xFF);
        mem.set_u8(frame + 39, 0xFE);
    }

    test_support::AccessoryEmulator emulator{rdram};
};

}  // namespace section00_test
