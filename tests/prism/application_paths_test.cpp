// The renderer's data paths and directory creation.

#include <gtest/gtest.h>

#include "prism/application/application_paths.h"
#include "test_support/temp_folder.h"

namespace prism_test {
namespace {

TEST(ApplicationPathsTest, FilesAreFormedBelowTheDataDirectory) {
    Prism::ApplicationPaths paths;
    EXPECT_TRUE(paths.isEmpty());
    paths.setDataPath("/data/velm");
    EXPECT_FALSE(paths.isEmpty());
    EXPECT_EQ(paths.gamesPath, "/data/velm/games");
    EXPECT_EQ(paths.userConfigPath, "/data/velm/prism.json");
    EXPECT_EQ(paths.imguiPath, "/data/velm/prism-imgui.ini");
    EXPECT_EQ(paths.logPath, "/data/velm/prism.log");
    paths.setDataPath("");
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(paths.logPath, "/data/velm/prism.log");
}

TEST(ApplicationPathsTest, DirectoriesAreCreatedWithTheirParentsOnce) {
    const test_support::TempFolder folder;
    EXPECT_TRUE(Prism::createDirectoryIfMissing(folder.path()));
    const auto deep = folder.path() / "one" / "two";
    EXPECT_TRUE(Prism::createDirectoryIfMissing(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(Prism::createDirectoryIfMissing(deep));
}

}  // namespace
}  // namespace prism_test
