// Registers a function keeps in host registers where paths meet: a label that a branch reaches
// with a value the register file never saw, and the path that falls through a branch whose taken
// path already wrote the registers back and left. Either way the value must reach the register
// file at the return. Built by the cross compiler and run by qemu for the expected results.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mips_cross.h"
#include "recompiled_program.h"

namespace register_merge_test {
namespace {

using velm_test::MipsAbi;
using velm_test::MipsCross;

// t0 is used often enough to live in a host register in both functions. merge_at_label: when a0
// is not 0 the branch reaches label 1 with t0 just written, past the call that wrote it back on
// the other path. merge_after_close: when a0 is 0 the branch leaves as a tail call (writing t0
// back first); otherwise the path falls through and returns with t0 written before the branch.
constexpr const char* kFunctions = R"(
        .globl merge_at_label
        .type merge_at_label, @function
        .ent merge_at_label
merge_at_label:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        addiu $t0,$a1,3
        sll $t0,$t0,2
        xor $t0,$t0,$a0
        bne $a0,$zero,1f
        addiu $t0,$t0,11
        jal callee
        addiu $t1,$t0,1
        addu $t2,$v0,$t1
        sll $t2,$t2,1
1:
        addu $v0,$t0,$a1
        xor $v0,$v0,$t2
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end merge_at_label
        .size merge_at_label, .-merge_at_label

        .globl merge_after_close
        .type merge_after_close, @function
        .ent merge_after_close
merge_after_close:
        addiu $t0,$a1,5
        sll $t0,$t0,3
        subu $t0,$t0,$a0
        xor $t0,$t0,$a1
        addiu $t0,$t0,-9
        beq $a0,$zero,tail_target
        nop
        addu $v0,$t0,$a0
        sll $t1,$t0,1
        jr $ra
        nop
        .end merge_after_close
        .size merge_after_close, .-merge_after_close

        .globl callee
        .type callee, @function
        .ent callee
callee:
        addu $v0,$t0,$a1
        jr $ra
        addiu $t1,$t1,1
        .end callee
        .size callee, .-callee

        .globl tail_target
        .type tail_target, @function
        .ent tail_target
tail_target:
        addiu $v0,$t0,1000
        jr $ra
        sll $t2,$t0,1
        .end tail_target
        .size tail_target, .-tail_target
)";

struct Call {
    const char* function;
    uint32_t a0, a1;
};

// Both paths of each function, with distinct arguments.
constexpr Call kCalls[] = {
    {"merge_at_label", 0, 0x1234},    {"merge_at_label", 5, 0x0777},    {"merge_at_label", 0xFFFFFFF0, 0x4321},
    {"merge_after_close", 0, 0x2345}, {"merge_after_close", 3, 0x0666}, {"merge_after_close", 0x80000001, 0x5432},
};

constexpr int kWordsPerCall = 5;  // t0, t1, t2, v0, a0 after the call

// cases(a0 = results): each call with t0, t1, t2 and v0 set to values of its own first, then the
// five registers stored.
std::string program_source() {
    std::string calls;
    for (std::size_t k = 0; k < std::size(kCalls); ++k) {
        const Call& call = kCalls[k];
        calls += fmt::format(
            "li $a0,0x{:X}\nli $a1,0x{:X}\nli $t0,0x{:X}\nli $t1,0x{:X}\nli $t2,0x{:X}\nli $v0,0x{:X}\n"
            "jal {}\nnop\nsw $t0,0($s0)\nsw $t1,4($s0)\nsw $t2,8($s0)\nsw $v0,12($s0)\nsw $a0,16($s0)\n"
            "addiu $s0,$s0,{}\n",
            call.a0, call.a1, 0x11110000 + k, 0x22220000 + k, 0x33330000 + k, 0x44440000 + k, call.function,
            4 * kWordsPerCall);
    }
    return fmt::format(R"(
        .set noreorder
        .set noat
        .text
        .globl __start
        .ent __start
__start:
        la $a0, results
        jal cases
        nop
        li $a0, 1
        la $a1, results
        li $a2, {0}
        li $v0, 4004
        syscall
        li $a0, 0
        li $v0, 4001
        syscall
        .end __start
        .globl cases
        .type cases, @function
        .ent cases
cases:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        move $s0,$a0
{1}
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end cases
        .size cases, .-cases
{2}
        .data
        .align 2
results:
        .space {0}
)",
                       4 * kWordsPerCall * std::size(kCalls), calls, kFunctions);
}

TEST(RegisterMerges, ValuesInHostRegistersReachTheRegisterFileOnEveryPath) {
    VELM_REQUIRE_MIPS_CROSS();
    const auto program = MipsCross::build({{"merges.S", program_source()}}, MipsAbi::O32, "");
    ASSERT_FALSE(program.image.empty());
    const std::vector<uint8_t> expected = MipsCross::run(program, MipsAbi::O32);
    ASSERT_EQ(expected.size(), 4 * kWordsPerCall * std::size(kCalls));

    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    const uint32_t results = program.address_of("results");
    recompiled.call("cases", {guest_sext32(results)});
    const std::vector<uint8_t> actual = recompiled.read(results, expected.size());
    constexpr const char* kRegisters[] = {"t0", "t1", "t2", "v0", "a0"};
    for (std::size_t k = 0; k < std::size(kCalls); ++k) {
        for (int w = 0; w < kWordsPerCall; ++w) {
            const std::size_t at = 4 * (kWordsPerCall * k + w);
            const auto word = [&](const std::vector<uint8_t>& bytes) {
                return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
                       bytes[at + 3];
            };
            EXPECT_EQ(word(actual), word(expected))
                << kCalls[k].function << " a0=" << kCalls[k].a0 << " " << kRegisters[w];
        }
    }
}

}  // namespace
}  // namespace register_merge_test
