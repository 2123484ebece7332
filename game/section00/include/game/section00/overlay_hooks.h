#pragma once
// Which of the game's functions report their entry to the runtime's overlay tracking, what the
// tracking does for each and the game's own step there (game/section00/overlay_steps.h): program
// entry registers this table before the runtime starts (runtime::register_overlay_hooks), and so
// does every test that runs the game's copy routines.

#include "game/section00/addresses.h"
#include "game/section00/boot.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/model_properties.h"
#include "game/section00/overlay_steps.h"
#include "game/section00/rom_dma.h"
#include "game/section00/rom_items.h"
#include "runtime/overlays.h"

namespace game::section00 {

inline constexpr runtime::OverlayHookedFunction kOverlayHookedFunctions[] = {
    {fn::velm_entry, runtime::OverlayEntryHook::BootEntry, boot_entry_step},
    {fn::velm_rom_dma, runtime::OverlayEntryHook::RomCopy},
    {fn::velm_pad_read, runtime::OverlayEntryHook::GameStep, pad_read_step},
    {fn::velm_model_get_anim_time, runtime::OverlayEntryHook::GameStep, model_latch_step},
    {fn::velm_overlay_area_clear, runtime::OverlayEntryHook::OverlayAreaClear},
    {kCutsceneUpdate, runtime::OverlayEntryHook::GameStep, cutscene_update_step},
};

inline constexpr runtime::OverlayHooks kOverlayHooks{
    .functions = kOverlayHookedFunctions,
    .resident_ram = kRamAddress,
    .resident_size = kSize,
    .stream_staging_buffer = rom_item::kStagingBuffer,
    .stream_buffer_size = rom_item::kBufferSize,
};

}  // namespace game::section00
