#include "runtime/guest_context.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

TEST(GuestContext, OddRegistersShareTheEvenSlotInPairedMode) {
    guest_context ctx;
    guest_context_clear(&ctx);
    EXPECT_EQ(ctx.fr_mode, 0);
    guest_set_fpr_s(&ctx, 1, 1.0f);
    EXPECT_EQ(ctx.f[0].u32h, 0x3F800000u);
    EXPECT_EQ(ctx.f[1].u64, 0u);
    guest_set_fpr_s(&ctx, 3, 2.0f);
    EXPECT_EQ(ctx.f[2].u32h, 0x40000000u);

    ctx.f[4].d = 1.0;  // a double in f4 is the pair f4/f5
    EXPECT_EQ(guest_fpr_s(&ctx, 5), std::bit_cast<float>(0x3FF00000u));

    guest_context_set_fr_mode(&ctx, true);
    guest_set_fpr_s(&ctx, 1, 3.0f);
    EXPECT_EQ(ctx.f[1].u32l, 0x40400000u);
    EXPECT_EQ(ctx.f[0].u32h, 0x3F800000u);
    guest_set_fpr_s(&ctx, 7, 4.0f);
    EXPECT_EQ(ctx.f[7].u32l, 0x40800000u);
}

// Natives copy a context whole to run a routine on the side; the copy's odd singles are its own
// in either mode, by construction and by assignment, and a context never set up stays so.
TEST(GuestContext, ACopysOddRegistersAreItsOwn) {
    for (const bool fr : {false, true}) {
        SCOPED_TRACE(fr ? "FR = 1" : "FR = 0");
        guest_context original{};
        guest_context_clear(&original);
        guest_context_set_fr_mode(&original, fr);
        guest_set_fpr_s(&original, 3, 1.5f);
        guest_context copied = original;
        guest_context assigned{};
        assigned = original;
        for (guest_context* copy : {&copied, &assigned}) {
            EXPECT_EQ(guest_fpr_s(copy, 3), 1.5f);
            guest_set_fpr_s(copy, 3, -2.25f);
            EXPECT_EQ(guest_fpr_s(copy, 3), -2.25f);
            EXPECT_EQ(guest_fpr_s(&original, 3), 1.5f) << "the copy wrote the original's register";
            EXPECT_EQ(copy->fr_mode, original.fr_mode);
        }
    }
    const guest_context bare{};
    const guest_context bare_copy = bare;
    EXPECT_EQ(bare_copy.f_odd, nullptr);
}

TEST(GuestArith, DivisionNeverTraps) {
    struct Case {
        std::int32_t a, b;
        std::uint32_t lo, hi;
    };
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    for (const Case& c : {Case{7, 2, 3, 1}, Case{-7, 2, 0xFFFFFFFD, 0xFFFFFFFF}, Case{5, 0, 0xFFFFFFFF, 5},
                          Case{0, 0, 0xFFFFFFFF, 0}, Case{-5, 0, 1, 0xFFFFFFFB}, Case{min, -1, 0x80000000, 0}}) {
        const auto r = guest_div(c.a, c.b);
        EXPECT_EQ(r.lo, c.lo) << c.a << "/" << c.b;
        EXPECT_EQ(r.hi, c.hi) << c.a << "%" << c.b;
    }
    EXPECT_EQ(guest_divu(9, 0).lo, 0xFFFFFFFFu);
    EXPECT_EQ(guest_divu(9, 0).hi, 9u);
    EXPECT_EQ(guest_divu(0xFFFFFFFF, 16).lo, 0x0FFFFFFFu);
    EXPECT_EQ(guest_ddiv(std::numeric_limits<std::int64_t>::min(), -1).hi, 0u);
    EXPECT_EQ(guest_ddivu(1, 0).lo, ~0ull);
}

TEST(GuestArith, QuotientAndRemainderAreTheHalvesOfDiv) {
    struct Case {
        std::int32_t a, b, quotient, remainder;
    };
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // Toward zero, the remainder taking the dividend's sign; a zero divisor gives -1 (or 1 for a
    // negative dividend) and leaves the dividend as the remainder; INT32_MIN / -1 stays INT32_MIN.
    for (const Case& c : {Case{7, 2, 3, 1}, Case{-7, 2, -3, -1}, Case{7, -2, -3, 1}, Case{-7, -2, 3, -1},
                          Case{5, 0, -1, 5}, Case{0, 0, -1, 0}, Case{-5, 0, 1, -5}, Case{min, -1, min, 0},
                          Case{min, 1, min, 0}, Case{1199, 1200, 0, 1199}}) {
        EXPECT_EQ(guest_quotient(c.a, c.b), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(guest_remainder(c.a, c.b), c.remainder) << c.a << "%" << c.b;
    }
}

TEST(GuestArith, FloatToWordConversions) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        double v;
        std::int32_t trunc, round, floor, ceil;
    };
    for (const Case& c :
         {Case{2.5, 2, 2, 2, 3}, Case{-2.5, -2, -2, -3, -2}, Case{3.5, 3, 4, 3, 4}, Case{-0.9, 0, -1, -1, 0},
          Case{2147483647.0, 2147483647, 2147483647, 2147483647, 2147483647},
          Case{2147483648.0, kGuestInvalidWord, kGuestInvalidWord, kGuestInvalidWord, kGuestInvalidWord},
          Case{-2147483648.0, kGuestInvalidWord, kGuestInvalidWord, kGuestInvalidWord, kGuestInvalidWord},
          Case{-2147483649.0, kGuestInvalidWord, kGuestInvalidWord, kGuestInvalidWord, kGuestInvalidWord}}) {
        EXPECT_EQ(guest_trunc_w(c.v), c.trunc) << c.v;
        EXPECT_EQ(guest_round_w(c.v), c.round) << c.v;
        EXPECT_EQ(guest_floor_w(c.v), c.floor) << c.v;
        EXPECT_EQ(guest_ceil_w(c.v), c.ceil) << c.v;
    }
    EXPECT_EQ(guest_trunc_w(nan), kGuestInvalidWord);
    EXPECT_EQ(guest_trunc_w(inf), kGuestInvalidWord);
    EXPECT_EQ(guest_trunc_w(-inf), kGuestInvalidWord);
    EXPECT_EQ(guest_trunc_w(1e10f), kGuestInvalidWord);
    EXPECT_EQ(guest_trunc_l(1e10), 10000000000ll);
}

// A translated-style function: returns a0 + a1 + ... + the sixth argument, and f12 * f14 in f0.
void sum_six(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    std::uint32_t sum = 0;
    for (unsigned i = 0; i < 6; ++i) {
        sum += args.u32(i);
    }
    guest_return(ctx, sum);
    guest_return_f32(ctx, args.f12() * args.f14());
}

TEST(GuestCall, PlacesRegisterAndStackArgumentsAndRestoresSp) {
    test_support::GuestRam ram;
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(0x80100000);
    const auto result = GuestCall{ram.rdram(), &ctx}.arg(1u).arg(2u).arg(3u).arg(4u).arg(50u).arg(600u).call(sum_six);
    EXPECT_EQ(result.v0(), 660u);
    EXPECT_EQ(ctx.r[reg::sp], guest_sext32(0x80100000));
    // The fifth argument went to the callee's sp + 16.
    EXPECT_EQ(ram.mem().u32(0x80100000 - 24 + 16), 50u);

    const auto floats = GuestCall{ram.rdram(), &ctx}.f12(1.5f).f14(4.0f).call(sum_six);
    EXPECT_FLOAT_EQ(floats.f0(), 6.0f);
}

// A translated-style function taking eighteen stack words: returns the last one.
void last_of_twenty_two(std::uint8_t* rdram, guest_context* ctx) { guest_return(ctx, GuestArgs{rdram, ctx}.u32(21)); }

TEST(GuestCall, CarriesTheWidestCallsAndRefusesMore) {
    test_support::GuestRam ram;
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(0x80100000);
    GuestCall call{ram.rdram(), &ctx};
    for (std::uint32_t i = 0; i < 22; ++i) {
        call.arg(100 + i);
    }
    EXPECT_EQ(call.call(last_of_twenty_two).v0(), 121u);
    EXPECT_EQ(ctx.r[reg::sp], guest_sext32(0x80100000));

    GuestCall too_wide{ram.rdram(), &ctx};
    for (unsigned i = 0; i < 4 + GuestCall::kMaxStackArgs; ++i) {
        too_wide.arg(i);
    }
    EXPECT_THROW(too_wide.arg(0u), std::length_error);
}

// A double-word argument after an odd number of stack words starts at the next 8-byte boundary.
void stack_pair_after_one_word(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return(ctx, args.u32(4) + args.u32(6) + args.u32(7));
}

TEST(GuestCall, StackPairsAreAlignedToEightBytes) {
    test_support::GuestRam ram;
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(0x80100000);
    const std::uint32_t callee_sp = 0x80100000 - 32;
    ram.mem().set_u32(callee_sp + 20, 0xDEADBEEF);
    const auto result = GuestCall{ram.rdram(), &ctx}
                            .arg(1u)
                            .arg(2u)
                            .arg(3u)
                            .arg(4u)
                            .arg(0x100u)
                            .arg64(0x0000100000002000ull)
                            .call(stack_pair_after_one_word);
    EXPECT_EQ(result.v0(), 0x3100u);
    // The callee's frame held the word at sp+16, 0 in the gap at sp+20 and the pair at sp+24, sp+28.
    EXPECT_EQ(ram.mem().u32(callee_sp + 16), 0x100u);
    EXPECT_EQ(ram.mem().u32(callee_sp + 20), 0u);
    EXPECT_EQ(ram.mem().u32(callee_sp + 24), 0x1000u);
    EXPECT_EQ(ram.mem().u32(callee_sp + 28), 0x2000u);
}

// A variadic callee homes the register arguments from its first variadic slot on: those and the
// caller's stack arguments then read as one row, and the homes before that slot keep what they held.
TEST(GuestArgs, HomedRegisterArgumentsJoinTheStackArguments) {
    constexpr std::uint32_t kSp = 0x80100000;
    constexpr std::array<std::uint32_t, 6> kSlots{0xA0A0A0A0, 0xA1A1A1A1, 0xA2A2A2A2,
                                                  0xA3A3A3A3, 0x51515151, 0x52525252};
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    for (const unsigned first : {0u, 1u, 3u, 4u}) {
        SCOPED_TRACE(first);
        test_support::GuestRam ram;
        guest_context ctx;
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kSp);
        for (unsigned i = 0; i < 4; ++i) {
            ctx.r[reg::a0 + i] = guest_sext32(kSlots[i]);
            ram.mem().set_u32(kSp + 4 * i, kUntouched);
        }
        ram.mem().set_u32(kSp + 16, kSlots[4]);
        ram.mem().set_u32(kSp + 20, kSlots[5]);
        const GuestArgs args{ram.rdram(), &ctx};
        args.home_register_arguments(first);
        EXPECT_EQ(args.slot_address(first), kSp + 4 * first);
        for (unsigned i = 0; i < kSlots.size(); ++i) {
            EXPECT_EQ(ram.mem().u32(kSp + 4 * i), i < first && i < 4 ? kUntouched : kSlots[i]) << "slot " << i;
        }
    }
}

// Keeps the four argument registers as the callee finds them.
std::array<std::uint64_t, 4> g_argument_registers;
void keep_argument_registers(std::uint8_t*, guest_context* ctx) {
    for (unsigned i = 0; i < 4; ++i) {
        g_argument_registers[i] = ctx->r[reg::a0 + i];
    }
}

TEST(GuestCall, FloatAndDoubleBitsTakeIntegerSlots) {
    test_support::GuestRam ram;
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(0x80100000);
    // -2.5f is 0xC0200000; 1.5 is 0x3FF8000000000000, its pair aligned to a2:a3, high word first.
    GuestCall{ram.rdram(), &ctx}
        .arg(0x80001000u)
        .arg_float_bits(-2.5f)
        .arg_double_bits(1.5)
        .call(keep_argument_registers);
    EXPECT_EQ(g_argument_registers[0], 0xFFFFFFFF80001000ull);
    EXPECT_EQ(g_argument_registers[1], 0xFFFFFFFFC0200000ull);
    EXPECT_EQ(g_argument_registers[2], 0x3FF80000ull);
    EXPECT_EQ(g_argument_registers[3], 0ull);

    // A double after one word skips a1: -2.0000000000000004 is 0xC000000000000001.
    GuestCall{ram.rdram(), &ctx}.arg(7u).arg_double_bits(-2.0000000000000004).call(keep_argument_registers);
    EXPECT_EQ(g_argument_registers[0], 7ull);
    EXPECT_EQ(g_argument_registers[2], 0xFFFFFFFFC0000000ull);
    EXPECT_EQ(g_argument_registers[3], 1ull);
}

TEST(GuestCall, NegativeResultsAreSignExtended) {
    guest_context ctx;
    guest_context_clear(&ctx);
    guest_return_s32(&ctx, -1);
    EXPECT_EQ(ctx.r[reg::v0], 0xFFFFFFFFFFFFFFFFull);
    GuestCallResult result{&ctx};
    EXPECT_EQ(result.s_v0(), -1);
}

}  // namespace
