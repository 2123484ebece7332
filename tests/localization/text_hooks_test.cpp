#include "localization/text_hooks.h"
#include "localization/text_compiler.h"
#include "test_support/section_table.h"

#include "game/section00/overlay_hooks.h"
#include "localization_folder.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>

namespace text_hooks_test {

using namespace velm::localization;
using testing::ElementsAre;

constexpr std::uint32_t kRomDma = 0x8002730C;
constexpr std::uint32_t kSection0Rom = 0x1000;
constexpr std::uint32_t kSection0Ram = 0x80025C00;
constexpr std::uint32_t kCommonRom = 0x20000;
constexpr std::uint32_t kCommonRam = 0x80100000;
constexpr std::uint32_t kText = kCommonRam + 0x800;
constexpr std::uint32_t kScriptRom = 0x400000;
constexpr std::uint32_t kScriptBase = 0x80300000;
constexpr std::uint32_t kDrawGlyph = 0x801B5FF0;
constexpr std::uint32_t kTextSlotWord = 0x801B8D44;

const std::vector<std::uint8_t> kJapanese{0x82, 0xA0, 0x82, 0xA2, 0x00, 0x00};
const std::vector<std::uint8_t> kEnglish{0x40, 0x00, 0x00, 0x00};
const std::vector<std::uint8_t> kGerman{0x40, 0x01, 0x40, 0x02, 0x00, 0x00};

class TextHooksTest : public testing::Test {
protected:
    TextHooksTest() {
        reset_localization_tables();
        auto& tables = localization_tables();
        tables.font_loaded = true;
        tables.languages = {original_language(), {"en", "English"}, {"de", "Deutsch"}};
        tables.translations.resize(3);
        tables.glyph_pairs = {0x4162, 0x4400, 0x6500};
        add_entry(kText, kCommonRom, 0x9000);
        add_entry(0, 0, kScriptRom + 0x40);  // a text inside the script, found by its offset
        tables.translations[1].translations = {{0x9000, kEnglish}, {kScriptRom + 0x40, kEnglish}};
        tables.translations[2].translations = {{0x9000, kGerman}};

        functions_.push_back({test_support::make_guest_function([](std::uint8_t*, guest_context*) {}), 0x10, 4});
        functions_.push_back({test_support::make_guest_function([](std::uint8_t*, guest_context*) {}), 0x10, 4});
        records_.push_back({kSection0Rom, kSection0Ram, 0x10000, 0, &functions_[0], 1, nullptr, 0, 0});
        records_.push_back({kCommonRom, kCommonRam, 0x1000, 0, &functions_[1], 1, nullptr, 0, 1});
        runtime::register_section_table({records_.data(), records_.size(), 50}, {nullptr, 0});
        runtime::register_overlay_hooks(game::section00::kOverlayHooks);
        runtime::reset_sections();
        runtime::load_sections_in_rom_range(kSection0Rom, kSection0Ram, 0x10000);
        runtime::overlay_tracking_reset();
        guest_context_clear(&ctx_);
        ram_.write_bytes(kText, kJapanese);
        ram_.write_bytes(kScriptBase + 0x40, kJapanese);
        native_localization_reset();
    }
    ~TextHooksTest() override {
        reset_localization_tables();
        test_support::forget_section_table();
    }

    void add_entry(std::uint32_t vram, std::uint32_t section_rom, std::uint32_t rom) {
        auto& tables = localization_tables();
        LocalizationTextEntry entry;
        entry.rom = rom;
        entry.key = rom;
        entry.vram = vram;
        entry.section_rom = section_rom;
        entry.source = kJapanese;
        const auto index = static_cast<std::uint32_t>(tables.text_entries.size());
        tables.rom_map.emplace(rom, index);
        if (vram != 0)
            tables.address_map[vram].push_back(index);
        tables.text_entries.push_back(entry);
    }

    void load_common() {
        ctx_.r[reg::a0] = kCommonRom;
        ctx_.r[reg::a1] = guest_sext32(kCommonRam);
        ctx_.r[reg::a2] = 0x1000;
        velm_native_function_entry_hook(ram_.rdram(), &ctx_, kRomDma, kSection0Rom);
        velm_native_commit_overlay_dma();
    }

    std::uint32_t draw_string(std::uint32_t text) {
        ctx_.r[reg::a0] = guest_sext32(text);
        velm_native_localize_draw_string(ram_.rdram(), &ctx_);
        return static_cast<std::uint32_t>(ctx_.r[reg::a0]);
    }

    std::vector<std::uint8_t> read(std::uint32_t address, std::size_t size) const {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < size; ++i)
            bytes.push_back(ram_.mem().u8(address + static_cast<std::uint32_t>(i)));
        return bytes;
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    std::vector<runtime::FunctionEntry> functions_;
    std::vector<runtime::SectionRecord> records_;
};

// A text is replaced only while its section is loaded and its bytes are still the cartridge's.
TEST_F(TextHooksTest, DrawStringTakesTheTranslationOnlyForAnUnchangedLoadedText) {
    selected_language().store(1);
    EXPECT_EQ(draw_string(kText), kText) << "section not loaded";
    load_common();
    EXPECT_EQ(draw_string(kText), kDrawStringWindow);
    EXPECT_EQ(read(kDrawStringWindow, 4), kEnglish);
    EXPECT_EQ(draw_string(kText + 2), kText + 2) << "a pointer into the middle of the text";
    selected_language().store(0);
    EXPECT_EQ(draw_string(kText), kText);
    selected_language().store(7);
    EXPECT_EQ(draw_string(kText), kText) << "no such language";
    selected_language().store(2);
    ram_.mem().set_u8(kText + 5, 1);
    EXPECT_EQ(draw_string(kText), kText) << "the game changed a byte";
    ram_.mem().set_u8(kText + 5, 0);
    localization_tables().font_loaded = false;
    EXPECT_EQ(draw_string(kText), kText) << "no font";
    localization_tables().font_loaded = true;
    EXPECT_EQ(draw_string(kText), kDrawStringWindow);
    EXPECT_EQ(read(kDrawStringWindow, 6), kGerman);
}

// A text reached through a pointer variable is found by the variable first: an entry listed under
// that context, which no address lookup finds, and otherwise the text's own address.
TEST_F(TextHooksTest, PointerVariableNamesTheTextsContext) {
    constexpr std::uint32_t kVariable = 0x80281000;
    constexpr std::uint32_t kContextText = 0x80282000;
    auto& tables = localization_tables();
    LocalizationTextEntry entry;
    entry.rom = entry.key = 0x9100;
    entry.context_vram = kVariable;
    entry.section_rom = kCommonRom;
    entry.source = kJapanese;
    tables.context_map.emplace(kVariable, static_cast<std::uint32_t>(tables.text_entries.size()));
    tables.text_entries.push_back(entry);
    tables.translations[1].translations.emplace(0x9100, kGerman);
    ram_.write_bytes(kContextText, kJapanese);
    selected_language().store(1);
    const auto through = [&](std::uint32_t variable, std::uint32_t held, std::uint32_t text) {
        if (variable >= 0x80000000u)
            ram_.mem().set_u32(variable, held);
        ctx_.r[reg::v1] = guest_sext32(variable);
        ctx_.r[reg::a0] = guest_sext32(text);
        velm_native_localize_text_pointer(ram_.rdram(), &ctx_);
        return static_cast<std::uint32_t>(ctx_.r[reg::a0]);
    };
    EXPECT_EQ(through(kVariable, kContextText, kContextText), kContextText) << "its section is not loaded";
    load_common();
    EXPECT_EQ(draw_string(kContextText), kContextText) << "only its context finds it";
    EXPECT_EQ(through(kVariable, kContextText, kContextText), kDrawStringWindow);
    EXPECT_EQ(read(kDrawStringWindow, 6), kGerman);
    struct Case {
        std::uint32_t variable, held, text, expected;
        const char* why;
    };
    const Case cases[] = {
        {kVariable, kContextText + 2, kContextText, kContextText, "the variable changed since the game read it"},
        {0x80281008, kText, kText, kDrawStringWindow, "no context: the text's own address finds it"},
        {0x80281004, kContextText, kContextText, kContextText, "another variable: no context, no address"},
        {0x80800000, kText, kText, kText, "a variable past the game's RAM"},
        {0x7FFFFFFC, kText, kText, kText, "a variable below it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(through(c.variable, c.held, c.text), c.expected) << c.why;
    }
    EXPECT_EQ(read(kDrawStringWindow, 4), kEnglish) << "the address path's text replaced the window";
}

TEST_F(TextHooksTest, MessageWindowKeepsItsOpeningLanguage) {
    load_common();
    constexpr std::uint32_t kSlot = 0x80280000;
    selected_language().store(1);
    velm_native_message_open_hook(ram_.rdram(), &ctx_);
    selected_language().store(2);
    ram_.mem().set_u32(kSlot + 20, kText);
    ctx_.r[reg::a0] = guest_sext32(kSlot);
    velm_native_localize_message_slot(ram_.rdram(), &ctx_);
    EXPECT_EQ(ram_.mem().u32(kSlot + 20), kMessageSlotWindow);
    EXPECT_EQ(read(kMessageSlotWindow, 4), kEnglish);
    // The next message opens in the language now selected.
    velm_native_message_open_hook(ram_.rdram(), &ctx_);
    ram_.mem().set_u32(kSlot + 20, kText);
    velm_native_localize_message_slot(ram_.rdram(), &ctx_);
    EXPECT_EQ(read(kMessageSlotWindow, 6), kGerman);
    // A slot record that would run past the top of guest RAM is left alone.
    ram_.mem().set_u32(0x807FFFEC + 20, kText);
    ctx_.r[reg::a0] = guest_sext32(0x807FFFEC);
    velm_native_localize_message_slot(ram_.rdram(), &ctx_);
    EXPECT_EQ(ram_.mem().u32(0x807FFFEC + 20), kText);
}

// Texts of a listed script are recognised by their offset inside it, once the game has loaded it
// and made it the message source.
TEST_F(TextHooksTest, ScriptTextsAreFoundByTheirOffset) {
    selected_language().store(1);
    ram_.mem().set_u32(kTextSlotWord, kScriptBase + 0x40);
    velm_native_localize_message_source(ram_.rdram(), &ctx_);
    EXPECT_EQ(ram_.mem().u32(kTextSlotWord), kScriptBase + 0x40) << "no script known";

    localization_tables().scripts = {{kScriptRom - 0x100, kScriptRom}, {kScriptRom, kScriptRom + 0x800}};
    velm_native_script_load_hook(kScriptRom, kScriptRom + 0x7FF);  // not a listed range
    ctx_.r[reg::a1] = guest_sext32(kScriptBase);
    velm_native_message_source_hook(ram_.rdram(), &ctx_);
    velm_native_localize_message_source(ram_.rdram(), &ctx_);
    EXPECT_EQ(ram_.mem().u32(kTextSlotWord), kScriptBase + 0x40);

    velm_native_script_load_hook(kScriptRom, kScriptRom + 0x800);
    velm_native_message_source_hook(ram_.rdram(), &ctx_);
    velm_native_localize_message_source(ram_.rdram(), &ctx_);
    EXPECT_EQ(ram_.mem().u32(kTextSlotWord), kMessageSourceWindow);
    EXPECT_EQ(read(kMessageSourceWindow, 4), kEnglish);

    native_localization_reset();
    ram_.mem().set_u32(kTextSlotWord, kScriptBase + 0x40);
    velm_native_localize_message_source(ram_.rdram(), &ctx_);
    EXPECT_EQ(ram_.mem().u32(kTextSlotWord), kScriptBase + 0x40) << "a reset forgets the script";
}

TEST_F(TextHooksTest, PairCodesInsideTheWindowsNameCellsFrom0x100) {
    struct Case {
        std::uint32_t address;
        std::uint16_t code;
        bool answered;
        std::uint32_t cell;
    };
    const Case cases[] = {
        {kDrawStringWindow, 0x4000, true, 0x100},     {kTextWindowsEnd - 2, 0x4002, true, 0x102},
        {kDrawStringWindow + 1, 0x4001, true, 0x101}, {kDrawStringWindow, 0x4003, false, 0},
        {kDrawStringWindow, 0x3FFF, false, 0},        {kDrawStringWindow - 2, 0x4000, false, 0},
        {kTextWindowsEnd - 1, 0x4000, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ram_.mem().set_u8(c.address, static_cast<std::uint8_t>(c.code >> 8));
        ram_.mem().set_u8(c.address + 1, static_cast<std::uint8_t>(c.code & 0xFF));
        ctx_.r[reg::a0] = guest_sext32(c.address);
        ctx_.r[reg::v0] = 0x55;
        EXPECT_EQ(velm_native_text_code_cell(ram_.rdram(), &ctx_), c.answered);
        EXPECT_EQ(ctx_.r[reg::v0], c.answered ? c.cell : 0x55u);
    }
}

struct GlyphCall {
    std::uint32_t a0, a1, a2, sheet;
    bool operator==(const GlyphCall&) const = default;
};

// Each pair cell draws its two glyphs from the dialogue font, 6 pixels apart; the game's sheet
// word on the stack is back afterwards.
TEST_F(TextHooksTest, GlyphPairDrawsBothGlyphsFromTheFont) {
    std::vector<GlyphCall> calls;
    test_support::add_guest_function(kDrawGlyph, [&calls](std::uint8_t* rdram, guest_context* ctx) {
        const auto sp = static_cast<std::uint32_t>(ctx->r[reg::sp]);
        calls.push_back({static_cast<std::uint32_t>(ctx->r[reg::a0]), static_cast<std::uint32_t>(ctx->r[reg::a1]),
                         static_cast<std::uint32_t>(ctx->r[reg::a2]), GuestMemory{rdram}.u32(sp + 16)});
    });
    constexpr std::uint32_t kSp = 0x80350000;
    constexpr float kX = 37.5f;
    const auto draw = [&](std::uint32_t cx, std::uint32_t cy) {
        calls.clear();
        ctx_.r[reg::sp] = guest_sext32(kSp);
        ctx_.r[reg::a0] = cx;
        ctx_.r[reg::a1] = cy;
        ctx_.r[reg::a2] = std::bit_cast<std::uint32_t>(kX);
        ram_.mem().set_u32(kSp + 16, 0x80123450);
        return velm_native_text_glyph_pair(ram_.rdram(), &ctx_);
    };
    // Pair 0 is "A" 0x41 and "b" 0x62.
    ASSERT_TRUE(draw(0, 192));
    EXPECT_THAT(calls, ElementsAre(GlyphCall{12, 48, std::bit_cast<std::uint32_t>(kX), kDialogueFontAtlas},
                                   GlyphCall{24, 72, std::bit_cast<std::uint32_t>(43.5f), kDialogueFontAtlas}));
    EXPECT_EQ(ram_.mem().u32(kSp + 16), 0x80123450u);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx_.r[reg::a0]), 0u) << "the caller's registers stay";
    // Pair 1 ends in cell 0: only its first glyph is drawn.
    ASSERT_TRUE(draw(12, 192));
    EXPECT_THAT(calls, ElementsAre(GlyphCall{48, 48, std::bit_cast<std::uint32_t>(kX), kDialogueFontAtlas}));

    const std::pair<std::uint32_t, std::uint32_t> left_alone[] = {{0, 180}, {36, 192}, {0, 193}, {6, 192}, {192, 192}};
    for (const auto& [cx, cy] : left_alone) {
        SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cy));
        EXPECT_FALSE(draw(cx, cy));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(ram_.mem().u32(kSp + 16), 0x80123450u);
    }
}

TEST_F(TextHooksTest, ChoiceCellsOfTheOpeningLanguage) {
    auto& english = localization_tables().translations[1];
    english.has_choice_cells = true;
    english.choice_cells = {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x1A7};
    const auto choice = [&](std::uint32_t k) {
        ctx_.r[reg::s0] = k;
        ctx_.r[reg::a0] = 1;
        ctx_.r[reg::a1] = 2;
        velm_native_localized_choice_cell(ram_.rdram(), &ctx_);
        return std::pair{ctx_.r[reg::a0], ctx_.r[reg::a1]};
    };
    EXPECT_EQ(choice(7), (std::pair<std::uint64_t, std::uint64_t>{1, 2})) << "Japanese";
    selected_language().store(1);
    velm_native_message_open_hook(ram_.rdram(), &ctx_);
    EXPECT_EQ(choice(7), (std::pair<std::uint64_t, std::uint64_t>{7 * 12, 0x1A * 12}));
    EXPECT_EQ(choice(8), (std::pair<std::uint64_t, std::uint64_t>{1, 2}));
    selected_language().store(2);
    velm_native_message_open_hook(ram_.rdram(), &ctx_);
    EXPECT_EQ(choice(0), (std::pair<std::uint64_t, std::uint64_t>{1, 2})) << "German has no choice cells";
}

}  // namespace text_hooks_test
