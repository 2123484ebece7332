// A call between generated functions hands a0-a3 and sp over in host registers, and the callee's
// direct entry takes them from there, while its entry from outside takes them from the register
// file. Every way the values can go must still give what qemu gives: a chain of calls that reads
// and writes each argument (in the call's delay slot too) and reads back what the callee left in
// them, a callee that reads none of them, a callee whose loop keeps its arguments and sp in host
// registers of their own, callers with sp kept in a host register and without, a callee that
// moves sp and hands the moved one on, and the same callees entered from the host. A host
// routine that the callee reaches through the function lookup sees the arguments handed to it in
// the register file.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mips_cross.h"
#include "recompiled_program.h"
#include "recompiler/encoder.h"

namespace handed_registers_test {
namespace {

using mipsgen::encode;
using mipsgen::InstrId;
using velm_test::MipsAbi;
using velm_test::MipsCross;

constexpr int kResultWords = 20;

constexpr const char* kProgram = R"(
        .set noreorder
        .set noat
        .text
        .globl __start
        .ent __start
__start:
        jal run_cases
        nop
        li $a0, 1
        la $a1, results
        li $a2, 80
        li $v0, 4004
        syscall
        li $a0, 0
        li $v0, 4001
        syscall
        .end __start

# Reads each argument, writes three of them (one in the call's delay slot) and hands them on; then
# mixes in what its callee left in a0-a3, and calls one that leaves them alone.
        .globl chain_top
        .type chain_top, @function
        .ent chain_top
chain_top:
        addiu $sp, $sp, -24
        sw $ra, 20($sp)
        xor $v1, $a0, $a1
        subu $t0, $a2, $a3
        addu $a0, $a0, $t0
        sll $a1, $a1, 3
        move $a3, $v1
        jal chain_leaf
        addiu $a2, $a2, 5
        xor $v0, $v0, $a0
        addu $v0, $v0, $a1
        xor $v0, $v0, $a2
        subu $v0, $v0, $a3
        sw $v0, 16($sp)
        jal reads_nothing
        li $a0, 0x5A5A
        lw $v0, 16($sp)
        sll $t0, $a1, 1
        xor $v0, $v0, $t0
        addu $v0, $v0, $a2
        xor $v1, $a0, $a3
        lw $ra, 20($sp)
        jr $ra
        addiu $sp, $sp, 24
        .end chain_top
        .size chain_top, .-chain_top

# Reads every argument and writes each of them, so the caller reads its values back.
        .globl chain_leaf
        .type chain_leaf, @function
        .ent chain_leaf
chain_leaf:
        sll $v0, $a0, 1
        xor $v0, $v0, $a1
        subu $v0, $v0, $a2
        xor $v0, $v0, $a3
        addiu $a0, $a0, 0x111
        xor $a1, $a1, $a2
        srl $a2, $a3, 4
        jr $ra
        addu $a3, $a3, $v0
        .end chain_leaf
        .size chain_leaf, .-chain_leaf

        .globl reads_nothing
        .type reads_nothing, @function
        .ent reads_nothing
reads_nothing:
        jr $ra
        li $t1, 9
        .end reads_nothing
        .size reads_nothing, .-reads_nothing

# A loop that uses its arguments and its stack words often enough that they stay in host registers
# of their own, a3 most and a0 least, and sp among them: each in another's handed register.
        .globl loop_keeps
        .type loop_keeps, @function
        .ent loop_keeps
loop_keeps:
        li $t0, 3
        move $v0, $zero
1:      lw $t1, 16($sp)
        addu $v0, $v0, $a3
        sw $v0, 24($sp)
        xor $v0, $v0, $t1
        lw $t1, 20($sp)
        sw $a2, 24($sp)
        subu $v0, $v0, $a3
        sw $a1, 24($sp)
        addu $v0, $v0, $t1
        xor $v0, $v0, $a2
        sll $a3, $a3, 1
        addu $a2, $a2, $a3
        xor $v0, $v0, $a1
        addu $a1, $a1, $a2
        addu $v0, $v0, $a0
        addiu $t0, $t0, -1
        bnez $t0, 1b
        xor $a3, $a3, $v0
        jr $ra
        move $v1, $a3
        .end loop_keeps
        .size loop_keeps, .-loop_keeps

# Moves sp, but uses it too seldom to keep it in a host register, while five others fill every
# home of kept registers, rbp too: its call hands sp over from the register file.
        .globl sparse_sp_caller
        .type sparse_sp_caller, @function
        .ent sparse_sp_caller
sparse_sp_caller:
        move $t9, $ra
        addiu $sp, $sp, -8
        sw $a0, 16($sp)
        sw $a2, 20($sp)
        addiu $t3, $a0, 3
        addu $t4, $t3, $t3
        xor $t5, $t4, $t3
        subu $t6, $t5, $t4
        addu $t7, $t6, $t5
        xor $t3, $t3, $t7
        addu $t4, $t4, $t3
        xor $t5, $t5, $t4
        subu $t6, $t6, $t5
        addu $t7, $t7, $t6
        xor $t6, $t6, $t7
        addu $t7, $t7, $t6
        li $a1, 0x0BAD
        jal loop_keeps
        li $a3, 0x7001
        xor $v0, $v0, $t3
        addu $v0, $v0, $t4
        xor $v0, $v0, $t5
        addu $v0, $v0, $t6
        subu $v0, $v0, $t7
        xor $t6, $t6, $t7
        addu $v0, $v0, $t6
        xor $v0, $v0, $t7
        move $ra, $t9
        jr $ra
        addiu $sp, $sp, 8
        .end sparse_sp_caller
        .size sparse_sp_caller, .-sparse_sp_caller

# Moves sp by 32 and leaves it moved; its words are reached from the moved sp, which it hands on.
        .globl moves_sp
        .type moves_sp, @function
        .ent moves_sp
moves_sp:
        addiu $sp, $sp, -32
        sw $ra, 28($sp)
        sw $a0, 16($sp)
        sw $a1, 20($sp)
        jal loop_keeps
        addiu $a2, $a0, 0x33
        lw $ra, 28($sp)
        sw $v0, 0($sp)
        jr $ra
        nop
        .end moves_sp
        .size moves_sp, .-moves_sp

        .globl run_cases
        .type run_cases, @function
        .ent run_cases
run_cases:
        addiu $sp, $sp, -40
        sw $ra, 36($sp)
        sw $s0, 32($sp)
        sw $s1, 28($sp)
        la $s0, results
        li $a0, 0x11110001
        li $a1, 0x22220002
        li $a2, 0x33330003
        li $a3, 0x44440004
        jal chain_top
        addiu $a2, $a2, 0x0F00
        sw $v0, 0($s0)
        sw $v1, 4($s0)
        sw $a0, 8($s0)
        sw $a1, 12($s0)
        sw $a2, 16($s0)
        sw $a3, 20($s0)
        li $t0, 0x6006
        sw $t0, 16($sp)
        li $t0, 0x7007
        sw $t0, 20($sp)
        li $a0, 0x1001
        li $a1, 0x2002
        li $a2, 0x3003
        jal loop_keeps
        li $a3, 0x4004
        sw $v0, 24($s0)
        sw $v1, 28($s0)
        sw $a1, 32($s0)
        sw $a2, 36($s0)
        lw $t1, 24($sp)
        sw $t1, 72($s0)
        li $a0, 0x5005
        jal sparse_sp_caller
        li $a2, 0x0C0C
        sw $v0, 40($s0)
        sw $v1, 44($s0)
        move $s1, $sp
        li $a0, 0x0F0F
        jal moves_sp
        li $a1, 0x0E0E
        subu $t0, $s1, $sp
        sw $t0, 48($s0)
        lw $t1, 0($sp)
        sw $t1, 52($s0)
        lw $t1, 16($sp)
        sw $t1, 56($s0)
        sw $v1, 60($s0)
        sw $a2, 64($s0)
        sw $a3, 68($s0)
        move $sp, $s1
        lw $s1, 28($sp)
        lw $s0, 32($sp)
        lw $ra, 36($sp)
        jr $ra
        addiu $sp, $sp, 40
        .end run_cases
        .size run_cases, .-run_cases

        .data
        .align 2
results:
        .space 80
)";

std::uint32_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t index) {
    return std::uint32_t{bytes[4 * index]} << 24 | std::uint32_t{bytes[4 * index + 1]} << 16 |
           std::uint32_t{bytes[4 * index + 2]} << 8 | bytes[4 * index + 3];
}

TEST(HandedRegisters, CallsBetweenGeneratedFunctionsGiveWhatQemuGives) {
    VELM_REQUIRE_MIPS_CROSS();
    const auto program = MipsCross::build({{"handed.S", kProgram}}, MipsAbi::O32, "");
    ASSERT_FALSE(program.image.empty());
    const std::vector<std::uint8_t> expected = MipsCross::run(program, MipsAbi::O32);
    ASSERT_EQ(expected.size(), 4u * kResultWords);

    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.call("run_cases");
    const std::vector<std::uint8_t> actual = recompiled.read(program.address_of("results"), expected.size());
    for (int i = 0; i < kResultWords; ++i)
        EXPECT_EQ(word_at(actual, i), word_at(expected, i)) << "result word " << i;
    // A sp that moved by 32 tells that the caller took the callee's new one.
    EXPECT_EQ(word_at(expected, 12), 32u);

    // The same callees entered from the host, the arguments and stack words in the register file
    // and guest RAM alone.
    const guest_context chain = recompiled.call("chain_top", {0x11110001, 0x22220002, 0x33330F03, 0x44440004});
    EXPECT_EQ(static_cast<std::uint32_t>(chain.r[2]), word_at(expected, 0));
    EXPECT_EQ(static_cast<std::uint32_t>(chain.r[3]), word_at(expected, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::uint32_t>(chain.r[4 + i]), word_at(expected, 2 + i)) << "a" << i;
    recompiled.ram.write_words(velm_test::kTestStackTop + 16, {0x6006, 0x7007});
    const guest_context keeps = recompiled.call("loop_keeps", {0x1001, 0x2002, 0x3003, 0x4004});
    EXPECT_EQ(static_cast<std::uint32_t>(keeps.r[2]), word_at(expected, 6));
    EXPECT_EQ(static_cast<std::uint32_t>(keeps.r[3]), word_at(expected, 7));
    EXPECT_EQ(static_cast<std::uint32_t>(keeps.r[5]), word_at(expected, 8));
    EXPECT_EQ(static_cast<std::uint32_t>(keeps.r[6]), word_at(expected, 9));
}

// A directly entered callee that calls a host routine through the function lookup without
// touching a0-a3 first: the routine finds in the register file what the caller handed over.
enum : int { zero = 0, a0 = 4, a1 = 5, a2 = 6, a3 = 7, t9 = 25, sp = 29, ra = 31 };
constexpr std::uint32_t kRecorder = 0x00520000;
std::array<std::uint64_t, 4> recorded{};
void record_arguments(std::uint8_t*, guest_context* ctx) {
    for (int i = 0; i < 4; ++i)
        recorded[i] = ctx->r[a0 + i];
}

TEST(HandedRegisters, AHostRoutineTheCalleeCallsSeesTheHandedArguments) {
    constexpr std::uint32_t kCallee = 0x00401000;  // the program's first function
    const std::vector<std::uint32_t> callee = {
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 0xFFF8}),
        encode(InstrId::Sw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Lui, {.rt = t9, .immediate = kRecorder >> 16}),
        encode(InstrId::Jalr, {.rs = t9, .rd = ra}),
        encode(InstrId::Nop, {}),
        encode(InstrId::Lw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Jr, {.rs = ra}),
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 8}),
    };
    const std::vector<std::uint32_t> caller = {
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 0xFFF8}),
        encode(InstrId::Sw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Ori, {.rs = zero, .rt = a0, .immediate = 0xA0A0}),
        encode(InstrId::Xori, {.rs = a0, .rt = a1, .immediate = 0x0B0B}),
        encode(InstrId::Lui, {.rt = a2, .immediate = 0xC2C2}),
        mipsgen::encode_jump(InstrId::Jal, kCallee),
        encode(InstrId::Addiu, {.rs = a1, .rt = a3, .immediate = 0xFFFF}),
        encode(InstrId::Lw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Jr, {.rs = ra}),
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 8}),
    };
    const auto program = velm_test::program_of({{"callee", callee}, {"caller", caller}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.add_host_function(kRecorder, &record_arguments);
    recorded = {};
    const guest_context ctx = recompiled.call("caller");
    // By hand: 0xA0A0 ^ 0x0B0B = 0xABAB; lui 0xC2C2 sign-extends; 0xABAB - 1 = 0xABAA.
    const std::array<std::uint64_t, 4> handed = {0xA0A0, 0xABAB, 0xFFFFFFFFC2C20000, 0xABAA};
    EXPECT_EQ(recorded, handed);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ctx.r[a0 + i], handed[i]) << "a" << i;
}

}  // namespace
}  // namespace handed_registers_test
