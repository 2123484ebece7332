#pragma once
// The one way to write a routine that a minigame's update reaches. Such a routine reports its
// instruction stream to the native minigame recorder, which follows the registers and stack words
// through the reported words to replay the game's per-step maths between ticks: so each reported
// step hands the hook its section, guest address, word, tag and value and then does exactly what
// that word does to the register file and guest memory, nothing more and nothing else in between.
//
// A routine is written on a `RecordedRoutine` with guest values that carry their register:
// `Single x = r.lwc1(4, kPositionX); x = x + v;` loads into f4, reports the lwc1, then reports
// and performs add.s $f4, $f4, $f<v>. Instructions the recorder does not follow (lui, andi, the
// compares, branches, jr, nop) take their effect unreported, as on the console between two hooks.
// Steps are laid out in order from the routine's address; a branch target or a join starts at
// the offset its block has in the routine (`at`), so each guest address holds one instruction
// whichever path reaches it.

#include "formats/mips_instructions.h"
#include "game/minigame_recorded_values.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_context.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/minigames.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::recording {
namespace mips = formats::mips;

// One instrumented routine's stream, on the game's register file and guest RAM.
class RecordedRoutine {
public:
    RecordedRoutine(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t routine)
        : rdram_(rdram), ctx_(ctx), mem_(rdram), section_(section), routine_(routine), pc_(routine) {}

    std::uint8_t* rdram() const { return rdram_; }
    guest_context* ctx() const { return ctx_; }
    const GuestMemory& mem() const { return mem_; }
    // The guest address of the next instruction.
    std::uint32_t address() const { return pc_; }
    // The next instruction starts the block at this offset from the routine's address.
    void at(std::uint32_t offset) { pc_ = routine_ + offset; }

    Gpr gpr(unsigned n) { return Gpr{*this, n}; }
    Single single(unsigned n) { return Single{*this, n}; }
    Double dbl(unsigned n) { return Double{*this, n}; }
    FloatWord float_word(unsigned n) { return FloatWord{*this, n}; }

    std::uint32_t gpr_u32(unsigned n) const { return n == 0 ? 0u : static_cast<std::uint32_t>(ctx_->r[n]); }
    void set_gpr(unsigned n, std::uint32_t value) const {
        if (n != 0) {
            ctx_->r[n] = guest_sext32(value);
        }
    }
    std::uint32_t fpr_word(unsigned n) const { return *guest_fpr_s_ptr(ctx_, n); }
    void set_fpr_word(unsigned n, std::uint32_t word) const { *guest_fpr_s_ptr(ctx_, n) = word; }
    double fpr_double(unsigned n) const { return ctx_->f[n].d; }
    void set_fpr_double(unsigned n, double value) const { ctx_->f[n].d = value; }

    // Reports the instruction at the next address, then performs it.
    template <typename Effect>
    void step(std::uint32_t word, StoreTag tag, Effect&& effect) {
        velm_native_minigame_instruction(rdram_, ctx_, section_, pc_, word, tag.tag, tag.value);
        effect();
        pc_ += 4;
    }
    // An instruction the recorder does not follow: its effect, unreported.
    template <typename Effect>
    void unreported(Effect&& effect) {
        effect();
        pc_ += 4;
    }
    void nop() { pc_ += 4; }

    // Integer steps: `let(t8, count - 1)` reports and performs addiu t8, <count>, -1.
    void emit(unsigned rd, const IntOp& op);
    Gpr let(unsigned rd, const IntOp& op) {
        emit(rd, op);
        return gpr(rd);
    }
    Gpr li(unsigned rt, std::int32_t value);
    Gpr lui(unsigned rt, std::uint32_t high_part) {
        unreported([&] { set_gpr(rt, high_part); });
        return gpr(rt);
    }
    // An unreported integer instruction (andi, xori, slt, subu, ...) giving rt `value`.
    Gpr unreported_result(unsigned rt, std::uint32_t value) {
        unreported([&] { set_gpr(rt, value); });
        return gpr(rt);
    }

    // Loads: rt from offset(base), or from a global reached as lui rt, high; l? rt, low(rt).
    Gpr lw(unsigned rt, std::int32_t offset, const Gpr& base) {
        return load(mips::lw(rt, offset, base.number()), rt, base, offset);
    }
    Gpr lh(unsigned rt, std::int32_t offset, const Gpr& base) {
        return load(mips::lh(rt, offset, base.number()), rt, base, offset);
    }
    Gpr lhu(unsigned rt, std::int32_t offset, const Gpr& base) {
        return load(mips::lhu(rt, offset, base.number()), rt, base, offset);
    }
    Gpr lb(unsigned rt, std::int32_t offset, const Gpr& base) {
        return load(mips::lb(rt, offset, base.number()), rt, base, offset);
    }
    Gpr lbu(unsigned rt, std::int32_t offset, const Gpr& base) {
        return load(mips::lbu(rt, offset, base.number()), rt, base, offset);
    }
    Gpr lw(unsigned rt, std::uint32_t global) { return lw(rt, mips::low(global), lui(rt, mips::high(global))); }
    Gpr lh(unsigned rt, std::uint32_t global) { return lh(rt, mips::low(global), lui(rt, mips::high(global))); }
    Gpr lhu(unsigned rt, std::uint32_t global) { return lhu(rt, mips::low(global), lui(rt, mips::high(global))); }
    Gpr lbu(unsigned rt, std::uint32_t global) { return lbu(rt, mips::low(global), lui(rt, mips::high(global))); }
    Single lwc1(unsigned ft, std::int32_t offset, const Gpr& base);
    Single lwc1(unsigned ft, std::uint32_t global) { return lwc1(ft, mips::low(global), global_base(global)); }
    Double ldc1(unsigned ft, std::int32_t offset, const Gpr& base);
    Double ldc1(unsigned ft, std::uint32_t global) { return ldc1(ft, mips::low(global), global_base(global)); }

    // Stores: value to offset(base), or to a global reached as lui at, high; s? value, low(at).
    void sw(const Gpr& value, std::int32_t offset, const Gpr& base, StoreTag tag = {}) {
        store(mips::sw(value.number(), offset, base.number()), tag, base, offset, 4, value.u32());
    }
    void sh(const Gpr& value, std::int32_t offset, const Gpr& base, StoreTag tag = {}) {
        store(mips::sh(value.number(), offset, base.number()), tag, base, offset, 2, value.u32());
    }
    void sb(const Gpr& value, std::int32_t offset, const Gpr& base, StoreTag tag = {}) {
        store(mips::sb(value.number(), offset, base.number()), tag, base, offset, 1, value.u32());
    }
    void sw(const Gpr& value, std::uint32_t global, StoreTag tag = {}) {
        sw(value, mips::low(global), global_base(global), tag);
    }
    void swc1(const Single& value, std::int32_t offset, const Gpr& base, StoreTag tag = {}) {
        store(mips::swc1(value.number(), offset, base.number()), tag, base, offset, 4, fpr_word(value.number()));
    }
    void swc1(const Single& value, std::uint32_t global, StoreTag tag = {}) {
        swc1(value, mips::low(global), global_base(global), tag);
    }
    void sdc1(const Double& value, std::int32_t offset, const Gpr& base);

    // Moves between the register files.
    Single mtc1(const Gpr& from, unsigned fs) {
        step(mips::mtc1(from.number(), fs), {}, [&] { set_fpr_word(fs, from.u32()); });
        return single(fs);
    }
    FloatWord mtc1_word(const Gpr& from, unsigned fs) {
        mtc1(from, fs);
        return float_word(fs);
    }
    template <mips::FloatFormat F>
    Gpr mfc1(unsigned rt, const Fpr<F>& from) {
        step(mips::mfc1(rt, from.number()), {}, [&] { set_gpr(rt, fpr_word(from.number())); });
        return gpr(rt);
    }
    template <mips::FloatFormat F>
    void emit(unsigned fd, const FloatOp<F>& op);
    template <mips::FloatFormat F>
    Fpr<F> let(unsigned fd, const FloatOp<F>& op) {
        emit(fd, op);
        return Fpr<F>{*this, fd};
    }

    // A call: the jal's report and its return address in ra, the delay slot, the callee, and at the
    // return address the call hook. `jal` leaves the call hook to the return address's own step
    // (`call_hook`), where a branch may reach it without the call.
    template <typename Delay>
    void jal(std::uint32_t callee, guest_func function, Delay&& delay) {
        const std::uint32_t back = pc_ + 8;
        step(mips::jal(callee), {}, [&] { set_gpr(reg::ra, back); });
        delay_slot(delay);
        function(rdram_, ctx_);
    }
    void jal(std::uint32_t callee, guest_func function) {
        jal(callee, function, [] {});
    }
    // A call to a routine of another overlay, through the lookup at its guest address.
    template <typename Delay>
    void jal_at(std::uint32_t callee, Delay&& delay) {
        jal(callee, get_function(callee), delay);
    }
    void call_hook(std::uint32_t callee, CallFlag flag) {
        velm_native_minigame_call(rdram_, ctx_, section_, callee, static_cast<std::uint32_t>(flag));
    }
    template <typename Delay>
    void call(std::uint32_t callee, guest_func function, CallFlag flag, Delay&& delay) {
        jal(callee, function, delay);
        call_hook(callee, flag);
    }
    void call(std::uint32_t callee, guest_func function, CallFlag flag) {
        call(callee, function, flag, [] {});
    }
    // The call through an object's routine pointer: jalr, bracketed by the nested-call hook, which
    // stands in for the call hook.
    template <typename Delay>
    void pointer_call(const Gpr& target, Delay&& delay) {
        const std::uint32_t callee = target.u32();
        const std::uint32_t back = pc_ + 8;
        step(mips::jalr(target.number()), {}, [&] { set_gpr(reg::ra, back); });
        velm_native_minigame_nested_call(rdram_, ctx_, section_, 0);
        delay_slot(delay);
        get_function(callee)(rdram_, ctx_);
        velm_native_minigame_nested_call(rdram_, ctx_, section_, 1);
    }

    // A branch (no hook) and its delay slot, run on both paths; the taken path goes on at the
    // target's offset. Returns whether it was taken.
    template <typename Delay>
    bool branch(bool taken, std::uint32_t target, Delay&& delay) {
        nop();
        delay_slot(delay);
        if (taken) {
            at(target);
        }
        return taken;
    }
    bool branch(bool taken, std::uint32_t target) {
        return branch(taken, target, [] {});
    }
    // A branch-likely: its delay slot runs only when the branch is taken.
    template <typename Delay>
    bool branch_likely(bool taken, std::uint32_t target, Delay&& delay) {
        nop();
        if (!taken) {
            nop();
            return false;
        }
        delay_slot(delay);
        at(target);
        return true;
    }
    // j to the block at `target`, with its delay slot.
    template <typename Delay>
    void jump(std::uint32_t target, Delay&& delay) {
        branch(true, target, delay);
    }
    void jump(std::uint32_t target) {
        jump(target, [] {});
    }

    // The update's boundaries: the entry before its first instruction, the exit at its return
    // after the registers are reloaded, before the return's delay slot releases the stack.
    void update_entry() { velm_native_minigame_recording_boundary(rdram_, ctx_, section_, routine_, 0); }
    template <typename Delay>
    void update_return(Delay&& delay) {
        nop();
        velm_native_minigame_recording_boundary(rdram_, ctx_, section_, routine_, 1);
        delay_slot(delay);
    }
    // jr ra and its delay slot.
    template <typename Delay>
    void ret(Delay&& delay) {
        nop();
        delay_slot(delay);
    }
    void ret() { nop(), nop(); }

    // The stack frame: addiu sp, sp, -size on entry and +size in the return's delay slot; the
    // saved registers at their offsets.
    void frame(std::int32_t size) { emit(reg::sp, gpr(reg::sp) + -size); }
    void release(std::int32_t size) { emit(reg::sp, gpr(reg::sp) + size); }
    void save(unsigned n, std::int32_t offset) { sw(gpr(n), offset, gpr(reg::sp)); }
    void reload(unsigned n, std::int32_t offset) { lw(n, offset, gpr(reg::sp)); }

private:
    template <typename Delay>
    void delay_slot(Delay&& delay) {
        const std::uint32_t slot = pc_;
        delay();
        if (pc_ == slot) {
            nop();
        } else if (pc_ != slot + 4) {
            throw std::logic_error("A delay slot holds one instruction");
        }
    }
    std::uint32_t effective(const Gpr& base, std::int32_t offset) const {
        return base.u32() + static_cast<std::uint32_t>(offset);
    }
    Gpr global_base(std::uint32_t global) { return lui(reg::at, mips::high(global)); }
    Gpr load(std::uint32_t word, unsigned rt, const Gpr& base, std::int32_t offset);
    void store(std::uint32_t word, StoreTag tag, const Gpr& base, std::int32_t offset, unsigned width,
               std::uint32_t value);

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;
    std::uint32_t section_;
    std::uint32_t routine_;
    std::uint32_t pc_;
};

inline std::uint32_t Gpr::u32() const { return routine_->gpr_u32(n_); }
inline Gpr& Gpr::operator=(const IntOp& op) {
    routine_->emit(n_, op);
    return *this;
}

template <mips::FloatFormat F>
typename Fpr<F>::Value Fpr<F>::value() const {
    if constexpr (F == mips::kDouble) {
        return routine_->fpr_double(n_);
    } else if constexpr (F == mips::kSingle) {
        return std::bit_cast<float>(routine_->fpr_word(n_));
    } else {
        return static_cast<std::int32_t>(routine_->fpr_word(n_));
    }
}
template <mips::FloatFormat F>
Fpr<F>& Fpr<F>::operator=(const FloatOp<F>& op) {
    routine_->emit(n_, op);
    return *this;
}

inline void RecordedRoutine::emit(unsigned rd, const IntOp& op) {
    const std::uint32_t a = gpr_u32(op.rs);
    const std::uint32_t b = gpr_u32(op.rt);
    switch (op.kind) {
        case IntOp::add_immediate:
            step(mips::addiu(rd, op.rs, op.immediate), {},
                 [&] { set_gpr(rd, a + static_cast<std::uint32_t>(op.immediate)); });
            break;
        case IntOp::add:
            step(mips::addu(rd, op.rs, op.rt), {}, [&] { set_gpr(rd, a + b); });
            break;
        case IntOp::bitwise_or:
            step(mips::or_(rd, op.rs, op.rt), {}, [&] { set_gpr(rd, a | b); });
            break;
        case IntOp::shift_left:
            step(mips::sll(rd, op.rt, static_cast<unsigned>(op.immediate)), {},
                 [&] { set_gpr(rd, b << op.immediate); });
            break;
        case IntOp::shift_right:
            step(mips::sra(rd, op.rt, static_cast<unsigned>(op.immediate)), {},
                 [&] { set_gpr(rd, static_cast<std::uint32_t>(static_cast<std::int32_t>(b) >> op.immediate)); });
            break;
    }
}

inline Gpr RecordedRoutine::li(unsigned rt, std::int32_t value) {
    if (value >= -0x8000 && value < 0x8000) {
        emit(rt, gpr(0) + value);
        return gpr(rt);
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    lui(rt, bits & 0xFFFF0000u);
    if ((bits & 0xFFFFu) != 0) {
        unreported_result(rt, bits);  // ori rt, rt, low
    }
    return gpr(rt);
}

inline Gpr RecordedRoutine::load(std::uint32_t word, unsigned rt, const Gpr& base, std::int32_t offset) {
    const std::uint32_t ea = effective(base, offset);
    step(word, {}, [&] {
        switch (mips::Opcode::get(word)) {
            case mips::kLw:
                set_gpr(rt, mem_.u32(ea));
                break;
            case mips::kLh:
                set_gpr(rt, static_cast<std::uint32_t>(static_cast<std::int32_t>(mem_.s16(ea))));
                break;
            case mips::kLhu:
                set_gpr(rt, mem_.u16(ea));
                break;
            case mips::kLb:
                set_gpr(rt, static_cast<std::uint32_t>(static_cast<std::int32_t>(mem_.s8(ea))));
                break;
            default:
                set_gpr(rt, mem_.u8(ea));
                break;
        }
    });
    return gpr(rt);
}

inline Single RecordedRoutine::lwc1(unsigned ft, std::int32_t offset, const Gpr& base) {
    const std::uint32_t ea = effective(base, offset);
    step(mips::lwc1(ft, offset, base.number()), {}, [&] { set_fpr_word(ft, mem_.u32(ea)); });
    return single(ft);
}

inline Double RecordedRoutine::ldc1(unsigned ft, std::int32_t offset, const Gpr& base) {
    const std::uint32_t ea = effective(base, offset);
    step(mips::ldc1(ft, offset, base.number()), {}, [&] { ctx_->f[ft].u64 = mem_.u64(ea); });
    return dbl(ft);
}

inline void RecordedRoutine::store(std::uint32_t word, StoreTag tag, const Gpr& base, std::int32_t offset,
                                   unsigned width, std::uint32_t value) {
    const std::uint32_t ea = effective(base, offset);
    step(word, tag, [&] {
        if (width == 4) {
            mem_.set_u32(ea, value);
        } else if (width == 2) {
            mem_.set_u16(ea, static_cast<std::uint16_t>(value));
        } else {
            mem_.set_u8(ea, static_cast<std::uint8_t>(value));
        }
    });
}

inline void RecordedRoutine::sdc1(const Double& value, std::int32_t offset, const Gpr& base) {
    const std::uint32_t ea = effective(base, offset);
    const std::uint64_t bits = ctx_->f[value.number()].u64;
    step(mips::sdc1(value.number(), offset, base.number()), {}, [&] { mem_.set_u64(ea, bits); });
}

// A block the stream also reaches by falling through: it must start where the block before it
// ended, so that every guest address holds one instruction whichever path reaches it.
inline void block(const RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    if (r.address() != routine + offset) {
        throw std::logic_error("A block of " + std::to_string(routine) + " expected at +" + std::to_string(offset) +
                               " begins at +" + std::to_string(r.address() - routine));
    }
}

// A jump table's index against its table (sltiu at, index, count; beq at, zero, `outside` with
// sll scratch, index, 2 in the delay slot), then the load of the case's address and the jump (lui
// at; addu at, at, scratch; lw scratch, low(table)(at); jr scratch; nop); returns whether the index
// lies inside. The caller goes on at the case's block.
inline bool jump_table(RecordedRoutine& r, const Gpr& index, std::uint32_t count, std::uint32_t table,
                       std::uint32_t outside, unsigned scratch) {
    const Gpr inside = r.unreported_result(reg::at, index.u32() < count ? 1 : 0);
    Gpr entry = r.gpr(scratch);
    if (r.branch(inside.u32() == 0, outside, [&] { entry = index << 2; })) {
        return false;
    }
    const Gpr high = r.lui(reg::at, mips::high(table));
    const Gpr slot = r.let(reg::at, high + entry);
    r.lw(scratch, mips::low(table), slot);
    r.ret();  // jr scratch; nop
    return true;
}

// The float arithmetic rounds as the console's: a single step in single precision, a double step
// in double; the conversions to a word truncate as the console does.
template <typename T>
T float_result(mips::FloatFunction function, T a, T b) {
    switch (function) {
        case mips::kFloatAdd:
            return a + b;
        case mips::kFloatSub:
            return a - b;
        case mips::kFloatMul:
            return a * b;
        case mips::kFloatDiv:
            return a / b;
        case mips::kFloatSqrt:
            return std::sqrt(a);
        case mips::kFloatAbs:
            return std::fabs(a);
        case mips::kFloatNeg:
            return -a;
        default:
            return a;
    }
}

template <mips::FloatFormat F>
void RecordedRoutine::emit(unsigned fd, const FloatOp<F>& op) {
    const std::uint32_t word = mips::float_op(op.source, op.function, fd, op.fs, op.ft);
    const std::uint32_t fs_word = fpr_word(op.fs);
    const float fs_single = std::bit_cast<float>(fs_word);
    const double fs_double = fpr_double(op.fs);
    step(word, {}, [&] {
        if constexpr (F == mips::kWord) {
            set_fpr_word(fd, static_cast<std::uint32_t>(guest_trunc_w(fs_single)));
        } else if (op.function == mips::kCvtS) {
            const float converted = op.source == mips::kDouble ? static_cast<float>(fs_double)
                                                               : static_cast<float>(static_cast<std::int32_t>(fs_word));
            set_fpr_word(fd, std::bit_cast<std::uint32_t>(converted));
        } else if (op.function == mips::kCvtD) {
            set_fpr_double(fd, op.source == mips::kSingle ? static_cast<double>(fs_single)
                                                          : static_cast<double>(static_cast<std::int32_t>(fs_word)));
        } else if constexpr (F == mips::kDouble) {
            set_fpr_double(fd, float_result(op.function, fs_double, fpr_double(op.ft)));
        } else {
            const float ft_single = std::bit_cast<float>(fpr_word(op.ft));
            set_fpr_word(fd, std::bit_cast<std::uint32_t>(float_result(op.function, fs_single, ft_single)));
        }
    });
}

}  // namespace game::recording
