#pragma once
// Accessories in the controllers' slots, for tests of the game's accessory routines: controller
// paks (a 32 KiB card read and written in 32-byte blocks) and rumble paks, standing behind the
// serial interface's PIF as the console's accessories do. Written from the accessory protocol
// (the joybus status, read and write commands with their address and data checksums), not from
// the game's routines: the checksums here are plain polynomial divisions.
//
// While it lives it owns the PIF's operations: every controller is present, and each completed
// serial transfer stores message 0 in the completion queue the test names.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace test_support {

class AccessoryEmulator {
public:
    enum class Kind { kNone, kControllerPak, kRumblePak };
    static constexpr std::size_t kPakSize = 32 * 1024;
    static constexpr std::size_t kBlockSize = 32;

    explicit AccessoryEmulator(std::uint8_t* rdram);
    ~AccessoryEmulator();
    AccessoryEmulator(const AccessoryEmulator&) = delete;
    AccessoryEmulator& operator=(const AccessoryEmulator&) = delete;

    void plug(int port, Kind kind);
    // The guest queue each completed transfer sends its message to (the caller's receive queue).
    void set_completion_queue(std::uint32_t queue) { completion_queue_ = queue; }
    // The next `count` block answers carry a wrong data checksum.
    void corrupt_next_answers(int count) { corrupt_answers_ = count; }
    // Every address the port's accessory receives fails its checksum from now on.
    void garble_addresses(int port) { slots_.at(static_cast<std::size_t>(port)).garbled_addresses = true; }
    // The next status answer of `port` reports the accessory as changed.
    void mark_changed(int port) { slots_.at(static_cast<std::size_t>(port)).changed = true; }
    // The port's card answers writes without storing them, as a card whose RAM has failed.
    void fail_card_ram(int port, bool failed = true) { slots_.at(static_cast<std::size_t>(port)).ram_failed = failed; }
    // The cartridge image the bus reads beside guest RAM (fonts and tables the game reads from it).
    void set_cartridge(std::vector<std::uint8_t> image) { cartridge_ = std::move(image); }
    // The address of every block write the port's accessory received, in order.
    const std::vector<std::uint16_t>& written_addresses(int port) const {
        return slots_.at(static_cast<std::size_t>(port)).written_addresses;
    }

    std::array<std::uint8_t, kPakSize>& pak(int port) { return slots_.at(static_cast<std::size_t>(port)).card; }
    bool motor_on(int port) const { return slots_.at(static_cast<std::size_t>(port)).motor_on; }
    // The first data byte of every motor write the port's rumble pak received.
    const std::vector<int>& motor_writes(int port) const {
        return slots_.at(static_cast<std::size_t>(port)).motor_writes;
    }
    void clear_motor_writes(int port) { slots_.at(static_cast<std::size_t>(port)).motor_writes.clear(); }
    // The joybus command bytes the accessories received, in order.
    const std::vector<std::uint8_t>& commands() const { return commands_; }
    int transfers() const { return transfers_; }

    // The accessory protocol's checksums, by polynomial division.
    static std::uint8_t address_crc(std::uint16_t address);
    static std::uint8_t data_crc(std::span<const std::uint8_t> bytes);

private:
    struct Slot {
        Kind kind = Kind::kNone;
        bool changed = false;
        bool address_error = false;
        bool garbled_addresses = false;
        bool motor_on = false;
        bool ram_failed = false;
        std::vector<std::uint16_t> written_addresses;
        std::vector<int> motor_writes;
        std::array<std::uint8_t, kPakSize> card{};
    };

    bool answer(int channel, std::span<const std::uint8_t> sent, std::span<std::uint8_t> reply);
    bool answer_status(Slot& slot, std::span<std::uint8_t> reply);
    bool answer_read(Slot& slot, std::uint16_t address, std::span<std::uint8_t> reply);
    bool answer_write(Slot& slot, std::uint16_t address, std::span<const std::uint8_t> data,
                      std::span<std::uint8_t> reply);
    std::uint8_t answered_crc(std::span<const std::uint8_t> data);

    std::uint8_t* rdram_;
    std::array<Slot, 4> slots_{};
    std::uint32_t completion_queue_ = 0;
    std::vector<std::uint8_t> cartridge_;
    int corrupt_answers_ = 0;
    int transfers_ = 0;
    std::vector<std::uint8_t> commands_;
};

}  // namespace test_support
