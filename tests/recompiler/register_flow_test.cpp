// Registers a function keeps in host registers are read from the register file at entry only
// when some path reads them before writing them, and written back only when the function wrote
// them. Each function here hides the one read (or the one write) of such a register where a
// shortcut in following the paths would miss it; the caller gives every register a value of its
// own first and stores them all afterwards, so a register loaded too late or written back with
// what its host register held before shows. Built by the cross compiler and run by qemu for the
// expected results.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mips_cross.h"
#include "recompiled_program.h"

namespace register_flow_test {
namespace {

using velm_test::MipsAbi;
using velm_test::MipsCross;

constexpr const char* kFunctions = R"(
        # a0 != 0 reads the caller's t0; a0 == 0 writes t0 before reading it.
        .globl read_on_one_branch
        .type read_on_one_branch, @function
        .ent read_on_one_branch
read_on_one_branch:
        beq $a0,$zero,1f
        nop
        addu $v0,$t0,$a1
        sll $t0,$v0,1
        b 2f
        xor $t0,$t0,$a1
1:      addiu $t0,$a1,7
        sll $t0,$t0,2
        addu $v0,$t0,$a1
2:      xor $v0,$v0,$t0
        jr $ra
        addiu $v0,$v0,5
        .end read_on_one_branch
        .size read_on_one_branch, .-read_on_one_branch

        # t1 is written on one path only: the other returns the caller's t1.
        .globl written_on_one_branch
        .type written_on_one_branch, @function
        .ent written_on_one_branch
written_on_one_branch:
        addu $v0,$a0,$a1
        beq $a0,$zero,1f
        nop
        addiu $t1,$a1,3
        sll $t1,$t1,3
        xor $t1,$t1,$a0
        addu $v0,$v0,$t1
1:      jr $ra
        addiu $v0,$v0,1
        .end written_on_one_branch
        .size written_on_one_branch, .-written_on_one_branch

        # t2 is read nowhere but in the delay slot of a branch-likely, run only when it loops.
        .globl read_in_delay_slot
        .type read_in_delay_slot, @function
        .ent read_in_delay_slot
read_in_delay_slot:
        move $v0,$a1
        move $t1,$a0
1:      addiu $t1,$t1,-1
        sll $v0,$v0,1
        bnel $t1,$zero,1b
        addu $v0,$v0,$t2
        jr $ra
        nop
        .end read_in_delay_slot
        .size read_in_delay_slot, .-read_in_delay_slot

        # t0 is written on one path only and then read by the callee, from the register file.
        .globl read_by_callee
        .type read_by_callee, @function
        .ent read_by_callee
read_by_callee:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        beq $a0,$zero,1f
        nop
        addiu $t0,$a1,3
        sll $t0,$t0,2
        xor $t0,$t0,$a0
        sll $t0,$t0,1
        addu $t0,$t0,$a1
1:      jal flow_callee
        nop
        addu $v0,$v0,$t1
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end read_by_callee
        .size read_by_callee, .-read_by_callee

        .globl flow_callee
        .type flow_callee, @function
        .ent flow_callee
flow_callee:
        addu $v0,$t0,$a1
        jr $ra
        xor $t1,$t1,$a1
        .end flow_callee
        .size flow_callee, .-flow_callee

        # The loop is entered at its test, so the caller's t0 is read only once the branch back
        # has been taken: from the second pass on.
        .globl read_on_second_pass
        .type read_on_second_pass, @function
        .ent read_on_second_pass
read_on_second_pass:
        move $v0,$zero
        b 2f
        move $t1,$a0
1:      addu $v0,$v0,$t0
        xor $v0,$v0,$a1
2:      addiu $t1,$t1,-1
        bne $t1,$zero,1b
        nop
        jr $ra
        nop
        .end read_on_second_pass
        .size read_on_second_pass, .-read_on_second_pass

        # The caller's t0 is read only behind the jump table, in cases 0 and 2. The jump's register
        # is one the caller does not compare: the translation leaves the entry's address in it.
        .globl read_in_table_case
        .type read_in_table_case, @function
        .ent read_in_table_case
read_in_table_case:
        sll $t4,$a0,2
        lui $t5,%hi(flow_table)
        addu $t5,$t5,$t4
        lw $t5,%lo(flow_table)($t5)
        jr $t5
        nop
case_0: addu $v0,$t0,$a1
        sll $v0,$v0,1
        addu $v0,$v0,$t0
        srl $v1,$t0,3
        xor $v1,$v1,$t0
        addu $v0,$v0,$v1
        subu $v0,$v0,$t0
        jr $ra
        xor $v0,$v0,$t0
case_1: addiu $v0,$a1,9
        jr $ra
        sll $v0,$v0,1
case_2: xor $v0,$t0,$a0
        subu $v0,$v0,$t0
        sll $v1,$t0,5
        or $v1,$v1,$t0
        addu $v0,$v0,$v1
        jr $ra
        addu $v0,$v0,$t0
        .end read_in_table_case
        .size read_in_table_case, .-read_in_table_case

        .section .rodata
        .align 2
flow_table:
        .word case_0, case_1, case_2
        .text
)";

struct Call {
    const char* function;
    uint32_t a0, a1;
};

// Every path of each function, with distinct arguments.
constexpr Call kCalls[] = {
    {"read_on_one_branch", 0, 0x1234},    {"read_on_one_branch", 7, 0x0777},  {"written_on_one_branch", 0, 0x2345},
    {"written_on_one_branch", 9, 0x0666}, {"read_in_delay_slot", 1, 0x0101},  {"read_in_delay_slot", 4, 0x0202},
    {"read_by_callee", 0, 0x3456},        {"read_by_callee", 6, 0x0555},      {"read_on_second_pass", 1, 0x4567},
    {"read_on_second_pass", 2, 0x0444},   {"read_on_second_pass", 5, 0x0333}, {"read_in_table_case", 0, 0x5678},
    {"read_in_table_case", 1, 0x0222},    {"read_in_table_case", 2, 0x0111},
};

constexpr const char* kRegisters[] = {"t0", "t1", "t2", "t3", "v0", "v1", "a0", "a1"};
constexpr int kWordsPerCall = std::size(kRegisters);

// cases(a0 = results): each call with t0-t3, v0 and v1 set to values of its own first, then the
// eight registers stored.
std::string program_source() {
    std::string calls;
    for (std::size_t k = 0; k < std::size(kCalls); ++k) {
        const Call& call = kCalls[k];
        calls += fmt::format(
            "li $a0,0x{:X}\nli $a1,0x{:X}\nli $t0,0x{:X}\nli $t1,0x{:X}\nli $t2,0x{:X}\nli $t3,0x{:X}\n"
            "li $v0,0x{:X}\nli $v1,0x{:X}\njal {}\nnop\n",
            call.a0, call.a1, 0x11110000 + k, 0x22220000 + k, 0x33330000 + k, 0x44440000 + k, 0x55550000 + k,
            0x66660000 + k, call.function);
        for (int w = 0; w < kWordsPerCall; ++w)
            calls += fmt::format("sw ${},{}($s0)\n", kRegisters[w], 4 * w);
        calls += fmt::format("addiu $s0,$s0,{}\n", 4 * kWordsPerCall);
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

TEST(RegisterFlow, KeptRegistersAreLoadedAndStoredOnEveryPathThatNeedsThem) {
    VELM_REQUIRE_MIPS_CROSS();
    const auto program = MipsCross::build({{"flow.S", program_source()}}, MipsAbi::O32, "");
    ASSERT_FALSE(program.image.empty());
    const std::vector<uint8_t> expected = MipsCross::run(program, MipsAbi::O32);
    ASSERT_EQ(expected.size(), 4 * kWordsPerCall * std::size(kCalls));

    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    const uint32_t results = program.address_of("results");
    recompiled.call("cases", {guest_sext32(results)});
    const std::vector<uint8_t> actual = recompiled.read(results, expected.size());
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

// HI, LO and the FPU condition belong to the function that set them: a callee that sets its own
// gives the caller's back at its return (on the console they are one set, so qemu is no reference
// here; the values are the caller's own, by hand). A function saves them only when it uses them,
// so a callee that forgot one would hand the caller its own.
constexpr const char* kCallerAndCallee = R"(
        .set noreorder
        .text
        .globl keeps_callers_state
        .type keeps_callers_state, @function
        .ent keeps_callers_state
keeps_callers_state:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        mult $a0,$a1
        li $t2,0x3F800000
        li $t3,0x40000000
        mtc1 $t2,$f0
        mtc1 $t3,$f2
        c.lt.s $f0,$f2
        jal sets_its_own
        nop
        mflo $v0
        mfhi $v1
        li $t0,0
        bc1f 1f
        nop
        li $t0,1
1:      lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end keeps_callers_state
        .size keeps_callers_state, .-keeps_callers_state

        .globl sets_its_own
        .type sets_its_own, @function
        .ent sets_its_own
sets_its_own:
        multu $a2,$a3
        mtc1 $t2,$f4
        mtc1 $t3,$f6
        c.eq.s $f4,$f6
        mflo $t1
        jr $ra
        nop
        .end sets_its_own
        .size sets_its_own, .-sets_its_own
)";

TEST(RegisterFlow, ACalleeGivesBackTheCallersHiLoAndCondition) {
    VELM_REQUIRE_MIPS_CROSS();
    const auto program = MipsCross::build({{"state.S", kCallerAndCallee}}, MipsAbi::O32, "");
    ASSERT_FALSE(program.image.empty());
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    // 0x12345678 * -0x01234568 = 0xFFEB4992'35068740; 1.0f < 2.0f. The callee's product of its
    // own a2 and a3 and its 1.0f == 2.0f (false) must not show.
    const guest_context ctx =
        recompiled.call("keeps_callers_state", {0x12345678, guest_sext32(0xFEDCBA98), 0x0BADF00D, 0x00C0FFEE});
    EXPECT_EQ(ctx.r[reg::v0], 0x35068740u);
    EXPECT_EQ(ctx.r[reg::v1], guest_sext32(0xFFEB4992));
    EXPECT_EQ(ctx.r[reg::t0], 1u);
    EXPECT_EQ(ctx.r[reg::t1], 0x27921F16u) << "the callee ran its own multiply";
}

}  // namespace
}  // namespace register_flow_test
