// A host routine that recompiled code calls may throw: the runtime ends a guest thread by throwing
// through whatever is on its stack, mod code included. The exception must pass through the
// generated frames to the C++ handler above them, with the registers that handler's function
// kept across its call restored from where each generated entry saved them. Without unwind data
// for the generated code the unwinder finds no way through it and the program ends.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>

#include "recompiled_program.h"
#include "recompiler/encoder.h"

#if defined(_WIN32)
#include <windows.h>
#else
// The unwinder's own look-up of the frame data that covers a code address.
extern "C" const void* _Unwind_Find_FDE(void* pc, void* bases);
#endif

namespace exception_unwind_test {
namespace {

using mipsgen::encode;
using mipsgen::InstrId;

using namespace reg;

// Host routines outside the program, reached through the function lookup.
constexpr std::uint32_t kThrower = 0x00500000;
constexpr std::uint32_t kReenter = 0x00510000;

// Carries a value of the throwing routine's, which tells which call threw.
struct HostFault {
    std::uint64_t value;
};

void throw_fault(std::uint8_t*, guest_context* ctx) { throw HostFault{ctx->r[a0]}; }

// The program's first function, which the others call directly.
constexpr std::uint32_t kInner = 0x00401000;

// Calls the host routine at `routine` with a0 = `argument` from a frame of its own.
std::vector<std::uint32_t> calling(std::uint32_t routine, std::uint16_t argument) {
    return {
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 0xFFF8}),
        encode(InstrId::Sw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Ori, {.rs = zero, .rt = a0, .immediate = argument}),
        encode(InstrId::Lui, {.rt = t4, .immediate = static_cast<std::uint16_t>(routine >> 16)}),
        encode(InstrId::Jalr, {.rs = t4, .rd = ra}),
        encode(InstrId::Nop, {}),
        encode(InstrId::Lw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Jr, {.rs = ra}),
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 8}),
    };
}

// Calls the program's first function with a jal: generated code entering generated code directly.
std::vector<std::uint32_t> calling_inner() {
    return {
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 0xFFF8}),
        encode(InstrId::Sw, {.rs = sp, .rt = ra, .immediate = 4}),
        mipsgen::encode_jump(InstrId::Jal, kInner),
        encode(InstrId::Nop, {}),
        encode(InstrId::Lw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Jr, {.rs = ra}),
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 8}),
    };
}

// The same, after using the FPU condition (one register more to save), or the condition, HI, LO
// and enough guest registers that every home of a pinned register is taken (every register the
// host has callees keep).
std::vector<std::uint32_t> with_prefix(std::vector<std::uint32_t> prefix, const std::vector<std::uint32_t>& body) {
    prefix.insert(prefix.end(), body.begin(), body.end());
    return prefix;
}
const std::vector<std::uint32_t> kCondition = {encode(InstrId::CEqS, {.rt = 0, .rd = 0})};
const std::vector<std::uint32_t> kEverything = {
    encode(InstrId::CEqS, {.rt = 0, .rd = 0}),
    encode(InstrId::Addiu, {.rs = zero, .rt = t0, .immediate = 3}),
    encode(InstrId::Addiu, {.rs = t0, .rt = t1, .immediate = 5}),
    encode(InstrId::Mult, {.rs = t0, .rt = t1}),
    encode(InstrId::Mflo, {.rd = t2}),
    encode(InstrId::Mfhi, {.rd = t3}),
    encode(InstrId::Addu, {.rs = t2, .rt = t3, .rd = t0}),
    encode(InstrId::Addu, {.rs = t0, .rt = t1, .rd = t2}),
    encode(InstrId::Addu, {.rs = t2, .rt = t3, .rd = t1}),
    encode(InstrId::Addu, {.rs = t1, .rt = t0, .rd = t3}),
};

velm_test::MipsProgram program() {
    return velm_test::program_of({
        {"inner", calling(kThrower, 0x0F05)},
        {"few", calling(kThrower, 0x0F01)},
        {"odd", with_prefix(kCondition, calling(kThrower, 0x0F02))},
        {"many", with_prefix(kEverything, calling(kThrower, 0x0F03))},
        {"outer", with_prefix(kEverything, calling(kReenter, 0x0F04))},
        {"direct", with_prefix(kEverything, calling_inner())},
    });
}

// Values the caller keeps across its call, each in a register the host's callees keep: a
// generated entry writes other values there (the RAM base, the register file...), so only its
// unwind data brings these back.
using Kept = std::array<std::uint64_t, 5>;
constexpr Kept kKept = {0x1111111111111101, 0x2222222222222202, 0x3333333333333303, 0x4444444444444404,
                        0x5555555555555505};

struct Outcome {
    Kept kept{};
    bool caught = false;
    std::uint64_t fault_value = 0;
};

[[gnu::noinline]] Outcome call_catching(mipsgen::HostFunction function, std::uint8_t* rdram, guest_context* ctx,
                                        const Kept& values) {
    Outcome outcome;
    std::uint64_t k0 = values[0], k1 = values[1], k2 = values[2], k3 = values[3], k4 = values[4];
    asm volatile("" : "+r"(k0), "+r"(k1), "+r"(k2), "+r"(k3), "+r"(k4));
    try {
        function(rdram, ctx);
    } catch (const HostFault& fault) {
        outcome.caught = true;
        outcome.fault_value = fault.value;
    }
    asm volatile("" : "+r"(k0), "+r"(k1), "+r"(k2), "+r"(k3), "+r"(k4));
    outcome.kept = {k0, k1, k2, k3, k4};
    return outcome;
}

guest_context fresh_context() {
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[sp] = guest_sext32(velm_test::kTestStackTop);
    return ctx;
}

class ExceptionUnwindTest : public ::testing::Test {
protected:
    void SetUp() override {
        recompiled_ = std::make_unique<velm_test::RecompiledProgram>(program_);
        ASSERT_TRUE(recompiled_->good());
        recompiled_->add_host_function(kThrower, &throw_fault);
        recompiled_->add_host_function(kReenter, &reenter);
        inner_ = recompiled_->entry("inner");
    }
    void TearDown() override { inner_ = nullptr; }

    // Generated code -> this host routine -> generated code again.
    static void reenter(std::uint8_t* rdram, guest_context* ctx) { inner_(rdram, ctx); }

    const velm_test::MipsProgram program_ = program();
    std::unique_ptr<velm_test::RecompiledProgram> recompiled_;
    static inline mipsgen::HostFunction inner_ = nullptr;
};

TEST_F(ExceptionUnwindTest, HostExceptionsReachTheCallerWithItsRegistersKept) {
    struct Case {
        const char* function;
        std::uint64_t thrown;  // a0 of the host call that threw
    };
    // Two, three and six saved registers where callees keep rbx, rbp and r12-r15 (the first with a
    // stack adjustment, the second without), and an exception from a second generated function
    // called by a host routine the first one called, or by the first one itself.
    const Case cases[] = {{"few", 0x0F01}, {"odd", 0x0F02}, {"many", 0x0F03}, {"outer", 0x0F05}, {"direct", 0x0F05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        guest_context ctx = fresh_context();
        const Outcome outcome = call_catching(recompiled_->entry(c.function), recompiled_->ram.rdram(), &ctx, kKept);
        EXPECT_TRUE(outcome.caught);
        EXPECT_EQ(outcome.fault_value, c.thrown);
        EXPECT_EQ(outcome.kept, kKept);
    }
}

TEST_F(ExceptionUnwindTest, GeneratedCodeRunsAgainAfterAnExceptionLeftIt) {
    for (int round = 0; round < 2; ++round) {
        guest_context ctx = fresh_context();
        EXPECT_TRUE(call_catching(recompiled_->entry("many"), recompiled_->ram.rdram(), &ctx, kKept).caught);
    }
}

// Whether the host's unwinder has frame data for this code address.
bool unwinder_knows(const void* pc) {
#if defined(_WIN32)
    DWORD64 image_base = 0;
    return RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(pc), &image_base, nullptr) != nullptr;
#else
    struct Bases {
        void* text;
        void* data;
        void* function;
    } bases{};
    return _Unwind_Find_FDE(const_cast<void*>(pc), &bases) != nullptr;
#endif
}

mipsgen::LiveCodeBundle placed_in(mipsgen::CodeArena& arena, const mipsgen::RecompilerContext& context) {
    mipsgen::LiveRuntimeLinks links;  // the code is placed, not run
    mipsgen::LiveGenerator generator(context.functions.size(), links, &arena);
    for (std::size_t i = 0; i < context.functions.size(); ++i) {
        std::ostringstream text;
        EXPECT_TRUE(generator.translate_function(context, i, text, {}, true));
    }
    return generator.finish();
}

void throw_past_end(const char*, std::uint32_t vram) { throw HostFault{vram}; }

// Code running off a function's last word reaches a routine that does not return but may throw
// (the runtime's fatal report ends a guest thread after the quit): its call is the function's last
// instruction.
TEST(ExceptionUnwindData, AnExceptionFromTheCallThatEndsAFunctionIsCaught) {
    const velm_test::MipsProgram program = velm_test::program_of(
        {{"runs_on", {encode(InstrId::Ori, {.rs = zero, .rt = t0, .immediate = 1}), encode(InstrId::Nop, {})}}});
    const mipsgen::RecompilerContext context = velm_test::recompiler_context(program);
    mipsgen::LiveRuntimeLinks links;
    links.ran_past_end = &throw_past_end;
    mipsgen::LiveGenerator generator(context.functions.size(), links);
    std::ostringstream text;
    ASSERT_TRUE(generator.translate_function(context, 0, text, {}, true));
    const mipsgen::LiveCodeBundle bundle = generator.finish();
    ASSERT_TRUE(bundle.good);
    guest_context ctx = fresh_context();
    std::uint8_t ram_unused = 0;
    const Outcome outcome = call_catching(bundle.function_entries[0], &ram_unused, &ctx, kKept);
    EXPECT_TRUE(outcome.caught);
    EXPECT_EQ(outcome.fault_value, program.base_vram);
    EXPECT_EQ(outcome.kept, kKept);
}

// Code freed while the unwinder still knows it would let a later exception be steered by stale
// data, or, once other code is placed there, by the wrong function's. Each body of an arena, on
// pages it shares with the others, takes its own data along.
TEST(ExceptionUnwindData, TheUnwinderForgetsEachBodyWithItsCode) {
    const velm_test::MipsProgram program = velm_test::program_of({{"few", calling(kThrower, 1)}});
    const mipsgen::RecompilerContext context = velm_test::recompiler_context(program);
    mipsgen::CodeArena arena;
    auto first = std::make_unique<mipsgen::LiveCodeBundle>(placed_in(arena, context));
    auto second = std::make_unique<mipsgen::LiveCodeBundle>(placed_in(arena, context));
    ASSERT_TRUE(first->good && second->good);
    ASSERT_TRUE(arena.seal());
    const auto first_entry = reinterpret_cast<const void*>(first->function_entries[0]);
    const auto second_entry = reinterpret_cast<const void*>(second->function_entries[0]);
    EXPECT_TRUE(unwinder_knows(first_entry));
    EXPECT_TRUE(unwinder_knows(second_entry));
    first.reset();
    EXPECT_FALSE(unwinder_knows(first_entry));
    EXPECT_TRUE(unwinder_knows(second_entry));
    second.reset();
    EXPECT_FALSE(unwinder_knows(second_entry));
}

}  // namespace
}  // namespace exception_unwind_test
