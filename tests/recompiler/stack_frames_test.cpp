// Loads and stores through the stack pointer take their address straight from the host register
// that holds it, so every way a frame is shared must still see the same bytes qemu sees: a callee
// that reads and writes its caller's frame through a pointer, a function called both by another
// recompiled function and by the host, recursion whose frames hold values across calls, a
// nine-argument call whose stack arguments the callee reads, and doubles kept in the frame across
// a call (doubleword stores and loads). Built without optimisation, where every local lives in the
// frame, and with it, where the frame holds only saves and arguments.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "mips_cross.h"
#include "recompiled_program.h"
#include "recompiler/encoder.h"
#include "runtime/guest_memory.h"

extern "C" __attribute__((weak)) void __asan_handle_no_return();

namespace stack_frames_test {
namespace {

using mipsgen::encode;
using mipsgen::InstrId;
using velm_test::MipsAbi;
using velm_test::MipsCross;

constexpr int kA0 = 4, kA1 = 5, kV0 = 2, kV1 = 3, kSp = 29, kRa = 31;

// A stack access through sp may reach s0 + sign-extended sp + offset: within the reservation's
// guards for every 16-bit offset and an 8-byte access.
static_assert(kGuestRamGuard >= 0x8000 + 8);

constexpr const char* kStart = R"(
        .set noreorder
        .text
        .globl __start
        .ent __start
__start:
        jal run_cases
        nop
        li $a0, 1
        la $a1, results
        li $a2, 64
        li $v0, 4004
        syscall
        li $a0, 0
        li $v0, 4001
        syscall
        .end __start
)";

constexpr const char* kFunctions = R"(
unsigned results[16];

void scale_callers_words(int* words, int n, int by) {
    for (int i = 0; i < n; ++i) words[i] = words[i] * by + words[n - 1 - i];
}

int frame_shared(int a, int b) {
    int words[5] = {a, b, a ^ b, a - b, 7};
    scale_callers_words(words, 5, b | 1);
    return words[0] + words[1] * 3 + words[2] * 5 + words[3] * 7 + words[4] * 11;
}

int nine(int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i;
}

int calls_nine(int x, int y) {
    int total = 0;
    for (int k = 0; k < 3; ++k)
        total ^= nine(x, y, k, x - k, y + k, x * k, y ^ k, x + y, total);
    return total;
}

int depth_sum(int n, int carried) {
    if (n <= 0) return carried;
    int kept = carried * 3 + n;
    int below = depth_sum(n - 1, kept ^ n);
    return below + kept - depth_sum(n - 2, n);
}

double scaled(double value, int times) { return value * times + 0.5; }

double keeps_doubles(double a, int n) {
    double b = a * 1.5;
    double c = scaled(b, n);
    double d = scaled(c - a, n + 1);
    return a + b + c + d;
}

static unsigned double_bits_high(double v) {
    union { double d; unsigned long long u; } bits;
    bits.d = v;
    return (unsigned)(bits.u >> 32) ^ (unsigned)bits.u;
}

void run_cases(void) {
    results[0] = (unsigned)frame_shared(12345, -678);
    results[1] = (unsigned)frame_shared(-9, 0x7FFF);
    results[2] = (unsigned)calls_nine(17, -4);
    results[3] = (unsigned)nine(1, 2, 3, 4, 5, 6, 7, 8, 9);
    results[4] = (unsigned)depth_sum(9, 5);
    results[5] = (unsigned)depth_sum(1, -3);
    results[6] = double_bits_high(keeps_doubles(3.25, 4));
    results[7] = double_bits_high(keeps_doubles(-0.125, -7));
}
)";

struct Build {
    const char* optimisation;
};

class StackFrames : public ::testing::TestWithParam<Build> {};

TEST_P(StackFrames, SeeTheBytesQemuSees) {
    VELM_REQUIRE_MIPS_CROSS();
    const auto program =
        MipsCross::build({{"start.S", kStart}, {"frames.c", kFunctions}}, MipsAbi::O32, GetParam().optimisation);
    ASSERT_FALSE(program.image.empty());
    const std::vector<uint8_t> expected = MipsCross::run(program, MipsAbi::O32);
    ASSERT_EQ(expected.size(), 64u);

    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.call("run_cases");
    const uint32_t results = program.address_of("results");
    EXPECT_EQ(recompiled.read(results, expected.size()), expected);

    // Called by the host as well as by run_cases: the same code, entered from outside the unit.
    const guest_context state = recompiled.call("frame_shared", {12345, guest_sext32(static_cast<uint32_t>(-678))});
    const uint32_t first =
        uint32_t{expected[0]} << 24 | uint32_t{expected[1]} << 16 | uint32_t{expected[2]} << 8 | expected[3];
    EXPECT_EQ(static_cast<uint32_t>(state.r[2]), first);
}

INSTANTIATE_TEST_SUITE_P(Builds, StackFrames, ::testing::Values(Build{"-O0"}, Build{"-O2"}),
                         [](const auto& info) { return std::string(info.param.optimisation + 1); });

// A stack pointer whose upper 32 bits are not the sign of its lower ones (a mod's 64-bit
// arithmetic or doubleword load into sp) addresses guest memory by its lower 32 bits, as every
// other base register does: the stores land in guest RAM there, not at s0 + sp in host memory.
struct WideStackPointer {
    const char* name;
    std::vector<uint32_t> set_sp;  // from a0
    uint64_t a0;
    uint32_t frame;  // the guest address sp + 0 reaches, worked out by hand
};

std::vector<uint32_t> with_frame_accesses(std::vector<uint32_t> words) {
    for (uint32_t word : {encode(InstrId::Sw, {.rs = kSp, .rt = kA1, .immediate = 8}),
                          encode(InstrId::Sd, {.rs = kSp, .rt = kA1, .immediate = 16}),
                          encode(InstrId::Lw, {.rs = kSp, .rt = kV0, .immediate = 8}),
                          encode(InstrId::Ld, {.rs = kSp, .rt = kV1, .immediate = 16}),
                          encode(InstrId::Jr, {.rs = kRa}), encode(InstrId::Nop, {})})
        words.push_back(word);
    return words;
}

TEST(StackFrames, AWideStackPointerAddressesByItsLowerWord) {
    constexpr uint32_t kSaved = 0x80100100;  // where the ld case finds its stack pointer
    const std::vector<WideStackPointer> cases = {
        {"daddu", {encode(InstrId::Daddu, {.rs = kA0, .rd = kSp})}, 0xFFFFFFFE80100000, 0x80100000},
        {"ld", {encode(InstrId::Ld, {.rs = kA0, .rt = kSp})}, guest_sext32(kSaved), 0x80100200},
        // lui gives 0xFFFFFFFF80100000; adding 2^32 + 0x300 leaves the upper word zero.
        {"lui then daddu",
         {encode(InstrId::Lui, {.rt = kSp, .immediate = 0x8010}),
          encode(InstrId::Daddu, {.rs = kSp, .rt = kA0, .rd = kSp})},
         0x0000000100000300,
         0x80100300},
    };
    std::vector<std::pair<std::string, std::vector<uint32_t>>> functions;
    for (const WideStackPointer& c : cases)
        functions.emplace_back(c.name, with_frame_accesses(c.set_sp));
    const auto program = velm_test::program_of(functions);
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.ram.write_words(kSaved, {0x00000001, 0x80100200});
    constexpr uint64_t kValue = 0x0123456789ABCDEF;
    for (const WideStackPointer& c : cases) {
        recompiled.ram.clear(c.frame, 24);
        const guest_context ctx = recompiled.call(c.name, {c.a0, kValue});
        EXPECT_EQ(recompiled.ram.read_words(c.frame + 8, 4),
                  (std::vector<uint32_t>{0x89ABCDEF, 0, 0x01234567, 0x89ABCDEF}))
            << c.name;
        EXPECT_EQ(ctx.r[kV0], 0xFFFFFFFF89ABCDEF) << c.name;
        EXPECT_EQ(ctx.r[kV1], kValue) << c.name;
    }
}

// A callee may hand back a wide stack pointer too, and one moved. Once sp is worth keeping in a
// host register across the call, the frame is still reached by the new lower word, while a read of
// sp as a value (move) sees the whole of it, and a 32-bit add makes it sign-extended again.
constexpr uint32_t kMovedBy = 0x40;
void widen_and_move_stack_pointer(uint8_t*, guest_context* ctx) {
    ctx->r[kSp] = static_cast<uint32_t>(ctx->r[kSp] - kMovedBy);
}

TEST(StackFrames, AWideStackPointerFromACalleeAddressesByItsLowerWord) {
    constexpr uint32_t kWidener = 0x00480000;  // reached through the function lookup
    constexpr int kA2 = 6, kT9 = 25;
    const std::vector<uint32_t> words = {
        encode(InstrId::Addiu, {.rs = kSp, .rt = kSp, .immediate = 0xFFE0}),
        encode(InstrId::Sw, {.rs = kSp, .rt = kRa, .immediate = 28}),
        encode(InstrId::Sw, {.rs = kSp, .rt = kA0, .immediate = 16}),
        encode(InstrId::Sw, {.rs = kSp, .rt = kA1, .immediate = 20}),
        encode(InstrId::Lui, {.rt = kT9, .immediate = kWidener >> 16}),
        encode(InstrId::Jalr, {.rs = kT9, .rd = kRa}),
        encode(InstrId::Nop, {}),
        encode(InstrId::Sw, {.rs = kSp, .rt = kA1, .immediate = 8}),
        encode(InstrId::Lw, {.rs = kSp, .rt = kV0, .immediate = 16}),
        encode(InstrId::Lw, {.rs = kSp, .rt = kV1, .immediate = 8}),
        encode(InstrId::Or, {.rs = kSp, .rd = kA2}),
        encode(InstrId::Lw, {.rs = kSp, .rt = kRa, .immediate = 28}),
        encode(InstrId::Jr, {.rs = kRa}),
        encode(InstrId::Addiu, {.rs = kSp, .rt = kSp, .immediate = 32}),
    };
    const auto program = velm_test::program_of({{"frame", words}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.add_host_function(kWidener, &widen_and_move_stack_pointer);
    constexpr uint32_t kFrame = velm_test::kTestStackTop - 32;
    constexpr uint32_t kMoved = kFrame - kMovedBy;
    recompiled.ram.clear(kMoved, 32 + kMovedBy);
    recompiled.ram.write_words(kMoved + 16, {0xA1A2A3A4});
    const guest_context ctx = recompiled.call("frame", {0x11223344, 0x55667788});
    EXPECT_EQ(recompiled.ram.read_words(kFrame + 16, 2), (std::vector<uint32_t>{0x11223344, 0x55667788}));
    EXPECT_EQ(recompiled.ram.read_words(kMoved + 8, 1), std::vector<uint32_t>{0x55667788});
    EXPECT_EQ(ctx.r[kV0], 0xFFFFFFFFA1A2A3A4u);
    EXPECT_EQ(ctx.r[kV1], 0x55667788u);
    EXPECT_EQ(ctx.r[kA2], uint64_t{kMoved});
    EXPECT_EQ(ctx.r[kSp], guest_sext32(kMoved + 32));
}

// Lower word 0x1000, outside RAM: the store faults inside the reservation, as through any register.
TEST(StackFramesDeathTest, AWideStackPointerOutsideRamFaults) {
    const auto program =
        velm_test::program_of({{"store", with_frame_accesses({encode(InstrId::Daddu, {.rs = kA0, .rd = kSp})})}});
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    if (__asan_handle_no_return != nullptr) {
        // AddressSanitizer takes the fault itself, reports it and exits.
        EXPECT_DEATH(recompiled.call("store", {0x1234567800001000, 1}), "SEGV on unknown address");
    } else {
        EXPECT_EXIT(recompiled.call("store", {0x1234567800001000, 1}), testing::KilledBySignal(SIGSEGV), "");
    }
}

}  // namespace
}  // namespace stack_frames_test
