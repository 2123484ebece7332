#include "bps_patch_builder.h"
#include "mod_folder_fixture.h"
#include "runtime/mods/events.h"
#include "runtime/rom.h"
#include "test_support/guest_ram.h"

namespace {

using namespace runtime::mods;
using nlohmann::json;

// The runtime's project version is 0.0.0 until the runtime starts, so the test mods ask for that.
json loadable(json extra = json::object()) {
    extra["minimum_runtime_version"] = "0.0.0";
    return extra;
}

class Loading : public mods_test::ModFolderTest {
protected:
    Loading() { game_.mod_game_id = "test.game"; }

    std::vector<ModLoadErrorDetails> load(const std::string& mode = "") {
        return context_.load_mods(game_, mode, ram_.rdram(), runtime::kModCodeAddress, ram_used_);
    }
    void add_patch_mod(const std::string& id, const std::vector<std::uint8_t>& patch, json extra = json::object()) {
        mods_test::make_mod_folder(
            mods() / id, {{"mod.json", mods_test::manifest(id, "test.game", loadable(std::move(extra))).dump()},
                          {"patch.bps", std::string(patch.begin(), patch.end())}});
    }

    test_support::GuestRam ram_;
    runtime::GameEntry game_;
    std::uint32_t ram_used_ = 123;
};

TEST_F(Loading, NoEnabledModsSucceedsAndSetsTheActiveGame) {
    add("off", loadable({{"enabled_by_default", false}}));
    scan_and_apply();
    EXPECT_TRUE(load().empty());
    EXPECT_EQ(ram_used_, 0u);
    EXPECT_EQ(context_.active_game(), 0);
    EXPECT_EQ(event_count(), 0u);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(load().empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Mods already loaded!\n");
}

TEST_F(Loading, UnregisteredGameIsRefused) {
    game_.mod_game_id = "other.game";
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mod_id, "other.game");
    EXPECT_EQ(errors[0].error, ModLoadError::InvalidGame);
}

TEST_F(Loading, CustomGameModeModsTakePartOnlyInTheirMode) {
    add("mode_mod", loadable({{"custom_gamemode", true}}));
    add("needs", loadable({{"dependencies", {"mode_mod"}}}));
    scan_and_apply();
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mod_id, "needs");
    EXPECT_EQ(errors[0].error, ModLoadError::MissingDependency);
    EXPECT_EQ(errors[0].detail, "mode_mod");
    EXPECT_EQ(context_.active_game(), -1);
    EXPECT_TRUE(load("mode_mod").empty());
}

TEST_F(Loading, VersionChecks) {
    add("new", {{"minimum_runtime_version", "1.2.0-rc"}});
    scan_and_apply();
    auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, ModLoadError::RequiresNewerProjectVersion);
    EXPECT_EQ(errors[0].detail, "1.2.0-rc");
}

TEST_F(Loading, DependencyVersionsAndStatus) {
    add("dep", loadable({{"version", "1.2.5"}}));
    add("user", loadable({{"dependencies", {"dep:1.3.0"}}}));
    add("fine", loadable({{"dependencies", {"dep:1.2.5"}}, {"optional_dependencies", {"absent"}}}));
    scan_and_apply();
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mod_id, "user");
    EXPECT_EQ(errors[0].error, ModLoadError::WrongDependencyVersion);
    EXPECT_EQ(errors[0].detail, "requires mod \"dep\" 1.3.0, got 1.2.5");
}

TEST_F(Loading, DependencyStatusAfterALoad) {
    add("dep", loadable({{"version", "1.10.0-beta"}}));
    add("user", loadable({{"dependencies", {"dep:1.2.0"}}, {"optional_dependencies", {"absent"}}}));
    add("old", loadable({{"dependencies", {"dep:1.10.1"}}, {"enabled_by_default", false}}));
    scan_and_apply();
    ASSERT_TRUE(load().empty());
    const std::size_t user = *context_.find_mod_index("user");
    EXPECT_EQ(context_.dependency_status(user, "dep"), DependencyStatus::Met);
    EXPECT_EQ(context_.dependency_status(user, "absent"), DependencyStatus::NotLoaded);
    EXPECT_EQ(context_.dependency_status(user, "other"), DependencyStatus::NotDeclared);
    EXPECT_EQ(context_.dependency_status(*context_.find_mod_index("old"), "dep"), DependencyStatus::TooOld);
    EXPECT_FALSE(context_.is_runtime_toggleable(*context_.find_mod_index("dep")));
    // While mods are loaded, a mod that cannot be toggled at run time stays as it is.
    context_.enable_mod("dep", false, false);
    EXPECT_TRUE(context_.enabled_mod_ids().contains("dep"));
}

TEST_F(Loading, SecondAndThirdPatchModsConflict) {
    for (const char* id : {"a", "b", "c"}) {
        add_patch_mod(id, {1, 2, 3});
    }
    scan_and_apply();
    runtime::set_rom({1, 2, 3, 4});
    const auto errors = load();
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& error : errors) {
        EXPECT_EQ(error.error, ModLoadError::RomPatchConflict);
        EXPECT_EQ(error.detail, "conflicts with Mod a");
    }
    EXPECT_EQ(std::vector<std::uint8_t>(runtime::get_rom().begin(), runtime::get_rom().end()),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(Loading, PatchIsAppliedToTheStoredImage) {
    const std::vector<std::uint8_t> source = {1, 2, 3, 4};
    const std::vector<std::uint8_t> target = {1, 2, 9, 9, 9};
    add_patch_mod("p", mods_test::PatchBuilder(source.size(), target.size())
                           .source_read(2)
                           .target_read({9, 9, 9})
                           .finish(source, target));
    scan_and_apply();
    runtime::set_rom(source);
    ASSERT_TRUE(load().empty());
    EXPECT_EQ(std::vector<std::uint8_t>(runtime::get_rom().begin(), runtime::get_rom().end()), target);
}

TEST_F(Loading, PatchForAnotherImageIsRefusedAndChangesNothing) {
    const std::vector<std::uint8_t> other = {5, 6, 7, 8};
    const std::vector<std::uint8_t> target = {5, 6, 0, 0};
    add_patch_mod("p", mods_test::PatchBuilder(4, 4).source_read(2).target_read({0, 0}).finish(other, target));
    scan_and_apply();
    runtime::set_rom({1, 2, 3, 4});
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, ModLoadError::InvalidRomPatch);
    EXPECT_EQ(errors[0].detail, "");
    EXPECT_EQ(runtime::get_rom()[2], 3);
}

// A patch that fails ends the load without undoing the selection: the mods taking part stay known
// as loaded, so the dependency of the patch mod still counts as met.
TEST_F(Loading, AFailedPatchLeavesTheSelectionInPlace) {
    add("helper", loadable());
    add_patch_mod("p", {1, 2, 3}, {{"dependencies", {"helper"}}});
    scan_and_apply();
    runtime::set_rom({1, 2, 3, 4});
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, ModLoadError::InvalidRomPatch);
    EXPECT_EQ(context_.dependency_status(*context_.find_mod_index("p"), "helper"), DependencyStatus::Met);
    EXPECT_EQ(context_.active_game(), -1);
}

TEST_F(Loading, CodeModsAreRefusedUntilTheRecompilerExists) {
    mods_test::make_mod_folder(mods() / "code",
                               {{"mod.json", mods_test::manifest("code", "test.game", loadable()).dump()},
                                {"mod_syms.bin", ""},
                                {"mod_binary.bin", ""}});
    scan_and_apply();
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, ModLoadError::CodeLoadFailed);
    EXPECT_EQ(context_.active_game(), -1);
}

}  // namespace
