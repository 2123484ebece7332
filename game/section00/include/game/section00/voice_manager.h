#pragma once
// The voice manager: opens the voice recognition unit at boot, keeps its dictionary, mask and
// threshold to send again after a re-open, and runs its request states once per frame.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_VOICE_MANAGER(F, ALIAS)      \
    F(velm_voice_boot_init, 0x8003D110, 0xAC)       \
    F(velm_voice_open, 0x8003D04C, 0xC4)            \
    F(velm_voice_find_port, 0x8003CF64, 0x80)       \
    F(velm_voice_forget_settings, 0x8003CFE4, 0x2C) \
    F(velm_voice_unit_busy, 0x8003D010, 0x3C)       \
    F(velm_voice_set_dictionary, 0x8003D1BC, 0x104) \
    F(velm_voice_set_mask, 0x8003D2C0, 0x50)        \
    F(velm_voice_set_threshold, 0x8003D310, 0x14)   \
    F(velm_voice_start, 0x8003D324, 0x30)           \
    F(velm_voice_stop, 0x8003D354, 0x48)            \
    F(velm_voice_get_word, 0x8003D5C4, 0x1564)      \
    F(velm_voice_tick, 0x8003D39C, 0x228)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_VOICE_MANAGER)

namespace game::section00 {

namespace voice {
constexpr std::uint32_t kHandle = 0x800FE938;
constexpr std::uint32_t kHandleUnitState = 0x800FE944;
constexpr std::uint32_t kResult = 0x800FE918;
constexpr std::uint32_t kCandidateCount = 0x800FE91A;
constexpr std::uint32_t kFirstCandidateWord = 0x800FE922;
constexpr std::uint32_t kFirstCandidateDistance = 0x800FE92C;
constexpr std::uint32_t kError = 0x8008C1F8;
constexpr std::uint32_t kDisabled = 0x800DAD20;
constexpr std::uint32_t kReopenCounter = 0x800DAE50;
constexpr std::uint32_t kBootPort = 0x800FEC68;
constexpr std::uint32_t kOpenPort = 0x800FE949;
constexpr std::uint32_t kDictionarySize = 0x800FE948;
constexpr std::uint32_t kRequestState = 0x800FE94A;
constexpr std::uint32_t kThreshold = 0x800FE94C;
constexpr std::uint32_t kWordOfFrame = 0x800FE950;
constexpr std::uint32_t kRememberedWords = 0x8009143C;
constexpr std::uint32_t kRememberedWordCount = 0x800826C8;
constexpr std::uint32_t kRememberedMask = 0x80082738;
constexpr std::uint32_t kRememberedMaskLength = 0x80082950;
constexpr std::uint32_t kRememberedThreshold = 0x800FE910;

constexpr std::uint8_t kNoPort = 255;
constexpr std::int32_t kNotOpened = 1;
constexpr std::int32_t kResultNotReady = 12;
constexpr std::int32_t kDefaultThreshold = 1600;
constexpr std::int32_t kReopenFrames = 30;

enum RequestState : std::uint8_t { kIdle = 0, kStartRequested = 1, kListening = 2, kStopRequested = 3 };
}  // namespace voice

}  // namespace game::section00
