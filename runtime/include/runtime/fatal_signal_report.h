#pragma once
// The fatal-signal report in the game's terms: besides the host's view, a fault names the guest
// address it touched (when it lies in the guest RAM reservation) and the translated function the
// faulting instruction belongs to, so a crash log points at the game's code.

#include "runtime/sections.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace runtime {

// Installs the report for the whole process: the report goes to standard error and to `log_file`,
// and the process ends with `exit_code`. The translated functions are taken from `table` now (the
// report must not look at structures the faulting thread may have been changing).
void install_fatal_signal_report(const SectionTable& table, const std::filesystem::path& log_file, int exit_code);

// The guest RAM reservation whose addresses the report translates (start_runtime hands in its own).
void set_fatal_report_guest_ram(const std::uint8_t* rdram);

// Work images of guest RAM (runtime/guest_ram_image.h) whose addresses the report translates too,
// named as an image's. At most kFatalReportGuestImages at once; one more is simply not named.
constexpr std::size_t kFatalReportGuestImages = 8;
void add_fatal_report_guest_image(const std::uint8_t* rdram);
void remove_fatal_report_guest_image(const std::uint8_t* rdram);

}  // namespace runtime
