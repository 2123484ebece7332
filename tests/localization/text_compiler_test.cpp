#include "localization/text_compiler.h"
#include "localization_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace text_compiler_test {

using testing::ElementsAre;
using testing::ElementsAreArray;
using velm::localization::localization_tables;
using velm::localization::LocalizationTextEntry;
using velm::localization::native_text_compile;

class TextCompilerTest : public testing::Test {
protected:
    TextCompilerTest() {
        velm::localization::reset_localization_tables();
        localization_test::install_test_glyphs();
    }
    ~TextCompilerTest() override { velm::localization::reset_localization_tables(); }

    static LocalizationTextEntry entry(std::vector<std::string> controls, std::uint32_t max_cells = 24,
                                       std::vector<std::uint8_t> source = {}) {
        LocalizationTextEntry e;
        e.controls = std::move(controls);
        e.max_cells = max_cells;
        e.source = std::move(source);
        return e;
    }
};

TEST_F(TextCompilerTest, MarkupBecomesControlCodesAndGlyphsBecomePairs) {
    struct Case {
        const char* text;
        std::vector<std::string> controls;
        std::uint32_t max_cells;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"{red}Hi{white}", {"red", "white"}, 1, {0x90, 0xD4, 0x40, 0x00, 0x94, 0x92}},
        // Each run is padded with a space: A+space is pair 0, B+space pair 1.
        {"A{next}B", {"next"}, 2, {0x40, 0x00, 0x91, 0xB1, 0x40, 0x01}},
        {"{jump:12}", {"jump:12"}, 0, {0x94, 0xF2, 0x31, 0x32}},
        {"{yes:0}{no:9999}", {"yes:0", "no:9999"}, 0, {0x90, 0x5E, 0x30, 0x8B, 0x55, 0x39, 0x39, 0x39, 0x39}},
        {"{end}{close}{yellow}{blue}{wait}{choice}{cursor}",
         {"end", "close", "yellow", "blue", "wait", "choice", "cursor"},
         0,
         {0x8F, 0x49, 0x8A, 0xAE, 0x89, 0xA9, 0x90, 0xC2, 0x8E, 0x9F, 0x93, 0x9A, 0x89, 0x7E}},
        // A two-byte character is one glyph.
        {"\u00e9t\u00e9", {}, 2, {0x40, 0x00, 0x40, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        velm::localization::reset_localization_tables();
        localization_test::install_test_glyphs();
        const auto bytes = native_text_compile(c.text, entry(c.controls, c.max_cells));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_THAT(*bytes, ElementsAreArray(c.bytes));
    }
    EXPECT_THAT(localization_tables().glyph_pairs, ElementsAre(0xE974, 0xE920));
}

TEST_F(TextCompilerTest, MalformedTextsFailAndLeaveThePairTableAlone) {
    struct Case {
        const char* text;
        std::vector<std::string> controls;
    };
    const Case cases[] = {
        {"Ab{jump:}", {"jump:"}},
        {"Ab{jump:12345}", {"jump:12345"}},
        {"Ab{jump:1a}", {"jump:1a"}},
        {"Ab{red:1}", {"red:1"}},
        {"Ab{ends}", {"ends"}},
        {"Ab{red", {}},
        {"Ab}", {}},             // "}" alone is a character, and the font has no glyph for it
        {"Ab1", {}},             // no glyph
        {"Ab\xff", {}},          // no sequence starts with 0xFF
        {"Ab\x80", {}},          // a continuation byte cannot lead
        {"Ab\xc3", {}},          // truncated sequence
        {"Ab{white}", {"red"}},  // both tokens exist, but not the one the game's text holds
        {"Ab{red}{red}", {"red"}},
        {"Ab{red}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(native_text_compile(c.text, entry(c.controls)).has_value());
        EXPECT_TRUE(localization_tables().glyph_pairs.empty());
        EXPECT_TRUE(localization_tables().glyph_pair_index.empty());
    }
}

TEST_F(TextCompilerTest, OnePairOneCodeAcrossTexts) {
    ASSERT_TRUE(native_text_compile("AbCd", entry({})).has_value());
    const auto second = native_text_compile("Cd{red}Ab", entry({"red"}));
    ASSERT_TRUE(second.has_value());
    EXPECT_THAT(*second, ElementsAre(0x40, 0x01, 0x90, 0xD4, 0x40, 0x00));
    EXPECT_EQ(localization_tables().glyph_pairs.size(), 2u);
}

TEST_F(TextCompilerTest, CellLimitIsExact) {
    EXPECT_TRUE(native_text_compile("AbCdE", entry({}, 3)).has_value());
    EXPECT_FALSE(native_text_compile("AbCdEfG", entry({}, 3)).has_value());
    EXPECT_EQ(localization_tables().glyph_pairs.size(), 3u);
}

// Output bytes come from tokens here: 2046 bytes leave room for the terminator, 2047 do not.
TEST_F(TextCompilerTest, OutputFitsOneTextWindow) {
    const auto tokens = [](std::size_t plain, std::size_t with_digit) {
        std::string text;
        std::vector<std::string> controls;
        for (std::size_t i = 0; i < plain; ++i) {
            text += "{wait}";
            controls.push_back("wait");
        }
        for (std::size_t i = 0; i < with_digit; ++i) {
            text += "{jump:7}";
            controls.push_back("jump:7");
        }
        return std::pair{text, controls};
    };
    const std::vector<std::uint8_t> terminated_source{0x88, 0x9F, 0x00, 0x00};
    const auto [fits, fits_controls] = tokens(1023, 0);
    const auto full = native_text_compile(fits, entry(fits_controls, 0, terminated_source));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->size(), 2048u);
    EXPECT_THAT(std::vector<std::uint8_t>(full->end() - 4, full->end()), ElementsAre(0x8E, 0x9F, 0x00, 0x00));
    const auto [odd, odd_controls] = tokens(1021, 1);  // 2042 + 3 = 2045 bytes
    EXPECT_TRUE(native_text_compile(odd, entry(odd_controls)).has_value());
    const auto [over, over_controls] = tokens(1022, 1);  // 2044 + 3 = 2047 bytes
    EXPECT_FALSE(native_text_compile(over, entry(over_controls)).has_value());
}

TEST_F(TextCompilerTest, TerminatorOnlyAfterAZeroHalfword) {
    const std::vector<std::vector<std::uint8_t>> sources{{0x00}, {0x01, 0x00}, {0x00, 0x01}, {0x81, 0x40, 0x00, 0x00}};
    const std::size_t sizes[] = {2, 2, 2, 4};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        const auto bytes = native_text_compile("Ab", entry({}, 1, sources[i]));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), sizes[i]);
    }
}

// Every pair of the text counts against the table's room, also pairs the table already holds.
TEST_F(TextCompilerTest, FullPairTableRefusesTheText) {
    auto& tables = localization_tables();
    for (std::uint32_t i = 0; i + 1 < velm::localization::kMaxGlyphPairs; ++i) {
        const auto pair = static_cast<std::uint16_t>(0x0100 + i);
        tables.glyph_pair_index.emplace(pair, i);
        tables.glyph_pairs.push_back(pair);
    }
    const auto last = native_text_compile("Ab", entry({}));
    ASSERT_TRUE(last.has_value());
    EXPECT_THAT(*last, ElementsAre(0x7F, 0xFF));
    EXPECT_FALSE(native_text_compile("Ab", entry({})).has_value());
    EXPECT_TRUE(native_text_compile("{red}", entry({"red"})).has_value());
    EXPECT_EQ(tables.glyph_pairs.size(), velm::localization::kMaxGlyphPairs);
}

}  // namespace text_compiler_test
