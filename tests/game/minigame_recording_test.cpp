// The recording layer of the instrumented minigame routines, under the lockstep stand-in: the
// order of hooks and effects around steps, calls, branches and the update's boundaries, and the
// words it reports, as the MIPS binutils' disassembler reads them.
#include "game/minigame_recording.h"

#include "game/recorded_steps.h"
#include "recompiler/instruction.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace minigame_recording_test {

using game::recording::CallFlag;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;
using test_support::MinigameHookEvent;
using test_support::MinigameLockstep;
namespace mips = formats::mips;

constexpr std::uint32_t kSection27 = 0x1B8AE0;
constexpr std::uint32_t kUpdate27 = 0x801C6844;
constexpr std::uint32_t kStackTop = 0x80200000;

MinigameHookEvent instruction(std::uint32_t address, std::uint32_t word) {
    return {MinigameHookEvent::instruction, kSection27, address, word, 0, 0, 0};
}
MinigameHookEvent call(std::uint32_t callee, std::uint32_t flag) {
    return {MinigameHookEvent::call, kSection27, callee, 0, 0, 0, flag};
}
MinigameHookEvent boundary(std::uint32_t flag) {
    return {MinigameHookEvent::boundary, kSection27, kUpdate27, 0, 0, 0, flag};
}

// Callees that leave a mark of their run in guest RAM.
constexpr std::uint32_t kCalleeMarks = 0x80100000;
void first_callee(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kCalleeMarks, static_cast<std::uint32_t>(ctx->r[reg::a0]) + 1);
}
void second_callee(std::uint8_t* rdram, guest_context*) { GuestMemory{rdram}.set_u32(kCalleeMarks + 4, 7); }

class RecordingLayerTest : public ::testing::Test {
protected:
    RecordingLayerTest() {
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kStackTop);
    }
    void expect_no_faults() {
        lockstep.settle();
        for (const std::string& fault : lockstep.faults()) {
            ADD_FAILURE() << fault;
        }
    }
    std::vector<std::string> described() const {
        std::vector<std::string> out;
        for (const MinigameHookEvent& event : lockstep.events()) {
            out.push_back(test_support::describe(event));
        }
        return out;
    }

    test_support::GuestRam ram;
    GuestMemory mem = ram.mem();
    guest_context ctx{};
    MinigameLockstep lockstep;
};

// The first steps of section 27's update, as the game's code runs them: the same hooks, words and
// order, and each effect between its hook and the next.
TEST_F(RecordingLayerTest, RunsTheFirstStepsOfSection27sUpdateAsTheGame) {
    constexpr std::uint32_t kLeaveCountdown = 0x801C7004;
    mem.set_u32(kLeaveCountdown, 16);
    ctx.r[reg::a0] = 0x55;
    RecordedRoutine r{ram.rdram(), &ctx, kSection27, kUpdate27};
    r.update_entry();
    r.frame(0x28);
    Gpr a0 = r.gpr(reg::a0);
    a0 = moved(r.gpr(reg::zero));
    r.save(reg::ra, 0x20);
    r.save(reg::s3, 0x1C);
    r.save(reg::s2, 0x18);
    r.save(reg::s1, 0x14);
    r.call(0x800300C4, first_callee, CallFlag::dropped, [&] { r.save(reg::s0, 0x10); });
    r.call(0x80030FA8, second_callee, CallFlag::dropped);
    const Gpr countdown = r.lw(reg::v1, kLeaveCountdown);
    r.branch(countdown.s32() == 0, 0x40);
    r.at(0x80);
    r.reload(reg::ra, 0x20);
    r.update_return([&] { r.release(0x28); });

    const std::vector<MinigameHookEvent> expected = {
        boundary(0),
        instruction(0x801C6844, 0x27BDFFD8),
        instruction(0x801C6848, 0x00002021),
        instruction(0x801C684C, 0xAFBF0020),
        instruction(0x801C6850, 0xAFB3001C),
        instruction(0x801C6854, 0xAFB20018),
        instruction(0x801C6858, 0xAFB10014),
        instruction(0x801C685C, 0x0C00C031),
        instruction(0x801C6860, 0xAFB00010),
        call(0x800300C4, 0),
        instruction(0x801C6864, 0x0C00C3EA),
        call(0x80030FA8, 0),
        instruction(0x801C6870, 0x8C637004),
        instruction(0x801C68C4, mips::lw(reg::ra, 0x20, reg::sp)),
        boundary(1),
        instruction(0x801C68CC, mips::addiu(reg::sp, reg::sp, 0x28)),
    };
    EXPECT_EQ(lockstep.events(), expected) << ::testing::PrintToString(described());
    EXPECT_EQ(mem.u32(kCalleeMarks), 1u) << "a0 was cleared before the first call";
    EXPECT_EQ(mem.u32(kCalleeMarks + 4), 7u);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::v1]), 16u);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
    expect_no_faults();
}

// A branch-likely runs its delay slot only when taken; a plain branch on both paths.
TEST_F(RecordingLayerTest, BranchLikelyNotTakenRunsNeitherHookNorEffectOfItsSlot) {
    struct Case {
        bool likely;
        bool taken;
        bool slot_runs;
    };
    for (const Case c :
         {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}, Case{false, true, true}}) {
        lockstep.clear_events();
        ctx.r[reg::t6] = 0;
        RecordedRoutine r{ram.rdram(), &ctx, kSection27, 0x801C4000};
        Gpr t6 = r.gpr(reg::t6);
        auto slot = [&] { t6 = r.gpr(reg::zero) + 9; };
        if (c.likely) {
            r.branch_likely(c.taken, 0x20, slot);
        } else {
            r.branch(c.taken, 0x20, slot);
        }
        t6 = t6 + 1;
        lockstep.settle();
        std::vector<MinigameHookEvent> expected;
        if (c.slot_runs) {
            expected.push_back(instruction(0x801C4004, mips::addiu(reg::t6, reg::zero, 9)));
        }
        expected.push_back(instruction(c.taken ? 0x801C4020 : 0x801C4008, mips::addiu(reg::t6, reg::t6, 1)));
        EXPECT_EQ(lockstep.events(), expected) << c.likely << c.taken << ::testing::PrintToString(described());
        EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::t6]), c.slot_runs ? 10u : 1u) << c.likely << c.taken;
    }
    expect_no_faults();
}

// The call hook belongs to the return address: a branch that skips the call and lands there
// reports it too, without the call.
TEST_F(RecordingLayerTest, CallHookAtAJoinIsReportedOnThePathThatSkippedTheCall) {
    for (const bool skip : {true, false}) {
        lockstep.clear_events();
        mem.set_u32(kCalleeMarks + 4, 0);
        RecordedRoutine r{ram.rdram(), &ctx, kSection27, 0x801C4000};
        constexpr std::uint32_t kJoin = 0x10;
        if (!r.branch(skip, kJoin)) {
            r.jal(0x80030FA8, second_callee);
        }
        r.at(kJoin);
        r.call_hook(0x80030FA8, CallFlag::kept);
        const std::vector<MinigameHookEvent> expected_skipped = {call(0x80030FA8, 1)};
        const std::vector<MinigameHookEvent> expected_called = {instruction(0x801C4008, mips::jal(0x80030FA8)),
                                                                call(0x80030FA8, 1)};
        EXPECT_EQ(lockstep.events(), skip ? expected_skipped : expected_called) << skip;
        EXPECT_EQ(mem.u32(kCalleeMarks + 4), skip ? 0u : 7u);
    }
    expect_no_faults();
}

// The pointer call: its jalr, the nested-call hook before the delay slot and after the callee, and
// no call hook.
TEST_F(RecordingLayerTest, PointerCallIsBracketedByTheNestedCallHook) {
    constexpr std::uint32_t kSection28 = 0x1BC460;
    constexpr std::uint32_t kTarget = 0x801C4AF8;
    test_support::add_guest_function(kTarget, first_callee);
    ctx.r[reg::s0] = guest_sext32(0x41);
    ctx.r[reg::t9] = guest_sext32(kTarget);
    RecordedRoutine r{ram.rdram(), &ctx, kSection28, 0x801C4E24};
    r.at(0x48);
    Gpr a0 = r.gpr(reg::a0);
    r.pointer_call(r.gpr(reg::t9), [&] { a0 = moved(r.gpr(reg::s0)); });
    const std::vector<MinigameHookEvent> expected = {
        {MinigameHookEvent::instruction, kSection28, 0x801C4E6C, mips::jalr(reg::t9), 0, 0, 0},
        {MinigameHookEvent::nested_call, kSection28, 0, 0, 0, 0, 0},
        {MinigameHookEvent::instruction, kSection28, 0x801C4E70, mips::move(reg::a0, reg::s0), 0, 0, 0},
        {MinigameHookEvent::nested_call, kSection28, 0, 0, 0, 0, 1},
    };
    EXPECT_EQ(lockstep.events(), expected) << ::testing::PrintToString(described());
    EXPECT_EQ(mem.u32(kCalleeMarks), 0x42u) << "the callee saw a0 = s0";
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::ra]), 0x801C4E74u);
    expect_no_faults();
}

// One step per instrumented class, each word read by the binutils' disassembler (the texts were
// taken once from mips-linux-gnu-objdump -b binary -m mips:4300 -EB -D over the words).
TEST_F(RecordingLayerTest, EveryClassReportsTheWordOfWhatItDoes) {
    constexpr std::uint32_t kData = 0x80180000;
    mem.set_u32(kData, 0x40400000);  // 3.0f
    mem.set_u32(kData + 4, 0x80001234);
    mem.set_u32(kData + 8, 0x40080000);  // 3.0 as a double
    mem.set_u32(kData + 12, 0);
    ctx.r[reg::s1] = guest_sext32(kData);
    ctx.r[reg::a1] = guest_sext32(0xFFFFFFF6);  // -10
    RecordedRoutine r{ram.rdram(), &ctx, kSection27, 0x801C5000};
    Gpr s1 = r.gpr(reg::s1);
    Gpr a1 = r.gpr(reg::a1);
    Gpr t6 = r.gpr(reg::t6);
    Gpr t7 = r.gpr(reg::t7);
    t6 = a1 + 0x7FF0;              // addiu
    t7 = t6 + a1;                  // addu
    t7 = t7 | a1;                  // or
    t7 = a1 << 3;                  // sll
    t7 = a1 >> 2;                  // sra
    r.lb(reg::t8, 5, s1);          // lb
    r.lbu(reg::t8, 5, s1);         // lbu
    r.lh(reg::t8, 6, s1);          // lh
    r.lhu(reg::t8, 6, s1);         // lhu
    r.lw(reg::t8, 4, s1);          // lw
    r.sb(a1, 0x20, s1);            // sb
    r.sh(a1, 0x22, s1);            // sh
    r.sw(a1, 0x24, s1);            // sw
    Single f4 = r.lwc1(4, 0, s1);  // lwc1
    auto f6 = r.ldc1(6, 8, s1);    // ldc1
    r.swc1(f4, 0x28, s1);          // swc1
    r.sdc1(f6, 0x30, s1);          // sdc1
    Single f8 = r.mtc1(a1, 8);     // mtc1
    r.mfc1(reg::t9, f4);           // mfc1
    Single f10 = r.single(10);
    f10 = f4 + f4;          // add.s
    f10 = f10 - f4;         // sub.s
    f10 = f10 * f4;         // mul.s
    f10 = f10 / f4;         // div.s
    f10 = -f10;             // neg.s
    f10 = square_root(f4);  // sqrt.s
    f10 = moved(f4);        // mov.s
    auto f12 = r.dbl(12);
    f12 = f6 + f6;   // add.d
    f12 = f12 - f6;  // sub.d
    f12 = f12 * f6;  // mul.d
    auto w = r.float_word(8);
    f10 = to_single(w);    // cvt.s.w
    f12 = to_double(f4);   // cvt.d.s
    f10 = to_single(f12);  // cvt.s.d
    f12 = to_double(w);    // cvt.d.w
    auto f16 = r.float_word(16);
    f16 = truncated(f4);               // trunc.w.s
    r.jal(0x80031A0C, second_callee);  // jal
    (void)f8;
    const std::vector<std::string> disassembled = {
        "addiu\tt6,a1,32752",   "addu\tt7,t6,a1",       "or\tt7,t7,a1",         "sll\tt7,a1,0x3",
        "sra\tt7,a1,0x2",       "lb\tt8,5(s1)",         "lbu\tt8,5(s1)",        "lh\tt8,6(s1)",
        "lhu\tt8,6(s1)",        "lw\tt8,4(s1)",         "sb\ta1,32(s1)",        "sh\ta1,34(s1)",
        "sw\ta1,36(s1)",        "lwc1\t$f4,0(s1)",      "ldc1\t$f6,8(s1)",      "swc1\t$f4,40(s1)",
        "sdc1\t$f6,48(s1)",     "mtc1\ta1,$f8",         "mfc1\tt9,$f4",         "add.s\t$f10,$f4,$f4",
        "sub.s\t$f10,$f10,$f4", "mul.s\t$f10,$f10,$f4", "div.s\t$f10,$f10,$f4", "neg.s\t$f10,$f10",
        "sqrt.s\t$f10,$f4",     "mov.s\t$f10,$f4",      "add.d\t$f12,$f6,$f6",  "sub.d\t$f12,$f12,$f6",
        "mul.d\t$f12,$f12,$f6", "cvt.s.w\t$f10,$f8",    "cvt.d.s\t$f12,$f4",    "cvt.s.d\t$f10,$f12",
        "cvt.d.w\t$f12,$f8",    "trunc.w.s\t$f16,$f4",  "jal\t0x80031a0c",
    };
    const std::vector<std::uint32_t> words = lockstep.words();
    ASSERT_EQ(words.size(), disassembled.size());
    std::vector<std::uint32_t> expected_words = {
        0x24AE7FF0, 0x01C57821, 0x01E57825, 0x000578C0, 0x00057883, 0x82380005, 0x92380005, 0x86380006, 0x96380006,
        0x8E380004, 0xA2250020, 0xA6250022, 0xAE250024, 0xC6240000, 0xD6260008, 0xE6240028, 0xF6260030, 0x44854000,
        0x44192000, 0x46042280, 0x46045281, 0x46045282, 0x46045283, 0x46005287, 0x46002284, 0x46002286, 0x46263300,
        0x46266301, 0x46266302, 0x468042A0, 0x46002321, 0x462062A0, 0x46804321, 0x4600240D, 0x0C00C683,
    };
    EXPECT_EQ(words, expected_words);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(mipsgen::decode(words[i], 0x801C5000 + 4 * static_cast<std::uint32_t>(i)).text(), disassembled[i]);
    }
    expect_no_faults();
}

// The stand-in finds a step whose effect is not its word's.
TEST_F(RecordingLayerTest, LockstepFindsAStepThatDoesOtherThanItsWord) {
    RecordedRoutine r{ram.rdram(), &ctx, kSection27, 0x801C4000};
    r.step(mips::addiu(reg::t6, reg::zero, 5), {}, [&] { ctx.r[reg::t6] = 6; });
    r.step(mips::sw(reg::t6, 0, reg::sp), {}, [] {});
    lockstep.settle();
    ASSERT_EQ(lockstep.faults().size(), 2u);
    EXPECT_NE(lockstep.faults()[0].find("r14 holds 0x6, the word writes 0x5"), std::string::npos)
        << lockstep.faults()[0];
    EXPECT_NE(lockstep.faults()[1].find("byte 0x80200003 holds 0x0, the word writes 0x6"), std::string::npos)
        << lockstep.faults()[1];
}

// The float constant takes its register first, as every step does, and refuses the two swapped:
// with plain parameters a call written for the other order would compile into a constant of the
// register's number in the register the value truncates to.
template <typename Register, typename Value>
concept TakesFloatConstant = requires(RecordedRoutine& r, Register fs, Value value) {
    game::recording::float_constant(r, fs, value);
};
static_assert(TakesFloatConstant<unsigned, float>);
static_assert(TakesFloatConstant<int, float>);
static_assert(!TakesFloatConstant<float, unsigned>);
static_assert(!TakesFloatConstant<float, int>);
static_assert(!TakesFloatConstant<int, double>);

// The shared steps report the words the game's code has (read by mips-linux-gnu-objdump) and do
// what they say: a float constant's bits through at, an address whose low half is negative (so
// the lui half is one more), a halfword global's store, and a frame saved and reloaded in order.
TEST_F(RecordingLayerTest, SharedStepsReportTheGamesWordsAndTheirEffects) {
    namespace steps = game::recording;
    constexpr std::uint32_t kGlobal = 0x801C8A10;
    constexpr std::uint32_t kFrameTop = kStackTop - 24;
    ctx.r[reg::a1] = guest_sext32(0x1234ABCD);
    ctx.r[reg::ra] = guest_sext32(0x801C0AB0);
    ctx.r[reg::s0] = guest_sext32(0x5A5A0001);
    RecordedRoutine r{ram.rdram(), &ctx, kSection27, 0x801C4000};
    const Single tenth = steps::float_constant(r, 6, 0.1f);
    const Gpr address = steps::address_of(r, reg::t6, kGlobal);
    steps::sh_global(r, r.gpr(reg::a1), kGlobal);
    const steps::SavedRegister saved[] = {{reg::ra, 20}, {reg::s0, 16}};
    steps::open_frame(r, 24, saved);
    ctx.r[reg::ra] = 0;
    ctx.r[reg::s0] = 0;
    steps::close_frame(r, 24, saved);

    EXPECT_EQ(lockstep.words(), (std::vector<std::uint32_t>{0x44813000, 0x25CE8A10, 0xA4258A10, 0x27BDFFE8, 0xAFBF0014,
                                                            0xAFB00010, 0x8FBF0014, 0x8FB00010, 0x27BD0018}));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(tenth.value()), 0x3DCCCCCDu);
    EXPECT_EQ(address.u32(), kGlobal);
    EXPECT_EQ(mem.u16(kGlobal), 0xABCDu);
    EXPECT_EQ(mem.u32(kFrameTop + 20), 0x801C0AB0u);
    EXPECT_EQ(mem.u32(kFrameTop + 16), 0x5A5A0001u);
    EXPECT_EQ(r.gpr_u32(reg::ra), 0x801C0AB0u);
    EXPECT_EQ(r.gpr_u32(reg::s0), 0x5A5A0001u);
    EXPECT_EQ(r.gpr_u32(reg::sp), kStackTop);
    expect_no_faults();
}

// Padding fills the room up to a known instruction with unreported nops, and a stream that has
// already run past it is a layout fault, not a silent shift of every address after it.
TEST_F(RecordingLayerTest, PaddingReachesItsOffsetAndRefusesAStreamPastIt) {
    constexpr std::uint32_t kRoutine = 0x801C4000;
    RecordedRoutine r{ram.rdram(), &ctx, kSection27, kRoutine};
    r.let(reg::t6, r.gpr(reg::zero) + 5);
    game::recording::pad_to(r, kRoutine, 0x10);
    EXPECT_EQ(r.address(), kRoutine + 0x10);
    game::recording::pad_to(r, kRoutine, 0x10);
    EXPECT_EQ(r.address(), kRoutine + 0x10);
    r.let(reg::t7, r.gpr(reg::zero) + 6);
    EXPECT_THROW(game::recording::pad_to(r, kRoutine, 0x10), std::logic_error);
    EXPECT_EQ(lockstep.words(), (std::vector<std::uint32_t>{0x240E0005, 0x240F0006}));
    expect_no_faults();
}

}  // namespace minigame_recording_test
