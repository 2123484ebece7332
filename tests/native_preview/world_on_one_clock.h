#pragma once
// The synthetic world with the real hooks installed and one test clock for the preview and the
// game: the slice step runs the world's updates, the presentation services read the clock, and a
// frame goes through the session's gate and update as the native session runs it.
#include "guest_ram_difference.h"
#include "native/presentation_services.h"
#include "native/preview/preview_boundary.h"
#include "native/simulation_scope.h"
#include "preview_fixture.h"
#include "synthetic_world.h"

#include "runtime/native_hooks.h"

#include <cstdint>
#include <vector>

namespace preview_test {

class WorldOnOneClock : public PreviewFixture {
protected:
    static constexpr std::int64_t kSecond = 1'000'000'000;

    WorldOnOneClock() {
        velm::native_time::install_simulation_hooks();
        install_gameplay_preview_hooks();
        clock() = kStart;
        velm::native_session::NativePresentationServices services{};
        services.now = [] { return clock(); };
        velm::native_session::native_install_presentation_services(services);
        driver.objects = [this](std::uint8_t* rdram, guest_context* c) { world.objects_update(rdram, c); };
        driver.player = [this](std::uint8_t* rdram, guest_context* c) { world.player_update(rdram, c); };
        driver.projectiles = [this](std::uint8_t* rdram, guest_context* c) { world.projectiles_update(rdram, c); };
        driver.camera = [this](std::uint8_t* rdram, guest_context* c) { world.camera_update(rdram, c); };
        driver.contacts_clear = [](std::uint8_t* rdram, guest_context*) { SyntheticWorld::contacts_clear(rdram); };
        driver.contacts_detect = [](std::uint8_t* rdram, guest_context*) { SyntheticWorld::contacts_detect(rdram); };
        test_support::add_guest_function(SyntheticWorld::kCommonRoutine, SyntheticWorld::common_routine);
    }
    ~WorldOnOneClock() override {
        uninstall_gameplay_preview_hooks();
        uninstall_native_hooks();
        velm::native_session::native_install_presentation_services({});
    }

    static std::int64_t& clock() {
        static std::int64_t now = 0;
        return now;
    }

    // A frame at `now`: the session asks the gate, then updates the preview to the frame's time;
    // true when the preview stands there.
    bool present(std::int64_t now) {
        clock() = now;
        if (!native_gameplay_preview_session_accepts(ram.rdram())) {
            return false;
        }
        native_gameplay_preview_session_update(ram.rdram(), &ctx, now);
        return native_gameplay_preview_last_time() == now;
    }

    // What only the preview's slices run while it drives them: the player's motion and the camera's
    // turn, which stand where the preview's own timeline stands when the game's tick comes.
    static std::vector<OwnedRange> player_and_camera_ranges() {
        // In address order, as the comparison walks them.
        return {
            {SyntheticWorld::kCamera + 0x1C, SyntheticWorld::kCamera + 0x20, "the camera's yaw"},
            {kPlayerWork + 0x00, kPlayerWork + 0x04, "the player's speed"},
            {kPlayerWork + 0x10, kPlayerWork + 0x1C, "the player's velocity"},
            {kPlayerWork + 0x38, kPlayerWork + 0x3C, "the player's hit state and idle counter"},
            {pool_record(1) + 0x9C, pool_record(1) + 0xA8, "the player's position"},
        };
    }

    SyntheticWorld world;
};

}  // namespace preview_test
