#pragma once
// The hardware under the game's own serial-interface layer: the PIF chip's 64-byte buffer with a
// joybus interpreter for the four controller channels and the EEPROM channel, the SI DMA that
// moves the buffer, the RDP command-buffer start, the RSP program-counter write, and word reads of
// RAM or cartridge. What the PIF needs of the rest of the program comes through SiPifOps.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace osemu {

constexpr std::size_t kPifBufferSize = 64;
constexpr std::size_t kPifControlByte = 63;
constexpr int kPifChannels = 5;  // four controller ports, then the EEPROM
constexpr int kPifEepromChannel = 4;

struct PifController {
    bool present = false;
    std::uint16_t buttons = 0;
    std::int8_t stick_x = 0;
    std::int8_t stick_y = 0;
};

struct SiPifOps {
    std::function<std::span<const std::uint8_t>()> cartridge;
    std::function<PifController(int channel)> read_controller;
    std::function<bool(std::uint8_t block, std::uint8_t* out8)> read_eeprom_block;
    std::function<bool(std::uint8_t block, const std::uint8_t* in8)> write_eeprom_block;
    std::function<void()> post_si_done;
    std::function<void(std::uint32_t start, std::uint32_t length)> submit_raw_rdp;
    // The device in a controller's accessory slot (a PC has none; tests stand one in). It answers
    // every command to a present controller but the button read: `sent` is the command byte and
    // its arguments, `answer` the bytes the frame expects back. False: the accessory does not
    // answer, and the controller's own answer (or "no device") stands.
    std::function<bool(int channel, std::span<const std::uint8_t> sent, std::span<std::uint8_t> answer)> accessory;
};
void set_si_pif_ops(SiPifOps ops);

enum class SiDirection : std::uint32_t { PifToRam = 0, RamToPif = 1 };

// The SI DMA of the 64-byte buffer; 0, or -1 when refused (bad direction, address or alignment,
// or a transfer already in progress).
std::int32_t si_start_dma(std::uint8_t* rdram, std::uint32_t direction, std::uint32_t address);
// The RDP command buffer {start, length}; 0, or -1 when refused.
std::int32_t rdp_set_buffer(std::uint32_t start, std::uint64_t length);
void rdp_buffer_done();
// 0 when no RSP task is in flight, -1 otherwise.
std::int32_t rsp_set_pc();
// A word of guest RAM or of the cartridge; any other address ends the program.
std::uint32_t bus_load_word(std::uint8_t* rdram, std::uint32_t address);
// After every boot: interrupts on, no transfer in progress, no RSP task, an empty PIF buffer.
void si_reset();

// For inspection.
std::array<std::uint8_t, kPifBufferSize> pif_buffer();
std::array<std::int32_t, kPifChannels> pif_channel_offsets();

}  // namespace osemu
