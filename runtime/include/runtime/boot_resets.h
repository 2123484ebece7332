#pragma once
// The one ordered list of per-boot resets: every subsystem with state that must start from zero at
// each boot of the game registers its reset here once, at program start, and the runtime walks the
// list at every boot (the first and each soft reset), after the boot copy and before the game's init
// callback and its entry, in the order of the shell's init callback steps.

#include "runtime/guest_context.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace runtime {

enum class BootResetOrder : int {
    kDistanceStorage = 10,
    kOverlayTracking = 20,
    kSerialInterface = 30,
    kMusicRequest = 40,
    kEarlyStart = 50,
    kAutosave = 60,
    kLocalization = 70,
    kCamera = 80,
    kWidescreen = 90,
};

using BootReset = void (*)(std::uint8_t* rdram, guest_context* ctx);

// A second registration under the same name replaces the first (installers may run twice).
void register_boot_reset(BootResetOrder order, std::string_view name, BootReset reset);
// The registered resets' names, in the order they run.
std::vector<std::string_view> boot_reset_names();
// Runs every registered reset in order.
void run_boot_resets(std::uint8_t* rdram, guest_context* ctx);
// The list empty again, as before the installers ran.
void clear_boot_resets();

}  // namespace runtime
