#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "mips_toolchain.h"
#include "recompiler/instruction.h"

namespace {

using mipsgen::InstrId;
using velm_test::MipsToolchain;

struct AssemblerCase {
    const char* source;
    InstrId id;  // what the decoder must report for the word the assembler made
};

// Every instruction the decoder knows, as assembler input. "back" is the first word of the
// program and "ahead" lies behind the last case, so branches go both ways.
const std::vector<AssemblerCase> kCases = {
    {"sll $t0,$t1,4", InstrId::Sll},
    {"sll $0,$0,0", InstrId::Nop},
    {"sll $0,$0,1", InstrId::Sll},
    {"srl $t0,$t1,31", InstrId::Srl},
    {"sra $t0,$t1,4", InstrId::Sra},
    {"sllv $t0,$t1,$t2", InstrId::Sllv},
    {"srlv $t0,$t1,$t2", InstrId::Srlv},
    {"srav $t0,$t1,$t2", InstrId::Srav},
    {"jr $t9", InstrId::Jr},
    {"jr $ra", InstrId::Jr},
    {"jalr $ra,$t9", InstrId::Jalr},
    {"jalr $v0,$t9", InstrId::Jalr},
    {"syscall", InstrId::Syscall},
    {"syscall 5", InstrId::Syscall},
    {"break", InstrId::Break},
    {"break 7", InstrId::Break},
    {"break 7,3", InstrId::Break},
    {"sync", InstrId::Sync},
    {"mfhi $t0", InstrId::Mfhi},
    {"mthi $t1", InstrId::Mthi},
    {"mflo $t0", InstrId::Mflo},
    {"mtlo $t1", InstrId::Mtlo},
    {"dsllv $t0,$t1,$t2", InstrId::Dsllv},
    {"dsrlv $t0,$t1,$t2", InstrId::Dsrlv},
    {"dsrav $t0,$t1,$t2", InstrId::Dsrav},
    {"mult $a0,$a1", InstrId::Mult},
    {"multu $a0,$a1", InstrId::Multu},
    {"div $0,$a0,$a1", InstrId::Div},
    {"divu $0,$a0,$a1", InstrId::Divu},
    {"dmult $a0,$a1", InstrId::Dmult},
    {"dmultu $a0,$a1", InstrId::Dmultu},
    {"ddiv $0,$a0,$a1", InstrId::Ddiv},
    {"ddivu $0,$a0,$a1", InstrId::Ddivu},
    {"add $t0,$t1,$t2", InstrId::Add},
    {"addu $t0,$t1,$t2", InstrId::Addu},
    {"sub $t0,$t1,$t2", InstrId::Sub},
    {"sub $t0,$0,$t2", InstrId::Sub},
    {"subu $t0,$t1,$t2", InstrId::Subu},
    {"subu $t0,$0,$t1", InstrId::Negu},
    {"and $t0,$t1,$t2", InstrId::And},
    {"or $t0,$t1,$t2", InstrId::Or},
    {"or $t0,$t1,$0", InstrId::Or},  // move is not reported
    {"xor $t0,$t1,$t2", InstrId::Xor},
    {"nor $t0,$t1,$t2", InstrId::Nor},
    {"nor $t0,$t1,$0", InstrId::Nor},  // not is not reported
    {"slt $t0,$t1,$t2", InstrId::Slt},
    {"sltu $t0,$t1,$t2", InstrId::Sltu},
    {"dadd $t0,$t1,$t2", InstrId::Dadd},
    {"daddu $t0,$t1,$t2", InstrId::Daddu},
    {"dsub $t0,$t1,$t2", InstrId::Dsub},
    {"dsubu $t0,$t1,$t2", InstrId::Dsubu},
    {"dsubu $t0,$0,$t1", InstrId::Dsubu},
    {"tge $a0,$a1", InstrId::Tge},
    {"tgeu $a0,$a1", InstrId::Tgeu},
    {"tlt $a0,$a1", InstrId::Tlt},
    {"tltu $a0,$a1", InstrId::Tltu},
    {"teq $a0,$a1", InstrId::Teq},
    {"teq $a0,$a1,7", InstrId::Teq},
    {"tne $a0,$a1", InstrId::Tne},
    {"dsll $t0,$t1,31", InstrId::Dsll},
    {"dsrl $t0,$t1,1", InstrId::Dsrl},
    {"dsra $t0,$t1,2", InstrId::Dsra},
    {"dsll32 $t0,$t1,31", InstrId::Dsll32},
    {"dsrl32 $t0,$t1,0", InstrId::Dsrl32},
    {"dsra32 $t0,$t1,5", InstrId::Dsra32},
    {"bltz $a0,back", InstrId::Bltz},
    {"bgez $a0,ahead", InstrId::Bgez},
    {"bltzl $a0,back", InstrId::Bltzl},
    {"bgezl $a0,ahead", InstrId::Bgezl},
    {"tgei $a0,-5", InstrId::Tgei},
    {"tgeiu $a0,5", InstrId::Tgeiu},
    {"tlti $a0,-32768", InstrId::Tlti},
    {"tltiu $a0,32767", InstrId::Tltiu},
    {"teqi $a0,1", InstrId::Teqi},
    {"tnei $a0,2", InstrId::Tnei},
    {"bltzal $a0,back", InstrId::Bltzal},
    {"bgezal $a0,ahead", InstrId::Bgezal},
    {"bgezal $0,ahead", InstrId::Bgezal},  // bal is not reported
    {"bltzall $a0,back", InstrId::Bltzall},
    {"bgezall $a0,ahead", InstrId::Bgezall},
    {"j 0x80001234", InstrId::J},
    {"jal 0x8FFFFFFC", InstrId::Jal},
    {"beq $0,$0,back", InstrId::B},
    {"beq $a0,$0,ahead", InstrId::Beq},  // beqz is not reported
    {"beq $a0,$a1,back", InstrId::Beq},
    {"bne $a0,$0,ahead", InstrId::Bne},  // bnez is not reported
    {"blez $a0,back", InstrId::Blez},
    {"bgtz $a0,ahead", InstrId::Bgtz},
    {"beql $a0,$a1,back", InstrId::Beql},
    {"beql $0,$0,back", InstrId::Beql},
    {"bnel $a0,$a1,ahead", InstrId::Bnel},
    {"blezl $a0,back", InstrId::Blezl},
    {"bgtzl $a0,ahead", InstrId::Bgtzl},
    {"addi $t0,$t1,-1", InstrId::Addi},
    {"addiu $sp,$sp,-32", InstrId::Addiu},
    {"addiu $t0,$0,5", InstrId::Addiu},  // li is not reported
    {"slti $t0,$t1,-32768", InstrId::Slti},
    {"sltiu $t0,$t1,-1", InstrId::Sltiu},
    {"andi $t0,$t1,0xffff", InstrId::Andi},
    {"ori $t0,$t1,0x8000", InstrId::Ori},
    {"xori $t0,$t1,1", InstrId::Xori},
    {"lui $a0,0x8001", InstrId::Lui},
    {"daddi $t0,$t1,-2", InstrId::Daddi},
    {"daddiu $t0,$t1,32767", InstrId::Daddiu},
    {"ldl $t0,-1($a0)", InstrId::Ldl},
    {"ldr $t0,6($a0)", InstrId::Ldr},
    {"lb $t0,-32768($a0)", InstrId::Lb},
    {"lh $t0,2($a0)", InstrId::Lh},
    {"lwl $t0,3($a0)", InstrId::Lwl},
    {"lw $t7,16($a0)", InstrId::Lw},
    {"lbu $t0,1($a0)", InstrId::Lbu},
    {"lhu $t0,32766($a0)", InstrId::Lhu},
    {"lwr $t0,0($a0)", InstrId::Lwr},
    {"lwu $t0,4($a0)", InstrId::Lwu},
    {"sb $t0,1($a0)", InstrId::Sb},
    {"sh $t0,2($a0)", InstrId::Sh},
    {"swl $t0,3($a0)", InstrId::Swl},
    {"sw $ra,28($sp)", InstrId::Sw},
    {"sdl $t0,0($a0)", InstrId::Sdl},
    {"sdr $t0,7($a0)", InstrId::Sdr},
    {"swr $t0,0($a0)", InstrId::Swr},
    {"cache 0x10,0($a0)", InstrId::Cache},
    {"ll $t0,0($a0)", InstrId::Ll},
    {"lwc1 $f1,4($a0)", InstrId::Lwc1},
    {"lld $t0,8($a0)", InstrId::Lld},
    {"ldc1 $f2,-8($sp)", InstrId::Ldc1},
    {"ld $t0,8($a0)", InstrId::Ld},
    {"sc $t0,0($a0)", InstrId::Sc},
    {"swc1 $f31,4($a0)", InstrId::Swc1},
    {"scd $t0,0($a0)", InstrId::Scd},
    {"sdc1 $f2,-8($sp)", InstrId::Sdc1},
    {"sd $t0,16($sp)", InstrId::Sd},
    {"mfc0 $t0,$12", InstrId::Mfc0},
    {"mfc0 $t0,$9", InstrId::Mfc0},
    {"mfc0 $t0,$7", InstrId::Mfc0},
    {"dmfc0 $t0,$14", InstrId::Dmfc0},
    {"mtc0 $t0,$12", InstrId::Mtc0},
    {"dmtc0 $t0,$30", InstrId::Dmtc0},
    {"tlbr", InstrId::Tlbr},
    {"tlbwi", InstrId::Tlbwi},
    {"tlbwr", InstrId::Tlbwr},
    {"tlbp", InstrId::Tlbp},
    {"eret", InstrId::Eret},
    {"mfc1 $t0,$f3", InstrId::Mfc1},
    {"dmfc1 $t0,$f2", InstrId::Dmfc1},
    {"cfc1 $t0,$31", InstrId::Cfc1},
    {"cfc1 $t0,$0", InstrId::Cfc1},
    {"cfc1 $t0,$5", InstrId::Cfc1},
    {"mtc1 $t0,$f3", InstrId::Mtc1},
    {"dmtc1 $t0,$f2", InstrId::Dmtc1},
    {"ctc1 $t0,$31", InstrId::Ctc1},
    {"bc1f back", InstrId::Bc1f},
    {"bc1t ahead", InstrId::Bc1t},
    {"bc1fl back", InstrId::Bc1fl},
    {"bc1tl ahead", InstrId::Bc1tl},
// clang-format off
#define FLOAT_CASES(P, p)                                  \
  {"add." p " $f0,$f2,$f4", InstrId::Add##P},              \
  {"sub." p " $f6,$f8,$f10", InstrId::Sub##P},             \
  {"mul." p " $f12,$f14,$f16", InstrId::Mul##P},           \
  {"div." p " $f18,$f20,$f30", InstrId::Div##P},           \
  {"sqrt." p " $f0,$f2", InstrId::Sqrt##P},                \
  {"abs." p " $f0,$f2", InstrId::Abs##P},                  \
  {"mov." p " $f4,$f6", InstrId::Mov##P},                  \
  {"neg." p " $f0,$f30", InstrId::Neg##P},                 \
  {"round.l." p " $f0,$f2", InstrId::RoundL##P},           \
  {"trunc.l." p " $f0,$f2", InstrId::TruncL##P},           \
  {"ceil.l." p " $f0,$f2", InstrId::CeilL##P},             \
  {"floor.l." p " $f0,$f2", InstrId::FloorL##P},           \
  {"round.w." p " $f0,$f2", InstrId::RoundW##P},           \
  {"trunc.w." p " $f0,$f2", InstrId::TruncW##P},           \
  {"ceil.w." p " $f0,$f2", InstrId::CeilW##P},             \
  {"floor.w." p " $f0,$f2", InstrId::FloorW##P},           \
  {"c.f." p " $f0,$f2", InstrId::CF##P},                   \
  {"c.un." p " $f0,$f2", InstrId::CUn##P},                 \
  {"c.eq." p " $f2,$f4", InstrId::CEq##P},                 \
  {"c.ueq." p " $f0,$f2", InstrId::CUeq##P},               \
  {"c.olt." p " $f0,$f2", InstrId::COlt##P},               \
  {"c.ult." p " $f0,$f2", InstrId::CUlt##P},               \
  {"c.ole." p " $f0,$f2", InstrId::COle##P},               \
  {"c.ule." p " $f0,$f2", InstrId::CUle##P},               \
  {"c.sf." p " $f0,$f2", InstrId::CSf##P},                 \
  {"c.ngle." p " $f0,$f2", InstrId::CNgle##P},             \
  {"c.seq." p " $f0,$f2", InstrId::CSeq##P},               \
  {"c.ngl." p " $f0,$f2", InstrId::CNgl##P},               \
  {"c.lt." p " $f0,$f2", InstrId::CLt##P},                 \
  {"c.nge." p " $f0,$f2", InstrId::CNge##P},               \
  {"c.le." p " $f0,$f2", InstrId::CLe##P},                 \
  {"c.ngt." p " $f0,$f2", InstrId::CNgt##P}
    FLOAT_CASES(S, "s"),
    FLOAT_CASES(D, "d"),
#undef FLOAT_CASES
    // clang-format on
    {"cvt.d.s $f0,$f2", InstrId::CvtDS},
    {"cvt.w.s $f0,$f2", InstrId::CvtWS},
    {"cvt.l.s $f0,$f2", InstrId::CvtLS},
    {"cvt.s.d $f0,$f2", InstrId::CvtSD},
    {"cvt.w.d $f0,$f2", InstrId::CvtWD},
    {"cvt.l.d $f0,$f2", InstrId::CvtLD},
    {"cvt.s.w $f0,$f2", InstrId::CvtSW},
    {"cvt.d.w $f0,$f2", InstrId::CvtDW},
    {"cvt.s.l $f0,$f2", InstrId::CvtSL},
    {"cvt.d.l $f0,$f2", InstrId::CvtDL},
};

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// objdump without aliases still writes neg, dneg, dnegu and dli, which the decoder reports as the
// instructions they stand for, and writes nop and b, which the decoder reports, as theirs.
std::string as_decoder_reports(const std::string& text) {
    const std::size_t tab = text.find('\t');
    const std::string name = text.substr(0, tab);
    const std::string operands = tab == std::string::npos ? "" : text.substr(tab + 1);
    const std::size_t comma = operands.find(',');
    const std::string first = operands.substr(0, comma);
    const std::string rest = comma == std::string::npos ? "" : operands.substr(comma + 1);
    if (text == "sll\tzero,zero,0x0")
        return "nop";
    if (starts_with(text, "beq\tzero,zero,"))
        return "b\t" + text.substr(std::string("beq\tzero,zero,").size());
    if (name == "neg" || name == "dneg" || name == "dnegu") {
        return (name == "neg" ? "sub" : name == "dneg" ? "dsub" : "dsubu") + ("\t" + first) + ",zero," + rest;
    }
    if (name == "dli")
        return "ori\t" + first + ",zero," + rest;
    return text;
}

// Encodings objdump accepts that the console's processor does not have: coprocessor 0 control
// moves, generic coprocessor operations (objdump's "c0" and "c1" for any function it does not
// know), jalx of the MIPS16 extension and sync with a sync type.
bool absent_on_vr4300(const std::string& text) {
    for (const char* prefix : {"cfc0\t", "ctc0\t", "c0\t", "c1\t", "jalx\t", "sync."}) {
        if (starts_with(text, prefix))
            return true;
    }
    return false;
}

std::string program_of(const std::vector<std::string>& lines) {
    std::string source = "back:\n";
    for (const std::string& line : lines)
        source += line + "\n";
    return source + "ahead:\n";
}

TEST(DecoderAgainstAssembler, EveryInstructionHasItsIdFieldsAndTarget) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    std::vector<std::string> lines;
    for (const AssemblerCase& c : kCases)
        lines.emplace_back(c.source);
    const auto program = MipsToolchain::assemble(program_of(lines));
    ASSERT_GE(program.words.size(), kCases.size());

    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const auto& reference = program.words[i];
        const mipsgen::Instruction decoded = mipsgen::decode(reference.word, reference.vram);
        SCOPED_TRACE(testing::Message() << kCases[i].source << " = 0x" << std::hex << reference.word);
        EXPECT_EQ(decoded.mnemonic(), mipsgen::mnemonic(kCases[i].id));
        EXPECT_EQ(decoded.text(), as_decoder_reports(reference.text));
    }
}

TEST(DecoderAgainstAssembler, CasesCoverEveryInstructionId) {
    std::set<InstrId> covered;
    for (const AssemblerCase& c : kCases)
        covered.insert(c.id);
    for (std::size_t i = 1; i < mipsgen::kInstrIdCount; ++i) {
        const auto id = static_cast<InstrId>(i);
        EXPECT_TRUE(covered.count(id)) << mipsgen::mnemonic(id) << " has no assembler case";
    }
}

TEST(DecoderAgainstAssembler, BranchAndJumpTargetsFollowTheDelaySlot) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // At the top of a 256 MiB region: j takes its region from the delay slot, not from itself.
    const auto program =
        MipsToolchain::assemble("nop\nhere: beq $a0,$a1,here\nj 0x90000010\nbc1t there\nthere: nop", 0x8FFFFFF4);
    ASSERT_GE(program.words.size(), 5u);
    const auto branch = mipsgen::decode(program.words[1].word, program.words[1].vram);
    const auto jump = mipsgen::decode(program.words[2].word, program.words[2].vram);
    const auto fp_branch = mipsgen::decode(program.words[3].word, program.words[3].vram);
    EXPECT_TRUE(branch.is_branch());
    EXPECT_EQ(branch.target(), 0x8FFFFFF8u);
    EXPECT_TRUE(jump.is_jump());
    EXPECT_FALSE(jump.is_branch());
    EXPECT_EQ(jump.target(), 0x90000010u);
    EXPECT_EQ(fp_branch.target(), 0x90000004u);
    EXPECT_EQ(jump.text(), program.words[2].text);
}

TEST(DecoderAgainstAssembler, ArbitraryWordsDecodeAsObjdumpDecodesThem) {
    VELM_REQUIRE_MIPS_TOOLCHAIN();
    // Encodings near every known instruction (one bit of its fields flipped) and plain random words:
    // the decoder must refuse exactly what the reference refuses. COP2 and COP3 do not exist on the
    // console's processor, so their opcodes are left out of the comparison.
    std::vector<std::string> lines;
    for (const AssemblerCase& c : kCases)
        lines.emplace_back(c.source);
    const auto known = MipsToolchain::assemble(program_of(lines));
    std::mt19937 random(11);
    std::vector<uint32_t> samples;
    for (const auto& w : known.words) {
        for (int bit = 0; bit < 26; ++bit)
            samples.push_back(w.word ^ (1u << bit));
    }
    for (int i = 0; i < 4000; ++i)
        samples.push_back(random());
    // COP2, COP3 and their loads and stores.
    const std::set<uint32_t> absent_coprocessors = {0x12, 0x13, 0x32, 0x33, 0x36, 0x3A, 0x3B, 0x3E};
    std::vector<uint32_t> compared;
    std::string source;
    for (uint32_t word : samples) {
        if (absent_coprocessors.count(word >> 26))
            continue;
        compared.push_back(word);
        source += ".word " + std::to_string(word) + "\n";
    }
    const auto program = MipsToolchain::assemble(source, 0x80000000);
    ASSERT_GE(program.words.size(), compared.size());
    int mismatches = 0;
    for (const auto& reference : program.words) {
        const auto decoded = mipsgen::decode(reference.word, reference.vram);
        const bool refused = starts_with(reference.text, ".word") || absent_on_vr4300(reference.text);
        const std::string expected =
            refused ? fmt::format(".word\t0x{:x}", reference.word) : as_decoder_reports(reference.text);
        const std::string actual = decoded.text();
        if (expected != actual && ++mismatches <= 40) {
            ADD_FAILURE() << "0x" << std::hex << reference.word << ": objdump '" << expected << "', decoder '" << actual
                          << "'";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Decoder, EveryWordOfEachOpcodeDecodesWithoutFault) {
    // Totality: the function fields of every opcode, with the other fields set and clear.
    for (uint32_t opcode = 0; opcode < 64; ++opcode) {
        for (uint32_t low = 0; low < (1u << 11); ++low) {
            for (uint32_t fill : {0u, 0x001F0000u, 0x03E00000u, 0x03FF0000u}) {
                const uint32_t word = opcode << 26 | fill | low;
                const auto decoded = mipsgen::decode(word, 0x80000000);
                EXPECT_FALSE(decoded.mnemonic().empty());
                if (!decoded.is_known()) {
                    EXPECT_EQ(decoded.text(), fmt::format(".word\t0x{:x}", word));
                }
            }
        }
    }
}

TEST(Decoder, WritesRdOrRtFollowsTheInstruction) {
    struct Case {
        uint32_t word;
        bool writes_rd;
        bool writes_rt;
    };
    const Case cases[] = {
        {0x01095021, true, false},   // addu t2,t0,t1
        {0x0320f809, true, false},   // jalr t9 (writes ra through rd)
        {0x00004010, true, false},   // mfhi t0
        {0x27bdffe0, false, true},   // addiu sp,sp,-32
        {0x3c048001, false, true},   // lui a0,0x8001
        {0x8c8f0010, false, true},   // lw t7,16(a0)
        {0xe0880000, false, true},   // sc t0,0(a0): rt receives the success flag
        {0x44081000, false, true},   // mfc1 t0,$f2
        {0xafbf001c, false, false},  // sw ra,28(sp)
        {0xc4810004, false, false},  // lwc1 $f1,4(a0): a float register, not rt
        {0x0c00048d, false, false},  // jal: the rd bits are part of the target
        {0x00850018, false, false},  // mult a0,a1
        {0x46041000, false, false},  // add.s
    };
    for (const Case& c : cases) {
        const auto decoded = mipsgen::decode(c.word, 0x80000000);
        SCOPED_TRACE(decoded.text());
        EXPECT_EQ(decoded.writes_rd(), c.writes_rd);
        EXPECT_EQ(decoded.writes_rt(), c.writes_rt);
    }
}

TEST(Decoder, TextReplacesTheImmediateOrTargetWhenAsked) {
    EXPECT_EQ(mipsgen::decode(0x10850003, 0x80000010).text("L_80000020"), "beq\ta0,a1,L_80000020");
    EXPECT_EQ(mipsgen::decode(0x0c00048d, 0x80000000).text("0x80001234"), "jal\t0x80001234");
    EXPECT_EQ(mipsgen::decode(0x3c048001, 0x80000000).text("%hi(sym)"), "lui\ta0,%hi(sym)");
    EXPECT_EQ(mipsgen::decode(0x8c8f0010, 0x80000000).text("%lo(sym)"), "lw\tt7,%lo(sym)(a0)");
    EXPECT_EQ(mipsgen::decode(0x01095021, 0x80000000).text("ignored"), "addu\tt2,t0,t1");
}

TEST(Decoder, FieldsAreTheRawBitRanges) {
    EXPECT_EQ(mipsgen::decode(0x7C000000, 0).id(), InstrId::Unknown);  // a reserved opcode
    const auto fields = mipsgen::decode(0x46A41A85, 0);                // bits chosen so that every field differs
    EXPECT_EQ(fields.rs(), 0x15);
    EXPECT_EQ(fields.rt(), 4);
    EXPECT_EQ(fields.rd(), 3);
    EXPECT_EQ(fields.sa(), 0xA);
    EXPECT_EQ(fields.fd(), 0xA);
    EXPECT_EQ(fields.fs(), 3);
    EXPECT_EQ(fields.ft(), 4);
    EXPECT_EQ(fields.cop1_control_register(), 3);
    EXPECT_EQ(fields.imm16(), 0x1A85);
    EXPECT_EQ(fields.target(), 0u);
}

}  // namespace
