#pragma once
// Kernel services of the scene set-up: the reset of every engine manager, the pass switches, the
// per-mode bytes, the auto-repeat of controller input, two framed-rectangle display-list builders
// and the shared empty function.

#include "game/section00/kernel_addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>

void velm_scene_reset_managers(std::uint8_t* rdram, guest_context* ctx);
void velm_set_draw_pass_enabled(std::uint8_t* rdram, guest_context* ctx);
void velm_set_update_pass_enabled(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_clear_input_words(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_records_reset(std::uint8_t* rdram, guest_context* ctx);
void velm_game_mode_set(std::uint8_t* rdram, guest_context* ctx);
void velm_game_mode_get_arg(std::uint8_t* rdram, guest_context* ctx);
void velm_game_mode_bytes_init(std::uint8_t* rdram, guest_context* ctx);
void velm_pad_repeat_update(std::uint8_t* rdram, guest_context* ctx);
void velm_pad_repeat_update_all(std::uint8_t* rdram, guest_context* ctx);
void velm_pad_repeat_reset(std::uint8_t* rdram, guest_context* ctx);
void velm_draw_filled_rect(std::uint8_t* rdram, guest_context* ctx);
void velm_draw_screen_frame(std::uint8_t* rdram, guest_context* ctx);
void velm_do_nothing(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kGameModeBytes = 0x80171C50;
constexpr std::uint32_t kGameModeCount = 100;
using kernel::kDrawPassSwitch;
using kernel::kGameMode;
using kernel::kGameStepsRun;
using kernel::kRetracesTotal;
using kernel::kUpdatePassSwitch;
constexpr std::uint32_t kSceneInputWord0 = 0x80171C40;
constexpr std::uint32_t kSceneInputWord1 = 0x801A48B0;
constexpr std::uint32_t kSceneRecords = 0x801A99F8;
constexpr std::uint32_t kSceneRecordSize = 52;
constexpr std::uint32_t kSceneRecordCount = 4;
constexpr std::uint32_t kPadRepeatOutput = 0x801A48E4;
constexpr std::uint32_t kPadRepeatCounter = 0x801A9990;

// Where the scene reset hands over to the managers of other subsystems.
namespace scene_reset_calls {
using kernel::fn::kAssetTableClear;
constexpr std::uint32_t kModelLibraryReset = 0x8003B7D0;
constexpr std::uint32_t kSetViewLightParams = 0x80027C94;
constexpr std::uint32_t kPart6TableReset = 0x8002BE70;
constexpr std::uint32_t kPart7TableReset = 0x8002C388;
constexpr std::uint32_t kPart8TableReset = 0x8002CD58;
constexpr std::uint32_t kSpriteAnimTableReset = 0x80028A80;
constexpr std::uint32_t kImagePartTableReset = 0x8002B608;
constexpr std::uint32_t kPoolModelTableReset = 0x80028F4C;
constexpr std::uint32_t kObjectTableReset = 0x8002E8D8;
using kernel::ext::kRumbleInitAll;
}  // namespace scene_reset_calls

}  // namespace game::section00
