// When the modern camera may drive the world camera: ordinary play in the world module with the
// setting on, and each thing that hands the camera back to the game.
#include "native/modern_camera.h"
#include "native/camera_input.h"
#include "native_session_fixture.h"

#include "runtime/boot_resets.h"

#include <functional>

namespace modern_camera_test {

using namespace native_session_test;
using velm::native_camera::native_camera_modern_active;
using velm::native_camera::native_camera_modern_eligible;
using velm::native_camera::native_camera_now_ms;
using velm::native_camera::native_camera_special_view;
using velm::native_camera::native_camera_take_input;

constexpr NativeCameraSettings kOn{1, 0, 0, 0, 120.0f, 0.15f};
constexpr NativeCameraSettings kOff{0, 0, 0, 0, 120.0f, 0.15f};
constexpr std::uint32_t kPlayer = 0x804B1D9C;

class ModernCameraScene : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        velm::native_camera::native_camera_reset();
        velm::native_camera::native_camera_apply_settings(kOn);
        load_world();
        const GuestMemory m = mem();
        // A case before may have set any of these.
        ram_.clear(0x801A44F0, 20 * 8);
        for (const std::uint32_t word :
             {0x80218AD8u, 0x8021D484u, 0x8021D494u, 0x802170ECu, 0x802170F0u, 0x801A9C88u}) {
            m.set_u32(word, 0);
        }
        for (const std::uint32_t byte : {0x80217118u, 0x8021710Du, 0x801B36ECu}) {
            m.set_u8(byte, 0);
        }
        m.set_u32(0x801AA648, 1);
        run_slot(0, 0, 0x801BB730);
        run_slot(1, 1, 0x801BB848);
        m.set_u8(0x801B361A, 4);
        m.set_u32(0x801A9500, 1);
        m.set_u32(0x8021D49C, kPlayer);
        m.set_u32(0x8021D6C0, 0x8021D4D0);
        m.set_u32(kPlayer + 0x94, 1);
    }
    void TearDown() override {
        velm::native_camera::native_camera_apply_settings(kOff);
        velm::native_camera::native_camera_reset();
        NativeSessionFixture::TearDown();
    }
    void run_slot(std::uint32_t slot, std::uint32_t group, std::uint32_t entry) const {
        mem().set_u32(0x801A44F0 + 20 * slot, 2);
        mem().set_u32(0x801A44FC + 20 * slot, group);
        mem().set_u32(0x801A4500 + 20 * slot, entry);
    }
};

TEST_F(ModernCameraScene, OrdinaryPlayIsEligibleAndEachDepartureHandsTheCameraBack) {
    EXPECT_TRUE(native_camera_modern_eligible(rdram()));
    EXPECT_FALSE(native_camera_modern_eligible(nullptr));
    struct Case {
        const char* name;
        std::function<void(const GuestMemory&)> change;
        bool eligible;
    };
    const Case cases[] = {
        {"mode 3", [](const GuestMemory& m) { m.set_u8(0x801B361A, 3); }, true},
        {"mode 5", [](const GuestMemory& m) { m.set_u8(0x801B361A, 5); }, true},
        {"mode 2", [](const GuestMemory& m) { m.set_u8(0x801B361A, 2); }, false},
        {"mode 6", [](const GuestMemory& m) { m.set_u8(0x801B361A, 6); }, false},
        {"slot 4 ended", [](const GuestMemory& m) { m.set_u32(0x801A44F0 + 80, 5); }, true},
        {"slot 4 running", [](const GuestMemory& m) { m.set_u32(0x801A44F0 + 80, 2); }, false},
        {"another update", [](const GuestMemory& m) { m.set_u32(0x801A4500, 0x801BB734); }, false},
        {"draw in the update group", [](const GuestMemory& m) { m.set_u32(0x801A44FC + 20, 0); }, false},
        {"cutscene", [](const GuestMemory& m) { m.set_u32(0x80218AD8, 1); }, false},
        {"world mode", [](const GuestMemory& m) { m.set_u32(0x8021D484, 1); }, false},
        {"word 0x8021D494", [](const GuestMemory& m) { m.set_u32(0x8021D494, 1); }, false},
        {"area change", [](const GuestMemory& m) { m.set_u32(0x802170EC, 1); }, false},
        {"blank frames", [](const GuestMemory& m) { m.set_u32(0x802170F0, 2); }, false},
        {"framebuffer background", [](const GuestMemory& m) { m.set_u32(0x801A9C88, 1); }, false},
        {"room change", [](const GuestMemory& m) { m.set_u8(0x80217118, 1); }, false},
        {"special view", [](const GuestMemory& m) { m.set_u8(0x8021710D, 1); }, false},
        {"byte 0x801B36EC", [](const GuestMemory& m) { m.set_u8(0x801B36EC, 1); }, false},
        {"update pass off", [](const GuestMemory& m) { m.set_u32(0x801AA648, 0); }, false},
        {"word 0x801A9500", [](const GuestMemory& m) { m.set_u32(0x801A9500, 0); }, false},
        {"player between records", [](const GuestMemory& m) { m.set_u32(0x8021D49C, kPlayer + 4); }, false},
        {"player past the records", [](const GuestMemory& m) { m.set_u32(0x8021D49C, 0x804B1CD0 + 204 * 1536); },
         false},
        {"player parameters past guest RAM", [](const GuestMemory& m) { m.set_u32(0x8021D6C0, 0x807FFFB0); }, false},
        {"player parameters at the end", [](const GuestMemory& m) { m.set_u32(0x8021D6C0, 0x807FFFA8); }, true},
        {"player state 0", [](const GuestMemory& m) { m.set_u32(kPlayer + 0x94, 0); }, false},
        {"player state 66", [](const GuestMemory& m) { m.set_u32(kPlayer + 0x94, 66); }, false},
        {"player state 67", [](const GuestMemory& m) { m.set_u32(kPlayer + 0x94, 67); }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(mem());
        EXPECT_EQ(native_camera_modern_eligible(rdram()), c.eligible) << c.name;
    }
    SetUp();
    load_menu();
    EXPECT_FALSE(native_camera_modern_eligible(rdram())) << "world module unloaded";
}

TEST_F(ModernCameraScene, TheDispatcherLeavesTheButtonsToTheModernCameraOnlyWhileItDrives) {
    native_camera_take_input(native_camera_now_ms());
    EXPECT_TRUE(native_camera_modern_active(rdram()));
    EXPECT_TRUE(velm::native_camera::native_camera_input_recent());

    mem().set_u8(0x8021710D, 1);
    EXPECT_FALSE(native_camera_modern_active(rdram()));
    EXPECT_TRUE(native_camera_special_view());
    // Letting go closes the input window.
    EXPECT_FALSE(velm::native_camera::native_camera_input_recent());

    mem().set_u8(0x8021710D, 0);
    velm::native_camera::native_camera_apply_settings(kOff);
    EXPECT_FALSE(native_camera_modern_active(rdram()));
    EXPECT_FALSE(native_camera_special_view());
}

TEST_F(ModernCameraScene, ABootLetsGoOfTheCameraAndDropsItsInput) {
    velm::native_camera::install_modern_camera_hooks();
    native_camera_take_input(native_camera_now_ms());
    velm::native_camera::native_camera_accumulate_input(0.5f, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f, true);
    runtime::run_boot_resets(rdram(), &ctx_);
    EXPECT_FALSE(velm::native_camera::native_camera_input_recent());
    const auto taken = native_camera_take_input(native_camera_now_ms());
    EXPECT_EQ(taken.recentre, 0u);
    EXPECT_EQ(taken.mouse_yaw, 0.0f);
}

}  // namespace modern_camera_test
