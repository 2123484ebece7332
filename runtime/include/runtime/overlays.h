#pragma once
// Which overlay occupies which load area, kept in step with the game's own cartridge copies: the
// translated game calls an entry hook at the start of a few functions (its ROM copy routine among
// them) and a commit hook after each copy, so the function map holds exactly the functions of the
// sections present. Native systems ask whether a section is loaded and which load they see.

#include "runtime/guest_context.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace runtime {

constexpr std::size_t kOverlayCount = 49;  // row i is section i + 1
constexpr std::uint8_t kNoOverlayRow = 49;

struct OverlaySectionInfo {
    std::uint32_t rom = 0;
    std::uint32_t ram = 0;
    std::uint32_t size = 0;
    bool present = false;  // the section table has this section
    // The rows of the overlays it is loaded over, as its record declares them.
    std::array<std::uint8_t, 2> prerequisites{kNoOverlayRow, kNoOverlayRow};

    bool operator==(const OverlaySectionInfo&) const = default;
};

// The rows, taken from the registered section table at each reset of the tracking.
std::span<const OverlaySectionInfo> overlay_sections();
std::uint8_t overlay_row_of_rom(std::uint32_t rom);

// After every boot (the game's init callback): nothing loaded, no generations, no pending copy.
void overlay_tracking_reset();

// What the tracking itself does when the entry hook reports a function the game hooked.
enum class OverlayEntryHook : std::uint8_t {
    BootEntry,         // drops the overlays the boot's first-megabyte copy registered at wrong places
    RomCopy,           // drops what the copy overwrites and keeps the copy for the commit hook
    OverlayAreaClear,  // drops every overlay
    GameStep,          // nothing of its own: the function is hooked for its game step alone
};

// The game's own step at a hooked function's entry, run first (a rebuild of its controller state,
// a latch of a native system). Returns whether it handled the entry whole, the frame-bank registry
// included; otherwise the entry goes on as for any hooked function. `section_rom` is the cartridge
// address of the section the entry was reported from.
using OverlayGameStep = bool (*)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function,
                                 std::uint32_t section_rom);

struct OverlayHookedFunction {
    std::uint32_t function;
    OverlayEntryHook hook;
    OverlayGameStep game_step = nullptr;
};

// The game's side of the tracking: which of its functions get which entry hook and game step, and
// the resident section's layout and words the tracking looks at.
struct OverlayHooks {
    std::span<const OverlayHookedFunction> functions;
    // The resident section: its end is where the boot's first copy put overlays.
    std::uint32_t resident_ram = 0;
    std::uint32_t resident_size = 0;
    std::uint32_t stream_staging_buffer = 0;  // the ROM stream reader's buffer
    std::uint32_t stream_buffer_size = 0;     // its size; the refill asking for one byte less gets it whole
};

// The game registers its hooks before the runtime starts; until then the entry hook only passes
// functions on to the frame-bank registry.
void register_overlay_hooks(const OverlayHooks& hooks);

// Exit codes of a broken copy sequence; the program cannot go on with a wrong function map.
constexpr int kExitUncommittedCopy = 81;
constexpr int kExitMissingPrerequisite = 85;
constexpr int kExitUnboundedCopy = 86;

}  // namespace runtime

void velm_native_function_entry_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function,
                                     std::uint32_t section_rom);
void velm_native_commit_overlay_dma();
void velm_native_flag_next_rom_dma();
std::uint32_t native_overlay_section_is_loaded(std::uint32_t section_rom);
std::uint64_t native_overlay_section_generation(std::uint32_t section_rom);
bool native_overlay_prerequisites_loaded(std::size_t row);
