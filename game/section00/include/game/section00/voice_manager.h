#pragma once
// The voice manager: opens the voice recognition unit at boot, keeps its dictionary, mask and
// threshold to send again after a re-open, and runs its request states once per frame.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_voice_boot_init(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_open(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_find_port(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_forget_settings(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_unit_busy(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_set_dictionary(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_set_mask(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_set_threshold(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_start(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_stop(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_get_word(std::uint8_t* rdram, guest_context* ctx);
void velm_voice_tick(std::uint8_t* rdram, guest_context* ctx);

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

// The voice recognition unit library.
constexpr std::uint32_t kUnitInit = 0x8004F3D0;
constexpr std::uint32_t kUnitMaskWords = 0x8004F590;
constexpr std::uint32_t kUnitCheckWord = 0x8004F6D0;
constexpr std::uint32_t kUnitSetControl = 0x80050400;
constexpr std::uint32_t kUnitAddWord = 0x80050530;
constexpr std::uint32_t kUnitReadResult = 0x80050890;
constexpr std::uint32_t kUnitStartListening = 0x80050B90;
constexpr std::uint32_t kUnitStopListening = 0x80051000;
}  // namespace voice

}  // namespace game::section00
