// Every data, multiply, branch and store operation of the generator on boundary operands, against
// the same instruction run by qemu (n32: the VR4300's 64-bit registers and instructions). Each
// case loads its operands from a 32-byte slot, runs one instruction and stores what it wrote back
// into the slot; qemu and the recompiled code must leave identical slots.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "mips_cross.h"
#include "recompiled_program.h"
#include "recompiler/encoder.h"

extern "C" __attribute__((weak)) void __asan_handle_no_return();

namespace {

using mipsgen::encode;
using mipsgen::InstrId;
using velm_test::MipsAbi;
using velm_test::MipsCross;

constexpr uint64_t kIntegers[] = {0,
                                  1,
                                  0xFFFFFFFFFFFFFFFF,
                                  0xFFFFFFFF80000000,
                                  0x000000007FFFFFFF,
                                  0x8000000000000000,
                                  0x7FFFFFFFFFFFFFFF,
                                  31,
                                  32,
                                  0x123456789ABCDEF0,
                                  0xFFFFFFFFFFFFFFF9,
                                  7};

// Float operands as raw bits: zeros, ones, halves, a denormal, the largest finite value, an
// infinity and a NaN (for comparisons only).
constexpr uint32_t kSingles[] = {0x00000000, 0x80000000, 0x3F800000, 0xBFC00000, 0x40200000, 0xC0200000,
                                 0x00000001, 0x7F7FFFFF, 0x7F800000, 0x4E6E6B28, 0x3F000000, 0x40600000};
constexpr uint64_t kDoubles[] = {0x0000000000000000, 0x8000000000000000, 0x3FF0000000000000, 0xBFF8000000000000,
                                 0x4004000000000000, 0xC004000000000000, 0x0000000000000001, 0x7FEFFFFFFFFFFFFF,
                                 0x7FF0000000000000, 0x41CDCD6500000000, 0x3FE0000000000000, 0x400C000000000000};
constexpr uint32_t kSingleNan = 0x7FBFFFFF;
constexpr uint64_t kDoubleNan = 0x7FF7FFFFFFFFFFFF;

// One instruction under test: its code between loading the operands into t0/t1 (or f0/f2) and
// storing t2/t3 (or f4), and which operands it takes.
enum class Inputs {
    Words,
    Doublewords,
    Singles,
    Doubles,
    SinglesWithNan,
    DoublesWithNan,
    ConvertibleSingles,
    ConvertibleDoubles
};

struct Operation {
    std::string body;
    Inputs inputs;
    // Division by zero is architecturally unpredictable and qemu's result is not the console's;
    // the console's is checked on its own below.
    bool nonzero_divisor = false;
};

std::vector<Operation> operations() {
    std::vector<Operation> list;
    for (const char* op : {"addu", "subu", "and", "or", "xor", "nor", "slt", "sltu", "sllv", "srlv", "srav"})
        list.push_back({fmt::format("{} $t2,$t0,$t1", op), Inputs::Words});
    for (const char* op : {"daddu", "dsubu", "and", "or", "xor", "nor", "slt", "sltu", "dsllv", "dsrlv", "dsrav"})
        list.push_back({fmt::format("{} $t2,$t0,$t1", op), Inputs::Doublewords});
    for (int imm : {0, 1, -1, 0x7FFF, -0x8000}) {
        for (const char* op : {"addiu", "slti", "sltiu", "daddiu"})
            list.push_back({fmt::format("{} $t2,$t0,{}", op, imm), Inputs::Doublewords});
        for (const char* op : {"andi", "ori", "xori"})
            list.push_back({fmt::format("{} $t2,$t0,{}", op, imm & 0xFFFF), Inputs::Doublewords});
    }
    list.push_back({"lui $t2,0x8001", Inputs::Words});
    for (int sa : {0, 1, 4, 31}) {
        for (const char* op : {"sll", "srl", "sra"})
            list.push_back({fmt::format("{} $t2,$t0,{}", op, sa), Inputs::Words});
        for (const char* op : {"dsll", "dsrl", "dsra", "dsll32", "dsrl32", "dsra32"})
            list.push_back({fmt::format("{} $t2,$t0,{}", op, sa), Inputs::Doublewords});
    }
    for (const char* op : {"mult $t0,$t1", "multu $t0,$t1", "div $0,$t0,$t1", "divu $0,$t0,$t1"})
        list.push_back({fmt::format("{}\nmfhi $t2\nmflo $t3", op), Inputs::Words, op[0] == 'd'});
    for (const char* op : {"dmult $t0,$t1", "dmultu $t0,$t1", "ddiv $0,$t0,$t1", "ddivu $0,$t0,$t1"})
        list.push_back({fmt::format("{}\nmfhi $t2\nmflo $t3", op), Inputs::Doublewords, op[1] == 'd'});
    list.push_back({"mthi $t0\nmtlo $t1\nmfhi $t3\nmflo $t2", Inputs::Doublewords});
    // Branches: t2 records the delay slot and the fall-through path.
    for (const char* op : {"beq $t0,$t1", "bne $t0,$t1", "beql $t0,$t1", "bnel $t0,$t1"})
        list.push_back({fmt::format("li $t2,0\n{},1f\nori $t2,$t2,1\nori $t2,$t2,2\n1:", op), Inputs::Doublewords});
    for (const char* op : {"blez", "bgtz", "bltz", "bgez", "blezl", "bgtzl", "bltzl", "bgezl"})
        list.push_back({fmt::format("li $t2,0\n{} $t0,1f\nori $t2,$t2,1\nori $t2,$t2,2\n1:", op), Inputs::Doublewords});
    // Loads from and stores into the slot's own bytes (offset 16 holds the second operand).
    for (const char* op : {"lb", "lbu", "lh", "lhu", "lw", "lwu", "ld"}) {
        const int width = op[1] == 'b' ? 1 : op[1] == 'h' ? 2 : op[1] == 'w' ? 4 : 8;
        for (int offset = 8; offset < 16; offset += width)
            list.push_back({fmt::format("{} $t2,{}($a0)", op, offset), Inputs::Doublewords});
    }
    // The 32-bit forms merge into a register holding a 32-bit value, as the architecture defines.
    for (const char* op : {"lwl", "lwr", "ldl", "ldr"}) {
        for (int offset = 8; offset < 16; ++offset) {
            list.push_back({fmt::format("move $t2,$t0\n{} $t2,{}($a0)", op, offset),
                            op[1] == 'w' ? Inputs::Words : Inputs::Doublewords});
        }
    }
    for (const char* op : {"sb", "sh", "sw", "sd", "swl", "swr", "sdl", "sdr"}) {
        const int width = op[1] == 'b' ? 1 : op[1] == 'h' ? 2 : 8;
        const bool unaligned = op[2] == 'l' || op[2] == 'r';
        for (int offset = 8; offset < 16; offset += unaligned ? 1 : width == 8 && op[1] == 'w' ? 4 : width)
            list.push_back({fmt::format("{} $t1,{}($a0)", op, offset), Inputs::Doublewords});
    }
    for (const char* op : {"add", "sub", "mul", "div"}) {
        list.push_back({fmt::format("{}.s $f4,$f0,$f2", op), Inputs::Singles});
        list.push_back({fmt::format("{}.d $f4,$f0,$f2", op), Inputs::Doubles});
    }
    for (const char* op : {"sqrt", "abs", "neg", "mov"}) {
        list.push_back({fmt::format("{}.s $f4,$f0", op), Inputs::Singles});
        list.push_back({fmt::format("{}.d $f4,$f0", op), Inputs::Doubles});
    }
    for (const char* op : {"c.eq", "c.olt", "c.ole", "c.f"}) {
        list.push_back({fmt::format("li $t2,0\n{}.s $f0,$f2\nbc1f 1f\nnop\nli $t2,1\n1:", op), Inputs::SinglesWithNan});
        list.push_back({fmt::format("li $t2,0\n{}.d $f0,$f2\nbc1t 1f\nnop\nli $t2,1\n1:", op), Inputs::DoublesWithNan});
    }
    for (const char* op : {"cvt.w", "trunc.w", "round.w", "ceil.w", "floor.w"}) {
        list.push_back({fmt::format("{}.s $f4,$f0", op), Inputs::ConvertibleSingles});
        list.push_back({fmt::format("{}.d $f4,$f0", op), Inputs::ConvertibleDoubles});
    }
    for (const char* op : {"cvt.l.s", "cvt.d.s"})
        list.push_back({fmt::format("{} $f4,$f0", op), Inputs::ConvertibleSingles});
    for (const char* op : {"cvt.l.d", "cvt.s.d"})
        list.push_back({fmt::format("{} $f4,$f0", op), Inputs::ConvertibleDoubles});
    list.push_back({"mtc1 $t0,$f4\ncvt.s.w $f4,$f4", Inputs::Words});
    list.push_back({"mtc1 $t0,$f4\ncvt.d.w $f4,$f4", Inputs::Words});
    list.push_back({"dmtc1 $t0,$f4\ncvt.d.l $f4,$f4", Inputs::Doublewords});
    list.push_back({"dmtc1 $t0,$f4\ncvt.s.l $f4,$f4", Inputs::Doublewords});
    list.push_back({"mtc1 $t0,$f4\nmfc1 $t2,$f4\ndmfc1 $t3,$f4", Inputs::Doublewords});
    return list;
}

// Operand pairs of an input kind, as the two 64-bit words of the slot.
std::vector<std::pair<uint64_t, uint64_t>> operand_pairs(Inputs inputs) {
    std::vector<uint64_t> values;
    switch (inputs) {
        case Inputs::Words:
            for (uint64_t v : kIntegers)
                values.push_back(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))));
            break;
        case Inputs::Doublewords:
            values.assign(std::begin(kIntegers), std::end(kIntegers));
            break;
        case Inputs::Singles:
        case Inputs::SinglesWithNan:
            for (uint32_t v : kSingles)
                values.push_back(static_cast<uint64_t>(v) << 32);
            if (inputs == Inputs::SinglesWithNan)
                values.push_back(static_cast<uint64_t>(kSingleNan) << 32);
            break;
        case Inputs::Doubles:
        case Inputs::DoublesWithNan:
            values.assign(std::begin(kDoubles), std::end(kDoubles));
            if (inputs == Inputs::DoublesWithNan)
                values.push_back(kDoubleNan);
            break;
        case Inputs::ConvertibleSingles:
            for (uint32_t v : {0x40200000u, 0xC0200000u, 0x3F000000u, 0xBF000000u, 0x40600000u, 0x4E6E6B28u,
                               0xCE6E6B28u, 0x00000001u, 0x80000000u, 0x3FC00000u})
                values.push_back(static_cast<uint64_t>(v) << 32);
            break;
        case Inputs::ConvertibleDoubles:
            for (uint64_t v : {0x4004000000000000ull, 0xC004000000000000ull, 0x3FE0000000000000ull,
                               0xBFE0000000000000ull, 0x400C000000000000ull, 0x41CDCD6500000000ull,
                               0xC1CDCD6500000000ull, 0x0000000000000001ull, 0x41DFFFFFFFC00000ull})
                values.push_back(v);
            break;
    }
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (uint64_t a : values) {
        for (uint64_t b : values)
            pairs.emplace_back(a, b);
    }
    return pairs;
}

bool float_inputs(Inputs inputs) { return inputs != Inputs::Words && inputs != Inputs::Doublewords; }

TEST(GeneratorOperations, EveryOperationMatchesQemuOnBoundaryOperands) {
    VELM_REQUIRE_MIPS_CROSS();
    std::string code;
    std::string data;
    std::vector<std::string> names;
    for (const Operation& operation : operations()) {
        for (const auto& [a, b] : operand_pairs(operation.inputs)) {
            if (operation.nonzero_divisor && b == 0)
                continue;
            // Slot: operand a at 0 (and again at 8 for the loads), operand b at 16, results at 16/24.
            data += fmt::format(".dword 0x{:016X}, 0x{:016X}, 0x{:016X}, 0x{:016X}\n", a, b ^ 0x5A5A, b, ~a);
            code += float_inputs(operation.inputs) ? "ldc1 $f0,0($a0)\nldc1 $f2,16($a0)\nldc1 $f4,24($a0)\n"
                                                   : "ld $t0,0($a0)\nld $t1,16($a0)\nli $t2,0x77\nli $t3,0x66\n";
            code += operation.body + "\n";
            code += float_inputs(operation.inputs) && operation.body.find("$t2") == std::string::npos
                        ? "sdc1 $f4,24($a0)\n"
                        : "sd $t2,16($a0)\nsd $t3,24($a0)\n";
            code += "daddiu $a0,$a0,32\n";
            names.push_back(fmt::format("{} a=0x{:016X} b=0x{:016X}", operation.body, a, b));
        }
    }
    const std::string source = fmt::format(R"(
        .set noreorder
        .set noat
        .text
        .globl __start
        .ent __start
__start:
        la $a0, slots
        jal cases
        nop
        li $a0, 1
        la $a1, slots
        li $a2, {0}
        li $v0, 6001
        syscall
        li $a0, 0
        li $v0, 6058
        syscall
        .end __start
        .globl cases
        .type cases, @function
        .ent cases
cases:
{1}
        jr $ra
        nop
        .end cases
        .size cases, .-cases
        .data
        .align 3
slots:
{2}
)",
                                           32 * names.size(), code, data);
    const auto program = MipsCross::build({{"operations.S", source}}, MipsAbi::N32, "");
    ASSERT_FALSE(program.image.empty());
    const std::vector<uint8_t> expected = MipsCross::run(program, MipsAbi::N32);
    ASSERT_EQ(expected.size(), 32 * names.size());

    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    const uint32_t slots = program.address_of("slots");
    recompiled.call("cases", {guest_sext32(slots)});
    const std::vector<uint8_t> actual = recompiled.read(slots, expected.size());
    // An invalid operation (infinity - infinity, 0 x infinity, 0 / 0) gives the processor's
    // default NaN, which the host's differs from; those cases are left out (see the generator).
    auto default_nan = [&](std::size_t c) {
        const auto* result = expected.data() + 32 * c + 24;
        static constexpr uint8_t kDouble[] = {0x7F, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        static constexpr uint8_t kSingle[] = {0x7F, 0xBF, 0xFF, 0xFF};
        return std::equal(kDouble, kDouble + 8, result) || std::equal(kSingle, kSingle + 4, result + 4);
    };
    int mismatches = 0;
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (default_nan(c))
            continue;
        if (!std::equal(expected.begin() + 32 * c, expected.begin() + 32 * c + 32, actual.begin() + 32 * c) &&
            ++mismatches <= 30) {
            std::string want, got;
            for (int i = 0; i < 32; ++i) {
                want += fmt::format("{:02x}", expected[32 * c + i]);
                got += fmt::format("{:02x}", actual[32 * c + i]);
            }
            ADD_FAILURE() << names[c] << "\n  qemu       " << want << "\n  recompiled " << got;
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << names.size() << " cases";
}

// Division by zero as the console's processor leaves it: HI the dividend (extended as the
// instruction takes it, then sign-extended from 32 bits for the 32-bit forms), LO -1 for the
// unsigned forms and for a non-negative signed dividend, 1 for a negative one.
TEST(GeneratorOperations, DivisionByZeroLeavesTheConsolesResults) {
    constexpr int kA0 = 4, kA1 = 5, kV0 = 2, kV1 = 3, kRa = 31;
    const auto divide = [](InstrId id) {
        return std::vector<uint32_t>{encode(id, {.rs = kA0, .rt = kA1}), encode(InstrId::Mfhi, {.rd = kV0}),
                                     encode(InstrId::Mflo, {.rd = kV1}), encode(InstrId::Jr, {.rs = kRa}),
                                     encode(InstrId::Nop, {})};
    };
    const auto program = velm_test::program_of({{"div", divide(InstrId::Div)},
                                                {"divu", divide(InstrId::Divu)},
                                                {"ddiv", divide(InstrId::Ddiv)},
                                                {"ddivu", divide(InstrId::Ddivu)}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    struct Case {
        const char* op;
        uint64_t dividend, hi, lo;
    };
    constexpr uint64_t kMinusOne = 0xFFFFFFFFFFFFFFFF;
    const Case cases[] = {
        {"div", 0x0000000012345678, 0x0000000012345678, kMinusOne},
        {"div", 0x0000000000000000, 0x0000000000000000, kMinusOne},
        {"div", 0xFFFFFFFF80000000, 0xFFFFFFFF80000000, 1},
        {"div", 0xFFFFFFFFFFFFFFF9, 0xFFFFFFFFFFFFFFF9, 1},
        // Only the low 32 bits count: negative as a word, whatever the upper half says.
        {"div", 0x0000000087654321, 0xFFFFFFFF87654321, 1},
        {"div", 0xABCDEF0012345678, 0x0000000012345678, kMinusOne},
        {"divu", 0x0000000012345678, 0x0000000012345678, kMinusOne},
        {"divu", 0xFFFFFFFF87654321, 0xFFFFFFFF87654321, kMinusOne},
        {"divu", 0x0000000087654321, 0xFFFFFFFF87654321, kMinusOne},
        {"ddiv", 0x123456789ABCDEF0, 0x123456789ABCDEF0, kMinusOne},
        {"ddiv", 0x0000000080000000, 0x0000000080000000, kMinusOne},
        {"ddiv", 0x8000000000000000, 0x8000000000000000, 1},
        {"ddiv", 0xFFFFFFFF80000000, 0xFFFFFFFF80000000, 1},
        {"ddivu", 0x8000000000000000, 0x8000000000000000, kMinusOne},
        {"ddivu", 0x0000000000000007, 0x0000000000000007, kMinusOne},
    };
    for (const Case& c : cases) {
        const guest_context ctx = recompiled.call(c.op, {c.dividend, 0});
        EXPECT_EQ(ctx.r[kV0], c.hi) << c.op << " " << std::hex << c.dividend;
        EXPECT_EQ(ctx.r[kV1], c.lo) << c.op << " " << std::hex << c.dividend;
    }
}

// A loop whose registers live in host registers calls a function that reads and changes them in
// the register file: the caller's values reach the callee, and the callee's changes come back.
TEST(GeneratorOperations, RegistersKeptInHostRegistersMeetTheRegisterFileAroundCalls) {
    constexpr int kV0 = 2, kT0 = 8, kT1 = 9, kS0 = 16, kRa = 31;
    constexpr uint32_t kLoop = 0x00401008;
    constexpr uint32_t kCallee = 0x00401030;
    const std::vector<uint32_t> caller = {
        encode(InstrId::Addiu, {.rt = kT0, .immediate = 5}),
        encode(InstrId::Addiu, {.rt = kS0, .immediate = 0}),
        mipsgen::encode_jump(InstrId::Jal, kCallee),  // kLoop
        encode(InstrId::Nop, {}),
        encode(InstrId::Addu, {.rs = kS0, .rt = kV0, .rd = kS0}),
        encode(InstrId::Subu, {.rs = kS0, .rt = kT0, .rd = kS0}),
        encode(InstrId::Addiu, {.rs = kT0, .rt = kT0, .immediate = 0xFFFF}),
        mipsgen::encode_branch(InstrId::Bne, kT0, 0, kLoop + 20, kLoop),
        encode(InstrId::Nop, {}),
        encode(InstrId::Addu, {.rs = kS0, .rt = kT1, .rd = kV0}),
        encode(InstrId::Jr, {.rs = kRa}),
        encode(InstrId::Nop, {}),
    };
    const std::vector<uint32_t> callee = {
        encode(InstrId::Addu, {.rs = kS0, .rt = kT0, .rd = kV0}),
        encode(InstrId::Addiu, {.rs = kS0, .rt = kS0, .immediate = 1}),
        encode(InstrId::Addiu, {.rt = kT1, .immediate = 7}),
        encode(InstrId::Jr, {.rs = kRa}),
        encode(InstrId::Nop, {}),
    };
    const auto program = velm_test::program_of({{"caller", caller}, {"callee", callee}});
    ASSERT_EQ(program.functions.at("callee").vram, kCallee);
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    // By hand, t0 from 5 down to 1: the callee makes v0 = s0 + t0 and s0 + 1, the caller
    // s0 + v0 - t0: s0 goes 1, 3, 7, 15, 31.
    const guest_context ctx = recompiled.call("caller", {});
    EXPECT_EQ(ctx.r[kS0], 31u);
    EXPECT_EQ(ctx.r[kT0], 0u);
    EXPECT_EQ(ctx.r[kT1], 7u);
    EXPECT_EQ(ctx.r[kV0], 38u);
}

// A guest address is the low 32 bits of base + offset, sign-extended, whatever the upper half of a
// 64-bit base register holds and wherever the sum crosses 2^31: by the VR4300's 32-bit addressing.
TEST(GeneratorOperations, GuestAddressesWrapToThirtyTwoBits) {
    constexpr int kA0 = 4, kA1 = 5, kA2 = 6, kA3 = 7, kV0 = 2, kV1 = 3, kRa = 31;
    const auto program = velm_test::program_of({{"access",
                                                 {encode(InstrId::Lw, {.rs = kA0, .rt = kV0, .immediate = 0x10}),
                                                  encode(InstrId::Lw, {.rs = kA1, .rt = kV1, .immediate = 0xFFF0}),
                                                  encode(InstrId::Sw, {.rs = kA3, .rt = kA2, .immediate = 8}),
                                                  encode(InstrId::Jr, {.rs = kRa}), encode(InstrId::Nop, {})}}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.ram.write_words(0x80000008, {0x0A0B0C0D, 0x11111111});
    recompiled.ram.write_words(0x80000110, {0x1A1B1C1D});
    recompiled.ram.write_words(0x800003F0, {0x2A2B2C2D});
    struct Case {
        uint64_t a0, a1, a3;
        uint32_t store_at;
        uint64_t v0, v1;
    };
    const Case cases[] = {
        // 0x7FFFFFF8 + 0x10 and 0x7FFFFFFC + 8 cross 2^31 from a base that is not sign-extended.
        {0x000000007FFFFFF8, 0x1234567880000400, 0x000000007FFFFFFC, 0x80000004, 0x000000000A0B0C0D,
         0x000000002A2B2C2D},
        // The upper half of the base never counts.
        {0x0000000180000100, 0xFFFFFFFF80000400, 0xABCDEF0080000114, 0x8000011C, 0x000000001A1B1C1D,
         0x000000002A2B2C2D},
    };
    for (const Case& c : cases) {
        recompiled.ram.write_words(c.store_at, {0});
        const guest_context ctx = recompiled.call("access", {c.a0, c.a1, 0xFFFFFFFF9A8B7C6D, c.a3});
        EXPECT_EQ(ctx.r[kV0], c.v0) << std::hex << c.a0;
        EXPECT_EQ(ctx.r[kV1], c.v1) << std::hex << c.a1;
        EXPECT_EQ(recompiled.ram.read_words(c.store_at, 1)[0], 0x9A8B7C6Du) << std::hex << c.a3;
    }
}

// A load or store based on a register a lui wrote reaches the byte the register would, of every
// width, and the register's later values count once it is written again, a call returns, a loop's
// back edge comes round or a branch's way that did not write it goes on: each word read at a stale
// address is one of its own.
TEST(GeneratorOperations, AccessesFromALuiBaseSeeTheRegistersValue) {
    constexpr int kV0 = 2, kV1 = 3, kA0 = 4, kA2 = 6, kA3 = 7, kT0 = 8, kT1 = 9, kT2 = 10, kT3 = 11, kT4 = 12, kT5 = 13,
                  kT6 = 14, kT7 = 15, kS2 = 18, kT8 = 24, kT9 = 25, kRa = 31;
    constexpr uint32_t kBump = 0x00401000;  // program_of lays functions out from here, in order
    constexpr uint32_t kAccess = kBump + 12;
    constexpr uint32_t kLoop = kAccess + 4 * 19;
    const std::vector<uint32_t> access = {
        encode(InstrId::Lui, {.rt = kT0, .immediate = 0x8000}),
        encode(InstrId::Lw, {.rs = kT0, .rt = kV0, .immediate = 0x110}),
        encode(InstrId::Lh, {.rs = kT0, .rt = kV1, .immediate = 0x116}),
        encode(InstrId::Lb, {.rs = kT0, .rt = kA2, .immediate = 0x111}),
        encode(InstrId::Lhu, {.rs = kT0, .rt = kA3, .immediate = 0x116}),
        encode(InstrId::Lbu, {.rs = kT0, .rt = kT5, .immediate = 0x111}),
        encode(InstrId::Sw, {.rs = kT0, .rt = kA0, .immediate = 0x200}),
        encode(InstrId::Sh, {.rs = kT0, .rt = kA0, .immediate = 0x206}),
        encode(InstrId::Sb, {.rs = kT0, .rt = kA0, .immediate = 0x209}),
        encode(InstrId::Addiu, {.rs = kT0, .rt = kT0, .immediate = 0x100}),
        encode(InstrId::Lw, {.rs = kT0, .rt = kT2, .immediate = 0x10}),
        encode(InstrId::Lui, {.rt = kT1, .immediate = 0x8000}),
        mipsgen::encode_jump(InstrId::Jal, kBump),
        encode(InstrId::Nop, {}),
        encode(InstrId::Lw, {.rs = kT1, .rt = kT8, .immediate = 0x110}),
        encode(InstrId::Lui, {.rt = kT3, .immediate = 0x8000}),
        encode(InstrId::Lui, {.rt = kT7, .immediate = 0x8000}),
        encode(InstrId::Addiu, {.rs = kT7, .rt = kT7, .immediate = 12}),
        encode(InstrId::Addu, {.rd = kT6}),
        encode(InstrId::Lw, {.rs = kT3, .rt = kT4, .immediate = 0x110}),  // kLoop
        encode(InstrId::Addu, {.rs = kT6, .rt = kT4, .rd = kT6}),
        encode(InstrId::Addiu, {.rs = kT3, .rt = kT3, .immediate = 4}),
        mipsgen::encode_branch(InstrId::Bne, kT3, kT7, kAccess + 4 * 22, kLoop),
        encode(InstrId::Nop, {}),
        encode(InstrId::Lui, {.rt = kT9, .immediate = 0x8000}),
        encode(InstrId::Addiu, {.rs = kT9, .rt = kT9, .immediate = 4}),
        mipsgen::encode_branch(InstrId::Beql, kA0, 0, kAccess + 4 * 26, kAccess + 4 * 29),
        encode(InstrId::Lui, {.rt = kT9, .immediate = 0x8000}),  // taken way only
        encode(InstrId::Lw, {.rs = kT9, .rt = kS2, .immediate = 0x110}),
        encode(InstrId::Jr, {.rs = kRa}),
        encode(InstrId::Nop, {})};
    const auto program = velm_test::program_of(
        {{"bump",
          {encode(InstrId::Jr, {.rs = kRa}), encode(InstrId::Addiu, {.rs = kT1, .rt = kT1, .immediate = 4}),
           encode(InstrId::Nop, {})}},
         {"access", access}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.ram.write_words(0x80000010, {0x0BADF00D});
    recompiled.ram.write_words(0x80000110, {0x1A9B1C1D, 0x2A2B8C2D, 0x3A3B3C3D});
    recompiled.ram.write_words(0x80000200, {0, 0, 0});
    const guest_context ctx = recompiled.call("access", {0x11223344});
    EXPECT_EQ(ctx.r[kV0], 0x1A9B1C1Du);
    EXPECT_EQ(ctx.r[kV1], 0xFFFFFFFFFFFF8C2Du);
    EXPECT_EQ(ctx.r[kA2], 0xFFFFFFFFFFFFFF9Bu);
    EXPECT_EQ(ctx.r[kA3], 0x8C2Du);
    EXPECT_EQ(ctx.r[kT5], 0x9Bu);
    EXPECT_EQ(recompiled.ram.read_words(0x80000200, 3), (std::vector<uint32_t>{0x11223344, 0x3344, 0x440000}));
    EXPECT_EQ(ctx.r[kT2], 0x1A9B1C1Du) << "read after the base was written";
    EXPECT_EQ(ctx.r[kT8], 0x2A2B8C2Du) << "read after a call wrote the base";
    EXPECT_EQ(ctx.r[kT6], 0x7F01E487u) << "the loop's sum of the three words";
    EXPECT_EQ(ctx.r[kS2], 0x2A2B8C2Du) << "read past a branch-likely whose slot alone wrote the base";
}

// Whether AddressSanitizer's run-time is in the program: it is linked into a program whose tests'
// own code is not instrumented too, so the compiler's macro for it cannot tell.
bool address_sanitizer_linked() { return __asan_handle_no_return != nullptr; }

// A doubleword store at the last word of the guest's 4 GiB reaches 4 bytes past the host's
// reservation of it: the store faults instead of writing there.
TEST(GeneratorOperationsDeathTest, ADoublewordStoreAtTheLastGuestWordFaults) {
    constexpr int kA0 = 4, kA1 = 5, kRa = 31;
    const auto program = velm_test::program_of(
        {{"store",
          {encode(InstrId::Sd, {.rs = kA0, .rt = kA1}), encode(InstrId::Jr, {.rs = kRa}), encode(InstrId::Nop, {})}}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    if (address_sanitizer_linked()) {
        // AddressSanitizer takes the fault itself, reports it and exits.
        EXPECT_DEATH(recompiled.call("store", {guest_sext32(0x7FFFFFFC), 0x0123456789ABCDEF}),
                     "SEGV on unknown address");
    } else {
        EXPECT_EXIT(recompiled.call("store", {guest_sext32(0x7FFFFFFC), 0x0123456789ABCDEF}),
                    testing::KilledBySignal(SIGSEGV), "");
    }
}

}  // namespace
