#include "recompiler/function_analysis.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "mips_toolchain.h"

namespace {

using mipsgen::JumpTableInfo;
using velm_test::MipsToolchain;

constexpr int kT6 = 14;

// Collects what is written to one standard stream while it lives.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream) : stream_(stream), previous_(stream.rdbuf(captured_.rdbuf())) {}
    ~StreamCapture() { stream_.rdbuf(previous_); }
    std::string text() const { return captured_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream captured_;
    std::streambuf* previous_;
};

std::vector<JumpTableInfo> tables_found_by_pass(const std::string& source, uint32_t base_vram = 0x80010000) {
    const auto program = MipsToolchain::assemble(source, base_vram);
    std::vector<JumpTableInfo> tables;
    mipsgen::RegisterTracking tracking;
    for (const auto& instruction : program.decode(0, program.words.size())) {
        EXPECT_TRUE(mipsgen::scan_instruction(instruction, tables, tracking)) << instruction.text();
    }
    return tables;
}

struct PatternCase {
    const char* name;
    const char* source;
    std::optional<uint32_t> table_vram;  // none when no table may be found
    int addend_register = kT6;
};

TEST(FunctionAnalysis, JumpTablePatterns) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    const PatternCase cases[] = {
        {"lui then addu", "lui $a0,0x8001\naddu $a0,$a0,$t6\nlw $t7,0x10($a0)\njr $t7\nnop", 0x80010010},
        {"lui, addiu, addu, lw 0", "lui $a0,0x8001\naddiu $a0,$a0,0x10\naddu $a0,$a0,$t6\nlw $t7,0($a0)\njr $t7\nnop",
         0x80010010},
        {"addiu and an lw offset", "lui $a0,0x8001\naddiu $a0,$a0,0x10\naddu $a0,$a0,$t6\nlw $t7,4($a0)\njr $t7\nnop",
         std::nullopt},
        {"negative addiu wraps", "lui $a0,0x8002\naddiu $a0,$a0,-0x10\naddu $a0,$a0,$t6\nlw $t7,0($a0)\njr $t7\nnop",
         0x8001FFF0},
        {"negative lw offset", "lui $a0,0x8002\naddu $a0,$a0,$t6\nlw $t7,-0x8000($a0)\njr $t7\nnop", 0x80018000},
        {"index as first addend", "lui $a0,0x8001\naddu $a0,$t6,$a0\nlw $t7,0x10($a0)\njr $t7\nnop", 0x80010010},
        {"addu with zero moves", "lui $a0,0x8001\naddu $t0,$a0,$zero\naddu $t0,$t0,$t6\nlw $t7,0x10($t0)\njr $t7\nnop",
         0x80010010},
        {"or with zero moves", "lui $a0,0x8001\nor $t0,$zero,$a0\naddu $t0,$t0,$t6\nlw $t7,0x10($t0)\njr $t7\nnop",
         0x80010010},
        {"daddu with zero moves",
         "lui $a0,0x8001\ndaddu $t0,$a0,$zero\naddu $t0,$t0,$t6\nlw $t7,0x10($t0)\njr $t7\nnop", 0x80010010},
        {"move of two registers", "lui $a0,0x8001\nor $t0,$a0,$a1\naddu $t0,$t0,$t6\nlw $t7,0x10($t0)\njr $t7\nnop",
         std::nullopt},
        {"two lui values added", "lui $a0,0x8001\nlui $t6,0x10\naddu $a0,$a0,$t6\nlw $t7,0x10($a0)\njr $t7\nnop",
         std::nullopt},
        {"no addend", "lui $a0,0x8001\nlw $t7,0x10($a0)\njr $t7\nnop", std::nullopt},
        {"loaded register overwritten",
         "lui $a0,0x8001\naddu $a0,$a0,$t6\nlw $t7,0x10($a0)\nsll $t7,$t7,0\njr $t7\nnop", std::nullopt},
        {"jr ra", "lui $ra,0x8001\naddu $ra,$ra,$t6\nlw $ra,0x10($ra)\njr $ra\nnop", std::nullopt},
        // Register 0 reads as zero whatever is written to it, so it never holds a table address.
        {"lui into zero", "lui $zero,0x8001\naddu $a0,$zero,$t6\nlw $t7,0x10($a0)\njr $t7\nnop", std::nullopt},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tables = tables_found_by_pass(c.source);
        if (!c.table_vram) {
            EXPECT_TRUE(tables.empty());
            continue;
        }
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0].vram, *c.table_vram);
        EXPECT_EQ(tables[0].addend_register, static_cast<uint32_t>(c.addend_register));
    }
}

TEST(FunctionAnalysis, PatternRecordsTheAddressesOfItsInstructions) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    const auto tables =
        tables_found_by_pass("lui $a0,0x8001\naddiu $a0,$a0,0x10\naddu $a0,$a0,$t6\nlw $t7,0($a0)\njr $t7\nnop");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].addu_vram, 0x80010008u);
    EXPECT_EQ(tables[0].lw_vram, 0x8001000Cu);
    EXPECT_EQ(tables[0].jr_vram, 0x80010010u);
    EXPECT_TRUE(tables[0].entries.empty());  // sized by scan_function, not by the pass
}

TEST(FunctionAnalysis, TableAddressSurvivesAStackSpill) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    const auto tables = tables_found_by_pass(
        "lui $a0,0x8001\naddu $a0,$a0,$t6\nsw $a0,0x18($sp)\nor $a0,$zero,$zero\njal 0x80020000\nnop\n"
        "lw $a0,0x18($sp)\nlw $t7,0x10($a0)\njr $t7\nnop");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].vram, 0x80010010u);
    EXPECT_EQ(tables[0].addend_register, static_cast<uint32_t>(kT6));
}

TEST(FunctionAnalysis, UnwrittenStackSlotSaysNothing) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    EXPECT_TRUE(tables_found_by_pass("lui $a0,0x8001\naddu $a0,$a0,$t6\nsw $a0,0x18($sp)\n"
                                     "lw $a0,0x1C($sp)\nlw $t7,0x10($a0)\njr $t7\nnop")
                    .empty());
}

TEST(FunctionAnalysis, StackAccessesThePassCannotFollowFail) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"lw $t0,0x1A($sp)", "Invalid alignment on offset for lw from stack: 26\n"},
        {"lw $t0,-8($sp)", "Negative offset for lw from stack: -8\n"},
        {"lw $t0,-6($sp)", "Invalid alignment on offset for lw from stack: -6\n"},
        {"sw $t0,0x1A($sp)", "Invalid alignment on offset for sw to stack: 26\n"},
        {"sw $t0,-8($sp)", "Negative offset for sw to stack: -8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto program = MipsToolchain::assemble(std::string("addiu $sp,$sp,-32\n") + c.source + "\njr $ra\nnop");
        const auto code = program.code_bytes();
        const auto instructions = program.decode(0, 4);
        std::vector<JumpTableInfo> tables;
        StreamCapture errors(std::cerr);
        EXPECT_FALSE(mipsgen::scan_function(code, {0x80000000, 0, 0}, instructions, tables));
        EXPECT_EQ(errors.text(), c.message);
    }
}

TEST(FunctionAnalysis, OtherBasesAndTheTopOfTheStackAreFine) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // Unaligned and negative offsets from other bases are no stack accesses; 0x7FFC is the last slot.
    const auto program = MipsToolchain::assemble(
        "lw $t0,-6($a0)\nsw $t0,0x1A($a0)\nsw $t0,0x7FFC($sp)\n"
        "lw $t1,0x7FFC($sp)\njr $ra\nnop");
    std::vector<JumpTableInfo> tables;
    StreamCapture errors(std::cerr);
    EXPECT_TRUE(mipsgen::scan_function(program.code_bytes(), {0x80000000, 0, 0}, program.decode(0, 6), tables));
    EXPECT_EQ(errors.text(), "");
}

// A function at 0x80000004 (behind one word of another function) that switches through the
// table at 0x80000024, right behind its eight instructions, with the index in t6.
const char* const kSwitchFunction =
    "jr $ra\n"            // 0x80000000, the function before
    "lui $a0,0x8000\n"    // 0x80000004
    "sll $t6,$a1,2\n"     // 0x80000008
    "addu $a0,$a0,$t6\n"  // 0x8000000C
    "lw $t7,0x24($a0)\n"  // 0x80000010
    "jr $t7\n"            // 0x80000014
    "nop\n"               // 0x80000018
    "jr $ra\n"            // 0x8000001C
    "nop\n";              // 0x80000020
constexpr mipsgen::FunctionExtent kSwitchExtent{0x80000004, 4, 7};
constexpr std::size_t kSwitchWords = 8;

struct ScanResult {
    bool analysed = false;
    std::vector<JumpTableInfo> tables;
    std::string output;
};

ScanResult scan(const std::string& source, mipsgen::FunctionExtent extent = kSwitchExtent, std::size_t first_word = 1,
                std::size_t words = kSwitchWords) {
    const auto program = MipsToolchain::assemble(source);
    ScanResult result;
    StreamCapture output(std::cout);
    result.analysed =
        mipsgen::scan_function(program.code_bytes(), extent, program.decode(first_word, words), result.tables);
    result.output = output.text();
    return result;
}

TEST(FunctionAnalysis, TableIsReadUntilAWordOutsideTheFunction) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // The start of the function is a valid case, its end address is not.
    const auto result =
        scan(std::string(kSwitchFunction) +
             ".word 0x8000001C\n.word 0x80000004\n.word 0x80000020\n.word 0x80000024\n.word 0x8000001C");
    ASSERT_TRUE(result.analysed) << result.output;
    ASSERT_EQ(result.tables.size(), 1u);
    const JumpTableInfo& table = result.tables[0];
    EXPECT_EQ(table.vram, 0x80000024u);
    EXPECT_EQ(table.rom_offset, 0x24u);
    EXPECT_EQ(table.section_index, 7);
    EXPECT_EQ(table.addend_register, static_cast<uint32_t>(kT6));
    EXPECT_EQ(table.addu_vram, 0x8000000Cu);
    EXPECT_EQ(table.lw_vram, 0x80000010u);
    EXPECT_EQ(table.jr_vram, 0x80000014u);
    EXPECT_EQ(table.entries, (std::vector<uint32_t>{0x8000001C, 0x80000004, 0x80000020}));
    EXPECT_EQ(result.output, "");
}

TEST(FunctionAnalysis, TableEndsWithTheCodeBytes) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // The assembler pads the section to 16 bytes with zero words, which end the table; here the
    // code bytes end right behind the second entry.
    const auto program = MipsToolchain::assemble(std::string(kSwitchFunction) + ".word 0x8000001C\n.word 0x80000008");
    auto code = program.code_bytes();
    code.resize(0x2C);
    std::vector<JumpTableInfo> tables;
    ASSERT_TRUE(mipsgen::scan_function(code, kSwitchExtent, program.decode(1, kSwitchWords), tables));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].entries, (std::vector<uint32_t>{0x8000001C, 0x80000008}));

    code.resize(0x26);  // not even one whole entry
    StreamCapture output(std::cout);
    EXPECT_FALSE(mipsgen::scan_function(code, kSwitchExtent, program.decode(1, kSwitchWords), tables));
    EXPECT_EQ(output.text(), "Failed to determine size of jump table at 0x80000024 for instruction at 0x80000014\n");
}

TEST(FunctionAnalysis, TableWithoutEntryFailsTheAnalysis) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    const auto result = scan(std::string(kSwitchFunction) + ".word 0x80000000\n.word 0x8000001C");
    EXPECT_FALSE(result.analysed);
    EXPECT_EQ(result.output, "Failed to determine size of jump table at 0x80000024 for instruction at 0x80000014\n");
}

TEST(FunctionAnalysis, FirstOfTwoTablesEndsWhereTheSecondBegins) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // The second switch is found first but lies higher: tables are sorted and each is read only up
    // to the next one.
    const std::string source =
        "lui $a0,0x8000\naddu $a0,$a0,$t6\nlw $t7,0x38($a0)\njr $t7\nnop\n"  // 0x80000000, table 0x80000038
        "lui $a1,0x8000\naddu $a1,$a1,$t5\nlw $t8,0x30($a1)\njr $t8\nnop\n"  // 0x80000014, table 0x80000030
        "jr $ra\nnop\n"                                                      // ends at 0x80000030
        ".word 0x80000004\n.word 0x80000008\n"                               // 0x80000030
        ".word 0x8000000C\n.word 0x80000010\n.word 0x80000014\n";            // 0x80000038
    const auto result = scan(source, {0x80000000, 0, 0}, 0, 12);
    ASSERT_TRUE(result.analysed) << result.output;
    ASSERT_EQ(result.tables.size(), 2u);
    EXPECT_EQ(result.tables[0].vram, 0x80000030u);
    EXPECT_EQ(result.tables[0].jr_vram, 0x80000020u);
    EXPECT_EQ(result.tables[0].entries, (std::vector<uint32_t>{0x80000004, 0x80000008}));
    EXPECT_EQ(result.tables[1].vram, 0x80000038u);
    EXPECT_EQ(result.tables[1].jr_vram, 0x8000000Cu);
    EXPECT_EQ(result.tables[1].entries, (std::vector<uint32_t>{0x8000000C, 0x80000010, 0x80000014}));
}

TEST(FunctionAnalysis, TwoJumpsThroughOneTableFail) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    const std::string source =
        "lui $a0,0x8000\naddu $a0,$a0,$t6\nlw $t7,0x20($a0)\njr $t7\nnop\n"
        "lw $t8,0x20($a0)\njr $t8\nnop\n"  // ends at 0x80000020
        ".word 0x80000004\n";
    const auto result = scan(source, {0x80000000, 0, 0}, 0, 8);
    EXPECT_FALSE(result.analysed);
    EXPECT_EQ(result.output, "Failed to determine size of jump table at 0x80000020 for instruction at 0x8000000C\n");
}

TEST(FunctionAnalysis, TableBelowTheCodeBytesHasNoEntry) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // The table address maps to an offset before the start of the code bytes.
    const auto result =
        scan("lui $a0,0x7FFF\naddu $a0,$a0,$t6\nlw $t7,0($a0)\njr $t7\nnop\njr $ra\nnop", {0x80000000, 0, 0}, 0, 7);
    EXPECT_FALSE(result.analysed);
    EXPECT_EQ(result.output, "Failed to determine size of jump table at 0x7FFF0000 for instruction at 0x8000000C\n");
}

}  // namespace
