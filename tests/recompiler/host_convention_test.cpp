// C++ calls recompiled functions, so a recompiled function must hand back every register the
// host's calling convention has a callee keep: rbx, rbp and r12-r15 everywhere, and on Windows
// rdi, rsi and xmm6-xmm15 too. A probe written in assembly fills those registers with distinct
// values, calls a recompiled function that writes every scratch register generated code has
// (loads, a variable shift, a multiply, a float conversion routine, a call), and reads them back.
// It passes the RAM base and the register file in both conventions' argument registers (rcx and
// rdx, rdi and rsi), so code that follows the wrong convention still runs to its end and the
// test then shows which registers it failed to keep. On Windows the recompiled function also calls
// a host function that fills the 32 bytes above its return address, which belong to the callee
// there: without them reserved, the fill lands on the registers the function saved.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "recompiled_program.h"
#include "recompiler/encoder.h"

namespace host_convention_test {

// What the probe reads and writes; the offsets are those the assembly below uses.
struct ProbeFrame {
    mipsgen::HostFunction function;            // 0
    std::uint8_t* ram;                         // 8
    guest_context* context;                    // 16
    std::array<std::uint64_t, 8> gp_before;    // 24: rbx rbp r12 r13 r14 r15 rdi rsi
    std::array<std::uint64_t, 8> gp_after;     // 88
    std::uint64_t pad;                         // 152
    std::array<std::uint64_t, 20> xmm_before;  // 160: xmm6-xmm15, low then high half
    std::array<std::uint64_t, 20> xmm_after;   // 320
};
static_assert(offsetof(ProbeFrame, gp_before) == 24 && offsetof(ProbeFrame, gp_after) == 88);
static_assert(offsetof(ProbeFrame, xmm_before) == 160 && offsetof(ProbeFrame, xmm_after) == 320);

}  // namespace host_convention_test

extern "C" void velm_convention_probe_call(host_convention_test::ProbeFrame* frame);
extern "C" void velm_home_area_fill(std::uint8_t* rdram, guest_context* ctx);

// Both probes save what their own caller expects kept, load the test values, call, store what
// came back and restore. Each keeps rsp 16-byte aligned at the call; the Windows one leaves the
// 32 bytes a callee may use above the return address.
#if defined(_WIN32)
asm(R"(
    .text
    .globl velm_convention_probe_call
velm_convention_probe_call:
    .intel_syntax noprefix
    push rbx
    push rbp
    push rdi
    push rsi
    push r12
    push r13
    push r14
    push r15
    sub rsp, 200
    movdqu [rsp + 32], xmm6
    movdqu [rsp + 48], xmm7
    movdqu [rsp + 64], xmm8
    movdqu [rsp + 80], xmm9
    movdqu [rsp + 96], xmm10
    movdqu [rsp + 112], xmm11
    movdqu [rsp + 128], xmm12
    movdqu [rsp + 144], xmm13
    movdqu [rsp + 160], xmm14
    movdqu [rsp + 176], xmm15
    mov [rsp + 192], rcx
    mov rax, rcx
    movdqu xmm6, [rax + 160]
    movdqu xmm7, [rax + 176]
    movdqu xmm8, [rax + 192]
    movdqu xmm9, [rax + 208]
    movdqu xmm10, [rax + 224]
    movdqu xmm11, [rax + 240]
    movdqu xmm12, [rax + 256]
    movdqu xmm13, [rax + 272]
    movdqu xmm14, [rax + 288]
    movdqu xmm15, [rax + 304]
    mov rbx, [rax + 24]
    mov rbp, [rax + 32]
    mov r12, [rax + 40]
    mov r13, [rax + 48]
    mov r14, [rax + 56]
    mov r15, [rax + 64]
    mov rcx, [rax + 8]
    mov rdx, [rax + 16]
    mov rdi, rcx
    mov rsi, rdx
    call [rax]
    mov rax, [rsp + 192]
    mov [rax + 88], rbx
    mov [rax + 96], rbp
    mov [rax + 104], r12
    mov [rax + 112], r13
    mov [rax + 120], r14
    mov [rax + 128], r15
    mov [rax + 136], rdi
    mov [rax + 144], rsi
    movdqu [rax + 320], xmm6
    movdqu [rax + 336], xmm7
    movdqu [rax + 352], xmm8
    movdqu [rax + 368], xmm9
    movdqu [rax + 384], xmm10
    movdqu [rax + 400], xmm11
    movdqu [rax + 416], xmm12
    movdqu [rax + 432], xmm13
    movdqu [rax + 448], xmm14
    movdqu [rax + 464], xmm15
    movdqu xmm6, [rsp + 32]
    movdqu xmm7, [rsp + 48]
    movdqu xmm8, [rsp + 64]
    movdqu xmm9, [rsp + 80]
    movdqu xmm10, [rsp + 96]
    movdqu xmm11, [rsp + 112]
    movdqu xmm12, [rsp + 128]
    movdqu xmm13, [rsp + 144]
    movdqu xmm14, [rsp + 160]
    movdqu xmm15, [rsp + 176]
    add rsp, 200
    pop r15
    pop r14
    pop r13
    pop r12
    pop rsi
    pop rdi
    pop rbp
    pop rbx
    ret

    .globl velm_home_area_fill
velm_home_area_fill:
    mov rax, 0x5C5C5C5C5C5C5C5C
    mov [rsp + 8], rax
    mov [rsp + 16], rax
    mov [rsp + 24], rax
    mov [rsp + 32], rax
    ret
    .att_syntax prefix
)");
#else
asm(R"(
    .text
    .globl velm_convention_probe_call
    .type velm_convention_probe_call, @function
velm_convention_probe_call:
    .intel_syntax noprefix
    push rbx
    push rbp
    push r12
    push r13
    push r14
    push r15
    sub rsp, 8
    mov [rsp], rdi
    mov rax, rdi
    mov rbx, [rax + 24]
    mov rbp, [rax + 32]
    mov r12, [rax + 40]
    mov r13, [rax + 48]
    mov r14, [rax + 56]
    mov r15, [rax + 64]
    mov rdi, [rax + 8]
    mov rsi, [rax + 16]
    mov rcx, rdi
    mov rdx, rsi
    call [rax]
    mov rax, [rsp]
    mov [rax + 88], rbx
    mov [rax + 96], rbp
    mov [rax + 104], r12
    mov [rax + 112], r13
    mov [rax + 120], r14
    mov [rax + 128], r15
    add rsp, 8
    pop r15
    pop r14
    pop r13
    pop r12
    pop rbp
    pop rbx
    ret
    .att_syntax prefix
    .size velm_convention_probe_call, .-velm_convention_probe_call
)");
// System V gives a callee no room above its return address.
extern "C" void velm_home_area_fill(std::uint8_t*, guest_context*) {}
#endif

namespace host_convention_test {
namespace {

using mipsgen::encode;
using mipsgen::InstrId;

using namespace reg;

constexpr std::uint32_t kDataAddress = 0x80001000;
constexpr std::uint32_t kData = 0x00001234;
constexpr std::uint32_t kTwoAndAHalf = 0x40200000;   // 2.5f, which converts to 2 to nearest
constexpr std::uint32_t kHostFunction = 0x00500000;  // outside the program: called through t4

// callee(a0, a1) = a0 + a1. busy(a0 = address of kData, a2 = 4, a3 = bits of 2.5f):
// t0 = kData, t1 = t0 << 4, t2 = cvt.w.s(2.5f) = 2, t3 = t1 * t2, v0 = callee(t3, t0)
// = 0x24680 + 0x1234 = 0x258B4, then the host function at kHostFunction, which leaves the
// register file alone; the last load leaves a guest address in the first scratch register.
velm_test::MipsProgram probe_program() {
    constexpr std::uint32_t base = 0x00401000;
    constexpr std::uint32_t callee = base;
    constexpr std::uint32_t f2 = 2, f4 = 4;
    const std::vector<std::uint32_t> callee_words = {
        encode(InstrId::Addu, {.rs = a0, .rt = a1, .rd = v0}),
        encode(InstrId::Jr, {.rs = ra}),
        encode(InstrId::Nop, {}),
    };
    const std::vector<std::uint32_t> busy_words = {
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 0xFFF8}),
        encode(InstrId::Sw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Lw, {.rs = a0, .rt = t0, .immediate = 0}),
        encode(InstrId::Sllv, {.rs = a2, .rt = t0, .rd = t1}),
        encode(InstrId::Mtc1, {.rt = a3, .rd = f2}),
        encode(InstrId::CvtWS, {.rd = f2, .sa = f4}),
        encode(InstrId::Mfc1, {.rt = t2, .rd = f4}),
        encode(InstrId::Mult, {.rs = t1, .rt = t2}),
        encode(InstrId::Mflo, {.rd = t3}),
        encode(InstrId::Addu, {.rs = t3, .rt = zero, .rd = a0}),
        mipsgen::encode_jump(InstrId::Jal, callee),
        encode(InstrId::Addu, {.rs = t0, .rt = zero, .rd = a1}),
        encode(InstrId::Lui, {.rt = t4, .immediate = kHostFunction >> 16}),
        encode(InstrId::Jalr, {.rs = t4, .rd = ra}),
        encode(InstrId::Nop, {}),
        encode(InstrId::Lw, {.rs = sp, .rt = ra, .immediate = 4}),
        encode(InstrId::Jr, {.rs = ra}),
        encode(InstrId::Addiu, {.rs = sp, .rt = sp, .immediate = 8}),
    };
    return velm_test::program_of({{"callee", callee_words}, {"busy", busy_words}});
}

TEST(HostConvention, RecompiledFunctionsKeepTheRegistersTheirCallerKeeps) {
    const velm_test::MipsProgram program = probe_program();
    velm_test::RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.add_host_function(kHostFunction, &velm_home_area_fill);
    recompiled.ram.write_bytes(kDataAddress, {0x00, 0x00, 0x12, 0x34});

    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[sp] = guest_sext32(velm_test::kTestStackTop);
    ctx.r[a0] = guest_sext32(kDataAddress);
    ctx.r[a2] = 4;
    ctx.r[a3] = kTwoAndAHalf;

    ProbeFrame frame{};
    frame.function = recompiled.entry("busy");
    ASSERT_NE(frame.function, nullptr);
    frame.ram = recompiled.ram.rdram();
    frame.context = &ctx;
    frame.gp_before = {0x1111111111111101,
                       0x2222222222222202,
                       0x3333333333333303,
                       0x4444444444444404,
                       0x5555555555555505,
                       0x6666666666666606,
                       reinterpret_cast<std::uint64_t>(frame.ram),
                       reinterpret_cast<std::uint64_t>(&ctx)};
    for (std::size_t i = 0; i < frame.xmm_before.size(); ++i)
        frame.xmm_before[i] = 0xA5A5000000000000 | (i + 1) << 8 | i;
    velm_convention_probe_call(&frame);

    EXPECT_EQ(ctx.r[v0], 0x258B4u);
    constexpr const char* kNames[] = {"rbx", "rbp", "r12", "r13", "r14", "r15", "rdi", "rsi"};
#if defined(_WIN32)
    constexpr std::size_t kKept = 8;
    for (std::size_t i = 0; i < frame.xmm_before.size(); ++i)
        EXPECT_EQ(frame.xmm_after[i], frame.xmm_before[i]) << "xmm" << 6 + i / 2 << (i % 2 ? " high" : " low");
#else
    constexpr std::size_t kKept = 6;
#endif
    for (std::size_t i = 0; i < kKept; ++i)
        EXPECT_EQ(frame.gp_after[i], frame.gp_before[i]) << kNames[i];
}

}  // namespace
}  // namespace host_convention_test
