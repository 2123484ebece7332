#pragma once
// The voice recognition unit in a controller port: its status, the frames that read and write its
// registers, opening it, its dictionary of Shift-JIS kana words and their checker, the word mask,
// listening and reading back what it recognised.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_VOICE_UNIT(F, ALIAS)                           \
    /* a0 queue, a1 handle, a2 port. */                               \
    F(velm_voice_init, 0x8004F3D0, 0x120)                             \
    /* a0 handle, a1 status byte. */                                  \
    F(velm_voice_check_result, 0x8004F4F0, 0xA0)                      \
    /* a0 handle, a1 mask bytes, a2 mask length. */                   \
    F(velm_voice_mask_words, 0x8004F590, 0x140)                       \
    /* a0 word. */                                                    \
    F(velm_voice_check_word, 0x8004F6D0, 0x990)                       \
    /* a0 queue, a1 port, a2 unit address, a3 4 bytes. */             \
    F(velm_voice_write4, 0x80050060, 0x1F0)                           \
    /* a0 queue, a1 port, a2 setting value. */                        \
    F(velm_voice_write_setting, 0x80050250, 0x1B0)                    \
    /* a0 handle, a1 value. */                                        \
    F(velm_voice_set_control, 0x80050400, 0xB0)                       \
    /* a0 handle, a1 word. */                                         \
    F(velm_voice_add_word, 0x80050530, 0x170)                         \
    /* a0 queue, a1 port, a2 unit address, a3 2-byte destination. */  \
    F(velm_voice_read2, 0x800506A0, 0x1F0)                            \
    /* a0 handle, a1 result record. */                                \
    F(velm_voice_read_result, 0x80050890, 0x300)                      \
    /* a0 handle. */                                                  \
    F(velm_voice_start_listening, 0x80050B90, 0xC0)                   \
    /* a0 queue, a1 port, a2 unit address, a3 36-byte destination. */ \
    F(velm_voice_read36, 0x80050C50, 0x1F0)                           \
    /* a0 queue, a1 port, a2 status byte. */                          \
    F(velm_voice_get_status, 0x80050E40, 0x1C0)                       \
    /* a0 handle. */                                                  \
    F(velm_voice_stop_listening, 0x80051000, 0xF0)                    \
    /* a0 queue, a1 port, a2 unit address, a3 20 bytes. */            \
    F(velm_voice_write_block, 0x8005F6B0, 0x210)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_VOICE_UNIT)

namespace game::section00 {

// The game's one handle of a voice unit.
struct velm_voice_handle : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<std::uint32_t> queue{this, 0};
    GuestField<std::int32_t> port{this, 4};
    GuestField<std::int32_t> mode{this, 8};
    // Low three bits of the first byte of the unit's result register, as last read.
    GuestField<std::uint8_t> unit_state{this, 12};
};

// What a handle is doing between calls.
enum VoiceMode : std::int32_t {
    kVoiceIdle = 0,
    kVoiceListening = 1,
    kVoiceResultRequested = 2,
    kVoiceReadingResult = 3,
    kVoiceSettling = 4,
};

// A recognition result: up to five candidate words, the closest first, with their distances.
struct velm_voice_result : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 30;
    static constexpr std::uint32_t kCandidates = 5;
    // The unit's report words the game does not read, kept as they came.
    GuestField<std::uint16_t> report0{this, 0};
    GuestField<std::uint16_t> candidate_count{this, 2};
    GuestField<std::uint16_t> report4{this, 4};
    GuestField<std::uint16_t> report6{this, 6};
    GuestField<std::uint16_t> report8{this, 8};
    GuestArrayField<std::uint16_t, kCandidates> word{this, 10};
    GuestArrayField<std::uint16_t, kCandidates> distance{this, 20};
};

// The 36-byte block the unit answers a result read with; its halfwords are little-endian.
struct velm_voice_answer : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 36;
    std::uint16_t report0() const { return little_half(0x04); }
    GuestField<std::uint8_t> candidate_count{this, 0x06};
    std::uint16_t report4() const { return little_half(0x08); }
    std::uint16_t report6() const { return little_half(0x0A); }
    std::uint16_t report8() const { return little_half(0x0C); }
    // Candidate n's word and distance.
    std::uint16_t word(std::uint32_t n) const { return little_half(0x0E + 4 * n); }
    std::uint16_t distance(std::uint32_t n) const { return little_half(0x10 + 4 * n); }
    GuestField<std::uint8_t> unit_state{this, 0x22};

private:
    std::uint16_t little_half(std::uint32_t offset) const {
        return static_cast<std::uint16_t>(memory().u8(address() + offset) | (memory().u8(address() + offset + 1) << 8));
    }
};

// The library's results.
enum VoiceResult : std::int32_t {
    kVoiceDone = 0,
    kVoiceNoDevice = 1,
    kVoiceTransferFailed = 4,
    kVoiceWrongMode = 5,
    kVoiceNotAVoiceUnit = 11,
    kVoiceNotReady = 12,
    kVoiceWordNotRegistered = 13,
    kVoiceWordRejected = 14,
    kVoiceNoResponse = 15,
};

}  // namespace game::section00
