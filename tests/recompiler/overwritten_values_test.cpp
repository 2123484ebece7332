// A register's value that the code ahead writes again before anything reads it never reaches the
// register file, when its copy gives its host register up or is dirty at a branch whose jump
// carries it on; the stores left out are counted in the host code, which the host's objdump reads.
// What must still be stored is: a value the other way of a branch reads after its delay slot, one
// a likely branch's delay slot writes, which runs on one way only, and operands an operation reads
// after it takes their copies' host registers for itself. The functions are leaves whose registers
// are used too seldom to be pinned, so the seven free host registers hold copies and the eighth
// value written takes the home of one.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "recompiled_program.h"
#include "recompiler/encoder.h"
#include "runtime/guest_context.h"
#include "scratch_shell.h"

namespace overwritten_values_test {
namespace {

using mipsgen::encode;
using mipsgen::encode_branch;
using mipsgen::InstrId;

using namespace reg;
constexpr uint32_t kBase = 0x00401000;  // where program_of lays the first function

uint32_t addiu(int rt, int rs, uint32_t immediate) {
    return encode(InstrId::Addiu, {.rs = rs, .rt = rt, .immediate = immediate});
}
uint32_t addu(int rd, int rs, int rt) { return encode(InstrId::Addu, {.rs = rs, .rt = rt, .rd = rd}); }
uint32_t jr_ra() { return encode(InstrId::Jr, {.rs = ra}); }
uint32_t nop() { return encode(InstrId::Nop, {}); }

// t0 = a0 + 1, then t1..t6 = 0x111 times their number: every free host register holds a dirty
// copy. The constants keep a0 and a1 too seldom used to be pinned.
uint32_t filler(int reg) { return 0x111u * static_cast<uint32_t>(reg - t0); }
std::vector<uint32_t> fill_homes() {
    std::vector<uint32_t> words{addiu(t0, a0, 1)};
    for (int reg = t0 + 1; reg < static_cast<int>(t7); ++reg)
        words.push_back(addiu(reg, zero, filler(reg)));
    return words;
}

struct Function {
    const char* name;
    std::vector<uint32_t> words;
};

// Each function's words, the branches' targets placed by the function's index in the program.
std::vector<Function> functions() {
    std::vector<Function> list;
    const auto at = [&](std::size_t word) {
        std::size_t before = 0;
        for (const Function& function : list)
            before += function.words.size();
        return kBase + static_cast<uint32_t>(4 * (before + word));
    };
    {
        // t7, read next, takes t0's home; t0 is written again before any read: its first value is
        // never stored.
        std::vector<uint32_t> words = fill_homes();
        words.insert(words.end(), {addiu(t7, zero, filler(t7)), addu(v0, t7, a0), addiu(t0, a0, 2), jr_ra(), nop()});
        list.push_back({"evicted_then_written", words});
    }
    {
        // The copies of t5 and t6 live in rdx and rax, which the multiply takes before it reads them;
        // both are written again after it.
        std::vector<uint32_t> words = fill_homes();
        words.insert(words.end(), {encode(InstrId::Mult, {.rs = t5, .rt = t6}), encode(InstrId::Mflo, {.rd = v0}),
                                   addiu(t5, a0, 5), addiu(t6, a0, 6), jr_ra(), nop()});
        list.push_back({"multiplied_then_written", words});
    }
    {
        // t7, in the branch's delay slot, takes t0's home: the way on writes t0 again, the way to
        // the target reads it.
        std::vector<uint32_t> words = fill_homes();
        const std::size_t branch = words.size();
        words.push_back(encode_branch(InstrId::Beq, a1, zero, at(branch), at(branch + 5)));
        words.insert(words.end(), {addiu(t7, zero, filler(t7)), addiu(t0, a0, 2), jr_ra(), nop()});
        words.insert(words.end(), {addu(v0, t0, a1), jr_ra(), nop()});
        list.push_back({"evicted_in_delay_slot", words});
    }
    {
        // t7 takes t0's home just before a likely branch whose delay slot writes t0: the way on,
        // which skips the slot, reads t0.
        std::vector<uint32_t> words = fill_homes();
        words.push_back(addiu(t7, zero, filler(t7)));
        const std::size_t branch = words.size();
        words.push_back(encode_branch(InstrId::Beql, a1, zero, at(branch), at(branch + 5)));
        words.insert(words.end(), {addiu(t0, a0, 2), addu(v0, t0, a1), jr_ra(), nop()});
        words.insert(words.end(), {jr_ra(), nop()});
        list.push_back({"evicted_before_likely_slot", words});
    }
    {
        // t0 is dirty at the branch; the way on writes it again, the jump carries it to the join.
        std::vector<uint32_t> words{addiu(t0, a0, 1)};
        words.push_back(encode_branch(InstrId::Beq, a1, zero, at(1), at(4)));
        words.insert(words.end(), {nop(), addiu(t0, a0, 2), jr_ra(), nop()});
        list.push_back({"branch_over_write", words});
    }
    // Last, so that no measured function runs into the code's unwind data.
    list.push_back({"last", {jr_ra(), nop()}});
    return list;
}

velm_test::MipsProgram program() {
    std::vector<std::pair<std::string, std::vector<uint32_t>>> words;
    for (const Function& function : functions())
        words.emplace_back(function.name, function.words);
    return velm_test::program_of(words);
}

// The host's objdump, which reads x86-64 code, or empty.
std::string host_objdump() { return VELM_HOST_OBJDUMP; }

// How many instructions of the code store a whole register to general register reg's slot.
int slot_stores(std::span<const uint8_t> code, int reg) {
    velm_test::ScratchFolder folder;
    const auto path = folder.path() / "code.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(code.data()), code.size());
    std::string listing;
    if (!velm_test::run_command(
            host_objdump() + " -D -b binary -m i386:x86-64 -M intel " + velm_test::shell_quoted(path), listing)) {
        ADD_FAILURE() << "objdump failed on the host code";
        return -1;
    }
    const int offset = static_cast<int>(offsetof(guest_context, r)) + 8 * reg;
    const std::string store =
        offset == 0 ? "mov    QWORD PTR [r12]," : fmt::format("mov    QWORD PTR [r12+0x{:x}],", offset);
    int stores = 0;
    for (std::size_t at = listing.find(store); at != std::string::npos; at = listing.find(store, at + 1))
        ++stores;
    return stores;
}

TEST(OverwrittenValues, AreLeftOutOnlyWhereNothingReadsThem) {
    velm_test::RecompiledProgram recompiled(program());
    ASSERT_TRUE(recompiled.good());
    constexpr uint64_t kA0 = 0x1200;
    struct Case {
        const char* function;
        uint64_t a1;
        uint64_t t0;  // by hand
        uint64_t v0;
    };
    const Case cases[] = {
        {"evicted_then_written", 0x50, kA0 + 2, kA0 + 0x777},
        {"multiplied_then_written", 0x50, kA0 + 1, 0x555 * 0x666},
        {"branch_over_write", 0, kA0 + 1, 0},
        {"branch_over_write", 0x50, kA0 + 2, 0},
        {"evicted_in_delay_slot", 0, kA0 + 1, kA0 + 1},
        {"evicted_in_delay_slot", 0x50, kA0 + 2, 0},
        {"evicted_before_likely_slot", 0, kA0 + 2, 0},
        {"evicted_before_likely_slot", 0x50, kA0 + 1, kA0 + 1 + 0x50},
    };
    for (const Case& c : cases) {
        const guest_context ctx = recompiled.call(c.function, {kA0, c.a1});
        EXPECT_EQ(ctx.r[t0], c.t0) << c.function << " a1=" << c.a1;
        EXPECT_EQ(ctx.r[v0], c.v0) << c.function << " a1=" << c.a1;
        const std::string name = c.function;
        for (int reg = t0 + 1; reg < static_cast<int>(t7) && name != "branch_over_write"; ++reg) {
            const bool rewritten = name == "multiplied_then_written" && (reg == t5 || reg == t6);
            EXPECT_EQ(ctx.r[reg], rewritten ? kA0 + static_cast<uint64_t>(reg - t0) : filler(reg))
                << name << " r" << reg;
        }
        if (name != "multiplied_then_written" && name != "branch_over_write") {
            EXPECT_EQ(ctx.r[t7], filler(t7)) << name;
        }
    }

    if (host_objdump().empty())
        GTEST_SKIP() << "no objdump for the host's code";
    // By hand: t0's last value is stored where the function returns, and the first one only where
    // something reads it.
    struct Stores {
        const char* function;
        int t0;
    };
    const Stores stores[] = {
        {"evicted_then_written", 1},
        {"branch_over_write", 1},
    };
    for (const Stores& s : stores)
        EXPECT_EQ(slot_stores(recompiled.code_of(s.function), t0), s.t0) << s.function;
}

}  // namespace
}  // namespace overwritten_values_test
