// The per-boot reset list: walked in the order of its steps whatever the order of registration, a
// second registration of a name replacing the first, and walked at every boot of the game.
#include "runtime/boot_resets.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_ran;

// The list is the process's: each test starts and leaves it empty.
class BootResets : public ::testing::Test {
protected:
    BootResets() {
        runtime::clear_boot_resets();
        g_ran.clear();
    }
    ~BootResets() override { runtime::clear_boot_resets(); }
};

TEST_F(BootResets, RunInTheOrderOfTheirStepsAndANameOnlyOnce) {
    runtime::register_boot_reset(runtime::BootResetOrder::kCamera, "camera",
                                 [](std::uint8_t*, guest_context*) { g_ran.push_back("camera"); });
    runtime::register_boot_reset(runtime::BootResetOrder::kDistanceStorage, "distance",
                                 [](std::uint8_t*, guest_context*) { g_ran.push_back("distance"); });
    runtime::register_boot_reset(runtime::BootResetOrder::kCamera, "camera",
                                 [](std::uint8_t*, guest_context*) { g_ran.push_back("camera again"); });
    EXPECT_EQ(runtime::boot_reset_names(), (std::vector<std::string_view>{"distance", "camera"}));
    runtime::run_boot_resets(nullptr, nullptr);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"distance", "camera again"}));
}

TEST_F(BootResets, RunAtTheBootBeforeTheGamesInitCallback) {
    runtime::register_boot_reset(runtime::BootResetOrder::kAutosave, "autosave",
                                 [](std::uint8_t*, guest_context*) { g_ran.push_back("reset"); });
    test_support::TestGame game;
    game.entry().on_init_callback = [](std::uint8_t*, guest_context*) { g_ran.push_back("init"); };
    game.set_entry([](std::uint8_t*, guest_context*) {
        g_ran.push_back("entry");
        runtime::request_exit();
    });
    game.run();
    EXPECT_EQ(g_ran, (std::vector<std::string>{"reset", "init", "entry"}));
}

}  // namespace
