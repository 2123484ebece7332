#include "runtime/fatal_signal_report.h"

#include "platform/fatal_signals.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace runtime {

namespace {
struct TranslatedCode {
    std::uintptr_t host_start;
    std::uint32_t guest_address;  // where the section was linked: the address the game's code names it by
    std::uint32_t section;
};

// Host code of translated functions lies together; an instruction further than this past the last
// function's start belongs to something else.
constexpr std::uintptr_t kLastFunctionReach = 256 * 1024;

// Built before the handler is installed, never changed afterwards.
std::vector<TranslatedCode> g_translated;
std::atomic<const std::uint8_t*> g_guest_ram{nullptr};
// Slots a signal handler can walk without a lock; empty slots hold null.
std::atomic<const std::uint8_t*> g_guest_images[kFatalReportGuestImages];

// The guest address of `fault` when it lies in the reservation that starts at `rdram`.
bool guest_address_in(const std::uint8_t* rdram, std::uintptr_t fault, std::uint32_t& address) {
    const auto base = reinterpret_cast<std::uintptr_t>(rdram);
    if (rdram == nullptr || fault < base || fault - base >= kGuestRamReservation) {
        return false;
    }
    address = static_cast<std::uint32_t>(fault - base + kGuestRamBase);
    return true;
}

const TranslatedCode* translated_code_at(std::uintptr_t instruction) {
    const auto after =
        std::upper_bound(g_translated.begin(), g_translated.end(), instruction,
                         [](std::uintptr_t pc, const TranslatedCode& code) { return pc < code.host_start; });
    if (after == g_translated.begin()) {
        return nullptr;
    }
    const TranslatedCode& code = *(after - 1);
    if (after == g_translated.end() && instruction - code.host_start >= kLastFunctionReach) {
        return nullptr;
    }
    return &code;
}

void describe_in_guest_terms(const platform::FatalSignal& signal, platform::SignalText& text) {
    std::uint32_t address = 0;
    if (guest_address_in(g_guest_ram.load(std::memory_order_relaxed), signal.fault_address, address)) {
        text.append(", guest address ");
        text.append_hex(address);
    }
    for (const auto& image : g_guest_images) {
        if (guest_address_in(image.load(std::memory_order_relaxed), signal.fault_address, address)) {
            text.append(", guest address ");
            text.append_hex(address);
            text.append(" of a work image of guest RAM");
        }
    }
    if (const TranslatedCode* code = translated_code_at(signal.instruction)) {
        text.append(", in translated function ");
        text.append_hex(code->guest_address);
        text.append(" of section ");
        text.append_decimal(code->section);
    } else {
        text.append(", outside translated code");
    }
}
}  // namespace

void set_fatal_report_guest_ram(const std::uint8_t* rdram) { g_guest_ram.store(rdram); }

void add_fatal_report_guest_image(const std::uint8_t* rdram) {
    for (auto& image : g_guest_images) {
        const std::uint8_t* empty = nullptr;
        if (image.compare_exchange_strong(empty, rdram)) {
            return;
        }
    }
}

void remove_fatal_report_guest_image(const std::uint8_t* rdram) {
    for (auto& image : g_guest_images) {
        const std::uint8_t* held = rdram;
        if (image.compare_exchange_strong(held, nullptr)) {
            return;
        }
    }
}

void install_fatal_signal_report(const SectionTable& table, const std::filesystem::path& log_file, int exit_code) {
    std::vector<TranslatedCode> translated;
    for (std::size_t i = 0; i < table.count; ++i) {
        const SectionRecord& record = table.records[i];
        for (std::uint64_t f = 0; f < record.num_funcs; ++f) {
            const FunctionEntry& entry = record.funcs[f];
            translated.push_back({reinterpret_cast<std::uintptr_t>(entry.func), record.ram_addr + entry.offset,
                                  static_cast<std::uint32_t>(record.index)});
        }
    }
    std::sort(translated.begin(), translated.end(),
              [](const TranslatedCode& a, const TranslatedCode& b) { return a.host_start < b.host_start; });
    g_translated = std::move(translated);
    platform::install_fatal_signal_handler(log_file, exit_code, describe_in_guest_terms);
}

}  // namespace runtime
