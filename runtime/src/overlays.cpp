#include "runtime/overlays.h"

#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/runtime.h"
#include "runtime/sections.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <vector>

namespace runtime {

namespace {

constexpr std::size_t kIndexSlots = 128;

struct PendingCopy {
    std::uint32_t rom = 0;
    std::uint32_t ram = 0;
    std::uint32_t size = 0;
    bool pending = false;
};

using OverlayRows = std::array<OverlaySectionInfo, kOverlayCount>;

struct Tracking {
    OverlayRows rows{};
    std::array<std::uint8_t, kIndexSlots> index{};
    std::array<std::atomic<std::uint8_t>, kOverlayCount> loaded{};
    std::array<std::atomic<std::uint64_t>, kOverlayCount> generation{};
    std::atomic<std::uint64_t> generation_counter{1};
    // The game's registration, kept whole: the span it hands over may not outlive the call.
    std::vector<OverlayHookedFunction> hooked;
    OverlayHooks hooks;
};

Tracking& tracking() {
    static auto* instance = [] {
        auto* t = new Tracking;
        t->index.fill(kNoOverlayRow);
        return t;
    }();
    return *instance;
}

thread_local bool t_bounded_copy = false;
static_assert(std::is_trivially_destructible_v<PendingCopy>);
thread_local PendingCopy t_pending;

// The rows of the overlays a section's record says it is loaded over; a number that names no
// overlay row stands for none.
std::array<std::uint8_t, 2> prerequisites_of(const SectionRecord& record) {
    std::array<std::uint8_t, 2> rows{kNoOverlayRow, kNoOverlayRow};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint8_t section = record.loaded_over[i];
        if (section >= 1 && section <= kOverlayCount) {
            rows[i] = static_cast<std::uint8_t>(section - 1);
        }
    }
    return rows;
}

const OverlayHookedFunction* hooked_of(const Tracking& t, std::uint32_t function) {
    for (const OverlayHookedFunction& hooked : t.hooked) {
        if (hooked.function == function) {
            return &hooked;
        }
    }
    return nullptr;
}

std::size_t home_slot(std::uint32_t rom) { return ((rom >> 4) * 0x9E3779B9u) >> 25; }

OverlayRows rows_of_section_table() {
    OverlayRows rows{};
    for (const SectionRecord& record : section_records()) {
        if (record.index < 1 || record.index > kOverlayCount) {
            continue;
        }
        rows[record.index - 1] = {record.rom_addr, record.ram_addr, record.size, true, prerequisites_of(record)};
    }
    return rows;
}

// The rows follow the registered section table. A program registers one table for good, so
// after its first boot the rows that readers on other threads see are never written again; a
// process that registers another table (a second game, a test) gets rows of its own.
void update_rows(Tracking& t) {
    const OverlayRows rows = rows_of_section_table();
    if (rows == t.rows) {
        return;
    }
    t.rows = rows;
    t.index.fill(kNoOverlayRow);
    for (std::size_t row = 0; row < kOverlayCount; ++row) {
        if (!t.rows[row].present) {
            continue;
        }
        std::size_t slot = home_slot(t.rows[row].rom);
        while (t.index[slot] != kNoOverlayRow) {
            slot = (slot + 1) % kIndexSlots;
        }
        t.index[slot] = static_cast<std::uint8_t>(row);
    }
}

[[noreturn]] void end_copy_sequence(int code, const char* what) {
    char message[160];
    std::snprintf(message, sizeof message, "Overlay tracking: %s (exit code %d)\n", what, code);
    osemu::fatal_exit(message, code);
}

bool overlaps(const OverlaySectionInfo& row, std::uint32_t address, std::uint32_t size) {
    const std::uint64_t end = static_cast<std::uint64_t>(address) + size;
    return row.ram < end && address < static_cast<std::uint64_t>(row.ram) + row.size;
}

void unload_row(Tracking& t, std::size_t row) {
    unload_sections_in_ram_range(t.rows[row].ram, t.rows[row].size);
    t.loaded[row].store(0);
}

bool row_loaded(std::size_t row) { return row < kOverlayCount && tracking().loaded[row].load() != 0; }

// The newest load among the row and everything it needs, or 0 when any of them is not loaded.
std::uint64_t chain_generation(std::size_t row) {
    if (!row_loaded(row)) {
        return 0;
    }
    std::uint64_t newest = tracking().generation[row].load();
    for (const std::uint8_t prerequisite : tracking().rows[row].prerequisites) {
        if (prerequisite == kNoOverlayRow) {
            continue;
        }
        const std::uint64_t generation = chain_generation(prerequisite);
        if (generation == 0) {
            return 0;
        }
        newest = std::max(newest, generation);
    }
    return newest;
}

void enter_rom_dma(std::uint8_t* rdram, guest_context* ctx) {
    auto& t = tracking();
    const GuestArgs args{rdram, ctx};
    const std::uint32_t rom = args.u32(0);
    const std::uint32_t destination = args.u32(1);
    std::uint32_t size = args.u32(2);
    if (std::exchange(t_bounded_copy, false)) {
        const std::uint32_t refill_max = t.hooks.stream_buffer_size - 1;
        if (destination != t.hooks.stream_staging_buffer || size > refill_max) {
            end_copy_sequence(kExitUnboundedCopy, "the flagged copy is not the bounded stream refill");
        }
        if (size == refill_max) {
            size = refill_max + 1;
            ctx->r[reg::a2] = size;
        }
    }
    if (t_pending.pending) {
        end_copy_sequence(kExitUncommittedCopy, "a ROM copy started before the previous one was committed");
    }
    for (std::size_t row = 0; row < kOverlayCount; ++row) {
        if (t.loaded[row].load() != 0 && overlaps(t.rows[row], destination, size)) {
            unload_row(t, row);
        }
    }
    t_pending = {rom, destination, size, true};
}

}  // namespace

std::span<const OverlaySectionInfo> overlay_sections() { return tracking().rows; }

std::uint8_t overlay_row_of_rom(std::uint32_t rom) {
    const auto& t = tracking();
    for (std::size_t slot = home_slot(rom), probes = 0; probes < kIndexSlots;
         slot = (slot + 1) % kIndexSlots, ++probes) {
        const std::uint8_t row = t.index[slot];
        if (row == kNoOverlayRow) {
            return kNoOverlayRow;
        }
        if (t.rows[row].rom == rom) {
            return row;
        }
    }
    return kNoOverlayRow;
}

void register_overlay_hooks(const OverlayHooks& hooks) {
    auto& t = tracking();
    t.hooked.assign(hooks.functions.begin(), hooks.functions.end());
    t.hooks = hooks;
    t.hooks.functions = t.hooked;
}

void overlay_tracking_reset() {
    auto& t = tracking();
    update_rows(t);
    for (std::size_t row = 0; row < kOverlayCount; ++row) {
        t.loaded[row].store(0);
        t.generation[row].store(0);
    }
    t_bounded_copy = false;
    t_pending = {};
}

}  // namespace runtime

void velm_native_function_entry_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function,
                                     std::uint32_t section_rom) {
    using namespace runtime;
    auto& t = tracking();
    const OverlayHookedFunction* hooked = hooked_of(t, function);
    if (hooked == nullptr) {
        native_frame_bank_registry_hook(rdram, ctx, function);
        return;
    }
    if (hooked->game_step != nullptr && hooked->game_step(rdram, ctx, function, section_rom)) {
        return;
    }
    if (hooked->hook == OverlayEntryHook::BootEntry) {
        // What the boot's first-megabyte copy put behind the resident section.
        const std::uint32_t resident_end = t.hooks.resident_ram + t.hooks.resident_size;
        unload_sections_in_ram_range(resident_end, t.hooks.resident_ram + kBootCopySize - resident_end);
        for (auto& flag : t.loaded) {
            flag.store(0);
        }
    }
    native_frame_bank_registry_hook(rdram, ctx, function);
    if (hooked->hook == OverlayEntryHook::OverlayAreaClear) {
        for (std::size_t row = 0; row < kOverlayCount; ++row) {
            if (t.loaded[row].load() != 0) {
                unload_row(t, row);
            }
        }
    }
    if (hooked->hook == OverlayEntryHook::RomCopy) {
        enter_rom_dma(rdram, ctx);
    }
}

void velm_native_commit_overlay_dma() {
    using namespace runtime;
    auto& t = tracking();
    const PendingCopy copy = t_pending;
    for (std::size_t row = 0; row < kOverlayCount && copy.pending; ++row) {
        const OverlaySectionInfo& info = t.rows[row];
        if (!info.present || info.rom != copy.rom || info.ram != copy.ram || info.size != copy.size) {
            continue;
        }
        if (!native_overlay_prerequisites_loaded(row)) {
            end_copy_sequence(kExitMissingPrerequisite, "an overlay was loaded without its prerequisites");
        }
        const std::uint64_t generation = t.generation_counter.fetch_add(1);
        if (generation == 0) {
            end_copy_sequence(kExitMissingPrerequisite, "the load generation counter wrapped");
        }
        load_sections_in_rom_range(info.rom, info.ram, info.size);
        t.generation[row].store(generation);
        t.loaded[row].store(1);
    }
    t_pending.pending = false;
}

void velm_native_flag_next_rom_dma() { runtime::t_bounded_copy = true; }

bool native_overlay_prerequisites_loaded(std::size_t row) {
    using namespace runtime;
    if (row >= kOverlayCount) {
        return false;
    }
    for (const std::uint8_t prerequisite : tracking().rows[row].prerequisites) {
        if (prerequisite != kNoOverlayRow && !row_loaded(prerequisite)) {
            return false;
        }
    }
    return true;
}

std::uint32_t native_overlay_section_is_loaded(std::uint32_t section_rom) {
    using namespace runtime;
    const std::uint8_t row = overlay_row_of_rom(section_rom);
    return row_loaded(row) && native_overlay_prerequisites_loaded(row) ? 1 : 0;
}

std::uint64_t native_overlay_section_generation(std::uint32_t section_rom) {
    using namespace runtime;
    const std::uint8_t row = overlay_row_of_rom(section_rom);
    return row == kNoOverlayRow ? 0 : chain_generation(row);
}
