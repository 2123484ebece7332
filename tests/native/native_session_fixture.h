#pragma once
// A game state the native session can run on: section 0 and the menu overlay loaded through the
// overlay tracking (so scenes have a load stamp), both drawing words set, a 30 Hz scene, a Manual
// rate of 144, a stand-in common UI scene so that the row "reviewed-common-ui-30" takes the frame,
// and a clock the test moves by hand. The scene set-up works on any guest RAM, also the runtime's;
// the stand-in is installed apart from it, after any installer that fills the real gate.
#include "native/native_session.h"
#include "native/native_session_hooks.h"
#include "native/presentation_producer.h"
#include "native/presentation_services.h"
#include "test_support/section_table.h"

#include "game/section00/addresses.h"
#include "game/section00/overlay_hooks.h"
#include "runtime/guest_context.h"
#include "runtime/native_hooks.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace native_session_test {

namespace s0 = game::section00;
using namespace velm::native_session;

constexpr std::uint32_t kSection0Rom = 0x1000;
constexpr std::uint32_t kRomDma = 0x8002730C;
constexpr std::uint32_t kCommonRom = 0x5E400;
constexpr std::uint32_t kCommonRam = 0x80100000;
constexpr std::uint32_t kCommonSize = 0x1000;
constexpr std::uint32_t kMenuRom = 0x635C0;
constexpr std::uint32_t kMenuRam = 0x801B8ED0;
constexpr std::uint32_t kMenuSize = 0x2000;
// The world module shares the menu's load slot.
constexpr std::uint32_t kWorldRom = 0x70A50;
constexpr std::uint32_t kWorldSize = 0x2000;
// The text-page overlay, section 49, below the menu's slot.
constexpr std::uint32_t kTextPageRom = 0x59E80;
constexpr std::uint32_t kTextPageRam = 0x801B3770;
constexpr std::uint32_t kTextPageSize = 0x4580;

// The test's steady clock, in nanoseconds.
inline std::atomic<std::int64_t> g_now{1'000'000'000};
inline std::atomic<int> g_loop_wakes{0};
inline std::atomic<int> g_scheduler_wakes{0};

inline std::int64_t test_now() { return g_now.load(); }
inline bool count_loop_wake() {
    ++g_loop_wakes;
    return true;
}
inline bool count_scheduler_wake() {
    ++g_scheduler_wakes;
    return true;
}
inline bool accept_present(std::uint32_t, std::uint32_t, std::uint64_t) { return true; }
inline void no_posts(std::uint8_t*) {}

// Any scene is a common UI scene, so that the row "reviewed-common-ui-30" takes the frame without
// a menu screen running. The session's installer fills the slot with the real gate, so a test that
// runs the installer puts this back after it.
inline void install_common_ui_stand_in() {
    ::native_ui_common_scene.install([](std::uint8_t*) { return true; });
}

// The scene on a guest RAM: the section table with section 0, the common overlay, the menu, the
// world module and the text-page overlay; section 0 and the menu loaded through the overlay tracking, both drawing words, a
// 30 Hz step and the Manual rate of 144. No menu screen runs: the real common UI gate refuses it.
class NativeScene {
public:
    NativeScene() = default;
    NativeScene(const NativeScene&) = delete;
    NativeScene& operator=(const NativeScene&) = delete;
    ~NativeScene() { test_support::forget_section_table(); }

    // `section0_functions` join section 0's own (the OS calls' entries, for a game that runs).
    void prepare(std::uint8_t* rdram, const guest_context& ctx,
                 std::vector<runtime::FunctionEntry> section0_functions = {}) {
        rdram_ = rdram;
        ctx_ = ctx;
        functions_.clear();
        records_.clear();
        functions_.reserve(5);
        for (int i = 0; i < 5; ++i) {
            functions_.push_back({test_support::make_guest_function([](std::uint8_t*, guest_context*) {}), 0x10, 4});
        }
        section0_functions_ = std::move(section0_functions);
        section0_functions_.push_back(functions_[0]);
        records_.push_back({kSection0Rom, 0x80025C00, 0x10000, 0, section0_functions_.data(),
                            section0_functions_.size(), nullptr, 0, 0});
        records_.push_back({kCommonRom, kCommonRam, kCommonSize, 0, &functions_[1], 1, nullptr, 0, 1});
        records_.push_back({kMenuRom, kMenuRam, kMenuSize, 0, &functions_[2], 1, nullptr, 0, 2, {1}});
        records_.push_back({kWorldRom, kMenuRam, kWorldSize, 0, &functions_[3], 1, nullptr, 0, 3, {1}});
        records_.push_back({kTextPageRom, kTextPageRam, kTextPageSize, 0, &functions_[4], 1, nullptr, 0, 49});
        runtime::register_section_table({records_.data(), records_.size(), 50}, {nullptr, 0});
        runtime::register_overlay_hooks(s0::kOverlayHooks);
        runtime::reset_sections();
        runtime::load_sections_in_rom_range(kSection0Rom, 0x80025C00, 0x10000);
        runtime::overlay_tracking_reset();
        copy_overlay(kCommonRom, kCommonRam, kCommonSize);
        load_menu();
        const GuestMemory m{rdram};
        m.set_u32(s0::kUpdatePassSwitch, 1);
        m.set_u32(s0::kDrawPassSwitch, 1);
        m.set_u32(s0::kRetracesPerStep, 2);
        apply_frame_rate_setting(2, 144);
    }

    // The game's ROM copy of the menu overlay, which gives it a new load generation.
    void load_menu() { copy_overlay(kMenuRom, kMenuRam, kMenuSize); }
    void load_world() { copy_overlay(kWorldRom, kMenuRam, kWorldSize); }
    void load_text_page() { copy_overlay(kTextPageRom, kTextPageRam, kTextPageSize); }

private:
    void copy_overlay(std::uint32_t rom, std::uint32_t ram, std::uint32_t size) {
        guest_context copy = ctx_;
        copy.r[reg::a0] = rom;
        copy.r[reg::a1] = guest_sext32(ram);
        copy.r[reg::a2] = size;
        velm_native_function_entry_hook(rdram_, &copy, kRomDma, kSection0Rom);
        velm_native_commit_overlay_dma();
    }

    std::uint8_t* rdram_ = nullptr;
    guest_context ctx_{};
    std::vector<runtime::FunctionEntry> functions_;
    std::vector<runtime::FunctionEntry> section0_functions_;
    std::vector<runtime::SectionRecord> records_;
};

// Everything the session keeps, reset before and after a test.
inline void reset_native_session_state() {
    native_presentation_producer_stop();
    native_presentation_reset();
    uninstall_native_hooks();
    apply_frame_rate_setting(0, 0);
    native_install_presentation_services({});
    g_now = 1'000'000'000;
    g_loop_wakes = 0;
    g_scheduler_wakes = 0;
}

// The start gate's candidate and begin, as the game loop reaches it.
inline void begin_native_session(std::uint8_t* rdram) {
    const NativeProgram* program = native_select_program(rdram);
    ASSERT_NE(program, nullptr);
    native_session_set_candidate(rdram, *program, g_now);
    native_session_begin(rdram, g_now, native_manual_frame_rate());
}

class NativeSessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset_all();
        guest_context_clear(&ctx_);
        ctx_.r[reg::sp] = guest_sext32(0x80300000);
        scene_.prepare(rdram(), ctx_);
        install_common_ui_stand_in();
        native_install_presentation_services(
            {test_now, count_loop_wake, count_scheduler_wake, accept_present, no_posts, nullptr, nullptr});
    }

    void TearDown() override { reset_all(); }

    static void reset_all() { reset_native_session_state(); }

    void load_menu() { scene_.load_menu(); }
    void load_world() { scene_.load_world(); }
    void load_text_page() { scene_.load_text_page(); }

    GuestMemory mem() const { return ram_.mem(); }
    std::uint8_t* rdram() const { return ram_.rdram(); }
    static void advance(std::int64_t nanoseconds) { g_now += nanoseconds; }

    void begin() { begin_native_session(rdram()); }

    // The session's hooks as program start installs them, with the scene's common UI stand-in kept.
    static void install_session_hooks() {
        install_native_session_hooks();
        install_common_ui_stand_in();
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    NativeScene scene_;
};

}  // namespace native_session_test
