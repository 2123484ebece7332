#include "test_support/section_test.h"

#include "game/pending_functions.h"
#include "game/section00/game_modes.h"
#include "game/section00/overlay_hooks.h"
#include "osemu/interrupts.h"
#include "osemu/message_queue.h"
#include "runtime/native_hooks.h"
#include "runtime/overlays.h"
#include "test_support/mode_overlays.h"
#include "test_support/section_table.h"

#include <algorithm>
#include <iterator>

namespace test_support {

namespace {

std::vector<std::uint32_t> g_entered;

}  // namespace

std::vector<OverlaySection> mode_overlays(std::initializer_list<std::uint32_t> sections) {
    std::vector<OverlaySection> overlays;
    for (const std::uint32_t section : sections) {
        const ModeOverlay* overlay = mode_overlay(section);
        if (overlay == nullptr) {
            ADD_FAILURE() << "section " << section << " is no overlay of the mode switch";
            continue;
        }
        overlays.push_back(
            {overlay->index, overlay->rom, overlay->ram, overlay->size, {}, overlay->loaded_over, overlay->game_modes});
    }
    return overlays;
}

runtime::FunctionEntry overlay_function(const OverlaySection& section, std::uint32_t address, guest_func func) {
    return {func, address - section.ram, 4};
}

SectionTest::SectionTest(const game::SectionDefinition& section,
                         std::initializer_list<const game::SectionDefinition*> loaded_with)
    : rdram(ram.rdram()), mem(ram.mem()) {
    sections_.push_back(&section);
    sections_.insert(sections_.end(), loaded_with.begin(), loaded_with.end());
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    uninstall_native_hooks();
    runtime::register_overlay_hooks(game::section00::kOverlayHooks);
    register_section();
    // The entry hook passes every hooked function to the frame-bank registry's slot.
    g_entered.clear();
    native_frame_bank_registry_hook.install(
        [](std::uint8_t*, guest_context*, std::uint32_t function) { g_entered.push_back(function); });
}

// A transfer's reply the test never received stays posted: it must not land in the next test's
// queue at the same address. A task the test started and never saw finish is no longer in flight
// either: the next test's reset warning would otherwise find the RSP busy. A section table the test
// installed goes with the fixture.
SectionTest::~SectionTest() {
    uninstall_native_hooks();
    if (!records_.empty()) {
        forget_section_table();
        game::section00::register_game_modes({});
    }
    osemu::discard_posted_messages();
    osemu::reset_rsp_tasks_in_flight();
}

GuestCallResult SectionTest::call(guest_func fn, std::initializer_list<std::uint32_t> args) {
    GuestCall guest_call{rdram, &ctx};
    for (const std::uint32_t arg : args) {
        guest_call.arg(arg);
    }
    return guest_call.call(fn);
}

void SectionTest::call_with_stack(guest_func fn, const std::vector<std::uint32_t>& words) {
    GuestCall guest_call{rdram, &ctx};
    for (const std::uint32_t word : words) {
        guest_call.arg(word);
    }
    guest_call.call(fn);
}

void SectionTest::put_string(std::uint32_t address, const std::string& text) const {
    for (std::size_t i = 0; i <= text.size(); ++i) {
        mem.set_u8(address + static_cast<std::uint32_t>(i), i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    }
}

std::string SectionTest::read_string(std::uint32_t address) const {
    std::string text;
    for (std::uint8_t c; (c = mem.u8(address)) != 0; ++address) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

void SectionTest::stand_in(std::uint32_t address, GuestBody body) {
    runtime::add_function_at(address, calls.recording(address, std::move(body)));
}

void SectionTest::stand_ins(std::initializer_list<std::uint32_t> addresses) {
    for (const std::uint32_t address : addresses) {
        stand_in(address);
    }
}

void SectionTest::remove_function(std::uint32_t address) { runtime::g_function_map.erase(address); }

void SectionTest::register_section() {
    for (const game::SectionDefinition* section : sections_) {
        for (const game::PendingFunction& pending : game::kPendingFunctions) {
            if (pending.section == section->index) {
                stand_in(pending.address);
            }
        }
        for (const runtime::FunctionEntry& entry : section->functions) {
            runtime::add_function_at(section->ram_addr + entry.offset, entry.func);
        }
    }
}

void SectionTest::install_overlay_sections(std::vector<OverlaySection> overlays) {
    overlays_ = std::move(overlays);
    records_.clear();
    for (const game::SectionDefinition* section : sections_) {
        records_.push_back({section->rom_addr, section->ram_addr, section->size, 0, nullptr, 0, nullptr, 0,
                            section->index, section->loaded_over});
    }
    for (OverlaySection& overlay : overlays_) {
        // An overlay of a section the test links stands on what that section declares.
        for (const game::SectionDefinition* section : sections_) {
            if (section->index == overlay.index && overlay.loaded_over == std::array<std::uint8_t, 2>{}) {
                overlay.loaded_over = section->loaded_over;
            }
        }
        records_.push_back({overlay.rom, overlay.ram, overlay.size, 0, overlay.functions.data(),
                            overlay.functions.size(), nullptr, 0, overlay.index, overlay.loaded_over});
    }
    overlay_definitions_.clear();
    for (const OverlaySection& overlay : overlays_) {
        // A section the test links declares its modes itself.
        if (std::any_of(sections_.begin(), sections_.end(),
                        [&](const game::SectionDefinition* section) { return section->index == overlay.index; })) {
            continue;
        }
        overlay_definitions_.push_back({overlay.index,
                                        overlay.rom,
                                        overlay.ram,
                                        overlay.size,
                                        {},
                                        {},
                                        {},
                                        overlay.loaded_over,
                                        overlay.game_modes});
    }
    std::vector<const game::SectionDefinition*> mode_sections = sections_;
    for (const game::SectionDefinition& overlay : overlay_definitions_) {
        mode_sections.push_back(&overlay);
    }
    game::section00::register_game_modes(mode_sections);
    runtime::register_section_table({records_.data(), records_.size(), game::kSectionCount}, {nullptr, 0});
    runtime::reset_sections();
    runtime::overlay_tracking_reset();
    register_section();
}

std::vector<std::uint32_t> SectionTest::called_addresses() const {
    std::vector<std::uint32_t> addresses;
    for (const auto& recorded : calls.calls()) {
        addresses.push_back(recorded.address);
    }
    return addresses;
}

bool SectionTest::any_pending_called() const {
    const std::vector<std::uint32_t> called = called_addresses();
    // Only the sections of this test stand their pending functions in: the overlays of one slot
    // share their addresses, so another overlay's pending function may lie where this one's
    // translated code or a stand-in of the test answers.
    const auto in_this_test = [&](const game::PendingFunction& pending) {
        return std::any_of(sections_.begin(), sections_.end(),
                           [&](const game::SectionDefinition* section) { return section->index == pending.section; });
    };
    return std::any_of(std::begin(game::kPendingFunctions), std::end(game::kPendingFunctions),
                       [&](const game::PendingFunction& pending) {
                           return in_this_test(pending) &&
                                  std::find(called.begin(), called.end(), pending.address) != called.end();
                       });
}

std::size_t SectionTest::entries_of(std::uint32_t function) const {
    return static_cast<std::size_t>(std::count(g_entered.begin(), g_entered.end(), function));
}

}  // namespace test_support
