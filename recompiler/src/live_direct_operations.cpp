#include "live_direct_operations.h"

#include <limits>

namespace mipsgen {

using namespace kit;
using Form = HostOperand::Form;

namespace {

bool fits_imm32(std::uint64_t value) {
    const auto v = static_cast<std::int64_t>(value);
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Operands a direct sequence takes: registers, 64-bit slots and constants that fit an immediate.
bool direct(const HostOperand& operand) {
    return operand.form == Form::Register || operand.form == Form::Memory64 ||
           (operand.form == Form::Constant && fits_imm32(operand.constant));
}

x86::Mem dword_of(const x86::Mem& memory) {
    x86::Mem low = memory;
    low.setSize(4);
    return low;
}

// The operand as the source of a 64-bit instruction.
asmjit::Operand source64(const HostOperand& operand) {
    switch (operand.form) {
        case Form::Register:
            return operand.reg;
        case Form::Memory64:
            return operand.memory;
        default:
            return asmjit::Imm(static_cast<std::int64_t>(operand.constant));
    }
}

// The operand's low 32 bits as the source of a 32-bit instruction.
asmjit::Operand source32(const HostOperand& operand) {
    switch (operand.form) {
        case Form::Register:
            return operand.reg.r32();
        case Form::Memory64:
            return dword_of(operand.memory);
        default:
            return asmjit::Imm(static_cast<std::int32_t>(operand.constant));
    }
}

bool same_register(const HostOperand& operand, const x86::Gp& reg) {
    return operand.form == Form::Register && operand.reg.id() == reg.id();
}

void deliver(CodeKit& kit, const HostOperand& dst, const x86::Gp& work) {
    if (dst.form != Form::Register)
        store64(kit, dst, work);
}

asmjit::InstId instruction_of(BinaryKind kind) {
    switch (kind) {
        case BinaryKind::AddW:
        case BinaryKind::AddL:
            return x86::Inst::kIdAdd;
        case BinaryKind::SubW:
        case BinaryKind::SubL:
            return x86::Inst::kIdSub;
        case BinaryKind::AndL:
            return x86::Inst::kIdAnd;
        case BinaryKind::OrL:
        case BinaryKind::NorL:
            return x86::Inst::kIdOr;
        default:
            return x86::Inst::kIdXor;
    }
}

// The result of an arithmetic or logic row on two constants.
std::uint64_t folded(BinaryKind kind, std::uint64_t a, std::uint64_t b) {
    const auto word = [](std::uint64_t v) { return static_cast<std::uint64_t>(static_cast<std::int32_t>(v)); };
    switch (kind) {
        case BinaryKind::AddW:
            return word(a + b);
        case BinaryKind::SubW:
            return word(a - b);
        case BinaryKind::AddL:
            return a + b;
        case BinaryKind::SubL:
            return a - b;
        case BinaryKind::AndL:
            return a & b;
        case BinaryKind::OrL:
            return a | b;
        case BinaryKind::NorL:
            return ~(a | b);
        default:
            return a ^ b;
    }
}

bool arithmetic_or_logic(BinaryKind kind) {
    return kind <= BinaryKind::SubL || (kind >= BinaryKind::AndL && kind <= BinaryKind::XorL);
}

void emit_word_arithmetic(CodeKit& kit, BinaryKind kind, const x86::Gp& work, const HostOperand& a,
                          const HostOperand& b) {
    auto& as = kit.as();
    const bool add = kind == BinaryKind::AddW;
    if (a.form == Form::Register && (b.form == Form::Constant || (add && b.form == Form::Register))) {
        const auto offset = static_cast<std::int32_t>(b.constant);
        if (b.form == Form::Register)
            as.lea(work.r32(), x86::ptr(a.reg, b.reg));
        else if (offset == 0)
            as.mov(work.r32(), a.reg.r32());
        else
            as.lea(work.r32(),
                   x86::ptr(a.reg, add ? offset : static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(offset))));
        as.movsxd(work, work.r32());
        return;
    }
    as.emit(x86::Inst::kIdMov, r0.r32(), source32(a));
    as.emit(instruction_of(kind), r0.r32(), source32(b));
    as.movsxd(work, r0.r32());
}

// False for a - b into b's own register, which the general sequence handles.
bool emit_long_arithmetic(CodeKit& kit, BinaryKind kind, const x86::Gp& work, HostOperand a, HostOperand b) {
    auto& as = kit.as();
    const bool commutative = kind != BinaryKind::SubL;
    if (a.form == Form::Constant && commutative)
        std::swap(a, b);
    if (same_register(b, work) && !same_register(a, work)) {
        if (!commutative || a.form == Form::Constant)
            return false;
        std::swap(a, b);
    }
    if (!same_register(a, work))
        as.emit(x86::Inst::kIdMov, work, source64(a));
    const bool identity = b.form == Form::Constant && b.constant == 0 && kind != BinaryKind::AndL;
    if (!identity)
        as.emit(instruction_of(kind), work, source64(b));
    if (kind == BinaryKind::NorL)
        as.not_(work);
    return true;
}

bool emit_constant_shift(CodeKit& kit, BinaryKind kind, const x86::Gp& work, const HostOperand& a, unsigned amount) {
    auto& as = kit.as();
    switch (kind) {
        case BinaryKind::SllW:
        case BinaryKind::SrlW:
            as.emit(x86::Inst::kIdMov, r0.r32(), source32(a));
            kind == BinaryKind::SllW ? as.shl(r0.r32(), amount & 31) : as.shr(r0.r32(), amount & 31);
            as.movsxd(work, r0.r32());
            return true;
        case BinaryKind::SraW:
            as.emit(x86::Inst::kIdMov, r0, source64(a));
            as.sar(r0, amount & 31);
            as.movsxd(work, r0.r32());
            return true;
        default:
            break;
    }
    if (!same_register(a, work))
        as.emit(x86::Inst::kIdMov, work, source64(a));
    if (kind == BinaryKind::SllL)
        as.shl(work, amount & 63);
    else if (kind == BinaryKind::SrlL)
        as.shr(work, amount & 63);
    else
        as.sar(work, amount & 63);
    return true;
}

bool emit_aligned_load(CodeKit& kit, BinaryKind kind, const x86::Gp& work, const HostOperand& base,
                       std::int32_t offset) {
    auto& as = kit.as();
    const auto guest = [](int size) { return x86::Mem(s0, r0, 0, 0, size); };
    // Straight from the stack or a constant address, else through the 32-bit address.
    const auto at = [&](int size, int flip) {
        if (const auto slot = flip == 0 ? stack_slot(base, offset, size) : std::nullopt)
            return *slot;
        if (const auto slot = constant_slot(base, offset, flip, size))
            return *slot;
        guest_address(kit, base, offset, flip);
        return guest(size);
    };
    const auto word = [&](int size) { return at(size, 0); };
    switch (kind) {
        case BinaryKind::LoadL:
            as.mov(work, word(8));
            as.rol(work, 32);
            return true;
        case BinaryKind::LoadW:
            as.movsxd(work, word(4));
            return true;
        case BinaryKind::LoadWU:
            as.mov(work.r32(), word(4));
            return true;
        case BinaryKind::LoadH:
        case BinaryKind::LoadHU: {
            const x86::Mem half = at(2, 2);
            kind == BinaryKind::LoadH ? as.movsx(work, half) : as.movzx(work.r32(), half);
            return true;
        }
        case BinaryKind::LoadB:
        case BinaryKind::LoadBU: {
            const x86::Mem byte = at(1, 3);
            kind == BinaryKind::LoadB ? as.movsx(work, byte) : as.movzx(work.r32(), byte);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

std::optional<x86::Mem> constant_slot(const HostOperand& base, std::int32_t offset, int flip, int size) {
    if (base.form != Form::Constant)
        return std::nullopt;
    const std::uint32_t address = (static_cast<std::uint32_t>(base.constant) + static_cast<std::uint32_t>(offset)) ^
                                  static_cast<std::uint32_t>(flip);
    return x86::Mem(s0, static_cast<std::int32_t>(address), size);
}

std::optional<x86::Mem> stack_slot(const HostOperand& base, std::int32_t offset, int size) {
    if (base.form != Form::Register || base.guest != kStackPointer || !base.sign_extended)
        return std::nullopt;
    return x86::Mem(s0, base.reg, 0, offset, size);
}

void guest_address(CodeKit& kit, const HostOperand& base, std::int32_t offset, int flip) {
    auto& as = kit.as();
    const x86::Gp address = r0.r32();
    switch (base.form) {
        case Form::Register:
            if (offset == 0)
                as.mov(address, base.reg.r32());
            else
                as.lea(address, x86::ptr(base.reg, offset));
            break;
        case Form::Constant:
            as.mov(address, static_cast<std::uint32_t>(base.constant) + static_cast<std::uint32_t>(offset));
            break;
        default:
            load32(kit, r0, base);
            if (offset != 0)
                as.add(address, offset);
            break;
    }
    if (flip != 0)
        as.xor_(address, flip);
    as.movsxd(r0, address);
}

void compare(CodeKit& kit, const HostOperand& a, const HostOperand& b) {
    auto& as = kit.as();
    HostOperand left = a;
    HostOperand right = b;
    if (!direct(left) || left.form == Form::Constant) {
        load64(kit, r0, left);
        left.form = Form::Register;
        left.reg = r0;
    }
    if (!direct(right) || (left.form == Form::Memory64 && right.form == Form::Memory64)) {
        load64(kit, r1, right);
        right.form = Form::Register;
        right.reg = r1;
    }
    if (right.form == Form::Constant && right.constant == 0 && left.form == Form::Register)
        as.test(left.reg, left.reg);
    else
        as.emit(x86::Inst::kIdCmp, source64(left), source64(right));
}

void set_on_condition(CodeKit& kit, BinaryKind kind, bool is_signed, const x86::Gp& work) {
    auto& as = kit.as();
    const x86::Gp flag = r0.r8();
    switch (kind) {
        case BinaryKind::CmpEq:
            as.sete(flag);
            break;
        case BinaryKind::CmpNe:
            as.setne(flag);
            break;
        case BinaryKind::CmpLt:
            is_signed ? as.setl(flag) : as.setb(flag);
            break;
        case BinaryKind::CmpLe:
            is_signed ? as.setle(flag) : as.setbe(flag);
            break;
        case BinaryKind::CmpGt:
            is_signed ? as.setg(flag) : as.seta(flag);
            break;
        default:
            is_signed ? as.setge(flag) : as.setae(flag);
            break;
    }
    as.movzx(work.r32(), flag);
}

void set_constant(CodeKit& kit, const HostOperand& dst, std::uint64_t value) {
    auto& as = kit.as();
    if (dst.form == Form::Register) {
        as.mov(dst.reg, value);
    } else if (dst.copies != nullptr) {
        const x86::Gp& copy = dst.copies->home(dst.copy_home);
        as.mov(copy, value);
        store64(kit, dst, copy);
    } else if (dst.form == Form::Memory64 && fits_imm32(value)) {
        as.mov(dst.memory, asmjit::Imm(static_cast<std::int64_t>(value)));
    } else {
        as.mov(r0, value);
        store64(kit, dst, r0);
    }
}

bool emit_direct_binary(CodeKit& kit, BinaryKind kind, bool is_signed, const HostOperand& dst, const HostOperand& a,
                        const HostOperand& b) {
    const bool to_memory_word = dst.form == Form::Memory32;
    if (!direct(a) || !direct(b) || (!direct(dst) && !to_memory_word) || dst.form == Form::Constant)
        return false;
    const x86::Gp work = work_register(dst);
    if (kind >= BinaryKind::LoadL && kind <= BinaryKind::LoadBU) {
        if (b.form != Form::Constant || !emit_aligned_load(kit, kind, work, a, static_cast<std::int32_t>(b.constant)))
            return false;
        deliver(kit, dst, work);
        return true;
    }
    if (to_memory_word)
        return false;
    if (arithmetic_or_logic(kind)) {
        if (a.form == Form::Constant && b.form == Form::Constant) {
            set_constant(kit, dst, folded(kind, a.constant, b.constant));
            return true;
        }
        if (kind == BinaryKind::AddW || kind == BinaryKind::SubW)
            emit_word_arithmetic(kit, kind, work, a, b);
        else if (!emit_long_arithmetic(kit, kind, work, a, b))
            return false;
        deliver(kit, dst, work);
        return true;
    }
    if (kind >= BinaryKind::SllW && kind <= BinaryKind::SraL) {
        if (b.form != Form::Constant || !emit_constant_shift(kit, kind, work, a, static_cast<unsigned>(b.constant)))
            return false;
        deliver(kit, dst, work);
        return true;
    }
    if (kind >= BinaryKind::CmpEq && kind <= BinaryKind::CmpGe) {
        compare(kit, a, b);
        set_on_condition(kit, kind, is_signed, work);
        deliver(kit, dst, work);
        return true;
    }
    return false;
}

}  // namespace mipsgen
