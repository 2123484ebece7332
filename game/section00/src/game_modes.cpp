// Game modes and overlay loading. A mode switch runs this process once in slot 0: it resets the
// scene memory, loads the mode's overlays in order with the game's own cartridge copy and
// installs the mode's entry, which the game loop starts at its next switch step.
#include "game/section00/game_modes.h"

#include "game/section00/addresses.h"
#include "game/section00/damaged_data.h"
#include "game/section00/game_heap.h"
#include "game/section00/pending.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_dma.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "runtime/guest_call.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"

#include <array>
#include <cstdio>

using namespace game::section00;

namespace {

constexpr std::uint32_t kOverlayArea = 0x801B3770;
constexpr std::uint32_t kSceneHeapSizeForModes = 0x30000;
constexpr std::uint32_t kRetracesPerStepForModes = 2;
constexpr std::uint32_t kFirstMode = 34;
constexpr std::uint32_t kFirstModeArgument = 2;
constexpr std::uint32_t kHighestMode = 96;

constexpr std::array<OverlayPlacement, 14> kOverlays{{
    {49, velm_load_section_49, 0x59E80, 0x801B3770, 0x4580},
    {1, velm_load_section_1, 0x5E400, 0x801B3770, 0x51C0},
    {3, velm_load_section_3, 0x70A50, 0x801B8ED0, 0x5E210},
    {2, velm_load_section_2, 0x635C0, 0x801B8ED0, 0xD490},
    {20, velm_load_section_20, 0x18BDF0, 0x801B8ED0, 0xA3C0},
    {21, velm_load_section_21, 0x1961B0, 0x801C3680, 0x9360},
    {22, velm_load_section_22, 0x19F510, 0x801C3680, 0x50F0},
    {23, velm_load_section_23, 0x1A4600, 0x801C3680, 0x5850},
    {24, velm_load_section_24, 0x1A9E50, 0x801C3680, 0x6D40},
    {25, velm_load_section_25, 0x1B0B90, 0x801C3680, 0x3AD0},
    {26, velm_load_section_26, 0x1B4660, 0x801C3680, 0x4480},
    {27, velm_load_section_27, 0x1B8AE0, 0x801C3680, 0x3980},
    {28, velm_load_section_28, 0x1BC460, 0x801C3680, 0x5250},
    {29, velm_load_section_29, 0x1C16B0, 0x801C3680, 0x4730},
}};

// The entries that lie in overlays are named in their sections, which section 0 does not see:
// mode 1's is velm_world_init, mode 20's velm_spawn_editor_entry (tests/game ties each to its name).
constexpr std::array<GameMode, 28> kModes{{
    {1, {1, 3}, 0x801BB924},        {2, {1, 20, 21}, 0x801CB4C0},   {3, {1, 20, 22}, 0x801C8148},
    {4, {1, 20, 23}, 0x801C80E4},   {5, {1, 20, 24}, 0x801C9800},   {6, {1, 20, 25}, 0x801C6C74},
    {7, {1, 20, 26}, 0x801C72B8},   {8, {1, 20, 27}, 0x801C6CC4},   {10, {1, 20, 28}, 0x801C83AC},
    {11, {1, 20, 29}, 0x801C79D4},  {20, {1, 3}, 0x801F9DC4},       {30, {1, 2}, 0x801BB704},
    {31, {1, 2}, 0x801C0CC0},       {32, {1, 2}, 0x801BFCB8},       {33, {1, 2}, 0x801BD0D4},
    {34, {1, 2}, 0x801C0184},       {35, {1, 20}, 0x801BDCD0},      {36, {1, 20}, 0x801BEE34},
    {37, {1, 20}, 0x801C1CD0},      {38, {1, 2}, 0x801C27E0},       {80, {49}, 0x801B71C8},
    {90, {49}, 0x801B50F0},         {91, {49}, 0x801B5CC8},         {92, {}, fn::velm_s0_8003EB28},
    {93, {}, fn::velm_s0_8003EF40}, {94, {}, fn::velm_s0_8003F22C}, {95, {}, fn::velm_s0_8003F824},
    {96, {}, fn::velm_s0_8003C06C},
}};

const GameMode* mode_row(std::uint32_t mode) {
    for (const GameMode& row : kModes) {
        if (row.mode == mode) {
            return &row;
        }
    }
    return nullptr;
}

struct RomItemTable {
    std::uint32_t table;
    std::uint32_t offsets;
    std::uint32_t cartridge_base;
};

constexpr std::array<RomItemTable, 3> kRomItemTables{{
    {0, 0x80071B80, 0x1C5DE0},
    {50, 0x80074C68, 0x56FC40},
    {51, 0x8007517C, 0x682240},
}};
constexpr std::uint32_t kRomItemIdScale = 10000;

void load_overlay(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section) {
    const OverlayPlacement& overlay = *overlay_placement(section);
    GuestCall{rdram, ctx}.arg(overlay.rom).arg(overlay.ram).arg(overlay.size).call(velm_rom_dma);
}

// The modes whose entries would lie in section 0 name code that has no translated function: the
// game would end at the lookup of the first update pass. Such a change is refused and the mode the
// player came from starts again, so the game stays alive.
bool mode_entry_exists(const GameMode& row) {
    return row.mode < kFirstSection0ModeEntry || row.mode > kLastSection0ModeEntry ||
           runtime::g_function_map.find(row.entry) != nullptr;
}

// The last mode this process installed; only the main thread runs it.
std::uint32_t g_last_installed_mode = 0;

const GameMode* startable_mode(GuestMemory mem) {
    const std::uint32_t mode = mem.u32(kGameMode);
    const GameMode* row = mode >= 1 && mode <= kHighestMode ? mode_row(mode) : nullptr;
    if (row == nullptr || mode_entry_exists(*row)) {
        return row;
    }
    std::fprintf(stderr, "Game mode %u has no translated entry at 0x%08X; the game returns to mode %u\n", mode,
                 row->entry, g_last_installed_mode);
    mem.set_u32(kGameMode, g_last_installed_mode);
    return mode_row(g_last_installed_mode);
}

}  // namespace

namespace game::section00 {

std::span<const GameMode> game_modes() { return kModes; }

const OverlayPlacement* overlay_placement(std::uint32_t section) {
    for (const OverlayPlacement& overlay : kOverlays) {
        if (overlay.section == section) {
            return &overlay;
        }
    }
    return nullptr;
}
}  // namespace game::section00

#define VELM_OVERLAY_LOADER(n) \
    void velm_load_section_##n(std::uint8_t* rdram, guest_context* ctx) { load_overlay(rdram, ctx, n); }
VELM_OVERLAY_LOADER(1)
VELM_OVERLAY_LOADER(2)
VELM_OVERLAY_LOADER(3)
VELM_OVERLAY_LOADER(20)
VELM_OVERLAY_LOADER(21)
VELM_OVERLAY_LOADER(22)
VELM_OVERLAY_LOADER(23)
VELM_OVERLAY_LOADER(24)
VELM_OVERLAY_LOADER(25)
VELM_OVERLAY_LOADER(26)
VELM_OVERLAY_LOADER(27)
VELM_OVERLAY_LOADER(28)
VELM_OVERLAY_LOADER(29)
VELM_OVERLAY_LOADER(49)
#undef VELM_OVERLAY_LOADER

void velm_initial_game_process(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u32(kGameMode) == 0) {
        g_last_installed_mode = 0;
        GuestCall{rdram, ctx}.call(velm_save_boot_load);
        GuestCall{rdram, ctx}.call(velm_game_mode_bytes_init);
        GuestCall{rdram, ctx}.call(velm_game_state_new);
        GuestCall{rdram, ctx}.arg(kFirstMode).arg(kFirstModeArgument).call(velm_game_mode_set);
    }
    mem.set_u32(kRetracesPerStep, kRetracesPerStepForModes);
    GuestCall{rdram, ctx}.call(velm_memory_layout_set_default);
    mem.set_u32(kSceneMemoryTop, kSceneMemoryTopForModes);
    mem.set_u32(kHeapSize, kSceneHeapSizeForModes);
    GuestCall{rdram, ctx}.call(velm_video_and_heap_setup);
    GuestCall{rdram, ctx}.call(velm_fade_init);
    GuestCall{rdram, ctx}.call(velm_overlay_area_clear);

    const GameMode* row = startable_mode(mem);
    if (row == nullptr) {
        return;
    }
    for (const std::uint32_t section : row->sections) {
        if (section != 0) {
            GuestCall{rdram, ctx}.call(overlay_placement(section)->loader);
        }
    }
    g_last_installed_mode = row->mode;
    GuestCall{rdram, ctx}.arg(row->entry).arg(0u).arg(0u).call(velm_process_install);
}

void velm_overlay_area_clear(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_function_entry_hook(rdram, ctx, fn::velm_overlay_area_clear, kRomAddress);
    const GuestMemory mem{rdram};
    const std::uint32_t end = mem.u32(kSceneMemoryTop);
    for (std::uint32_t address = kOverlayArea; address < end; ++address) {
        mem.set_u8(address, 0);
    }
}

void velm_load_rom_item(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t table = args.u32(0);
    const std::uint32_t item = args.u32(1);
    const GuestMemory mem{rdram};
    for (const RomItemTable& rom_table : kRomItemTables) {
        if (rom_table.table != table) {
            continue;
        }
        // Item numbers come from cartridge data a mod may patch (a room's model, its pieces); a
        // table's items stay below the scale that sets the tables' ids apart, which also keeps
        // its offset words in section 0's data.
        if (item >= kRomItemIdScale) {
            damaged_data_fatal("velm_load_rom_item: item %d of ROM table %u is damaged: a table holds items 0 to %u",
                               static_cast<int>(item), static_cast<unsigned>(table),
                               static_cast<unsigned>(kRomItemIdScale - 1));
        }
        const std::uint32_t start = rom_table.cartridge_base + mem.u32(rom_table.offsets + 4 * item);
        const std::uint32_t end = rom_table.cartridge_base + mem.u32(rom_table.offsets + 4 * (item + 1));
        guest_return(
            ctx,
            GuestCall{rdram, ctx}.arg(table * kRomItemIdScale + item).arg(start).arg(end).call(velm_asset_load).v0());
        return;
    }
}
