#include "osemu/pif.h"

#include "osemu/errors.h"
#include "osemu/interrupts.h"
#include "runtime/guest_memory.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace osemu {

namespace {

constexpr std::uint32_t kRamSize = 0x800000;
constexpr std::uint8_t kSkipFlags = 0xC0;
constexpr std::uint8_t kLengthMask = 0x3F;
constexpr std::uint8_t kNoDevice = 0x80;
constexpr std::uint8_t kBadLengths = 0x40;

enum JoybusCommand : std::uint8_t {
    kStatus = 0x00,
    kReadButtons = 0x01,
    kEepromRead = 0x04,
    kEepromWrite = 0x05,
    kReset = 0xFF,
};

struct PifState {
    std::mutex mutex;  // the SI mutex
    SiPifOps ops;
    std::array<std::uint8_t, kPifBufferSize> buffer{};
    std::array<std::int32_t, kPifChannels> offsets{-1, -1, -1, -1, -1};
    std::atomic<bool> pif_busy{false};
    std::atomic<bool> rdp_busy{false};
};

PifState& state() {
    static auto* instance = new PifState;
    return *instance;
}

// KSEG0, KSEG1 or a physical address below 512 MiB.
bool is_direct_address(std::uint32_t address) {
    return address < 0x20000000u || (address >= kGuestRamBase && address < 0xC0000000u);
}

// Records where each channel's command entry starts in the buffer the game just wrote.
void parse_command_layout(PifState& s) {
    auto& b = s.buffer;
    s.offsets.fill(-1);
    std::size_t i = 0;
    int channel = 0;
    while (i < kPifControlByte && channel < kPifChannels) {
        const std::uint8_t byte = b[i++];
        if (byte == 0xFE) {
            break;
        }
        if (byte == 0xFF) {
            continue;
        }
        if (byte == 0x00 || byte == 0xFD) {
            ++channel;
            continue;
        }
        const std::size_t start = i - 1;
        if (i >= kPifControlByte) {
            break;
        }
        const std::size_t transmit = byte & kLengthMask;
        const std::size_t receive = b[i] & kLengthMask;
        const std::size_t end = start + 2 + transmit + receive;
        if (transmit == 0 || end > kPifControlByte) {
            b[i] = static_cast<std::uint8_t>(receive | kBadLengths);
            break;
        }
        s.offsets[static_cast<std::size_t>(channel++)] = static_cast<std::int32_t>(start);
        i = end;
    }
}

void run_channel(PifState& s, int channel, std::size_t offset) {
    auto& b = s.buffer;
    const std::uint8_t transmit_byte = b[offset];
    const std::size_t transmit = transmit_byte & kLengthMask;
    const std::size_t receive = b[offset + 1] & kLengthMask;
    if ((transmit_byte & kSkipFlags) != 0 || transmit == 0 || offset + 2 + transmit + receive > kPifControlByte) {
        return;
    }
    std::uint8_t& receive_byte = b[offset + 1];
    receive_byte = static_cast<std::uint8_t>(receive);
    const std::uint8_t command = b[offset + 2];
    std::uint8_t* response = b.data() + offset + 2 + transmit;
    const bool eeprom = channel == kPifEepromChannel;
    const auto lengths_are = [&](std::size_t t, std::size_t r) {
        if (transmit == t && receive == r) {
            return true;
        }
        receive_byte |= kBadLengths;
        return false;
    };

    PifController pad;
    if (!eeprom) {
        pad = s.ops.read_controller ? s.ops.read_controller(channel) : PifController{};
        if (!pad.present) {
            receive_byte |= kNoDevice;
            return;
        }
    }
    if (!eeprom && command != kReadButtons && s.ops.accessory &&
        s.ops.accessory(channel, {b.data() + offset + 2, transmit}, {response, receive})) {
        return;
    }
    switch (command) {
        case kStatus:
        case kReset:
            if (lengths_are(1, 3)) {
                response[0] = eeprom ? 0x00 : 0x05;
                response[1] = eeprom ? 0xC0 : 0x00;
                response[2] = 0x00;
            }
            return;
        case kReadButtons:
            if (eeprom) {
                receive_byte |= kNoDevice;
            } else if (lengths_are(1, 4)) {
                response[0] = static_cast<std::uint8_t>(pad.buttons >> 8);
                response[1] = static_cast<std::uint8_t>(pad.buttons);
                response[2] = static_cast<std::uint8_t>(pad.stick_x);
                response[3] = static_cast<std::uint8_t>(pad.stick_y);
            }
            return;
        case kEepromRead:
            if (!eeprom) {
                receive_byte |= kNoDevice;
            } else if (lengths_are(2, 8)) {
                const std::uint8_t block = b[offset + 3];
                if (!s.ops.read_eeprom_block || !s.ops.read_eeprom_block(block, response)) {
                    receive_byte |= kNoDevice;
                }
            }
            return;
        case kEepromWrite:
            if (!eeprom) {
                receive_byte |= kNoDevice;
            } else if (lengths_are(10, 1)) {
                const std::uint8_t block = b[offset + 3];
                if (s.ops.write_eeprom_block && s.ops.write_eeprom_block(block, b.data() + offset + 4)) {
                    response[0] = 0;
                } else {
                    receive_byte |= kNoDevice;
                }
            }
            return;
        default:
            // Accessory paks and the voice unit: nothing answers, as for a missing device.
            receive_byte |= kNoDevice;
            return;
    }
}

void run_commands(PifState& s) {
    for (int channel = 0; channel < kPifChannels; ++channel) {
        const std::int32_t offset = s.offsets[static_cast<std::size_t>(channel)];
        if (offset >= 0) {
            run_channel(s, channel, static_cast<std::size_t>(offset));
        }
    }
}

}  // namespace

void set_si_pif_ops(SiPifOps ops) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.ops = std::move(ops);
}

std::int32_t si_start_dma(std::uint8_t* rdram, std::uint32_t direction, std::uint32_t address) {
    auto& s = state();
    const std::uint32_t physical = address & 0x1FFFFFFFu;
    if (direction > static_cast<std::uint32_t>(SiDirection::RamToPif) || (address & 7) != 0 ||
        !is_direct_address(address) || physical > kRamSize || kRamSize - physical < kPifBufferSize) {
        return -1;
    }
    if (s.pif_busy.exchange(true)) {
        return -1;
    }
    std::function<void()> post;
    {
        std::lock_guard lock(s.mutex);
        const GuestMemory mem{rdram};
        const std::uint32_t ram = kGuestRamBase | physical;
        if (direction == static_cast<std::uint32_t>(SiDirection::RamToPif)) {
            mem.read_be(ram, s.buffer);
            if (s.buffer[kPifControlByte] & 1) {
                s.buffer[kPifControlByte] &= 0xFE;
                parse_command_layout(s);
            }
        } else {
            run_commands(s);
            mem.write_be(ram, s.buffer);
        }
        post = s.ops.post_si_done;
    }
    s.pif_busy.store(false);
    if (post) {
        post();
    }
    return 0;
}

std::int32_t rdp_set_buffer(std::uint32_t start, std::uint64_t length) {
    auto& s = state();
    const std::uint32_t physical = start & 0x1FFFFFFFu;
    if ((start & 7) != 0 || (length & 7) != 0 || length > kRamSize || !is_direct_address(start) ||
        physical > kRamSize || length > kRamSize - physical) {
        return -1;
    }
    if (s.rdp_busy.exchange(true)) {
        return -1;
    }
    if (length == 0) {
        s.rdp_busy.store(false);
        return 0;
    }
    std::function<void(std::uint32_t, std::uint32_t)> submit;
    {
        std::lock_guard lock(s.mutex);
        submit = s.ops.submit_raw_rdp;
    }
    if (submit) {
        submit(physical, static_cast<std::uint32_t>(length));
    } else {
        s.rdp_busy.store(false);  // nobody will consume it
    }
    return 0;
}

void rdp_buffer_done() { state().rdp_busy.store(false); }

std::int32_t rsp_set_pc() {
    std::lock_guard lock(state().mutex);
    return rsp_tasks_in_flight() == 0 ? 0 : -1;
}

std::uint32_t bus_load_word(std::uint8_t* rdram, std::uint32_t address) {
    const std::uint32_t physical = address & 0x1FFFFFFFu;
    if ((address & 3) == 0) {
        if (is_direct_address(address) && physical <= kRamSize - 4) {
            return GuestMemory{rdram}.u32(kGuestRamBase | physical);
        }
        if (physical >= 0x10000000u) {
            std::span<const std::uint8_t> rom;
            {
                auto& s = state();
                std::lock_guard lock(s.mutex);
                if (s.ops.cartridge) {
                    rom = s.ops.cartridge();
                }
            }
            const std::uint64_t offset = physical - 0x10000000u;
            if (offset + 4 <= rom.size()) {
                return (std::uint32_t{rom[offset]} << 24) | (std::uint32_t{rom[offset + 1]} << 16) |
                       (std::uint32_t{rom[offset + 2]} << 8) | rom[offset + 3];
            }
        }
    }
    char message[96];
    std::snprintf(message, sizeof message, "Bus word load from an unmapped address 0x%08X\n", address);
    fatal_exit(message, 1);
}

void si_reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    set_si_interrupts_enabled(true);
    s.pif_busy.store(false);
    s.rdp_busy.store(false);
    reset_rsp_tasks_in_flight();
    s.buffer.fill(0);
    s.offsets.fill(-1);
}

std::array<std::uint8_t, kPifBufferSize> pif_buffer() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.buffer;
}

std::array<std::int32_t, kPifChannels> pif_channel_offsets() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.offsets;
}

}  // namespace osemu
