// A syscall, an event call and a return's hook leave generated code for a routine outside it, which
// reads and may write the register file. Each function here fills every home of a copy first, rdx
// and rax last; a join then makes those copies clean, and some are written again, dirty, before the
// call. The routine must see every register as the code left it, the copy in rdx included, which
// the call's third argument is about to overwrite, and the code after the call (and the caller)
// must go on from what the routine wrote. The routines are the test's own, in the links the mod
// loader fills.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recompiled_program.h"
#include "recompiler/encoder.h"

namespace outside_calls_test {
namespace {

using mipsgen::encode;
using mipsgen::InstrId;

using namespace reg;

enum class Call { Syscall, Event, ReturnHook };

// The registers filled in order, one to each home: a function that calls others has rbp as well,
// so a leaf has one home fewer. The last two land in rdx and rax.
const std::vector<int> kEventFills = {t0, t1, t2, t3, t4, v0, a0, a1};
const std::vector<int> kLeafFills = {t0, t1, t2, t3, v0, a0, a1};

const std::vector<int>& fills(Call call) { return call == Call::Event ? kEventFills : kLeafFills; }

// Written again after the join (dirty), or left as the join stored it (clean).
enum class Others { Clean, Alternate, Dirty };

struct Case {
    const char* name;
    Call call;
    Others others;  // the homes before rdx
    bool rax_dirty;
    // The rdx register's last write before the call sits in the jal's delay slot.
    bool rdx_in_delay_slot;
};

// The copy in rdx is dirty in every case: a clean one is never stored, so the third argument's
// move over it is harmless whatever the generator does.
constexpr Case kCases[] = {
    {"syscall, every copy dirty", Call::Syscall, Others::Dirty, true, false},
    {"syscall, rdx alone dirty", Call::Syscall, Others::Clean, false, false},
    {"syscall, rdx and rax dirty among clean ones", Call::Syscall, Others::Clean, true, false},
    {"syscall, rdx dirty beside a clean rax and mixed others", Call::Syscall, Others::Alternate, false, false},
    {"event, every copy dirty", Call::Event, Others::Dirty, true, false},
    {"event, rdx alone dirty", Call::Event, Others::Clean, false, false},
    {"event, rdx and rax dirty among clean ones", Call::Event, Others::Clean, true, false},
    {"event, rdx dirty beside a clean rax and mixed others", Call::Event, Others::Alternate, false, false},
    {"event, rdx written in the delay slot", Call::Event, Others::Alternate, true, true},
    {"return hook, every copy dirty", Call::ReturnHook, Others::Dirty, true, false},
    {"return hook, rdx dirty beside a clean rax and mixed others", Call::ReturnHook, Others::Alternate, false, false},
};

// The immediates of the fill and of the write again, distinct per register and of both signs, so
// that the upper words tell them apart too.
int16_t fill_value(std::size_t i) {
    const int n = static_cast<int>(i);
    return static_cast<int16_t>(n % 2 == 0 ? 0x1010 + 0x111 * n : -0x2020 - 0x111 * n);
}
int16_t rewrite_value(std::size_t i) {
    const int n = static_cast<int>(i);
    return static_cast<int16_t>(n % 2 == 0 ? -0x3030 - 0x123 * n : 0x4040 + 0x123 * n);
}
uint64_t sign_extended(int16_t immediate) { return static_cast<uint64_t>(int64_t{immediate}); }

bool dirty(const Case& c, std::size_t i) {
    const std::size_t count = fills(c.call).size();
    if (i == count - 2)
        return true;
    if (i == count - 1)
        return c.rax_dirty;
    return c.others == Others::Dirty || (c.others == Others::Alternate && i % 2 == 0);
}

// What the routine writes to each register it is handed, as a callee may: a sign-extended word.
uint64_t routine_value(int reg) { return 0xFFFFFFFF90000000u + 0x1111u * static_cast<uint32_t>(reg); }

constexpr uint32_t kBaseEvent = 0x30;
constexpr uint32_t kFirstEventSymbol = 5;
// Wider than a word, so that the slot must reach the routine whole.
constexpr uint64_t kFirstHookSlot = 0x123456789A00u;

struct Seen {
    int calls = 0;
    uint8_t* rdram = nullptr;
    guest_context* ctx = nullptr;
    uint64_t third = 0;
    std::array<uint64_t, 32> r{};
};
Seen seen;

void record(uint8_t* rdram, guest_context* ctx, uint64_t third) {
    ++seen.calls;
    seen.rdram = rdram;
    seen.ctx = ctx;
    seen.third = third;
    for (int reg = 0; reg < 32; ++reg)
        seen.r[reg] = ctx->r[reg];
    for (const int reg : kEventFills)
        ctx->r[reg] = routine_value(reg);
}

void syscall_routine(uint8_t* rdram, guest_context* ctx, uint32_t vram) { record(rdram, ctx, vram); }
void event_routine(uint8_t* rdram, guest_context* ctx, uint32_t event_index) { record(rdram, ctx, event_index); }
void hook_routine(uint8_t* rdram, guest_context* ctx, uint64_t slot) { record(rdram, ctx, slot); }

// fill; L: write again; the call; s_i = r_i + 1 for each filled r_i; a branch back to L, never taken
// (t9 is 0), which makes L a join reached from below, where every copy is stored and kept clean. A
// syscall ends its function, so what follows it is never run there. A hooked return follows the
// writes at once, with the branch back after it, never reached. The loop makes each use count more
// towards pinning, and the call within it counts more too: nothing is pinned, every home is a copy's.
std::vector<uint32_t> function_words(const Case& c, uint32_t vram, uint32_t& call_vram) {
    const std::vector<int>& regs = fills(c.call);
    std::vector<uint32_t> words;
    const auto addiu = [&](int rt, int rs, int16_t immediate) {
        words.push_back(encode(InstrId::Addiu, {.rs = rs, .rt = rt, .immediate = static_cast<uint16_t>(immediate)}));
    };
    for (std::size_t i = 0; i < regs.size(); ++i)
        addiu(regs[i], zero, fill_value(i));
    const auto join = static_cast<uint32_t>(vram + 4 * words.size());
    const std::size_t rdx = regs.size() - 2;
    for (std::size_t i = 0; i < regs.size(); ++i) {
        if (dirty(c, i) && !(c.rdx_in_delay_slot && i == rdx))
            addiu(regs[i], zero, rewrite_value(i));
    }
    call_vram = static_cast<uint32_t>(vram + 4 * words.size());
    if (c.call == Call::ReturnHook) {
        words.push_back(encode(InstrId::Jr, {.rs = ra}));
        words.push_back(encode(InstrId::Nop, {}));
    } else if (c.call == Call::Syscall) {
        words.push_back(encode(InstrId::Syscall, {}));
    } else {
        words.push_back(mipsgen::encode_jump(InstrId::Jal, vram & 0xF0000000u));
        if (c.rdx_in_delay_slot)
            addiu(regs[rdx], zero, rewrite_value(rdx));
        else
            words.push_back(encode(InstrId::Nop, {}));
    }
    if (c.call != Call::ReturnHook) {
        for (std::size_t i = 0; i < regs.size(); ++i)
            addiu(s0 + static_cast<int>(i), regs[i], 1);
    }
    const auto branch = static_cast<uint32_t>(vram + 4 * words.size());
    words.push_back(mipsgen::encode_branch(InstrId::Bne, t9, zero, branch, join));
    words.push_back(encode(InstrId::Nop, {}));
    if (c.call != Call::ReturnHook) {
        words.push_back(encode(InstrId::Jr, {.rs = ra}));
        words.push_back(encode(InstrId::Nop, {}));
    }
    return words;
}

TEST(OutsideCalls, TheRoutineSeesEveryCopyAndTheCodeGoesOnFromItsWrites) {
    // Laid out one after another from the base program_of uses, so each function's vram is known
    // while its words are built.
    uint32_t vram = velm_test::program_of({}).base_vram;
    std::vector<std::pair<std::string, std::vector<uint32_t>>> functions;
    std::vector<uint32_t> call_vrams;
    velm_test::OutsideCalls outside;
    outside.syscall_handler = &syscall_routine;
    outside.trigger_event = &event_routine;
    outside.run_hook = &hook_routine;
    outside.base_event_index = kBaseEvent;
    for (std::size_t k = 0; k < std::size(kCases); ++k) {
        uint32_t call_vram = 0;
        std::vector<uint32_t> words = function_words(kCases[k], vram, call_vram);
        call_vrams.push_back(call_vram);
        if (kCases[k].call == Call::Event)
            outside.event_calls.push_back({call_vram, kFirstEventSymbol + static_cast<uint32_t>(k)});
        if (kCases[k].call == Call::ReturnHook)
            outside.return_hooks.push_back({"case_" + std::to_string(k), kFirstHookSlot + k});
        vram += static_cast<uint32_t>(4 * words.size());
        functions.emplace_back("case_" + std::to_string(k), std::move(words));
    }
    const auto program = velm_test::program_of(functions);
    velm_test::RecompiledProgram recompiled(program, velm_test::Refusal::Fails, outside);
    ASSERT_TRUE(recompiled.good());

    constexpr uint64_t kA2 = 0x0000000076543210u, kA3 = 0xFFFFFFFF89ABCDEFu;
    for (std::size_t k = 0; k < std::size(kCases); ++k) {
        const Case& c = kCases[k];
        SCOPED_TRACE(c.name);
        const std::vector<int>& regs = fills(c.call);
        std::array<uint64_t, 32> at_call{};
        at_call[sp] = guest_sext32(velm_test::kTestStackTop);
        at_call[a2] = kA2;
        at_call[a3] = kA3;
        for (std::size_t i = 0; i < regs.size(); ++i)
            at_call[regs[i]] = sign_extended(dirty(c, i) ? rewrite_value(i) : fill_value(i));
        std::array<uint64_t, 32> after = at_call;
        for (const int reg : kEventFills)
            after[reg] = routine_value(reg);
        if (c.call == Call::Event) {
            for (std::size_t i = 0; i < regs.size(); ++i)
                after[s0 + i] = routine_value(regs[i]) + 1;
        }

        seen = Seen{};
        guest_context ctx;
        recompiled.call("case_" + std::to_string(k), ctx, {0x11111111u, 0x22222222u, kA2, kA3});
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.rdram, recompiled.ram.rdram());
        EXPECT_EQ(seen.ctx, &ctx);
        // The syscall's vram, the mod's first event and the symbol's index, the hook's slot.
        const uint64_t third = c.call == Call::Syscall ? call_vrams[k]
                               : c.call == Call::Event ? kBaseEvent + kFirstEventSymbol + k
                                                       : kFirstHookSlot + k;
        EXPECT_EQ(seen.third, third);
        for (int reg = 0; reg < 32; ++reg) {
            EXPECT_EQ(seen.r[reg], at_call[reg]) << "register " << reg << " at the call";
            EXPECT_EQ(ctx.r[reg], after[reg]) << "register " << reg << " after the call";
        }
    }
}

}  // namespace
}  // namespace outside_calls_test
