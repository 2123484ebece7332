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

#include "osemu/errors.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

using namespace game::section00;

namespace {

constexpr std::uint32_t kSceneHeapSizeForModes = 0x30000;
constexpr std::uint32_t kRetracesPerStepForModes = 2;
constexpr std::uint32_t kFirstMode = 34;
constexpr std::uint32_t kFirstModeArgument = 2;
constexpr std::uint32_t kHighestMode = 96;

// The overlays a mode switch can load, each with its loader; where each lies comes from its
// section's definition.
struct OverlayLoader {
    std::uint32_t section;
    guest_func loader;
};

constexpr std::array<OverlayLoader, 14> kLoaders{{
    {49, velm_load_section_49},
    {1, velm_load_section_1},
    {3, velm_load_section_3},
    {2, velm_load_section_2},
    {20, velm_load_section_20},
    {21, velm_load_section_21},
    {22, velm_load_section_22},
    {23, velm_load_section_23},
    {24, velm_load_section_24},
    {25, velm_load_section_25},
    {26, velm_load_section_26},
    {27, velm_load_section_27},
    {28, velm_load_section_28},
    {29, velm_load_section_29},
}};

// What the registered sections declare. Written before the runtime starts, read by the main
// thread's mode switch only.
struct RegisteredModes {
    std::vector<OverlayPlacement> placements;
    std::vector<GameMode> modes;
};

RegisteredModes& registered() {
    static RegisteredModes instance;
    return instance;
}

[[noreturn]] void broken_mode_table(const char* what, std::uint32_t mode, std::uint32_t section) {
    char message[160];
    std::snprintf(message, sizeof message, "Game modes: mode %u of section %u %s\n", mode, section, what);
    osemu::fatal_exit(message, osemu::kFatalErrorStatus);
}

// The overlays a mode started by `section` loads, farthest first, the section last; none where the
// registered sections do not hold one of them, as in a program built without it.
std::optional<std::array<std::uint32_t, 3>> overlays_of_mode(const game::SectionDefinition& section,
                                                             std::uint32_t mode) {
    std::array<std::uint32_t, 3> sections{};
    std::size_t count = 0;
    for (auto over = section.loaded_over.rbegin(); over != section.loaded_over.rend(); ++over) {
        if (*over != 0) {
            sections[count++] = *over;
        }
    }
    if (section.index != 0) {
        if (count == sections.size()) {
            broken_mode_table("loads more overlays than a mode switch holds", mode, section.index);
        }
        sections[count++] = section.index;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (overlay_placement(sections[i]) == nullptr) {
            return std::nullopt;
        }
    }
    return sections;
}

const GameMode* mode_row(std::uint32_t mode) {
    for (const GameMode& row : registered().modes) {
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

std::span<const GameMode> game_modes() { return registered().modes; }

const OverlayPlacement* overlay_placement(std::uint32_t section) {
    for (const OverlayPlacement& overlay : registered().placements) {
        if (overlay.section == section) {
            return &overlay;
        }
    }
    return nullptr;
}

void register_game_modes(std::span<const game::SectionDefinition* const> sections) {
    RegisteredModes& modes = registered();
    modes = {};
    for (const OverlayLoader& loader : kLoaders) {
        for (const game::SectionDefinition* section : sections) {
            if (section->index == loader.section) {
                modes.placements.push_back(
                    {loader.section, loader.loader, section->rom_addr, section->ram_addr, section->size});
            }
        }
    }
    for (const game::SectionDefinition* section : sections) {
        for (const game::GameModeEntry& entry : section->game_mode_entries) {
            if (entry.mode < 1 || entry.mode > kHighestMode) {
                broken_mode_table("lies outside the mode numbers", entry.mode, section->index);
            }
            if (mode_row(entry.mode) != nullptr) {
                broken_mode_table("is started by another section too", entry.mode, section->index);
            }
            if (const auto overlays = overlays_of_mode(*section, entry.mode)) {
                modes.modes.push_back({entry.mode, *overlays, entry.entry});
            }
        }
    }
    std::sort(modes.modes.begin(), modes.modes.end(),
              [](const GameMode& a, const GameMode& b) { return a.mode < b.mode; });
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
