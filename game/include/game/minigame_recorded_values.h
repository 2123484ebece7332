#pragma once
// The guest values an instrumented minigame routine computes with (game/minigame_recording.h):
// a general or floating-point register of a recorded routine, which reads what the register
// holds, and the combinations of such values, which wait for their destination register and are
// reported and performed when one takes them.

#include "formats/mips_instructions.h"

#include <cstdint>

namespace game::recording {
namespace mips = formats::mips;

// What a store site hands the recorder besides its word: the store type and, at the stores into a
// thrown object's work block, the object.
struct StoreTag {
    std::uint32_t tag = 0;
    std::uint32_t value = 0;
};

// After a call, whether the recorder keeps the expression the callee left in f0.
enum class CallFlag : std::uint32_t { dropped = 0, kept = 1 };

class RecordedRoutine;
struct IntOp;

// A general register as a 32-bit guest value.
class Gpr {
public:
    Gpr(RecordedRoutine& routine, unsigned n) : routine_(&routine), n_(n) {}
    Gpr(const Gpr&) = default;
    unsigned number() const { return n_; }
    RecordedRoutine& routine() const { return *routine_; }
    std::uint32_t u32() const;
    std::int32_t s32() const { return static_cast<std::int32_t>(u32()); }
    // The register takes the result of a combination: its instruction is reported and performed.
    Gpr& operator=(const IntOp& op);
    Gpr& operator=(const Gpr&) = delete;

private:
    RecordedRoutine* routine_;
    unsigned n_;
};

// An integer combination waiting for its destination register.
struct IntOp {
    RecordedRoutine* routine;
    enum Kind { add_immediate, add, bitwise_or, shift_left, shift_right } kind;
    unsigned rs;
    unsigned rt;
    std::int32_t immediate;
};
inline IntOp operator+(const Gpr& a, std::int32_t immediate) {
    return {&a.routine(), IntOp::add_immediate, a.number(), 0, immediate};
}
inline IntOp operator-(const Gpr& a, std::int32_t immediate) { return a + -immediate; }
inline IntOp operator+(const Gpr& a, const Gpr& b) { return {&a.routine(), IntOp::add, a.number(), b.number(), 0}; }
inline IntOp operator|(const Gpr& a, const Gpr& b) {
    return {&a.routine(), IntOp::bitwise_or, a.number(), b.number(), 0};
}
inline IntOp operator<<(const Gpr& a, unsigned sa) {
    return {&a.routine(), IntOp::shift_left, 0, a.number(), static_cast<std::int32_t>(sa)};
}
inline IntOp operator>>(const Gpr& a, unsigned sa) {
    return {&a.routine(), IntOp::shift_right, 0, a.number(), static_cast<std::int32_t>(sa)};
}
// move rd, rs: the game's register copy, which its assembler writes as addu rd, rs, zero.
inline IntOp moved(const Gpr& a) { return {&a.routine(), IntOp::add, a.number(), 0, 0}; }

template <mips::FloatFormat F>
struct FloatValueOf;
template <>
struct FloatValueOf<mips::kSingle> {
    using type = float;
};
template <>
struct FloatValueOf<mips::kDouble> {
    using type = double;
};
template <>
struct FloatValueOf<mips::kWord> {
    using type = std::int32_t;
};

// A float operation waiting for its destination register of format F: fd = fs op ft, fd = op fs,
// or fs of format `source` converted.
template <mips::FloatFormat F>
struct FloatOp {
    RecordedRoutine* routine;
    mips::FloatFormat source;
    mips::FloatFunction function;
    unsigned fs;
    unsigned ft;
};

// A floating-point register holding a single, a double or a word.
template <mips::FloatFormat F>
class Fpr {
public:
    using Value = typename FloatValueOf<F>::type;
    Fpr(RecordedRoutine& routine, unsigned n) : routine_(&routine), n_(n) {}
    Fpr(const Fpr&) = default;
    unsigned number() const { return n_; }
    RecordedRoutine& routine() const { return *routine_; }
    Value value() const;
    Fpr& operator=(const FloatOp<F>& op);
    Fpr& operator=(const Fpr&) = delete;

private:
    RecordedRoutine* routine_;
    unsigned n_;
};
using Single = Fpr<mips::kSingle>;
using Double = Fpr<mips::kDouble>;
using FloatWord = Fpr<mips::kWord>;

template <mips::FloatFormat F>
FloatOp<F> float_binary(const Fpr<F>& a, const Fpr<F>& b, mips::FloatFunction function) {
    return {&a.routine(), F, function, a.number(), b.number()};
}
template <mips::FloatFormat F>
FloatOp<F> operator+(const Fpr<F>& a, const Fpr<F>& b) {
    return float_binary(a, b, mips::kFloatAdd);
}
template <mips::FloatFormat F>
FloatOp<F> operator-(const Fpr<F>& a, const Fpr<F>& b) {
    return float_binary(a, b, mips::kFloatSub);
}
template <mips::FloatFormat F>
FloatOp<F> operator*(const Fpr<F>& a, const Fpr<F>& b) {
    return float_binary(a, b, mips::kFloatMul);
}
template <mips::FloatFormat F>
FloatOp<F> operator/(const Fpr<F>& a, const Fpr<F>& b) {
    return float_binary(a, b, mips::kFloatDiv);
}
template <mips::FloatFormat F>
FloatOp<F> operator-(const Fpr<F>& a) {
    return {&a.routine(), F, mips::kFloatNeg, a.number(), 0};
}
template <mips::FloatFormat F>
FloatOp<F> square_root(const Fpr<F>& a) {
    return {&a.routine(), F, mips::kFloatSqrt, a.number(), 0};
}
template <mips::FloatFormat F>
FloatOp<F> absolute(const Fpr<F>& a) {
    return {&a.routine(), F, mips::kFloatAbs, a.number(), 0};
}
template <mips::FloatFormat F>
FloatOp<F> moved(const Fpr<F>& a) {
    return {&a.routine(), F, mips::kFloatMov, a.number(), 0};
}
template <mips::FloatFormat From>
FloatOp<mips::kSingle> to_single(const Fpr<From>& a) {
    return {&a.routine(), From, mips::kCvtS, a.number(), 0};
}
template <mips::FloatFormat From>
FloatOp<mips::kDouble> to_double(const Fpr<From>& a) {
    return {&a.routine(), From, mips::kCvtD, a.number(), 0};
}
inline FloatOp<mips::kWord> truncated(const Single& a) {
    return {&a.routine(), mips::kSingle, mips::kTruncW, a.number(), 0};
}

}  // namespace game::recording
