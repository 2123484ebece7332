#pragma once
// A program folder with a "mods" folder and a mod context for a test game ("test.game").

#include "mod_fixtures.h"
#include "runtime/mods/mod_context.h"

#include <gtest/gtest.h>

namespace mods_test {

class ModFolderTest : public testing::Test {
protected:
    ModFolderTest() {
        context_.register_mod_game_id("test.game");
        context_.set_mod_list_path(folder_ / "mods.json");
        context_.set_config_folder(folder_ / "mod_config");
        std::filesystem::create_directories(mods());
    }

    std::filesystem::path mods() const { return folder_ / "mods"; }
    void add(const std::string& id, const nlohmann::json& extra = nlohmann::json::object(), bool zipped = false) {
        add_manifest_mod(mods(), manifest(id, "test.game", extra), zipped);
    }
    std::vector<runtime::mods::ModOpenFailure> scan() { return context_.scan_mods_folder(mods()); }
    // Scans, expecting every mod to open, then applies mods.json.
    void scan_and_apply() {
        const auto failures = scan();
        for (const auto& failure : failures) {
            ADD_FAILURE() << failure.path << ": " << runtime::mods::error_to_string(failure.error) << " "
                          << failure.error_text;
        }
        context_.load_mods_config();
    }

    TempFolder folder_;
    runtime::mods::ModContext context_;
};

}  // namespace mods_test
