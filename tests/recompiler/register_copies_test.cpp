// Guest registers that are not pinned keep a copy in a free host register from the instruction that
// writes them to those that read them next, and the copy must never outlive its value: when more
// registers are written than there are copies, when a result's register is also an input, where
// paths meet (a forward jump that lacks a copy the code before its label holds loads it on the way,
// and stores a dirty one the label drops; a loop's head keeps the clean copies of the code before
// it, which a jump back lacking one loads; a branch may land on a call's delay slot), after a
// branch-likely's delay slot, when a load merges into the old value and after every call; and a
// function that has no use for HI and LO hands them on to its callees as its caller left them, and
// one whose copies fill rdx and rax before the operations that work in them. Each function starts
// with calls so that none of its registers is used often enough to be pinned, leaving the host
// registers to copies. Built by the cross compiler and run by qemu for the expected results.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mips_cross.h"
#include "recompiled_program.h"
#include "recompiler/encoder.h"

namespace register_copies_test {
namespace {

using velm_test::MipsAbi;
using velm_test::MipsCross;

constexpr const char* kFunctions = R"(
        .globl copy_chain
        .type copy_chain, @function
        .ent copy_chain
copy_chain:
        addiu $sp,$sp,-16
        sw $ra,12($sp)
        jal nothing
        nop
        jal nothing
        nop
        jal nothing
        nop
        addiu $t0,$a0,7
        xor $t1,$t0,$a1
        subu $t2,$t1,$t2
        sll $t3,$t2,3
        addu $t4,$t3,$t1
        addiu $t4,$t4,-3
        subu $t5,$t0,$t4
        slt $t6,$t5,$t1
        srav $t7,$t1,$a1
        move $v0,$t7
        move $t7,$t6
        move $t6,$v0
        lui $t0,0x1234
        ori $t0,$t0,0x5678
        addiu $t1,$zero,-5
        subu $t2,$t0,$t2
        sw $t3,0($sp)
        sw $t2,4($sp)
        lw $t4,0($sp)
        lwl $t5,1($sp)
        lwr $t5,4($sp)
        addu $v0,$t4,$t5
        xor $v0,$v0,$t0
        subu $v0,$v0,$t1
        addu $v0,$v0,$t6
        xor $v0,$v0,$t7
        lw $ra,12($sp)
        jr $ra
        addiu $sp,$sp,16
        .end copy_chain
        .size copy_chain, .-copy_chain

        .globl copy_paths
        .type copy_paths, @function
        .ent copy_paths
copy_paths:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        jal nothing
        nop
        jal nothing
        nop
        jal nothing
        nop
        addiu $t0,$a1,5
        beq $a0,$zero,1f
        addiu $t4,$t4,1
        addiu $t1,$t0,1
        addiu $t0,$t0,100
        xor $t2,$t0,$t1
1:
        addu $v0,$t0,$t1
        beql $a0,$a1,2f
        addiu $t3,$t1,77
        addiu $t2,$t3,3
2:
        addu $v0,$v0,$t3
        xor $v0,$v0,$t2
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end copy_paths
        .size copy_paths, .-copy_paths

        .globl dirty_jumps
        .type dirty_jumps, @function
        .ent dirty_jumps
dirty_jumps:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        jal nothing
        nop
        jal nothing
        nop
        jal nothing
        nop
        addiu $t0,$a0,1
        beq $a0,$zero,1f
        addiu $t2,$a1,3
        addiu $t3,$a1,4
        addiu $t4,$a0,5
        addiu $t5,$a1,6
        addiu $t6,$a0,7
        addiu $t7,$a1,8
        b 2f
        addiu $v0,$t2,9
1:
        addiu $t3,$t2,10
        addiu $t1,$t0,11
2:
        addu $v0,$v0,$t3
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end dirty_jumps
        .size dirty_jumps, .-dirty_jumps

        .globl copy_joins
        .type copy_joins, @function
        .ent copy_joins
copy_joins:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        jal nothing
        nop
        jal nothing
        nop
        addiu $t0,$a0,3
        bne $a0,$a1,1f
        addiu $t5,$t0,1
        addiu $t1,$a1,11
        xor $t2,$t1,$t0
        sll $t3,$t2,2
        subu $t6,$t3,$t1
        addiu $t0,$t0,-9
1:
        addu $v0,$t1,$t2
        addu $v0,$v0,$t3
        xor $v0,$v0,$t6
        addu $v0,$v0,$t5
        subu $v0,$v0,$t0
        li $t7,3
2:
        addu $t4,$t4,$t7
        xor $t1,$t1,$t4
        addiu $t7,$t7,-1
        bnez $t7,2b
        addu $v0,$v0,$t1
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end copy_joins
        .size copy_joins, .-copy_joins

        .globl slot_target
        .type slot_target, @function
        .ent slot_target
slot_target:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        jal nothing
        nop
        addiu $t0,$a1,3
        beq $a0,$zero,1f
        nop
        jal bump_v0
1:
        addiu $v0,$t0,5
        addiu $v0,$v0,1
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end slot_target
        .size slot_target, .-slot_target

        .globl bump_v0
        .type bump_v0, @function
        .ent bump_v0
bump_v0:
        jr $ra
        addiu $v0,$v0,100
        .end bump_v0
        .size bump_v0, .-bump_v0

        .globl copy_calls
        .type copy_calls, @function
        .ent copy_calls
copy_calls:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        jal nothing
        nop
        addiu $t0,$a0,1
        addiu $t1,$a1,2
        sll $t2,$t0,1
        xor $t3,$t1,$t2
        jal clobber
        nop
        addu $v0,$t0,$t1
        addu $v0,$v0,$t2
        addu $v0,$v0,$t3
        addiu $t0,$a0,9
        lui $t9,%hi(clobber)
        addiu $t9,$t9,%lo(clobber)
        jalr $t9
        nop
        addu $v0,$v0,$t0
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end copy_calls
        .size copy_calls, .-copy_calls

# A loop's head keeps the copy of t0 the code before it made; the loop's own values push it out of
# its home, so the jump back loads it there again.
        .globl loop_head_copies
        .type loop_head_copies, @function
        .ent loop_head_copies
loop_head_copies:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        jal nothing
        nop
        jal nothing
        nop
        jal nothing
        nop
        addiu $t0,$a0,5
        move $v0,$a1
        li $t7,3
1:
        addu $v0,$v0,$t0
        addiu $t1,$t7,0x11
        xor $v0,$v0,$t1
        addiu $t2,$t7,0x22
        xor $v0,$v0,$t2
        addiu $t3,$t7,0x33
        xor $v0,$v0,$t3
        addiu $t4,$t7,0x44
        xor $v0,$v0,$t4
        addiu $t5,$t7,0x55
        xor $v0,$v0,$t5
        addiu $t6,$t7,0x66
        xor $v0,$v0,$t6
        addiu $t8,$t7,0x77
        xor $v0,$v0,$t8
        addiu $t9,$t7,0x88
        xor $v0,$v0,$t9
        addiu $t7,$t7,-1
        bnez $t7,1b
        sll $v0,$v0,1
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end loop_head_copies
        .size loop_head_copies, .-loop_head_copies

# Eight values fill every home of a copy, rdx and rax last, before operations that work in those
# two: unaligned stores and loads, and a multiply.
        .globl scratch_homes
        .type scratch_homes, @function
        .ent scratch_homes
scratch_homes:
        addiu $sp,$sp,-24
        sw $ra,20($sp)
        jal nothing
        nop
        jal nothing
        nop
        jal nothing
        nop
        sw $zero,8($sp)
        sw $zero,12($sp)
        addiu $t0,$a0,1
        addiu $t1,$a0,2
        addiu $t2,$a0,3
        addiu $t3,$a0,4
        addiu $t4,$a1,5
        addiu $t5,$a1,6
        addiu $t6,$a1,7
        addiu $t7,$a1,8
        swl $a0,9($sp)
        swr $a1,14($sp)
        lwl $v0,10($sp)
        lwr $v0,13($sp)
        multu $a0,$a1
        mflo $v1
        xor $v0,$v0,$v1
        mfhi $v1
        addu $v0,$v0,$v1
        lw $ra,20($sp)
        jr $ra
        addiu $sp,$sp,24
        .end scratch_homes
        .size scratch_homes, .-scratch_homes

        .globl lo_top
        .type lo_top, @function
        .ent lo_top
lo_top:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        mult $a0,$a1
        jal lo_middle
        nop
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end lo_top
        .size lo_top, .-lo_top

        .globl lo_middle
        .type lo_middle, @function
        .ent lo_middle
lo_middle:
        addiu $sp,$sp,-8
        sw $ra,4($sp)
        addiu $t0,$a0,1
        sll $t1,$t0,2
        xor $t2,$t1,$a1
        subu $t3,$t2,$t0
        addu $t4,$t3,$t1
        xor $t5,$t4,$t2
        addu $t6,$t5,$t3
        subu $t7,$t6,$t4
        jal lo_reader
        nop
        lw $ra,4($sp)
        jr $ra
        addiu $sp,$sp,8
        .end lo_middle
        .size lo_middle, .-lo_middle

        .globl lo_reader
        .type lo_reader, @function
        .ent lo_reader
lo_reader:
        mflo $v0
        mfhi $t9
        jr $ra
        xor $v0,$v0,$t9
        .end lo_reader
        .size lo_reader, .-lo_reader

        .globl clobber
        .type clobber, @function
        .ent clobber
clobber:
        addiu $t0,$t0,3
        sll $t1,$t0,2
        xor $t2,$t1,$a0
        subu $t3,$t2,$t0
        jr $ra
        nop
        .end clobber
        .size clobber, .-clobber

        .globl nothing
        .type nothing, @function
        .ent nothing
nothing:
        jr $ra
        nop
        .end nothing
        .size nothing, .-nothing
)";

struct Call {
    const char* function;
    uint32_t a0, a1;
};

// Every path of each function, with distinct arguments.
constexpr Call kCalls[] = {
    {"copy_chain", 0, 0x1234},
    {"copy_chain", 0x7FFFFFF0, 0xFFFF0005},
    {"copy_chain", 0x80000001, 31},
    {"copy_paths", 0, 0x2345},
    {"copy_paths", 3, 3},
    {"copy_paths", 0x80000001, 0x5432},
    {"dirty_jumps", 0, 0x4567},
    {"dirty_jumps", 0x71, 0x5678},
    {"copy_joins", 0x55, 0x55},
    {"copy_joins", 0x12, 0xABC},
    {"slot_target", 0, 0x100},
    {"slot_target", 7, 0x200},
    {"copy_calls", 0, 0x3456},
    {"copy_calls", 0xFFFFFFFF, 0x0777},
    {"lo_top", 0x12345, 0x6789A},
    {"lo_top", 0xFFFFFFF7, 0x7FFFFFFF},
    {"scratch_homes", 0x12345678, 0x9ABCDEF0},
    {"scratch_homes", 0xFFFFFFFF, 0x00000001},
    {"loop_head_copies", 0x7FFFFFFD, 0x1357},
    {"loop_head_copies", 0x2468, 0xFFFF0000},
};

constexpr const char* kRegisters[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "v0"};
constexpr int kWordsPerCall = std::size(kRegisters);

// cases(a0 = results): each call with its registers set to values of their own first, then the
// registers stored.
std::string program_source() {
    std::string calls;
    for (std::size_t k = 0; k < std::size(kCalls); ++k) {
        const Call& call = kCalls[k];
        calls += fmt::format("li $a0,0x{:X}\nli $a1,0x{:X}\n", call.a0, call.a1);
        for (int w = 0; w < kWordsPerCall; ++w)
            calls += fmt::format("li ${},0x{:X}\n", kRegisters[w], 0x10000000u * (w + 1) + 0x100u * k + 7u * w);
        calls += fmt::format("jal {}\nnop\n", call.function);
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

TEST(RegisterCopies, ReadsSeeTheLastValueWrittenOnEveryPath) {
    VELM_REQUIRE_MIPS_CROSS();
    const auto program = MipsCross::build({{"copies.S", program_source()}}, MipsAbi::O32, "");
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
                << kCalls[k].function << " a0=" << kCalls[k].a0 << " a1=" << kCalls[k].a1 << " " << kRegisters[w];
        }
    }
}

// A word of an odd FPU register is reached through a pointer loaded into rdx, where a copy may live:
// writing one (mtc1, lwc1) after values fill every home of a copy must leave those values as they
// were. The assembler refuses odd single registers, so the words are built here.
TEST(RegisterCopies, AnOddFloatWordLeavesEveryCopyAlone) {
    using mipsgen::encode;
    using mipsgen::InstrId;
    using namespace reg;
    struct Case {
        const char* name;
        uint32_t write;
    };
    const Case cases[] = {
        {"mtc1", encode(InstrId::Mtc1, {.rt = a1, .rd = 3})},
        {"lwc1", encode(InstrId::Lwc1, {.rs = sp, .rt = 1, .immediate = 4})},
    };
    std::vector<std::pair<std::string, std::vector<uint32_t>>> functions;
    for (const Case& c : cases) {
        std::vector<uint32_t> words;
        for (int i = 0; i < 8; ++i)
            words.push_back(
                encode(InstrId::Addiu, {.rs = a0, .rt = static_cast<int>(t0) + i, .immediate = 0x11u * (i + 1)}));
        words.push_back(c.write);
        words.push_back(encode(InstrId::Jr, {.rs = ra}));
        words.push_back(encode(InstrId::Nop, {}));
        functions.emplace_back(c.name, std::move(words));
    }
    const auto program = velm_test::program_of(functions);
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    for (const Case& c : cases) {
        const guest_context ctx = recompiled.call(c.name, {0x1000, 0x3F800000});
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(ctx.r[t0 + i], 0x1000u + 0x11u * (i + 1)) << c.name << ": t" << i;
    }
}

}  // namespace
}  // namespace register_copies_test
