// Every frame system as program start installs it, beside the native session, on the boot
// screen's gate: each native frame opens every system's frame for the bank it builds and closes it
// again, and the frames reach the present.
#include "app/program_entry.h"
#include "frame_build_stand_in.h"
#include "native_session_fixture.h"

#include "native/texture_frames.h"

#include <set>

namespace {

using namespace native_session_test;

constexpr std::int64_t kPollStep = 10'000;
constexpr std::uint32_t kBootScreenUpdate = 0x801C0088;
constexpr std::uint32_t kBootScreenDraw = 0x801C012C;
constexpr std::uint32_t kBootScreenLogoTimer = 0x801C68D0;

std::set<std::uint32_t>* g_presented_banks = nullptr;

bool record_present(std::uint32_t bank, std::uint32_t, std::uint64_t) {
    g_presented_banks->insert(bank);
    return true;
}

class NativeFrameSystems : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        g_presented_banks = &presented_banks_;
        app::install_hooks();
        // The real common UI gate stays; only the clock and the present are the test's.
        native_install_presentation_services(
            {test_now, count_loop_wake, count_scheduler_wake, record_present, no_posts, nullptr, nullptr});
        apply_frame_rate_setting(2, 144);
        install_frame_build_stand_in();
        show_boot_screen();
    }
    void TearDown() override {
        app::uninstall_hooks();
        g_presented_banks = nullptr;
        NativeSessionFixture::TearDown();
    }

    // The boot screen in its logo: its pair of processes in slots 0 and 1 at 20 ticks a second,
    // the scene image its init marked.
    void show_boot_screen() {
        mem().set_u32(s0::kRetracesPerStep, 3);
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            mem().set_u32(s0::kProcessSlots + 20 * slot, 2);
            mem().set_u32(s0::kProcessSlots + 20 * slot + 12, slot);
            mem().set_u32(s0::kProcessSlots + 20 * slot + 16, slot == 0 ? kBootScreenUpdate : kBootScreenDraw);
        }
        mem().set_u32(kBootScreenLogoTimer, 12);
        velm_native_mark_scene_image(rdram());
    }

    // One step of the test's clock: the producer's wake, the game loop's handling of it, then the
    // retirement and the present of every bank built.
    void poll() {
        advance(kPollStep);
        native_scheduler_produce_wake(native_scheduler(), g_now, count_loop_wake);
        native_scheduler_handle_wake(rdram(), &ctx_, g_now);
        present_built_banks(mem());
    }

    std::set<std::uint32_t> presented_banks_;
};

TEST_F(NativeFrameSystems, TheBootScreensNativeFramesOpenAndCloseEverySystemForTheirBank) {
    const NativeProgram* program = native_select_program(rdram());
    ASSERT_NE(program, nullptr) << native_frame_boundary_reason(rdram());
    begin();
    ASSERT_EQ(native_session().state, kRunning);
    // A tenth of a second: two of the game's ticks of native frames, both banks taking turns.
    for (int i = 0; i < 10'000; ++i) {
        poll();
    }
    EXPECT_EQ(presented_banks_, (std::set<std::uint32_t>{0, 1}));
    EXPECT_EQ(native_session().state, kRunning);
    EXPECT_EQ(native_texture_frame_state().frame_open, 0) << "the texture frame closed with the build";
}

}  // namespace
