// The frame-bank registry: the game's deferred frees wait for the renderer's parse of every bank
// built before them, also through the overflow list, and each bank's lights are read as they were at
// its publication. The game's own list steps are played here as the game's code does them: an
// entry's countdown falls by one each frame and the block is freed at 0.
#include "native/frame_bank_registry.h"
#include "native/native_session_hooks.h"
#include "native/presentation_services.h"

#include "fatal_log_folder.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_morph.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_context.h"
#include "runtime/native_hooks.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace velm::native_session;
namespace s0 = game::section00;

constexpr std::uint32_t kBlock = 0x80200000;

class FrameBankRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        native_bank_registry_clear();
        native_light_snapshot_clear();
        native_bank_registry_enable();
        native_light_snapshot_enable();
        guest_context_clear(&ctx_);
        test_support::add_guest_function(s0::fn::velm_heap_free, [this](std::uint8_t*, guest_context* ctx) {
            freed_.push_back(static_cast<std::uint32_t>(ctx->r[reg::a0]));
        });
    }
    void TearDown() override {
        native_bank_registry_clear();
        native_light_snapshot_clear();
    }

    void event(std::uint32_t function, std::uint32_t a0 = 0, std::uint32_t a1 = 0) {
        ctx_.r[reg::a0] = guest_sext32(a0);
        ctx_.r[reg::a1] = guest_sext32(a1);
        native_frame_bank_registry_event(ram_.rdram(), &ctx_, function);
    }
    void build_and_publish(std::uint32_t bank) {
        event(s0::fn::velm_frame_build, s0::frame_bank(bank));
        ram_.mem().set_u32(s0::kCurrentBank, s0::frame_bank(bank));
        event(s0::fn::velm_gfx_task_send);
    }
    // The game's retirement: the registry's entry event, then the store into the first free entry.
    void retire(std::uint32_t block) {
        event(s0::fn::velm_deferred_free_add, block);
        for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
            const s0::velm_deferred_free_entry entry = s0::deferred_free_list(ram_.mem())[n];
            if (entry.block == 0) {
                entry.block = block;
                entry.frames_left = s0::kDeferredFreeFrames;
                return;
            }
        }
    }
    // One frame of the game's list step after the registry's entry event.
    void step() {
        event(s0::fn::velm_deferred_free_tick);
        for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
            const s0::velm_deferred_free_entry entry = s0::deferred_free_list(ram_.mem())[n];
            if (entry.block != 0) {
                entry.frames_left = static_cast<std::uint8_t>(entry.frames_left - 1);
                if (entry.frames_left == 0) {
                    freed_.push_back(entry.block);
                    entry.block = 0;
                }
            }
        }
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    std::vector<std::uint32_t> freed_;
};

TEST_F(FrameBankRegistry, ABlockRetiredWhileItsBankIsUnparsedIsFreedOnlyAfterTheParse) {
    build_and_publish(1);
    retire(kBlock);
    for (int frame = 0; frame < 40; ++frame) {
        step();
    }
    EXPECT_TRUE(freed_.empty());
    EXPECT_EQ(s0::deferred_free_list(ram_.mem())[0].frames_left, 1) << "held at 1 until the parse";
    native_bank_registry_parse_complete(s0::frame_bank(1) + 0x2000);
    step();
    EXPECT_EQ(freed_, (std::vector<std::uint32_t>{kBlock}));
}

TEST_F(FrameBankRegistry, ARetirementWithEveryEntryUsedIsFreedThroughTheOverflowAfterTheParse) {
    for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
        retire(0x80300000 + 16 * n);
    }
    build_and_publish(0);
    retire(kBlock);  // the game's list is full and drops it
    for (int frame = 0; frame < 20; ++frame) {
        step();
    }
    EXPECT_EQ(std::count(freed_.begin(), freed_.end(), kBlock), 0);
    EXPECT_EQ(freed_.size(), s0::kDeferredFreeEntries) << "retired before the bank's build: freed at 16";
    native_bank_registry_parse_complete(s0::frame_bank(0));
    step();
    EXPECT_EQ(freed_.back(), kBlock) << "freed by the registry through the game's heap";
}

TEST_F(FrameBankRegistry, TheLightSnapshotIsTheLightsAtPublication) {
    const std::uint32_t block = s0::kLightRecords - 8;
    for (std::uint32_t i = 0; i < 10; ++i) {
        ram_.mem().set_u32(block + 4 * i, 0x11110000 + i);
    }
    native_light_snapshot_publish(ram_.rdram(), s0::frame_bank(0));
    for (std::uint32_t i = 0; i < 10; ++i) {
        ram_.mem().set_u32(block + 4 * i, 0x22220000 + i);
    }
    NativeLightSnapshot snapshot;
    ASSERT_TRUE(native_light_snapshot_take(s0::frame_bank(0) + 0x100, snapshot));
    EXPECT_EQ(snapshot.lights[0], 0x11110000u);
    EXPECT_EQ(snapshot.lights[7], 0x11110007u);
    EXPECT_EQ(snapshot.extra[1], 0x11110009u);
    EXPECT_EQ(*native_light_snapshot_address(snapshot, 24), 0x11110006u);
    EXPECT_EQ(native_light_snapshot_address(snapshot, 16), nullptr);
    EXPECT_FALSE(native_light_snapshot_take(s0::frame_bank(0), snapshot)) << "taken once";
}

TEST_F(FrameBankRegistry, DisabledTheEventsDoNothingAndTheGameFreesOnItsOwnCountdown) {
    native_bank_registry_clear();
    build_and_publish(1);
    retire(kBlock);
    for (int frame = 0; frame < 16; ++frame) {
        step();
    }
    EXPECT_EQ(freed_, (std::vector<std::uint32_t>{kBlock}));
}

TEST_F(FrameBankRegistry, ABrokenInvariantEndsTheProgramWithItsReasonOnStandardErrorAndInTheLog) {
    const native_session_test::FatalLogFolder folder;
    event(s0::fn::velm_frame_build, s0::frame_bank(0));
    EXPECT_EXIT(native_bank_registry_parse_complete(s0::frame_bank(0)), ::testing::ExitedWithCode(1),
                "Frame-bank registry: unmatched parse completion\n");
    EXPECT_EXIT(event(s0::fn::velm_frame_build, s0::frame_bank(0)), ::testing::ExitedWithCode(1),
                "Frame-bank registry: bank reused before parsing\n");
    EXPECT_THAT(folder.log(),
                ::testing::AllOf(::testing::HasSubstr("Frame-bank registry: unmatched parse completion\n"),
                                 ::testing::HasSubstr("Frame-bank registry: bank reused before parsing\n")));
}

// The framebuffer copy of a mode switch: the renderer is held from its readback to the copy's end.
std::vector<std::string>* g_bracket = nullptr;

TEST(FramebufferCopyBracket, TheRendererIsHeldFromItsReadbackToTheCopysEnd) {
    std::vector<std::string> seen;
    g_bracket = &seen;
    native_install_presentation_services({nullptr, nullptr, nullptr, nullptr, nullptr,
                                          [] { g_bracket->push_back("lock"); },
                                          [] { g_bracket->push_back("unlock"); }});
    render_context_read_back_framebuffers_locked.install([] { g_bracket->push_back("read back"); });
    install_native_session_hooks();

    velm_native_framebuffer_copy_end();
    EXPECT_TRUE(seen.empty()) << "the game ends the bracket also when it copied nothing";
    velm_native_framebuffer_copy_begin();
    seen.push_back("copy");
    velm_native_framebuffer_copy_end();
    velm_native_framebuffer_copy_end();
    EXPECT_EQ(seen, (std::vector<std::string>{"lock", "read back", "copy", "unlock"}));
    EXPECT_DEATH(
        {
            velm_native_framebuffer_copy_begin();
            velm_native_framebuffer_copy_begin();
        },
        "Framebuffer copy: the renderer lock is already held by this thread");

    uninstall_native_hooks();
    native_install_presentation_services({});
    g_bracket = nullptr;
}

}  // namespace
