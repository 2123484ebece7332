#include "localization/localization_loader.h"
#include "localization_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace localization_loader_test {

using localization_test::LocalizationFolder;
using testing::ElementsAre;
using testing::IsEmpty;
using velm::localization::localization_load_messages;
using velm::localization::localization_tables;
using velm::localization::selected_language;

using LoaderTest = LocalizationFolder;

constexpr const char* kEnglish = R"({"code": "en", "name": "English"})";
constexpr const char* kGerman = R"({"code": "de", "name": "Deutsch"})";

std::string entry(const std::string& id, std::uint32_t rom, const std::string& extra) {
    return "{\"id\": \"" + id + "\", \"rom\": " + std::to_string(rom) +
           ", \"vram\": 0, \"section_rom\": 0, \"max_cells\": 4, \"controls\": [], \"length\": 4" + extra + "}";
}

TEST_F(LoaderTest, SoundFolderLoadsItsEntriesScriptsAndLanguages) {
    write_languages({kEnglish});
    write("en/dialogue.json", R"({"entries": [{"id": "hello", "translation": "Hi"}]})");
    load();
    EXPECT_THAT(language_codes(), ElementsAre("ja", "en"));
    EXPECT_EQ(velm::localization::native_localization_languages()[0].name, "Original Japanese");
    const auto& tables = localization_tables();
    ASSERT_EQ(tables.text_entries.size(), 1u);
    // Cartridge bytes 0x200.. are (i * 7 + 3) & 0xFF, the last halfword zeroed by the fixture.
    EXPECT_THAT(tables.text_entries[0].source, ElementsAre(0x03, 0x0A, 0x00, 0x00));
    EXPECT_EQ(tables.text_entries[0].key, 512u);
    EXPECT_THAT(tables.address_map.at(0x80200000), ElementsAre(0u));
    EXPECT_EQ(tables.rom_map.at(512), 0u);
    ASSERT_EQ(tables.scripts.size(), 1u);
    EXPECT_EQ(tables.scripts[0].rom, 1024u);
    EXPECT_EQ(tables.scripts[0].end, 1536u);
    // "Hi" is one pair, then the source's zero halfword.
    EXPECT_THAT(tables.translations[1].translations.at(512), ElementsAre(0x40, 0x00, 0x00, 0x00));
    EXPECT_TRUE(tables.font_loaded);
    EXPECT_THAT(localization_load_messages(), IsEmpty());
}

TEST_F(LoaderTest, FolderWithoutLanguagesIsQuietlyJapanese) {
    for (const char* file : {"languages.json", "dialogue_font.json", "dialogue_index.json"})
        remove(file);
    load();
    EXPECT_THAT(language_codes(), ElementsAre("ja"));
    EXPECT_THAT(localization_load_messages(), IsEmpty());
    velm::localization::native_localization_load(folder() / "absent", cartridge);
    EXPECT_THAT(localization_load_messages(), IsEmpty());
}

// Each missing or damaged required file ends the load with only the game's Japanese left, and
// says which file.
TEST_F(LoaderTest, DamagedRequiredFileLeavesOnlyJapanese) {
    struct Case {
        const char* file;
        const char* content;  // nullptr = the file is removed
    };
    const Case cases[] = {
        {"dialogue_font.json", nullptr},
        {"dialogue_index.json", nullptr},
        {"game_text_index.json", R"({"entries": 3})"},
        {"scripts.json", R"({"scripts": [{"rom": 1}]})"},
        {"languages.json", "{\"languages\": [ // a comment\n]}"},
        {"dialogue_index.json", R"({"entries": [{"id": 5}]})"},
        {"languages.json", "{\"languages\": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.content ? c.content : "removed"));
        write_defaults();
        write_languages({kEnglish});
        if (c.content == nullptr) {
            remove(c.file);
        } else {
            write(c.file, c.content);
        }
        selected_language().store(1);
        load();
        EXPECT_THAT(language_codes(), ElementsAre("ja"));
        EXPECT_EQ(localization_tables().translations.size(), 1u);
        EXPECT_EQ(selected_language().load(), 0u);
        ASSERT_EQ(localization_load_messages().size(), 1u);
        EXPECT_THAT(localization_load_messages()[0], testing::HasSubstr("only the original Japanese"));
    }
}

// A damaged element drops that language alone; codes name sub-folders, so only a-z, 0-9, "-" and
// "_" pass, and "ja" is the built-in language whatever the file says of it.
TEST_F(LoaderTest, EachLanguageElementStandsAlone) {
    write_languages({
        kEnglish,
        R"({"code": "fr"})",
        R"({"code": "ja", "name": "Japanese again"})",
        R"({"code": "pt-br", "name": "Portugues"})",
        R"({"code": "en_us", "name": "US"})",
        R"({"code": "EN", "name": "Upper"})",
        R"({"code": "en.x", "name": "Dotted"})",
        R"({"code": "", "name": "Empty"})",
        R"({"code": 7, "name": "Number"})",
        R"("de")",
        kGerman,
    });
    load();
    EXPECT_THAT(language_codes(), ElementsAre("ja", "en", "pt-br", "en_us", "de"));
    EXPECT_EQ(velm::localization::native_localization_languages()[0].name, "Original Japanese");
    EXPECT_EQ(localization_tables().translations.size(), 5u);
    EXPECT_EQ(localization_load_messages().size(), 6u);
}

// Entries outside the bounds are skipped; numbers that are no integer of the field's range end
// the load instead of wrapping.
TEST_F(LoaderTest, IndexEntriesOutsideTheirBoundsAreSkipped) {
    write_dialogue_index({
        entry("two", 0x100, ", \"length\": 2"),
        entry("one", 0x110, ", \"length\": 1"),
        entry("max", 0x120, ", \"length\": 2047"),
        entry("over", 0x130, ", \"length\": 2048"),
        entry("cells", 0x140, ", \"max_cells\": 25"),
        entry("tail", 0xFFE, ", \"length\": 3"),
        entry("wrap", 0xFFFFFFFF, ", \"length\": 2"),
        entry("end", 0xFFE, ", \"length\": 2"),
    });
    load();
    std::vector<std::string> ids;
    for (const auto& e : localization_tables().text_entries)
        ids.push_back(e.id);
    EXPECT_THAT(ids, ElementsAre("two", "max", "end"));
    EXPECT_EQ(localization_tables().text_entries[1].source.size(), 2047u);
}

TEST_F(LoaderTest, NumbersMustBeIntegersOfTheFieldsRange) {
    const char* cases[] = {
        ", \"rom\": -1",
        ", \"rom\": 4294967296",
        ", \"rom\": 1e20",
        ", \"rom\": 1.5",
        ", \"vram\": -2147483648",
        ", \"max_cells\": -1",
        ", \"length\": 18446744073709551615",
        ", \"copied_to\": [-4]",
        ", \"key\": \"7\"",
    };
    for (const char* extra : cases) {
        SCOPED_TRACE(extra);
        // A later duplicate member replaces the earlier one in the parsed object.
        write_dialogue_index({entry("bad", 0x100, extra)});
        write_languages({kEnglish});
        load();
        EXPECT_THAT(language_codes(), ElementsAre("ja"));
        EXPECT_THAT(localization_tables().text_entries, IsEmpty());
    }
    write_dialogue_index({entry("whole", 0x100, ", \"rom\": 256.0")});
    load();
    ASSERT_EQ(localization_tables().text_entries.size(), 1u);
    EXPECT_EQ(localization_tables().text_entries[0].rom, 256u);
}

// A text reached through a pointer variable is found only through it; the copies of the others
// must lie inside the game's 8 MiB.
TEST_F(LoaderTest, ContextEntriesStayOutOfTheAddressMaps) {
    write_dialogue_index({
        entry("context", 0x100, ", \"vram\": 2149580800, \"context_vram\": 2149580900, \"copied_to\": [2149581000]"),
        entry("copies", 0x120,
              ", \"vram\": 2149581100, \"copied_to\": [2149581200, 2147483647, 2155872252, 2155872253]"),
    });
    load();
    const auto& tables = localization_tables();
    EXPECT_EQ(tables.context_map.at(2149580900u), 0u);
    EXPECT_FALSE(tables.rom_map.contains(0x100));
    EXPECT_FALSE(tables.address_map.contains(2149580800u));
    EXPECT_FALSE(tables.address_map.contains(2149581000u));
    EXPECT_EQ(tables.rom_map.at(0x120), 1u);
    EXPECT_THAT(tables.address_map.at(2149581100u), ElementsAre(1u));
    EXPECT_THAT(tables.address_map.at(2149581200u), ElementsAre(1u));
    // 0x807FFFFC + 4 ends exactly at the top of the 8 MiB; one further byte is outside.
    EXPECT_THAT(tables.address_map.at(0x807FFFFCu), ElementsAre(1u));
    EXPECT_FALSE(tables.address_map.contains(0x807FFFFDu));
    EXPECT_FALSE(tables.address_map.contains(0x7FFFFFFFu));
}

TEST_F(LoaderTest, TranslationsAttachToTheFirstEntryOfTheirIdAndKey) {
    write_dialogue_index({
        entry("a", 0x100, ", \"key\": 9"),
        entry("b", 0x120, ", \"key\": 9"),
        entry("a", 0x140, ""),
    });
    write_languages({kEnglish});
    write("en/dialogue.json", R"({"entries": [
        {"id": "a", "translation": "{red}"},
        {"id": "b", "translation": "Bb"},
        {"id": "a", "translation": "Aa"},
        {"id": "nobody", "translation": "Zz"},
        {"id": "b", "translation": ""},
        {"id": "b"},
        {"translation": "Qq"},
        7
    ]})");
    write("en/game_text.json", R"({"entries": [{"id": "b", "translation": "Cc"}]})");
    load();
    const auto& english = localization_tables().translations[1].translations;
    // "{red}" fails (a has no controls); "Bb" is the first that compiles for key 9; the third
    // element names a again, which still is the first entry of that id.
    ASSERT_EQ(english.size(), 1u);
    EXPECT_THAT(english.at(9), ElementsAre(0x40, 0x00));
    EXPECT_EQ(localization_tables().glyph_pairs.size(), 1u);
}

TEST_F(LoaderTest, DamagedLanguageFileDropsTheLanguageAndItsPairs) {
    write_languages({kEnglish, kGerman});
    write("en/dialogue.json", R"({"entries": [{"id": "hello", "translation": "Hi"}]})");
    write("en/game_text.json", R"({"translations": []})");
    write("de/dialogue.json", R"({"entries": [{"id": "hello", "translation": "Ja"}]})");
    load();
    EXPECT_THAT(language_codes(), ElementsAre("ja", "de"));
    // English's pair "Hi" went with it: German's "Ja" is pair 0.
    EXPECT_THAT(localization_tables().glyph_pairs, ElementsAre(std::uint16_t{'J' << 8 | 'a'}));
    EXPECT_THAT(localization_tables().translations[1].translations.at(512), ElementsAre(0x40, 0x00, 0x00, 0x00));
}

// A language file's size of work is bounded before the parse builds it: nesting, the longest
// string and the number of values each at its bound loads, one past it drops the language and says
// which bound. A 16 MiB file of brackets or of one string took seconds and hundreds of megabytes.
TEST_F(LoaderTest, ALanguageFilePastABoundOfWorkIsDroppedNamingTheBound) {
    const auto dialogue = [](const std::string& extra) {
        return R"({"entries": [{"id": "hello", "translation": "Hi", "note": )" + extra + "}]}";
    };
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const auto text = [](std::size_t bytes) { return "\"" + std::string(bytes, 'a') + "\""; };
    std::string many = "[0";
    for (std::size_t n = 1; n < 1u << 20; ++n) {
        many += ",0";
    }
    many += "]";
    struct Case {
        const char* name;
        std::string note;
        const char* refused;  // nullptr: the language loads
    };
    // The note stands three levels deep.
    const Case cases[] = {
        {"nested to the bound", nested(13), nullptr},
        {"nested past it", nested(14), "dialogue.json: nested deeper than 16 levels"},
        {"a string at the bound", text(65536), nullptr},
        {"a string past it", text(65537), "dialogue.json: holds a string longer than 65536 bytes"},
        {"values past the bound", many, "dialogue.json: holds more than 1048576 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_defaults();
        write_languages({kEnglish});
        write("en/dialogue.json", dialogue(c.note));
        load();
        if (c.refused == nullptr) {
            EXPECT_THAT(language_codes(), ElementsAre("ja", "en"));
            EXPECT_THAT(localization_load_messages(), IsEmpty());
        } else {
            EXPECT_THAT(language_codes(), ElementsAre("ja"));
            ASSERT_EQ(localization_load_messages().size(), 1u);
            EXPECT_THAT(localization_load_messages()[0], testing::HasSubstr(c.refused));
        }
    }
}

TEST_F(LoaderTest, ChoiceMarkersNeedEightCells) {
    write_languages({kEnglish, kGerman, R"({"code": "fr", "name": "Francais"})"});
    write("en/choices.json", R"({"cells": "AbCdEfGhIjKlMnOp"})");
    write("de/choices.json", R"({"cells": "AbCd"})");
    write("fr/choices.json", R"({"marks": "AbCdEfGhIjKlMnOp"})");
    load();
    EXPECT_THAT(language_codes(), ElementsAre("ja", "en", "de"));
    const auto& en = localization_tables().translations[1];
    ASSERT_TRUE(en.has_choice_cells);
    EXPECT_THAT(en.choice_cells, ElementsAre(0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107));
    EXPECT_FALSE(localization_tables().translations[2].has_choice_cells);
}

TEST_F(LoaderTest, FileNamesFromTheFilesStayInsideTheFolder) {
    const std::filesystem::path outside = folder().parent_path() / (folder().filename().string() + "_outside.bmp");
    std::filesystem::copy_file(folder() / "font.bmp", outside);
    std::filesystem::create_symlink(outside, folder() / "linked.bmp");
    for (const std::string& name : std::vector<std::string>{"../x", "a/b", "c:d", "..", "a\\\\b", "linked.bmp",
                                                            "../" + folder().filename().string() + "_outside.bmp"}) {
        SCOPED_TRACE(name);
        write("dialogue_font.json",
              R"({"tile_width": 12, "tile_height": 12, "atlas": ")" + name + R"(", "glyphs": {" ": 32}})");
        write_languages({kEnglish});
        load();
        EXPECT_THAT(language_codes(), ElementsAre("ja"));
        EXPECT_FALSE(localization_tables().font_loaded);
    }
    std::filesystem::remove(outside);
}

}  // namespace localization_loader_test
