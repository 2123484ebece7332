#include "test_support/accessory_emulator.h"

#include "osemu/message_queue.h"
#include "osemu/pif.h"

#include <algorithm>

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

// A voice unit's commands, its device type as it answers it (high byte first), and the bits of
// its status answer and result register.
constexpr std::uint8_t kVoiceRead36 = 0x09;
constexpr std::uint8_t kVoiceWriteBlock = 0x0A;
constexpr std::uint8_t kVoiceRead2 = 0x0B;
constexpr std::uint8_t kVoiceWrite4 = 0x0C;
constexpr std::uint8_t kVoiceSetting = 0x0D;
constexpr std::uint8_t kVoiceTypeHigh = 0x00;
constexpr std::uint8_t kVoiceTypeLow = 0x01;
constexpr std::uint8_t kVoiceAskAgain = 0x04;
constexpr std::uint8_t kVoiceSettingRefused = 0x01;
constexpr std::uint8_t kVoiceNoResponse = 0x40;
constexpr std::uint8_t kVoiceNotRegistered = 0x01;
constexpr std::uint16_t kWordTag = 3;
constexpr std::uint16_t kMaskTag = 4;

}  // namespace

AccessoryEmulator::AccessoryEmulator(std::uint8_t* rdram) : rdram_(rdram) {
    osemu::SiPifOps ops;
    ops.read_controller = [this](int channel) {
        return osemu::PifController{.present = !slots_.at(static_cast<std::size_t>(channel)).controller_absent};
    };
    ops.cartridge = [this] { return std::span<const std::uint8_t>(cartridge_); };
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
    if (slot.kind == Kind::kVoiceUnit) {
        return answer_voice(slot.voice, sent, reply);
    }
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

void AccessoryEmulator::hear(int port, const std::array<std::uint8_t, 36>& result) {
    VoiceUnit& unit = voice(port);
    unit.result = result;
    unit.state = kVoiceResultState;
}

bool AccessoryEmulator::answer_voice(VoiceUnit& unit, std::span<const std::uint8_t> sent,
                                     std::span<std::uint8_t> reply) {
    const std::uint8_t command = sent[0];
    if (command == kStatusCommand || command == kResetCommand) {
        return answer_voice_status(unit, reply);
    }
    if (command == kVoiceSetting) {
        if (sent.size() != 3 || reply.size() != 1) {
            return false;
        }
        // The value travels with the five-bit checksum of its bits 7-0 placed as address bits 10-3.
        const bool intact = sent[2] == address_crc(static_cast<std::uint16_t>(sent[1] << 3));
        if (intact) {
            unit.settings.push_back(sent[1]);
        }
        reply[0] = intact ? 0 : kVoiceSettingRefused;
        return true;
    }
    if (sent.size() < 3) {
        return false;
    }
    const std::uint16_t field = static_cast<std::uint16_t>((sent[1] << 8) | sent[2]);
    if (address_crc(static_cast<std::uint16_t>(field >> 5)) != (field & 0x1F)) {
        return false;
    }
    const std::span<const std::uint8_t> data = sent.subspan(3);
    switch (command) {
        case kVoiceRead2: {
            if (!data.empty() || reply.size() != 3) {
                return false;
            }
            const std::array<std::uint8_t, 2> reg{
                static_cast<std::uint8_t>((unit.state & 7) | (unit.no_response ? kVoiceNoResponse : 0)), unit.error};
            std::copy(reg.begin(), reg.end(), reply.begin());
            reply[2] = answered_crc(reg);
            return true;
        }
        case kVoiceRead36:
            if (!data.empty() || reply.size() != unit.result.size() + 1) {
                return false;
            }
            std::copy(unit.result.begin(), unit.result.end(), reply.begin());
            reply[unit.result.size()] = answered_crc(unit.result);
            return true;
        case kVoiceWrite4:
            if (data.size() != 4 || reply.size() != 1) {
                return false;
            }
            run_voice_command(unit, data);
            reply[0] = answered_crc(data);
            return true;
        case kVoiceWriteBlock:
            if (data.size() != 20 || reply.size() != 1) {
                return false;
            }
            take_voice_block(unit, data);
            reply[0] = answered_crc(data);
            return true;
        default:
            return false;
    }
}

bool AccessoryEmulator::answer_voice_status(VoiceUnit& unit, std::span<std::uint8_t> reply) {
    if (reply.size() != 3) {
        return false;
    }
    std::uint8_t status = unit.status;
    if (unit.ask_again_answers > 0) {
        --unit.ask_again_answers;
        status |= kVoiceAskAgain;
    }
    reply[0] = kVoiceTypeHigh;
    reply[1] = kVoiceTypeLow;
    reply[2] = status;
    return true;
}

// Open (0, 1), clear the dictionary for n words (2, n), start listening (5, 0), hand the result
// over (0, 6), stop (0, 7).
void AccessoryEmulator::run_voice_command(VoiceUnit& unit, std::span<const std::uint8_t> bytes) {
    unit.commands.push_back({bytes[0], bytes[1], bytes[2], bytes[3]});
    const std::uint16_t first = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    const std::uint16_t second = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
    unit.error = 0;
    if (first == 2) {
        unit.capacity = static_cast<std::uint8_t>(second);
        unit.words.clear();
        unit.pending.clear();
    } else if (first == 5) {
        unit.state = kVoiceListeningState;
    } else if (first == 0 && second == 1) {
        unit.state = 0;
        unit.capacity = 0;
        unit.words.clear();
        unit.pending.clear();
    } else if (first == 0 && second == 6) {
        unit.state = unit.result[34] & 7;  // the state the result reports
    } else if (first == 0 && second == 7) {
        unit.state = 0;
    }
    if (unit.next_error != 0) {
        unit.error = unit.next_error;
        unit.next_error = 0;
    }
}

// A word (tag 3, a zero, its characters, a closing zero) may span two blocks; a mask (tag 4, its
// bytes) fills one.
void AccessoryEmulator::take_voice_block(VoiceUnit& unit, std::span<const std::uint8_t> bytes) {
    ++unit.blocks;
    unit.error = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        unit.pending.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    const auto tag = std::find_if(unit.pending.begin(), unit.pending.end(), [](std::uint16_t v) { return v != 0; });
    if (tag != unit.pending.end() && *tag == kMaskTag) {
        unit.mask.clear();
        for (auto v = tag + 1; v != unit.pending.end(); ++v) {
            unit.mask.push_back(static_cast<std::uint8_t>(*v));
            unit.mask.push_back(static_cast<std::uint8_t>(*v >> 8));
        }
        unit.pending.clear();
    } else if (tag != unit.pending.end() && *tag == kWordTag) {
        if (unit.pending.end() - tag <= 3 || unit.pending.back() != 0) {
            return;  // the word goes on in the next block
        }
        if (unit.words.size() >= unit.capacity) {
            unit.error = kVoiceNotRegistered;
        } else {
            unit.words.emplace_back(tag + 2, unit.pending.end() - 1);
        }
        unit.pending.clear();
    } else {
        unit.pending.clear();
    }
    if (unit.next_error != 0) {
        unit.error = unit.next_error;
        unit.next_error = 0;
    }
}

}  // namespace test_support
