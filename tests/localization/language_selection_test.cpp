#include "localization/language_selection.h"
#include "localization/localization_loader.h"
#include "localization_folder.h"
#include "test_support/scoped_environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace language_selection_test {

using velm::localization::native_localization_preferred_language;
using velm::localization::native_localization_select_language;
using velm::localization::selected_language;

using LanguageSelectionTest = localization_test::LocalizationFolder;

TEST_F(LanguageSelectionTest, CodesSelectTheFirstListedLanguage) {
    write_languages({R"({"code": "en", "name": "English"})", R"({"code": "de", "name": "Deutsch"})",
                     R"({"code": "en", "name": "English again"})"});
    load();
    EXPECT_EQ(native_localization_select_language("de"), "de");
    EXPECT_EQ(selected_language().load(), 2u);
    EXPECT_EQ(native_localization_select_language("en"), "en");
    EXPECT_EQ(selected_language().load(), 1u);
    for (const char* unknown : {"fr", "EN", "", "ja"}) {
        selected_language().store(1);
        EXPECT_EQ(native_localization_select_language(unknown), "ja");
        EXPECT_EQ(selected_language().load(), 0u);
    }
}

// A locale's language part must equal a listed code exactly: "en_US" is the language "en".
TEST_F(LanguageSelectionTest, PreferredLocaleMatchesByItsLanguageOnly) {
    test_support::ScopedEnvironment environment;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.unset(name);
    environment.set("LANG", "en_US.UTF-8");
    struct Case {
        std::vector<std::string> languages;
        const char* preferred;
    };
    const Case cases[] = {
        {{R"({"code": "en-us", "name": "US"})", R"({"code": "en", "name": "English"})"}, "en"},
        {{R"({"code": "en-us", "name": "US"})", R"({"code": "en_us", "name": "US"})"}, "ja"},
        {{}, "ja"},
    };
    for (const auto& c : cases) {
        write_languages(c.languages);
        load();
        EXPECT_EQ(native_localization_preferred_language(), c.preferred);
    }
    EXPECT_EQ(velm::localization::preferred_language_among({"fr", "en-us", "en"}), "ja");
}

// The settings choose on the main thread while the game's hooks read the choice.
TEST_F(LanguageSelectionTest, SelectionIsSharedWithTheGamesThread) {
    write_languages({R"({"code": "en", "name": "English"})"});
    load();
    std::thread settings([] {
        for (int i = 0; i < 2000; ++i)
            native_localization_select_language(i % 2 == 0 ? "en" : "ja");
    });
    for (int i = 0; i < 2000; ++i)
        ASSERT_LE(selected_language().load(), 1u);
    settings.join();
}

}  // namespace language_selection_test
