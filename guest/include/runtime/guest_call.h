#pragma once
// Calls between translated functions by the console's calling convention, so a call reads as a
// call: integer arguments fill a0-a3 and then the caller's stack words from sp+16; float arguments
// are placed in the register the convention names for them; results come back from v0, v1, f0.
//
//   const auto result = GuestCall{rdram, ctx}.arg(object).arg(speed_bits).call(velm_object_move);
//   if (result.v0() != 0) ...
//
// call() enters a host function directly, call_at() whatever answers at a guest address, call_os()
// an OS library function at its address; CONTRIBUTING.md says which one a call takes.

#include "runtime/guest_context.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_os_calls.h"

#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include "runtime/call_site.h"

class GuestCallResult {
public:
    explicit GuestCallResult(const guest_context* ctx) : v0_(ctx->r[reg::v0]), v1_(ctx->r[reg::v1]), f0_(ctx->f[0]) {}

    std::uint32_t v0() const { return static_cast<std::uint32_t>(v0_); }
    std::int32_t s_v0() const { return static_cast<std::int32_t>(v0_); }
    std::uint32_t v1() const { return static_cast<std::uint32_t>(v1_); }
    // A 64-bit result travels as the pair v0:v1, high word first.
    std::uint64_t v0_v1() const { return (static_cast<std::uint64_t>(v0()) << 32) | v1(); }
    float f0() const { return f0_.fl; }
    double d0() const { return f0_.d; }

private:
    std::uint64_t v0_;
    std::uint64_t v1_;
    guest_fpr f0_;
};

class GuestCall {
public:
    // The game's widest calls pass 18 words on the stack.
    static constexpr unsigned kMaxStackArgs = 24;

    GuestCall(std::uint8_t* rdram, guest_context* ctx) : rdram_(rdram), ctx_(ctx) {}

    // The next 32-bit integer argument (a0..a3, then sp+16, sp+20, ...).
    GuestCall& arg(std::uint32_t value) {
        if (next_int_ < 4) {
            ctx_->r[reg::a0 + next_int_] = guest_sext32(value);
        } else {
            // Stack words sit by their slot, so a pair aligned past an odd slot leaves a gap.
            const unsigned word = next_int_ - 4;
            if (word >= kMaxStackArgs) {
                throw std::length_error("GuestCall: more stack arguments than a call can carry");
            }
            stack_[word] = value;
            stack_set_ |= 1u << word;
            stack_count_ = word + 1;
        }
        ++next_int_;
        return *this;
    }
    GuestCall& arg(std::int32_t value) { return arg(static_cast<std::uint32_t>(value)); }
    // A float passed in an integer slot as its bit pattern (floats after a pointer argument).
    GuestCall& arg_float_bits(float value) { return arg(std::bit_cast<std::uint32_t>(value)); }
    // A 64-bit integer in the next even-aligned register pair, high word first.
    GuestCall& arg64(std::uint64_t value) {
        next_int_ += next_int_ & 1;
        arg(static_cast<std::uint32_t>(value >> 32));
        return arg(static_cast<std::uint32_t>(value));
    }
    // A double passed in an integer register pair as its bit pattern (doubles past f12 and f14).
    GuestCall& arg_double_bits(double value) { return arg64(std::bit_cast<std::uint64_t>(value)); }
    // Float and double arguments in f12 and f14; each takes the place of an integer slot.
    GuestCall& f12(float value) { return float_arg(12, value); }
    GuestCall& f14(float value) { return float_arg(14, value); }
    GuestCall& d12(double value) { return double_arg(12, value); }
    GuestCall& d14(double value) { return double_arg(14, value); }

    // Calls `fn` with the arguments placed; sp is lowered for the stack words and restored after.
    GuestCallResult call(guest_func fn) {
        GuestMemory mem{rdram_};
        const std::uint64_t saved_sp = ctx_->r[reg::sp];
        if (stack_count_ > 0) {
            const std::uint32_t frame = (16u + 4u * stack_count_ + 7u) & ~7u;
            const std::uint32_t sp = static_cast<std::uint32_t>(saved_sp) - frame;
            for (unsigned i = 0; i < stack_count_; ++i) {
                mem.set_u32(sp + 16u + 4u * i, (stack_set_ >> i & 1u) != 0 ? stack_[i] : 0u);
            }
            ctx_->r[reg::sp] = guest_sext32(sp);
        }
        fn(rdram_, ctx_);
        ctx_->r[reg::sp] = saved_sp;
        return GuestCallResult{ctx_};
    }
    // Calls whatever answers at a guest address, through the lookup every indirect call of the game
    // takes (see CONTRIBUTING.md for when a call goes this way); an address without a function
    // ends the program naming the call's site.
    GuestCallResult call_at(std::uint32_t address, const runtime::CallSite& where = runtime::CallSite::current()) {
        return call(get_function(address, where));
    }
    // Calls an OS library function at its guest address, where the runtime's replacement answers.
    template <guest_func F>
    GuestCallResult call_os(const runtime::CallSite& where = runtime::CallSite::current()) {
        static_assert(runtime::os_call_address<F> != 0, "this replacement is called by name: use call()");
        return call_at(runtime::os_call_address<F>, where);
    }

private:
    GuestCall& float_arg(unsigned fpr, float value) {
        ctx_->f[fpr].fl = value;
        ++next_int_;
        return *this;
    }
    GuestCall& double_arg(unsigned fpr, double value) {
        ctx_->f[fpr].d = value;
        next_int_ += (next_int_ & 1) + 2;
        return *this;
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    unsigned next_int_ = 0;
    unsigned stack_count_ = 0;
    // The words are not cleared up front: most calls pass none, and the game makes one call per
    // pair of objects in a pass. A word no argument set (a gap a pair's alignment left) goes out
    // as 0.
    std::array<std::uint32_t, kMaxStackArgs> stack_;
    std::uint32_t stack_set_ = 0;
    static_assert(kMaxStackArgs <= 32, "stack_set_ holds a bit per stack word");
};

// Reading the arguments a translated function or an OS-call replacement received.
class GuestArgs {
public:
    GuestArgs(std::uint8_t* rdram, const guest_context* ctx) : mem_(rdram), ctx_(ctx) {}

    // The 32-bit argument in slot i: a0..a3 for i < 4, the caller's stack word sp + 4i otherwise.
    std::uint32_t u32(unsigned i) const {
        if (i < 4) {
            return static_cast<std::uint32_t>(ctx_->r[reg::a0 + i]);
        }
        return mem_.u32(slot_address(i));
    }
    // Where slot i lies in the caller's frame: the home the caller keeps for a0..a3 (sp + 4i), then
    // the stack arguments.
    std::uint32_t slot_address(unsigned i) const { return static_cast<std::uint32_t>(ctx_->r[reg::sp]) + 4u * i; }
    // Stores the register arguments from slot `first` on into their homes, so that they and the
    // stack arguments lie in one row from slot_address(first): how a variadic callee walks them.
    void home_register_arguments(unsigned first) const {
        for (unsigned i = first; i < 4; ++i) {
            mem_.set_u32(slot_address(i), u32(i));
        }
    }
    std::int32_t s32(unsigned i) const { return static_cast<std::int32_t>(u32(i)); }
    // A float passed in an integer slot as its bit pattern (floats after a pointer argument).
    float float_bits(unsigned i) const { return std::bit_cast<float>(u32(i)); }
    // A 64-bit argument in the slot pair i, i + 1, high word first (the pair starts at an even slot).
    std::uint64_t u64(unsigned i) const { return (static_cast<std::uint64_t>(u32(i)) << 32) | u32(i + 1); }
    // A double passed in a slot pair as its bit pattern (doubles past f12 and f14).
    double double_bits(unsigned i) const { return std::bit_cast<double>(u64(i)); }
    float f12() const { return ctx_->f[12].fl; }
    float f14() const { return ctx_->f[14].fl; }
    double d12() const { return ctx_->f[12].d; }
    double d14() const { return ctx_->f[14].d; }

private:
    GuestMemory mem_;
    const guest_context* ctx_;
};

// The stack pointer as the called function finds it: the caller's argument home area is at +0,
// its stack arguments from +16.
inline std::uint32_t guest_sp(const guest_context* ctx) { return static_cast<std::uint32_t>(ctx->r[reg::sp]); }

// Results by the convention.
inline void guest_return(guest_context* ctx, std::uint32_t v0) { ctx->r[reg::v0] = guest_sext32(v0); }
inline void guest_return_s32(guest_context* ctx, std::int32_t v0) { guest_return(ctx, static_cast<std::uint32_t>(v0)); }
inline void guest_return_f32(guest_context* ctx, float f0) { ctx->f[0].fl = f0; }
inline void guest_return_f64(guest_context* ctx, double f0) { ctx->f[0].d = f0; }
