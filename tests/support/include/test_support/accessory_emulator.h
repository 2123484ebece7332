#pragma once
// Accessories in the controllers' slots, for tests of the game's accessory routines: controller
// paks (a 32 KiB card read and written in 32-byte blocks), rumble paks and voice recognition
// units, standing behind the serial interface's PIF as the console's accessories do. Written from
// the accessory protocol (the joybus status, read and write commands with their address and data
// checksums, and the voice unit's register commands), not from the game's routines: the checksums
// here are plain polynomial divisions.
//
// While it lives it owns the PIF's operations: every controller is present until a test takes
// it out, and each completed serial transfer stores message 0 in the completion queue the test
// names.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace test_support {

class AccessoryEmulator {
public:
    enum class Kind { kNone, kControllerPak, kRumblePak, kVoiceUnit };
    static constexpr std::size_t kPakSize = 32 * 1024;
    static constexpr std::size_t kBlockSize = 32;

    explicit AccessoryEmulator(std::uint8_t* rdram);
    ~AccessoryEmulator();
    AccessoryEmulator(const AccessoryEmulator&) = delete;
    AccessoryEmulator& operator=(const AccessoryEmulator&) = delete;

    void plug(int port, Kind kind);
    // Takes the controller itself out of the port: nothing answers there.
    void unplug_controller(int port) { slots_.at(static_cast<std::size_t>(port)).controller_absent = true; }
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

    // A voice unit: what it answers and what it was sent. Its registers are written four bytes at a
    // time (a command: two 16-bit values, low byte first) or in 20-byte blocks (a word or a mask,
    // right-aligned as 16-bit values behind their tag), and read as the 2-byte result register or
    // the 36-byte recognition result.
    struct VoiceUnit {
        std::uint8_t status = 0;                        // status answer: 0x01 nothing to read, 0x02 takes no command
        int ask_again_answers = 0;                      // the next status answers carry 0x04, "ask again"
        std::uint8_t state = 0;                         // unit state, low 3 bits of the result register's first byte
        bool no_response = false;                       // bit 0x40 of that byte
        std::uint8_t error = 0;                         // the result register's second byte, set by every command
        std::uint8_t next_error = 0;                    // the error the next command ends with (then 0 again)
        std::array<std::uint8_t, 36> result{};          // what a result read returns
        std::uint8_t capacity = 0;                      // words the dictionary was cleared for
        std::vector<std::vector<std::uint16_t>> words;  // registered words, Shift-JIS codes
        std::vector<std::uint8_t> mask;                 // the last mask received, padding included
        std::vector<std::uint8_t> settings;             // setting bytes received, in order
        std::vector<std::array<std::uint8_t, 4>> commands;  // every 4-byte command received
        int blocks = 0;                                     // 20-byte blocks received
        std::vector<std::uint16_t> pending;                 // values of a word not complete yet
    };
    // The unit states the unit takes by itself.
    static constexpr std::uint8_t kVoiceListeningState = 1;
    static constexpr std::uint8_t kVoiceResultState = 7;
    VoiceUnit& voice(int port) { return slots_.at(static_cast<std::size_t>(port)).voice; }
    // The unit hears a word: `result` is what it will report, and the unit has a result waiting.
    void hear(int port, const std::array<std::uint8_t, 36>& result);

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
        bool controller_absent = false;
        VoiceUnit voice;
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
    bool answer_voice(VoiceUnit& unit, std::span<const std::uint8_t> sent, std::span<std::uint8_t> reply);
    bool answer_voice_status(VoiceUnit& unit, std::span<std::uint8_t> reply);
    static void run_voice_command(VoiceUnit& unit, std::span<const std::uint8_t> bytes);
    static void take_voice_block(VoiceUnit& unit, std::span<const std::uint8_t> bytes);

    std::uint8_t* rdram_;
    std::array<Slot, 4> slots_{};
    std::uint32_t completion_queue_ = 0;
    std::vector<std::uint8_t> cartridge_;
    int corrupt_answers_ = 0;
    int transfers_ = 0;
    std::vector<std::uint8_t> commands_;
};

}  // namespace test_support
