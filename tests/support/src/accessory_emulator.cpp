#include "test_support/accessory_emulator.h"

#include "osemu/message_queue.h"
#include "osemu/pif.h"

namespace test_support {

namespace {

constexpr std::uint8_t kStatusCommand = 0x00;
constexpr std::uint8_t kReadCommand = 0x02;
constexpr std::uint8_t kWriteCommand = 0x03;
constexpr std::uint8_t kResetCommand = 0xFF;
constexpr std::uint16_t kControllerType = 0x0005;
constexpr std::uint8_t kPresent = 0x01;
constexpr std::uint8_t kChanged = 0x02;
constexpr std::uint8_t kAddressError = 0x04;
// A rumble pak's motor answers at addresses from 0xC000; a controller pak's card ends at 0x8000.
constexpr std::uint16_t kMotorAddress = 0xC000;

}  // namespace

AccessoryEmulator::AccessoryEmulator(std::uint8_t* rdram) : rdram_(rdram) {
    osemu::SiPifOps ops;
    ops.cartridge = [this] { return std::span<const std::uint8_t>(cartridge_); };
    ops.read_controller = [](int) { return osemu::PifController{.present = true}; };
    ops.accessory = [this](int channel, std::span<const std::uint8_t> sent, std::span<std::uint8_t> reply) {
        return answer(channel, sent, reply);
    };
    ops.post_si_done = [this] {
        ++transfers_;
        if (completion_queue_ != 0) {
            osemu::store_guest_message(rdram_, completion_queue_, 0, false, false);
        }
    };
    osemu::set_si_pif_ops(std::move(ops));
    osemu::si_reset();
}

AccessoryEmulator::~AccessoryEmulator() {
    osemu::set_si_pif_ops({});
    osemu::si_reset();
}

void AccessoryEmulator::plug(int port, Kind kind) { slots_.at(static_cast<std::size_t>(port)).kind = kind; }

// x^5 + x^4 + x^2 + 1 over the 11 address bits followed by five zero bits.
std::uint8_t AccessoryEmulator::address_crc(std::uint16_t address) {
    const std::uint32_t message = static_cast<std::uint32_t>(address & 0x7FF) << 5;
    std::uint32_t remainder = message;
    for (int bit = 15; bit >= 5; --bit) {
        if ((remainder & (1u << bit)) != 0) {
            remainder ^= 0x35u << (bit - 5);
        }
    }
    return static_cast<std::uint8_t>(remainder & 0x1F);
}

// x^8 + x^7 + x^2 + 1 over the bytes followed by eight zero bits.
std::uint8_t AccessoryEmulator::data_crc(std::span<const std::uint8_t> bytes) {
    std::uint32_t remainder = 0;
    const auto shift_in = [&](std::uint32_t bit) {
        remainder = (remainder << 1) | bit;
        if ((remainder & 0x100) != 0) {
            remainder ^= 0x185;
        }
    };
    for (const std::uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            shift_in((byte >> bit) & 1u);
        }
    }
    for (int i = 0; i < 8; ++i) {
        shift_in(0);
    }
    return static_cast<std::uint8_t>(remainder);
}

std::uint8_t AccessoryEmulator::answered_crc(std::span<const std::uint8_t> data) {
    const std::uint8_t crc = data_crc(data);
    if (corrupt_answers_ > 0) {
        --corrupt_answers_;
        return static_cast<std::uint8_t>(crc ^ 0x5A);
    }
    return crc;
}

bool AccessoryEmulator::answer(int channel, std::span<const std::uint8_t> sent, std::span<std::uint8_t> reply) {
    if (channel < 0 || channel >= 4 || sent.empty()) {
        return false;
    }
    Slot& slot = slots_[static_cast<std::size_t>(channel)];
    const std::uint8_t command = sent[0];
    commands_.push_back(command);
    if (command == kStatusCommand || command == kResetCommand) {
        return answer_status(slot, reply);
    }
    if (slot.kind == Kind::kNone || sent.size() < 3) {
        return false;
    }
    const std::uint16_t field = static_cast<std::uint16_t>((sent[1] << 8) | sent[2]);
    const std::uint16_t address = field & 0xFFE0;
    slot.address_error =
        slot.garbled_addresses || address_crc(static_cast<std::uint16_t>(field >> 5)) != (field & 0x1F);
    if (command == kReadCommand && sent.size() == 3) {
        return answer_read(slot, address, reply);
    }
    if (command == kWriteCommand && sent.size() == 3 + kBlockSize) {
        return answer_write(slot, address, sent.subspan(3), reply);
    }
    return false;
}

bool AccessoryEmulator::answer_status(Slot& slot, std::span<std::uint8_t> reply) {
    if (reply.size() != 3) {
        return false;
    }
    std::uint8_t status = 0;
    if (slot.kind != Kind::kNone) {
        status = kPresent | (slot.changed ? kChanged : 0) | (slot.address_error ? kAddressError : 0);
    }
    slot.changed = false;
    reply[0] = static_cast<std::uint8_t>(kControllerType);
    reply[1] = static_cast<std::uint8_t>(kControllerType >> 8);
    reply[2] = status;
    return true;
}

bool AccessoryEmulator::answer_read(Slot& slot, std::uint16_t address, std::span<std::uint8_t> reply) {
    if (reply.size() != kBlockSize + 1) {
        return false;
    }
    std::array<std::uint8_t, kBlockSize> data{};
    if (slot.kind == Kind::kControllerPak && address < kPakSize) {
        std::copy_n(slot.card.begin() + address, kBlockSize, data.begin());
    } else if (slot.kind == Kind::kRumblePak && address >= 0x8000 && address < kMotorAddress) {
        data.fill(0x80);  // the rumble pak's identification answer
    }
    std::copy(data.begin(), data.end(), reply.begin());
    reply[kBlockSize] = answered_crc(data);
    return true;
}

bool AccessoryEmulator::answer_write(Slot& slot, std::uint16_t address, std::span<const std::uint8_t> data,
                                     std::span<std::uint8_t> reply) {
    if (reply.size() != 1) {
        return false;
    }
    slot.written_addresses.push_back(address);
    if (slot.kind == Kind::kControllerPak && address < kPakSize && !slot.ram_failed) {
        std::copy(data.begin(), data.end(), slot.card.begin() + address);
    } else if (slot.kind == Kind::kRumblePak && address >= kMotorAddress) {
        slot.motor_on = data[0] != 0;
        slot.motor_writes.push_back(data[0]);
    }
    reply[0] = answered_crc(data);
    return true;
}

}  // namespace test_support
