#include "recompiler/mod_symbols.h"

#include <gtest/gtest.h>

#include "test_support/symbol_file_builder.h"

#include <string>

namespace {

using mipsgen::ModSymbolsResult;
using mipsgen::read_mod_symbols;

using test_support::SymbolFileBuilder;

const std::vector<std::uint8_t> kImage(64, 0xAB);

ModSymbolsResult read(const std::vector<std::uint8_t>& file, mipsgen::RecompilerContext& ctx,
                      std::span<const std::uint8_t> image = kImage) {
    return read_mod_symbols(file, image, {{0x1000, 0}}, ctx);
}

std::string read_printing(const std::vector<std::uint8_t>& file, ModSymbolsResult expected) {
    mipsgen::RecompilerContext ctx;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read(file, ctx), expected);
    EXPECT_TRUE(ctx.functions.empty() && ctx.sections.empty() && ctx.dependency_names.empty());
    return testing::internal::GetCapturedStdout();
}

TEST(ModSymbols, HeaderChecks) {
    mipsgen::RecompilerContext ctx;
    const auto empty = SymbolFileBuilder().build();
    EXPECT_EQ(empty.size(), 52u);
    EXPECT_EQ(read(empty, ctx), ModSymbolsResult::Success);
    auto longer = empty;
    longer.push_back(0);
    EXPECT_EQ(read_printing(longer, ModSymbolsResult::ParseFailed), "");
    EXPECT_EQ(read(std::vector<std::uint8_t>(empty.begin(), empty.begin() + 11), ctx), ModSymbolsResult::NotSymbolFile);
    EXPECT_EQ(read(std::vector<std::uint8_t>(empty.begin(), empty.begin() + 30), ctx), ModSymbolsResult::ParseFailed);
    EXPECT_EQ(read(SymbolFileBuilder().version(2).build(), ctx), ModSymbolsResult::UnsupportedVersion);
    auto bad_magic = empty;
    bad_magic[3] = 'r';
    EXPECT_EQ(read(bad_magic, ctx), ModSymbolsResult::NotSymbolFile);
    EXPECT_EQ(read_printing(SymbolFileBuilder().string_size_override(6).build(), ModSymbolsResult::ParseFailed),
              "String data size of 6 is not a multiple of 4\n");
    EXPECT_EQ(read_printing(SymbolFileBuilder().string_size_override(400).build(), ModSymbolsResult::ParseFailed), "");
}

TEST(ModSymbols, ReadsSectionsFunctionsAndRelocations) {
    SymbolFileBuilder builder;
    builder
        .section({3, 0, 0x80800000, 0x20, 0x10, {{0, 8}, {8, 0}}, {{4, 0x105, 0x40, 0x80000002}, {8, 4, 0x24, 0x1000}}})
        .section({0, 0x20, 0x80900000, 0x10, 0, {{0, 16}}, {{0, 2, 3, 0xFFFFFFFE}, {4, 2, 0, 0xFFFFFFFD}}})
        .section({7, 0x30, 0x80A00000, 0, 0, {}, {}})
        .export_(2, "entry")
        .event("changed")
        .event("changed")
        .hook(0, 0x1000, 0x80030000, 1)
        .replacement(1, 0x1000, 0x80031000, 0);
    mipsgen::RecompilerContext ctx;
    ASSERT_EQ(read(builder.build(), ctx), ModSymbolsResult::Success);
    ASSERT_EQ(ctx.sections.size(), 3u);
    EXPECT_EQ(ctx.sections[2].name, "mod_section_2");
    EXPECT_TRUE(ctx.sections[0].fixed_address && ctx.sections[0].globally_loaded);
    EXPECT_FALSE(ctx.sections[1].fixed_address);
    EXPECT_EQ(ctx.sections[0].bss_size, 0x10u);
    ASSERT_EQ(ctx.functions.size(), 3u);
    EXPECT_EQ(ctx.functions[1].vram, 0x80800008u);
    EXPECT_TRUE(ctx.functions[1].words.empty());
    EXPECT_EQ(ctx.functions[2].rom_offset, 0x20u);
    EXPECT_EQ(ctx.functions[2].words.size(), 4u);
    EXPECT_EQ(ctx.functions[2].words[0], 0xABABABABu);
    EXPECT_EQ(ctx.functions[2].section_index, 1);
    EXPECT_EQ(ctx.functions[2].name, "entry");
    EXPECT_EQ(ctx.exported_functions, std::vector<std::uint64_t>{2});
    EXPECT_EQ(ctx.functions_by_vram.at(0x80900000), std::vector<std::uint64_t>{2});

    const auto& local = ctx.sections[0].relocations[0];
    EXPECT_EQ(local.address, 0x80800004u);
    EXPECT_EQ(local.type, 5);  // only the low byte of the type
    EXPECT_EQ(local.target_section, 2);
    EXPECT_EQ(local.target_section_offset, 0x40u);
    EXPECT_FALSE(local.reference_symbol);
    const auto& game = ctx.sections[0].relocations[1];
    EXPECT_EQ(game.target_section, 0);
    EXPECT_TRUE(game.reference_symbol);
    const auto& import = ctx.sections[1].relocations[0];
    EXPECT_EQ(import.target_section, mipsgen::kSectionImport);
    EXPECT_EQ(import.symbol_index, 3u);
    EXPECT_EQ(ctx.sections[1].relocations[1].target_section, mipsgen::kSectionEvent);

    ASSERT_EQ(ctx.event_symbols.size(), 2u);
    EXPECT_EQ(ctx.symbol_references_by_name.at("changed").symbol_index, 1u);
    ASSERT_EQ(ctx.hooks.size(), 1u);
    EXPECT_EQ(ctx.hooks[0].original_vram, 0x80030000u);
    EXPECT_EQ(ctx.replacements[0].function_index, 1u);
}

TEST(ModSymbols, DependenciesImportsAndEvents) {
    SymbolFileBuilder builder;
    builder.section({3, 0, 0x80800000, 8, 0, {{0, 4}, {4, 4}}, {}})
        .dependency("other")
        .dependency("other")
        .import("fn", 0)
        .dependency_event("ev", 0)
        .dependency_event("lost", 5)
        .dependency_event("ev", 0)
        .callback(0, 1);
    mipsgen::RecompilerContext ctx;
    ASSERT_EQ(read(builder.build(), ctx), ModSymbolsResult::Success);
    EXPECT_EQ(ctx.dependency_names, std::vector<std::string>{"other"});
    ASSERT_EQ(ctx.imports.size(), 1u);
    EXPECT_EQ(ctx.imports_by_name[0].at("fn"), 0u);
    EXPECT_EQ(ctx.dependency_events.size(), 1u);
    ASSERT_EQ(ctx.callbacks.size(), 1u);
    EXPECT_EQ(ctx.callbacks[0].function_index, 1u);
}

TEST(ModSymbols, MalformedBodiesPrintTheirMessage) {
    using Section = SymbolFileBuilder::Section;
    struct Case {
        std::string name;
        SymbolFileBuilder builder;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({"global without fixed", SymbolFileBuilder().section(Section{2, 0, 0x80800000, 0, 0, {}, {}}),
                     "A globally loaded section must have a fixed address\n"});
    cases.push_back({"fixed without global", SymbolFileBuilder().section(Section{1, 0, 0x80800000, 0, 0, {}, {}}),
                     "Fixed address sections that aren't globally loaded aren't currently supported\n"});
    cases.push_back({"misaligned function", SymbolFileBuilder().section(Section{3, 0, 0x80800000, 8, 0, {{2, 4}}, {}}),
                     "Function 0 in section 0 file offset is not a multiple of 4\n"});
    cases.push_back({"odd size", SymbolFileBuilder().section(Section{3, 0, 0x80800000, 8, 0, {{0, 4}, {4, 3}}, {}}),
                     "Function 1 in section 0 size is not a multiple of 4\n"});
    {
        SymbolFileBuilder b;
        for (int i = 0; i < 4; ++i)
            b.section(Section{3, 0, 0x80800000, 0, 0, {}, {}});
        b.section(Section{3, 0, 0x80800000, 0, 0, {}, {{0, 2, 0, 0x80010005}}});
        cases.push_back(
            {"local section out of range", b, "Reloc 0 in section 4 references local section 5, but only 5 exist\n"});
    }
    cases.push_back(
        {"unknown game section", SymbolFileBuilder().section(Section{3, 0, 0x80800000, 0, 0, {}, {{0, 2, 0, 0x2000}}}),
         "Reloc 0 in section 0 has a target section vrom (00002000) that doesn't match any original section\n"});
    cases.push_back({"import of a missing dependency",
                     SymbolFileBuilder().dependency("a").dependency("a").import("f", 1),
                     "Import 0 belongs to dependency 1, but only 1 dependencies were specified\n"});
    cases.push_back({"export twice",
                     SymbolFileBuilder()
                         .section(Section{3, 0, 0x80800000, 16, 0, {{0, 4}, {4, 4}, {8, 4}, {12, 4}}, {}})
                         .export_(3, "a")
                         .export_(3, "b"),
                     "Function 3 is exported twice (a and b)\n"});
    cases.push_back({"export of a missing function", SymbolFileBuilder().export_(0, "a"),
                     "Export 0 has a function index of 0, but the symbol file only has 0 functions\n"});
    cases.push_back({"callback without event",
                     SymbolFileBuilder().dependency("a").dependency_event("e", 3).callback(0, 0),
                     "Callback 0 is connected to dependency event 0, but only 0 dependency events were specified\n"});
    for (Case& c : cases) {
        EXPECT_EQ(read_printing(c.builder.build(), ModSymbolsResult::ParseFailed), c.message) << c.name;
    }
}

TEST(ModSymbols, NamesOutsideTheStringDataAreRefused) {
    // A name pair that runs past the string data, built by hand.
    auto file = SymbolFileBuilder().event("abcd").build();
    // The event record is the last 8 bytes: make its size 5 where only 4 bytes of string data exist.
    file[file.size() - 4] = 5;
    EXPECT_EQ(read_printing(file, ModSymbolsResult::ParseFailed),
              "Event 0 has a name start of 0 and size of 5, which extend beyond the string data's total size of 4\n");
}

TEST(ModSymbols, FunctionsMustLieInsideTheImage) {
    using Section = SymbolFileBuilder::Section;
    mipsgen::RecompilerContext ctx;
    EXPECT_EQ(read(SymbolFileBuilder().section(Section{3, 56, 0x80800000, 8, 0, {{0, 8}}, {}}).build(), ctx),
              ModSymbolsResult::Success);
    EXPECT_EQ(read(SymbolFileBuilder().section(Section{3, 60, 0x80800000, 8, 0, {{0, 8}}, {}}).build(), ctx),
              ModSymbolsResult::FunctionOutsideImage);
    EXPECT_TRUE(ctx.functions.empty());
}

// Functions may touch but not share words, within a section or across two sections over the same
// bytes: otherwise a small file makes the loader copy and recompile the image many times over.
TEST(ModSymbols, FunctionsMustNotShareWords) {
    using Section = SymbolFileBuilder::Section;
    struct Case {
        const char* name;
        std::vector<Section> sections;
        ModSymbolsResult result;
    };
    const Case cases[] = {
        {"adjacent", {Section{3, 0, 0x80800000, 16, 0, {{8, 8}, {0, 8}}, {}}}, ModSymbolsResult::Success},
        {"empty function inside another",
         {Section{3, 0, 0x80800000, 16, 0, {{0, 16}, {4, 0}}, {}}},
         ModSymbolsResult::Success},
        {"one word shared",
         {Section{3, 0, 0x80800000, 16, 0, {{0, 12}, {8, 8}}, {}}},
         ModSymbolsResult::OverlappingFunctions},
        {"same start",
         {Section{3, 0, 0x80800000, 16, 0, {{4, 4}, {4, 12}}, {}}},
         ModSymbolsResult::OverlappingFunctions},
        {"two sections over the same bytes",
         {Section{3, 0, 0x80800000, 32, 0, {{0, 32}}, {}}, Section{3, 16, 0x80900000, 16, 0, {{4, 4}}, {}}},
         ModSymbolsResult::OverlappingFunctions},
    };
    for (const Case& c : cases) {
        SymbolFileBuilder builder;
        for (const Section& section : c.sections)
            builder.section(section);
        mipsgen::RecompilerContext ctx;
        EXPECT_EQ(read(builder.build(), ctx), c.result) << c.name;
        EXPECT_EQ(ctx.functions.empty(), c.result != ModSymbolsResult::Success) << c.name;
    }
}

TEST(ModSymbols, HugeCountsFailWithoutAllocating) {
    // A header that claims four billion sections in a 52-byte file must fail fast.
    auto file = SymbolFileBuilder().build();
    file[12] = file[13] = file[14] = file[15] = 0xFF;
    mipsgen::RecompilerContext ctx;
    EXPECT_EQ(read(file, ctx), ModSymbolsResult::ParseFailed);
}

TEST(ModSymbols, SectionCountsReachingTheReservedIndicesAreRefused) {
    // Section 65500 and up would be read as the absolute, import and event markers.
    using Section = SymbolFileBuilder::Section;
    for (std::size_t count : {std::size_t{65499}, std::size_t{mipsgen::kFirstSpecialSection}}) {
        SymbolFileBuilder builder;
        for (std::size_t i = 0; i < count; ++i)
            builder.section(Section{3, 0, 0x80800000, 0, 0, {}, {}});
        mipsgen::RecompilerContext ctx;
        EXPECT_EQ(read(builder.build(), ctx),
                  count < mipsgen::kFirstSpecialSection ? ModSymbolsResult::Success : ModSymbolsResult::ParseFailed)
            << count;
    }
}

}  // namespace
