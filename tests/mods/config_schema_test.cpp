#include "mod_fixtures.h"
#include "runtime/mods/config.h"
#include "runtime/mods/manifest.h"

#include <gtest/gtest.h>

namespace {

using namespace runtime::config;
using nlohmann::json;
using runtime::mods::ModOpenError;

struct OptionCase {
    const char* name;
    const char* element;
    ModOpenError error;
    const char* key;
};

class ConfigOptionErrors : public testing::TestWithParam<OptionCase> {};

TEST_P(ConfigOptionErrors, ReportTheErrorAndTheKey) {
    const auto& c = GetParam();
    std::string key;
    Config config;
    EXPECT_EQ(parse_config_option(json::parse(c.element), &config, key), c.error);
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(config.options().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Schema, ConfigOptionErrors,
    testing::Values(
        OptionCase{"NotAnObject", R"("text")", ModOpenError::ConfigSchemaFieldMissing, "id"},
        OptionCase{"IdNotString", R"({"id":1,"name":"n","type":"Bool"})", ModOpenError::ConfigSchemaFieldWrongType,
                   "id"},
        OptionCase{"NameMissing", R"({"id":"a","type":"Bool"})", ModOpenError::ConfigSchemaFieldMissing, "name"},
        OptionCase{"DescriptionNotString", R"({"id":"a","name":"n","description":3,"type":"Bool"})",
                   ModOpenError::ConfigSchemaFieldWrongType, "description"},
        OptionCase{"TypeMissing", R"({"id":"a","name":"n"})", ModOpenError::ConfigSchemaFieldMissing, "type"},
        OptionCase{"TypeLowerCase", R"({"id":"a","name":"n","type":"number"})",
                   ModOpenError::ConfigSchemaFieldWrongType, "type"},
        OptionCase{"EnumChoicesNotStrings", R"({"id":"a","name":"n","type":"Enum","options":["x",1]})",
                   ModOpenError::ConfigSchemaFieldWrongType, "options"},
        OptionCase{"EnumDuplicateIgnoringCase",
                   R"({"id":"a","name":"n","type":"Enum","options":["Low","Medium","low"]})",
                   ModOpenError::DuplicateEnumStrings, "options"},
        OptionCase{"EnumDefaultNoChoice", R"({"id":"a","name":"n","type":"Enum","options":["Off"],"default":"On"})",
                   ModOpenError::ConfigSchemaDefaultInvalid, "default"},
        OptionCase{"EnumDefaultNotString", R"({"id":"a","name":"n","type":"Enum","options":["Off"],"default":0})",
                   ModOpenError::ConfigSchemaFieldWrongType, "default"},
        OptionCase{"NumberMinNotNumber", R"({"id":"a","name":"n","type":"Number","min":"0"})",
                   ModOpenError::ConfigSchemaFieldWrongType, "min"},
        OptionCase{"NumberPrecisionNotNumber", R"({"id":"a","name":"n","type":"Number","precision":true})",
                   ModOpenError::ConfigSchemaFieldWrongType, "precision"},
        OptionCase{"NumberPercentNumber", R"({"id":"a","name":"n","type":"Number","percent":1})",
                   ModOpenError::ConfigSchemaFieldWrongType, "percent"},
        OptionCase{"StringDefaultNumber", R"({"id":"a","name":"n","type":"String","default":2})",
                   ModOpenError::ConfigSchemaFieldWrongType, "default"},
        OptionCase{"BoolDefaultString", R"({"id":"a","name":"n","type":"Bool","default":"true"})",
                   ModOpenError::ConfigSchemaFieldWrongType, "default"}),
    [](const auto& info) { return info.param.name; });

Config parsed(const char* elements) {
    Config config;
    for (const auto& element : json::parse(elements)) {
        std::string key;
        EXPECT_EQ(parse_config_option(element, &config, key), ModOpenError::Good) << key;
    }
    return config;
}

TEST(ConfigSchema, DefaultsOfEachKind) {
    const Config config = parsed(R"([
        {"id":"e","name":"n","type":"Enum","options":["Off","On"],"default":"ON"},
        {"id":"empty","name":"n","type":"Enum"},
        {"id":"num","name":"n","type":"Number"},
        {"id":"prec","name":"n","type":"Number","precision":2.9,"min":-1,"max":10,"step":0.5,"default":3,"percent":true},
        {"id":"s","name":"n","type":"String","default":"hi"},
        {"id":"b","name":"n","type":"Bool","default":true}])");
    EXPECT_EQ(config.get_option_value("e"), ConfigValue(std::uint32_t{1}));
    const auto& empty = std::get<ConfigOptionEnum>(config.options()[1].settings);
    EXPECT_TRUE(empty.options.empty());
    EXPECT_EQ(empty.default_value, 0u);
    const auto& num = std::get<ConfigOptionNumber>(config.options()[2].settings);
    EXPECT_EQ(num.min, 0.0);
    EXPECT_EQ(num.max, 0.0);
    EXPECT_EQ(num.step, 0.0);
    EXPECT_EQ(num.default_value, 0.0);
    EXPECT_EQ(num.precision, 0);
    EXPECT_FALSE(num.percent);
    const auto& prec = std::get<ConfigOptionNumber>(config.options()[3].settings);
    EXPECT_EQ(prec.precision, 2);
    EXPECT_EQ(prec.step, 0.5);
    EXPECT_TRUE(prec.percent);
    EXPECT_EQ(config.get_option_value("prec"), ConfigValue(3.0));
    EXPECT_EQ(config.get_option_value("s"), ConfigValue(std::string("hi")));
    EXPECT_EQ(config.get_option_value("b"), ConfigValue(true));
    EXPECT_EQ(config.get_option_value("nothing"), ConfigValue());
}

TEST(ConfigSchema, TwoOptionsWithOneIdKeepBothAndTheIdNamesTheSecond) {
    const Config config = parsed(R"([
        {"id":"x","name":"first","type":"Bool"},
        {"id":"x","name":"second","type":"Bool","default":true}])");
    ASSERT_EQ(config.options().size(), 2u);
    EXPECT_EQ(config.option_index("x"), 1u);
}

TEST(ConfigSchema, EnumChoicesMatchFoldingOnlyAsciiLetters) {
    const Config config = parsed(R"([{"id":"e","name":"n","type":"Enum","options":["High","\u00e9","["]}])");
    const auto& settings = std::get<ConfigOptionEnum>(config.options()[0].settings);
    EXPECT_EQ(enum_choice_value(settings, "hIGH"), 0u);
    EXPECT_EQ(enum_choice_value(settings, "\xC3\xA9"), 1u);
    EXPECT_EQ(enum_choice_value(settings, "["), 2u);
    EXPECT_EQ(enum_choice_value(settings, "Hig"), std::nullopt);
    EXPECT_EQ(enum_choice_value(settings, "\xC3\x89"), std::nullopt);  // é and É stay apart
    EXPECT_EQ(enum_choice_value(settings, "{"), std::nullopt);
}

// Schemas reach the dependency reader through the manifest, which reports its keys.
struct DependencyCase {
    const char* name;
    const char* options;
    ModOpenError error;
    const char* text;
};

class OptionDependencyCases : public testing::TestWithParam<DependencyCase> {};

TEST_P(OptionDependencyCases, AreCheckedAgainstTheWholeSchema) {
    const auto& c = GetParam();
    const auto document = mods_test::manifest("m", "g", {{"config_schema", {{"options", json::parse(c.options)}}}});
    const std::string text = document.dump();
    runtime::mods::ModManifest manifest;
    Config config;
    std::string error_text;
    EXPECT_EQ(runtime::mods::parse_manifest({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, manifest,
                                            error_text, config),
              c.error);
    EXPECT_EQ(error_text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Schema, OptionDependencyCases,
    testing::Values(DependencyCase{"EnumPrefixOfMatchesCounts",
                                   R"([{"id":"mode","name":"n","type":"Enum","options":["Off","On"]},
                           {"id":"d","name":"n","type":"Bool","disabled_from":{"id":"mode","matches":["On","Maybe","Off"]}}])",
                                   ModOpenError::Good, ""},
                    DependencyCase{"EnumNoMatchingChoice",
                                   R"([{"id":"mode","name":"n","type":"Enum","options":["Off","On"]},
                           {"id":"d","name":"n","type":"Bool","disabled_from":{"id":"mode","matches":["Maybe"]}}])",
                                   ModOpenError::DisableOptionDependencyInvalid, "disabled_from"},
                    DependencyCase{"EmptyMatches",
                                   R"([{"id":"mode","name":"n","type":"Enum","options":["Off","On"]},
                           {"id":"d","name":"n","type":"Bool","hidden_from":{"id":"mode","matches":[]}}])",
                                   ModOpenError::HiddenOptionDependencyInvalid, "hidden_from"},
                    DependencyCase{"NumberSource",
                                   R"([{"id":"v","name":"n","type":"Number"},
                           {"id":"d","name":"n","type":"Bool","disabled_from":{"id":"v","matches":[1]}}])",
                                   ModOpenError::DisableOptionDependencyInvalid, "disabled_from"},
                    DependencyCase{"UnknownSource",
                                   R"([{"id":"d","name":"n","type":"Bool","hidden_from":{"id":"x","matches":true}}])",
                                   ModOpenError::HiddenOptionDependencyInvalid, "hidden_from"},
                    DependencyCase{"NotAnObject", R"([{"id":"d","name":"n","type":"Bool","hidden_from":"x"}])",
                                   ModOpenError::HiddenOptionDependencyInvalid, "hidden_from"},
                    DependencyCase{"LaterBoolSource",
                                   R"([{"id":"d","name":"n","type":"Bool","disabled_from":{"id":"b","matches":false}},
                           {"id":"b","name":"n","type":"Bool"}])",
                                   ModOpenError::Good, ""},
                    DependencyCase{"BoolSourceWithArray",
                                   R"([{"id":"b","name":"n","type":"Bool"},
                           {"id":"d","name":"n","type":"Bool","disabled_from":{"id":"b","matches":[false]}}])",
                                   ModOpenError::DisableOptionDependencyInvalid, "disabled_from"}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigSchema, DependentStatesFollowTheLoadedValues) {
    Config config = parsed(R"([
        {"id":"b","name":"n","type":"Bool"},
        {"id":"d","name":"n","type":"Bool"},
        {"id":"h","name":"n","type":"Bool"}])");
    for (const char* element : {R"({"id":"d","disabled_from":{"id":"b","matches":false}})",
                                R"({"id":"h","hidden_from":{"id":"b","matches":true}})"}) {
        ASSERT_EQ(read_option_dependencies(json::parse(element), config), ModOpenError::Good);
    }
    mods_test::TempFolder folder;
    config.set_folder(folder.path());
    config.set_mod_id("m");
    ASSERT_TRUE(config.load_storage([](const json&) { return true; }));  // no file: defaults
    EXPECT_EQ(config.disabled_options(), std::set<std::size_t>{1});
    EXPECT_TRUE(config.hidden_options().empty());
}

}  // namespace
