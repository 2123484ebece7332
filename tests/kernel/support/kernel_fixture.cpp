#include "kernel_fixture.h"

#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/boot.h"
#include "runtime/native_hooks.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"
#include "runtime/rom.h"
#include "runtime/sections.h"

#include <algorithm>
#include <array>

const game::SectionDefinition& velm_section00_definition();

namespace kernel_test {

using namespace game::section00;

namespace {
std::vector<std::uint32_t> g_entered;
}

std::uint32_t Cartridge::put(std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
    return offset;
}

std::uint32_t Cartridge::put_item(std::uint32_t offset, std::uint32_t method, const std::vector<std::uint8_t>& stored,
                                  std::uint32_t item_size) {
    std::vector<std::uint8_t> item;
    for (const std::uint32_t word : {method, 0u, static_cast<std::uint32_t>(stored.size()), item_size}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            item.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    }
    item.insert(item.end(), stored.begin(), stored.end());
    return put(offset, item);
}

void Cartridge::install() const { runtime::set_rom(bytes_); }

std::vector<std::uint8_t> lzss_encode(const std::vector<std::uint8_t>& input) {
    constexpr std::size_t kWindow = 1024;
    constexpr std::size_t kStart = 958;
    constexpr std::size_t kMin = 3;
    constexpr std::size_t kMax = 66;
    std::vector<std::uint8_t> out;
    std::vector<std::int64_t> last(1 << 16, -1);
    const auto key = [&](std::size_t i) { return ((input[i] << 8) ^ (input[i + 1] << 4) ^ input[i + 2]) & 0xFFFF; };
    std::size_t i = 0;
    while (i < input.size()) {
        const std::size_t flag_at = out.size();
        out.push_back(0);
        for (int bit = 0; bit < 8 && i < input.size(); ++bit) {
            std::size_t length = 0;
            std::size_t from = 0;
            if (i + kMin <= input.size()) {
                const std::int64_t candidate = last[key(i)];
                // The window still holds every byte written less than 1024 bytes ago.
                if (candidate >= 0 && i - static_cast<std::size_t>(candidate) < kWindow) {
                    from = static_cast<std::size_t>(candidate);
                    while (length < kMax && i + length < input.size() && input[from + length] == input[i + length]) {
                        ++length;
                    }
                }
            }
            const std::size_t consumed = length >= kMin ? length : 1;
            if (length >= kMin) {
                const std::size_t position = (kStart + from) % kWindow;
                out.push_back(static_cast<std::uint8_t>(position));
                out.push_back(static_cast<std::uint8_t>(((position >> 2) & 0xC0) | (length - kMin)));
            } else {
                out[flag_at] |= static_cast<std::uint8_t>(1 << bit);
                out.push_back(input[i]);
            }
            for (std::size_t k = 0; k < consumed; ++k, ++i) {
                if (i + kMin <= input.size()) {
                    last[key(i)] = static_cast<std::int64_t>(i);
                }
            }
        }
    }
    return out;
}

KernelTest::KernelTest() : rdram(ram.rdram()), mem(ram.mem()) {
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    register_section0();
    // The entry hook passes every hooked function to the frame-bank registry's slot.
    uninstall_native_hooks();
    g_entered.clear();
    native_frame_bank_registry_hook.install(
        [](std::uint8_t*, guest_context*, std::uint32_t function) { g_entered.push_back(function); });
}

KernelTest::~KernelTest() { uninstall_native_hooks(); }

std::size_t KernelTest::entries_of(std::uint32_t function) const {
    return static_cast<std::size_t>(std::count(g_entered.begin(), g_entered.end(), function));
}

void KernelTest::stand_in_pending() {
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section == "section00") {
            stand_in(pending.address);
        }
    }
}

GuestCallResult KernelTest::call(guest_func fn, std::initializer_list<std::uint32_t> args) {
    GuestCall guest_call{rdram, &ctx};
    for (const std::uint32_t arg : args) {
        guest_call.arg(arg);
    }
    return guest_call.call(fn);
}

void KernelTest::stand_in(std::uint32_t address, test_support::GuestBody body) {
    runtime::add_function_at(address, calls.recording(address, std::move(body)));
}

void KernelTest::remove_function(std::uint32_t address) { runtime::g_function_map.erase(address); }

void KernelTest::stand_ins(std::initializer_list<std::uint32_t> addresses) {
    for (const std::uint32_t address : addresses) {
        stand_in(address);
    }
}

void KernelTest::register_section0() {
    stand_in_pending();
    const game::SectionDefinition& section = velm_section00_definition();
    for (const runtime::FunctionEntry& entry : section.functions) {
        runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
    }
}

void KernelTest::prepare_rom_dma(const Cartridge& cartridge) {
    cartridge.install();
    mem.set_u32(kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
    call(message_queue_create_runtime, {kRomDmaReplyQueue, kRomDmaReplyBuffer, 1});
}

std::vector<std::uint32_t> KernelTest::called_addresses() const {
    std::vector<std::uint32_t> addresses;
    for (const auto& recorded : calls.calls()) {
        addresses.push_back(recorded.address);
    }
    return addresses;
}

runtime::FunctionEntry overlay_function(const OverlaySection& section, std::uint32_t address, guest_func func) {
    return {func, address - section.ram, 4};
}

void KernelTest::install_overlay_sections(std::vector<OverlaySection> overlays) {
    overlays_ = std::move(overlays);
    records_.clear();
    records_.push_back(
        {game::section00::kRomAddress, game::section00::kRamAddress, 0x100, 0, nullptr, 0, nullptr, 0, 0});
    for (const OverlaySection& overlay : overlays_) {
        records_.push_back({overlay.rom, overlay.ram, overlay.size, 0, overlay.functions.data(),
                            overlay.functions.size(), nullptr, 0, overlay.index});
    }
    runtime::register_section_table({records_.data(), records_.size(), game::kSectionCount}, {nullptr, 0});
    runtime::reset_sections();
    runtime::overlay_tracking_reset();
    register_section0();
}

}  // namespace kernel_test
