// prism.json on disk: created when missing, replaced whole on save, and never lost to a failed read.

#include <gtest/gtest.h>

#include "prism/application/user_configuration_file.h"
#include "test_support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace prism_test {
namespace {

using Config = Prism::UserConfiguration;
using Load = Prism::UserConfigurationLoad;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string documentOf(const Config& config) {
    std::ostringstream out;
    config.write(out);
    return out.str();
}

class UserConfigurationFileTest : public testing::Test {
protected:
    UserConfigurationFileTest() { paths.setDataPath(folder / "prism"); }

    std::filesystem::path file() const { return paths.userConfigPath; }
    // Files a save left under a temporary name.
    int temporaries() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(paths.dataPath)) {
            count += entry.path().extension() == ".tmp" ? 1 : 0;
        }
        return count;
    }
    std::filesystem::path beside(const char* suffix) const {
        auto path = paths.userConfigPath;
        path += suffix;
        return path;
    }

    test_support::TempFolder folder;
    Prism::ApplicationPaths paths;
};

TEST_F(UserConfigurationFileTest, AMissingFileIsCreatedWithTheDefaults) {
    Config config;
    config.refreshRateTarget = 300;
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Created);
    EXPECT_EQ(config, Config{});
    EXPECT_EQ(readFile(file()), documentOf(Config{}));
    EXPECT_EQ(temporaries(), 0);
}

TEST_F(UserConfigurationFileTest, AFileIsReadAndValidatedWithoutBeingRewritten) {
    std::filesystem::create_directories(paths.dataPath);
    const std::string text = R"({"configuration": {"antialiasing": "MSAA2X", "resolutionMultiplier": 64}})";
    writeFile(file(), text);
    Config config;
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Read);
    Config expected;
    expected.antialiasing = Config::Antialiasing::MSAA2X;
    expected.resolutionMultiplier = 32.0;
    EXPECT_EQ(config, expected);
    EXPECT_EQ(readFile(file()), text);
}

// One bad key used to cost every setting: the defaults were written over the file.
TEST_F(UserConfigurationFileTest, AFileThatFailsToReadIsKeptAndCopiedBeside) {
    std::filesystem::create_directories(paths.dataPath);
    const std::string first = R"({"configuration": {"refreshRateTarget": 144, "developerMode": 1}})";
    writeFile(file(), first);
    Config config;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Invalid);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JSON parsing error: "), std::string::npos);
    EXPECT_EQ(config, Config{});
    EXPECT_EQ(readFile(file()), first);
    EXPECT_EQ(readFile(beside(".invalid")), first);

    // A later save replaces the broken file; its copy stays.
    config.refreshRateTarget = 90;
    ASSERT_TRUE(Prism::saveUserConfiguration(paths, config));
    EXPECT_EQ(readFile(file()), documentOf(config));
    EXPECT_EQ(readFile(beside(".invalid")), first);

    // The newest broken file is the one kept.
    const std::string second = R"({"configuration": {"refreshRateTarget": 120,)";
    writeFile(file(), second);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Invalid);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(beside(".invalid")), second);
}

TEST_F(UserConfigurationFileTest, AnOversizedFileFailsToRead) {
    std::filesystem::create_directories(paths.dataPath);
    writeFile(file(), R"({"configuration": {}, "padding": ")" + std::string(100 * 1024, ' ') + "\"}");
    Config config;
    config.developerMode = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Invalid);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(config, Config{});
}

TEST_F(UserConfigurationFileTest, ADirectoryInThePlaceOfTheFileIsReportedAndLeftAlone) {
    std::filesystem::create_directories(file());
    Config config;
    config.developerMode = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Invalid);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a readable file"), std::string::npos);
    EXPECT_EQ(config, Config{});
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_FALSE(Prism::saveUserConfiguration(paths, config));
}

// Truncating in place would change what every other name of the file sees, and a crash halfway
// would leave half a file; the replacement is a new file renamed over the old one.
TEST_F(UserConfigurationFileTest, ASaveReplacesTheFileInsteadOfRewritingIt) {
    std::filesystem::create_directories(paths.dataPath);
    const std::string old = R"({"configuration": {"refreshRateTarget": 75}})";
    writeFile(file(), old);
    const auto link = folder / "link.json";
    std::filesystem::create_hard_link(file(), link);

    Config config;
    config.filtering = Config::Filtering::Nearest;
    ASSERT_TRUE(Prism::saveUserConfiguration(paths, config));
    EXPECT_EQ(readFile(file()), documentOf(config));
    EXPECT_EQ(readFile(link), old);
    EXPECT_EQ(temporaries(), 0);
}

TEST_F(UserConfigurationFileTest, SavingCreatesTheDataDirectoryWithItsParents) {
    paths.setDataPath(folder / "a" / "b" / "prism");
    ASSERT_TRUE(Prism::saveUserConfiguration(paths, Config{}));
    EXPECT_EQ(readFile(paths.userConfigPath), documentOf(Config{}));
}

TEST_F(UserConfigurationFileTest, WithoutADataDirectoryNothingIsReadOrWritten) {
    Prism::ApplicationPaths none;
    Config config;
    config.idleWorkActive = false;
    EXPECT_EQ(Prism::loadUserConfiguration(none, config), Load::Unavailable);
    EXPECT_EQ(config, Config{});
    EXPECT_FALSE(Prism::saveUserConfiguration(none, config));

    // A data "directory" that is a file: nothing can be created below it.
    writeFile(folder / "occupied", "not a directory");
    paths.setDataPath(folder / "occupied");
    EXPECT_FALSE(Prism::saveUserConfiguration(paths, config));
    EXPECT_EQ(Prism::loadUserConfiguration(paths, config), Load::Unavailable);
    EXPECT_EQ(readFile(folder / "occupied"), "not a directory");
}

}  // namespace
}  // namespace prism_test
