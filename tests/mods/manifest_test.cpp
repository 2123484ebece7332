#include "runtime/mods/manifest.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace runtime::mods;
using nlohmann::json;

struct Parsed {
    ModOpenError error;
    std::string text;
    ModManifest manifest;
};

Parsed parse(const std::string& text) {
    Parsed result;
    runtime::config::Config config;
    result.error = parse_manifest({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, result.manifest,
                                  result.text, config);
    return result;
}

Parsed parse_with(const json& extra) { return parse(mods_test::manifest("m", "g", extra).dump()); }

TEST(Manifest, SmallestManifestOpensWithDefaults) {
    const auto parsed = parse(mods_test::manifest("m", "g").dump());
    ASSERT_EQ(parsed.error, ModOpenError::Good) << parsed.text;
    const auto& m = parsed.manifest;
    EXPECT_EQ(m.game_ids, std::vector<std::string>{"g"});
    EXPECT_EQ(m.mod_id, "m");
    EXPECT_EQ(m.display_name, "Mod m");
    EXPECT_TRUE(m.description.empty());
    EXPECT_TRUE(m.short_description.empty());
    EXPECT_TRUE(m.enabled_by_default);
    EXPECT_FALSE(m.custom_gamemode);
    EXPECT_TRUE(m.dependencies.empty());
    EXPECT_TRUE(m.native_libraries.empty());
    EXPECT_EQ(m.version.major, 1u);
    EXPECT_EQ(m.minimum_runtime_version.minor, 1u);
}

struct ErrorCase {
    const char* name;
    json extra;
    std::vector<const char*> removed;
    ModOpenError error;
    const char* text;
};

class ManifestErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ManifestErrors, ReportTheFirstProblem) {
    const auto& c = GetParam();
    json document = mods_test::manifest("m", "g", c.extra);
    for (const char* key : c.removed) {
        document.erase(key);
    }
    const auto parsed = parse(document.dump());
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Members, ManifestErrors,
    testing::Values(
        ErrorCase{"GameIdMissing", json::object(), {"game_id"}, ModOpenError::ManifestFieldMissing, "game_id"},
        ErrorCase{"IdWrongType", {{"id", 5}}, {}, ModOpenError::ManifestFieldWrongType, "id"},
        ErrorCase{
            "DisplayNameMissing", json::object(), {"display_name"}, ModOpenError::ManifestFieldMissing, "display_name"},
        ErrorCase{
            "DescriptionWrongType", {{"description", true}}, {}, ModOpenError::ManifestFieldWrongType, "description"},
        ErrorCase{"VersionTwoParts", {{"version", "1.0"}}, {}, ModOpenError::VersionStringInvalid, "1.0"},
        ErrorCase{"VersionFourParts", {{"version", "1.0.0.0"}}, {}, ModOpenError::VersionStringInvalid, "1.0.0.0"},
        ErrorCase{"VersionTooLarge", {{"version", "1.0.65536"}}, {}, ModOpenError::VersionStringInvalid, "1.0.65536"},
        ErrorCase{"VersionNegative", {{"version", "-1.0.0"}}, {}, ModOpenError::VersionStringInvalid, "-1.0.0"},
        ErrorCase{"AuthorsNumber", {{"authors", {"a", 1}}}, {}, ModOpenError::ManifestFieldWrongType, "authors"},
        ErrorCase{"AuthorsMissing", json::object(), {"authors"}, ModOpenError::ManifestFieldMissing, "authors"},
        ErrorCase{"MinimumVersionBad",
                  {{"minimum_runtime_version", "x"}},
                  {},
                  ModOpenError::MinimumVersionStringInvalid,
                  "x"},
        ErrorCase{"EnabledByDefaultString",
                  {{"enabled_by_default", "yes"}},
                  {},
                  ModOpenError::ManifestFieldWrongType,
                  "enabled_by_default"},
        ErrorCase{"DependencyStartsWithDigit",
                  {{"dependencies", {"9mod"}}},
                  {},
                  ModOpenError::DependencyStringInvalid,
                  "9mod"},
        ErrorCase{"DependencyEmpty", {{"dependencies", {""}}}, {}, ModOpenError::DependencyStringInvalid, ""},
        ErrorCase{"DependencyColonOnly",
                  {{"optional_dependencies", {"base_mod:"}}},
                  {},
                  ModOpenError::DependencyStringInvalid,
                  "base_mod:"},
        ErrorCase{
            "DependencyDash", {{"dependencies", {"base-mod"}}}, {}, ModOpenError::DependencyStringInvalid, "base-mod"},
        ErrorCase{
            "DependenciesNotArray", {{"dependencies", "a"}}, {}, ModOpenError::ManifestFieldWrongType, "dependencies"},
        ErrorCase{"LibrariesArray",
                  {{"native_libraries", json::array()}},
                  {},
                  ModOpenError::ManifestFieldWrongType,
                  "native_libraries"},
        ErrorCase{"LibraryFunctionsString",
                  {{"native_libraries", {{"a.so", "f"}}}},
                  {},
                  ModOpenError::ManifestFieldWrongType,
                  "native_libraries"},
        ErrorCase{"LibraryNameWithFolder",
                  {{"native_libraries", {{"../evil.so", {"f"}}}}},
                  {},
                  ModOpenError::InvalidNativeLibraryName,
                  "../evil.so"},
        ErrorCase{"LibraryNameWithDrive",
                  {{"native_libraries", {{"C:evil.dll", {"f"}}}}},
                  {},
                  ModOpenError::InvalidNativeLibraryName,
                  "C:evil.dll"},
        ErrorCase{"SchemaArray",
                  {{"config_schema", json::array()}},
                  {},
                  ModOpenError::ManifestFieldWrongType,
                  "config_schema"},
        ErrorCase{"SchemaWithoutOptions",
                  {{"config_schema", json::object()}},
                  {},
                  ModOpenError::ConfigSchemaFieldMissing,
                  "options"},
        ErrorCase{"SchemaOptionsObject",
                  {{"config_schema", {{"options", json::object()}}}},
                  {},
                  ModOpenError::ManifestFieldWrongType,
                  "options"},
        ErrorCase{"SchemaOptionError",
                  {{"config_schema", {{"options", {{{"id", "a"}, {"name", "n"}}}}}}},
                  {},
                  ModOpenError::ConfigSchemaFieldMissing,
                  "type"}),
    [](const auto& info) { return info.param.name; });

TEST(Manifest, DocumentErrors) {
    EXPECT_EQ(parse("[1]").error, ModOpenError::ManifestSchemaInvalid);
    EXPECT_EQ(parse("{} x").error, ModOpenError::ManifestParseFailed);
    EXPECT_EQ(parse("{/* note */}").error, ModOpenError::ManifestParseFailed);
    EXPECT_EQ(parse("").error, ModOpenError::ManifestParseFailed);
    EXPECT_EQ(parse("{\"id\": \"\xFF\"}").error, ModOpenError::ManifestParseFailed);
}

TEST(Manifest, VersionsWithSuffixesAndLeadingZeros) {
    const auto rc = parse_with({{"version", "1.0.0-rc.1"}, {"minimum_runtime_version", "01.002.3"}});
    ASSERT_EQ(rc.error, ModOpenError::Good);
    EXPECT_EQ(rc.manifest.version.suffix, "-rc.1");
    EXPECT_EQ(rc.manifest.minimum_runtime_version.major, 1u);
    EXPECT_EQ(rc.manifest.minimum_runtime_version.minor, 2u);
    EXPECT_EQ(rc.manifest.minimum_runtime_version.patch, 3u);
    EXPECT_EQ(parse_with({{"version", "1.0.0+build"}}).manifest.version.suffix, "+build");
}

TEST(Manifest, DependenciesRequiredFirstAndTheIndexKeepsTheFirst) {
    const auto parsed =
        parse_with({{"dependencies", {"base_mod", "other:1.2.0"}}, {"optional_dependencies", {"base_mod", "*", "."}}});
    ASSERT_EQ(parsed.error, ModOpenError::Good);
    const auto& deps = parsed.manifest.dependencies;
    ASSERT_EQ(deps.size(), 5u);
    EXPECT_EQ(deps[0].mod_id, "base_mod");
    EXPECT_FALSE(deps[0].optional);
    EXPECT_EQ(deps[0].version.major, 0u);
    EXPECT_EQ(deps[1].version.minor, 2u);
    EXPECT_TRUE(deps[2].optional);
    EXPECT_EQ(parsed.manifest.dependency_index.at("base_mod"), 0u);
    EXPECT_EQ(deps[3].mod_id, "*");
}

TEST(Manifest, NativeLibrariesInNameOrder) {
    const auto parsed = parse_with({{"native_libraries", {{"zeta", {"f"}}, {"alpha", {"g", "h"}}}}});
    ASSERT_EQ(parsed.error, ModOpenError::Good);
    ASSERT_EQ(parsed.manifest.native_libraries.size(), 2u);
    EXPECT_EQ(parsed.manifest.native_libraries[0].name, "alpha");
    EXPECT_EQ(parsed.manifest.native_libraries[0].function_names, (std::vector<std::string>{"g", "h"}));
}

TEST(Manifest, PlainFileNames) {
    for (const char* good : {"mod", "my.mod", "a b", "\xC3\xA9t\xC3\xA9", "console", "com0", "com10", "lpt", "a.con"}) {
        EXPECT_TRUE(is_plain_file_name(good)) << good;
    }
    for (const char* bad :
         {"",           ".",    "..",       "a/b",  "a\\b", "C:",  "/",   "a\nb", "con", "NUL", "Aux.json",
          "prn.tar.gz", "com1", "LPT9.txt", "mod.", "mod ", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b"}) {
        EXPECT_FALSE(is_plain_file_name(bad)) << bad;
    }
}

}  // namespace
