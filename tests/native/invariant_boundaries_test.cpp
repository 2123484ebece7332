// The invariants of the widescreen layers and the texture frames, broken at their slots as the game's
// code calls them: the native session's boundary ends the program with the message on standard
// error and in the log, instead of unwinding through translated code.
#include "fatal_log_folder.h"

#include "game/section00/addresses.h"
#include "native/distance_frame_arenas.h"
#include "native/texture_frames.h"
#include "native/widescreen_layers.h"
#include "runtime/native_hooks.h"
#include "test_support/guest_ram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace invariant_boundaries_test {

namespace ns = velm::native_session;

constexpr std::uint32_t kArena = 0x81000000;

class InvariantBoundaries : public testing::Test {
protected:
    InvariantBoundaries() {
        ns::native_distance_arena_record(0, kArena);
        ram_.mem().set_u32(game::section00::kDisplayListPointer, kArena + ns::kDistanceArenaDisplayListOffset);
        guest_context_clear(&ctx_);
        ns::install_widescreen_hooks();
        ns::install_texture_frame_hooks();
    }
    ~InvariantBoundaries() override {
        uninstall_native_hooks();
        ns::native_widescreen_reset();
        ns::native_distance_arenas_forget();
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
};

TEST_F(InvariantBoundaries, ABrokenInvariantAtItsSlotEndsTheProgramWithItsMessageInTheLog) {
    const struct {
        const char* message;
        std::function<void(std::uint8_t*, guest_context*)> call;
    } cases[] = {
        {"Native session: Widescreen layer boundary mismatch\n",
         [](std::uint8_t* rdram, guest_context* ctx) {
             ns::native_widescreen_frame_begin(rdram, {true, false});
             ::velm_native_widescreen_layer_end(rdram, ctx, 2);
         }},
        // Outside the native frame build of any bank.
        {"Native session: Invalid texture frame ownership\n",
         [](std::uint8_t* rdram, guest_context* ctx) { ::native_texture_frame_begin(rdram, ctx, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const native_session_test::FatalLogFolder folder;
        EXPECT_EXIT(c.call(ram_.rdram(), &ctx_), testing::ExitedWithCode(1), c.message);
        EXPECT_THAT(folder.log(), testing::HasSubstr(c.message));
    }
}

}  // namespace invariant_boundaries_test
