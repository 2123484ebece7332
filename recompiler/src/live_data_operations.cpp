// The three data operations: binary, unary and store rows of the operation tables.

#include <cmath>
#include <optional>

#include "live_build_state.h"
#include "live_direct_operations.h"

namespace mipsgen {

using namespace kit;
using Form = HostOperand::Form;

namespace {

bool writes_register_zero(OperandKind output, const InstructionInfo& info) {
    return is_general_register(output) && register_number(output, info) == 0;
}

bool refused_input_transform(UnaryKind transform, bool first) {
    switch (transform) {
        case UnaryKind::Identity:
        case UnaryKind::AsSignedL:
        case UnaryKind::AsUnsignedL:
            return false;
        case UnaryKind::AsUnsignedW:
            return !first;
        case UnaryKind::Low5:
        case UnaryKind::Low6:
            return first;
        default:
            return true;
    }
}

bool is_load(BinaryKind kind) { return kind >= BinaryKind::LoadL && kind <= BinaryKind::LoadWRight; }

bool relocatable_binary(BinaryKind kind) {
    return kind == BinaryKind::AddW || kind == BinaryKind::AddL || is_load(kind);
}

// Guest addresses are 32-bit: whatever a 64-bit register holds, the sum is taken modulo 2^32 and
// sign-extended, so every access stays inside the guest RAM reservation.
void wrap_address(CodeKit& kit) { kit.as().movsxd(r0, r0.r32()); }

x86::Mem guest_byte(int size) { return x86::Mem(s0, r0, 0, 0, size); }

// old is the destination's value before the load, which the loaded bytes are merged into; it is
// read first, as count may be the home of a copy.
void unaligned_load(CodeKit& kit, BinaryKind kind, const HostOperand& dst, const HostOperand& old) {
    auto& as = kit.as();
    const bool doubleword = kind == BinaryKind::LoadLLeft || kind == BinaryKind::LoadLRight;
    const bool left = kind == BinaryKind::LoadLLeft || kind == BinaryKind::LoadWLeft;
    const int m = doubleword ? 7 : 3;
    load64(kit, r1, old);
    as.mov(count, r0);
    as.and_(count, m);
    as.and_(r0, ~static_cast<std::int64_t>(m));
    if (doubleword) {
        as.mov(r0, guest_byte(8));
        as.rol(r0, 32);
    } else {
        as.movsxd(r0, guest_byte(4));
    }
    if (!left) {
        as.neg(count);
        as.add(count, m);
    }
    as.shl(count, 3);
    if (doubleword)
        as.mov(r2, -1);
    else
        as.mov(r2.r32(), 0xFFFFFFFFu);
    if (left) {
        if (doubleword) {
            as.shl(r2, count.r8());
        } else {
            as.shl(r2.r32(), count.r8());
            as.movsxd(r2, r2.r32());
        }
        as.shl(r0, count.r8());
        if (!doubleword)
            as.movsxd(r0, r0.r32());
    } else {
        if (doubleword)
            as.shr(r2, count.r8());
        else {
            as.shr(r2.r32(), count.r8());
            as.movsxd(r2, r2.r32());
        }
        as.shr(r0, count.r8());
    }
    as.and_(r0, r2);
    as.not_(r2);
    as.and_(r2, r1);
    as.or_(r2, r0);
    store64(kit, dst, r2);
}

x86::Mem single_of(const HostOperand& operand) {
    x86::Mem mem = operand.memory;
    mem.setSize(4);
    return mem;
}

// Unordered operands compare false in every relation.
void float_compare(CodeKit& kit, BinaryKind kind, const HostOperand& a, const HostOperand& b) {
    auto& as = kit.as();
    const bool is_double = kind >= BinaryKind::CmpEqD;
    is_double ? as.movsd(fr0, a.memory) : as.movss(fr0, single_of(a));
    is_double ? as.movsd(fr1, b.memory) : as.movss(fr1, single_of(b));
    const BinaryKind relation = is_double ? static_cast<BinaryKind>(static_cast<int>(kind) - 3) : kind;
    if (relation == BinaryKind::CmpEqS) {
        is_double ? as.ucomisd(fr0, fr1) : as.ucomiss(fr0, fr1);
        as.sete(r0.r8());
        as.setnp(r1.r8());
        as.and_(r0.r8(), r1.r8());
    } else {
        // b > a and b >= a are false when the comparison is unordered.
        is_double ? as.ucomisd(fr1, fr0) : as.ucomiss(fr1, fr0);
        relation == BinaryKind::CmpLtS ? as.seta(r0.r8()) : as.setae(r0.r8());
    }
    as.movzx(r0.r32(), r0.r8());
}

void float_arithmetic(CodeKit& kit, BinaryKind kind, const HostOperand& dst, const HostOperand& a,
                      const HostOperand& b) {
    auto& as = kit.as();
    const bool is_double = static_cast<int>(kind) % 2 == 1;
    if (is_double) {
        as.movsd(fr0, a.memory);
        switch (kind) {
            case BinaryKind::AddD:
                as.addsd(fr0, b.memory);
                break;
            case BinaryKind::SubD:
                as.subsd(fr0, b.memory);
                break;
            case BinaryKind::MulD:
                as.mulsd(fr0, b.memory);
                break;
            default:
                as.divsd(fr0, b.memory);
                break;
        }
        as.movsd(dst.memory, fr0);
        return;
    }
    as.movss(fr0, single_of(a));
    switch (kind) {
        case BinaryKind::AddS:
            as.addss(fr0, single_of(b));
            break;
        case BinaryKind::SubS:
            as.subss(fr0, single_of(b));
            break;
        case BinaryKind::MulS:
            as.mulss(fr0, single_of(b));
            break;
        default:
            as.divss(fr0, single_of(b));
            break;
    }
    as.movss(single_of(dst), fr0);
}

// Finishes a write of the stack pointer once the operation is generated, since it may read the
// stack pointer as it was (lw sp, 4(sp)). Writes it is known sign-extended after: 32-bit arithmetic
// and shifts, word and narrower loads, comparisons, lui.
class StackPointerWrite {
public:
    StackPointerWrite(CodeKit& kit, PinnedRegisters& pinned, OperandKind output, const InstructionInfo& info,
                      bool sign_extends)
        : kit_(kit),
          pinned_(pinned),
          writes_(is_general_register(output) && register_number(output, info) == kStackPointer),
          sign_extends_(sign_extends) {}
    StackPointerWrite(const StackPointerWrite&) = delete;
    StackPointerWrite& operator=(const StackPointerWrite&) = delete;
    ~StackPointerWrite() {
        if (writes_)
            stack_pointer_written(kit_, pinned_, sign_extends_);
    }

private:
    CodeKit& kit_;
    PinnedRegisters& pinned_;
    bool writes_;
    bool sign_extends_;
};

bool sign_extends(BinaryKind kind) {
    return kind == BinaryKind::AddW || kind == BinaryKind::SubW || kind == BinaryKind::SllW ||
           kind == BinaryKind::SrlW || kind == BinaryKind::SraW || kind == BinaryKind::LoadW ||
           (kind >= BinaryKind::LoadH && kind <= BinaryKind::LoadBU) ||
           (kind >= BinaryKind::CmpEq && kind <= BinaryKind::CmpGe);
}

bool sign_extends(UnaryKind kind) {
    return kind == UnaryKind::UpperImm || kind == UnaryKind::SignExtendW || kind == UnaryKind::AsSignedW;
}

}  // namespace

void LiveGenerator::effective_address(const InstructionInfo& info) {
    auto& as = kit_->as();
    const HostOperand base = address_operand(*kit_, state_->pinned, info, r1);
    if (info.relocation_type == 6) {
        load_relocated_address(*kit_, links_, info, r0);
        as.movsx(r0, r0.r16());
        load64(*kit_, r1, base);
        as.add(r0, r1);
        wrap_address(*kit_);
    } else {
        guest_address(*kit_, base, static_cast<std::int16_t>(info.imm16), 0);
    }
}

void LiveGenerator::gen_binary(const BinaryRow& row, const InstructionInfo& info) {
    if (writes_register_zero(row.output, info))
        return;
    note_write(row.output, info);
    const StackPointerWrite stack_pointer(*kit_, state_->pinned, row.output, info, sign_extends(row.type));
    const auto refused_operand = [](OperandKind kind) { return is_high_word(kind); };
    if (is_word_view(row.inputs[0]) || is_word_view(row.inputs[1]) ||
        (is_word_view(row.output) && row.type != BinaryKind::LoadW) || refused_operand(row.inputs[0]) ||
        refused_operand(row.inputs[1]) || refused_operand(row.output) ||
        refused_input_transform(row.transforms[0], true) || refused_input_transform(row.transforms[1], false) ||
        row.type == BinaryKind::Always) {
        error_ = true;
        return;
    }
    const bool relocated = info.relocation_type != 0;
    if (relocated && (info.relocation_type != 6 || !relocatable_binary(row.type) ||
                      (row.inputs[1] != OperandKind::ImmSext && row.inputs[1] != OperandKind::ImmZext))) {
        error_ = true;
        return;
    }
    auto& as = kit_->as();
    // An odd register's word view takes its pointer in rdx, a copy's home: given up before any
    // operand is read from it.
    if (is_word_view(row.output))
        release_scratch();
    // A load reads its first input as an address only, and 32-bit addition and subtraction read its
    // lower word only: both take a pinned sp's host register whatever the upper word holds.
    const bool low_word_of_rs = is_load(row.type) || row.type == BinaryKind::AddW || row.type == BinaryKind::SubW;
    const HostOperand a = low_word_of_rs && row.inputs[0] == OperandKind::Rs
                              ? address_operand(*kit_, state_->pinned, info, r1)
                              : host_operand(*kit_, state_->pinned, row.inputs[0], info, r1);
    const HostOperand b = host_operand(*kit_, state_->pinned, row.inputs[1], info, r1);
    // lwl and lwr merge into the destination's old value, read before its copy is given up. A
    // pinned sp's host register holds only its lower word sign-extended.
    const bool merges = row.type >= BinaryKind::LoadLLeft && row.type <= BinaryKind::LoadWRight;
    // The merge works in rdx: its copy is given up first, then the destination may take it.
    if (merges)
        release_scratch();
    const HostOperand old = merges ? host_operand(*kit_, state_->pinned, row.output, info, r2) : HostOperand{};
    const HostOperand dst = output_operand(*kit_, state_->pinned, row.output, info, r2);
    auto load_operands = [&] {
        load64(*kit_, r0, a);
        if (relocated) {
            load_relocated_address(*kit_, links_, info, r1);
            as.movsx(r1, r1.r16());
        } else {
            load64(*kit_, r1, b);
        }
    };
    const BinaryKind kind = row.type;
    if (kind >= BinaryKind::AddS && kind <= BinaryKind::DivD) {
        float_arithmetic(*kit_, kind, dst, a, b);
        return;
    }
    if (kind >= BinaryKind::CmpEqS && kind <= BinaryKind::CmpLeD) {
        float_compare(*kit_, kind, a, b);
        store64(*kit_, dst, r0);
        return;
    }
    if (kind == BinaryKind::Never) {
        as.xor_(r0.r32(), r0.r32());
        store64(*kit_, dst, r0);
        return;
    }
    if (!relocated && emit_direct_binary(*kit_, kind, row.transforms[0] == UnaryKind::AsSignedL, dst, a, b))
        return;
    load_operands();
    // The shifts by a register and the unaligned loads take count for themselves.
    const bool takes_count = (kind >= BinaryKind::SllW && kind <= BinaryKind::SraL) ||
                             (kind >= BinaryKind::LoadLLeft && kind <= BinaryKind::LoadWRight);
    if (takes_count)
        release_count();
    switch (kind) {
        case BinaryKind::AddW:
            as.add(r0.r32(), r1.r32());
            as.movsxd(r0, r0.r32());
            break;
        case BinaryKind::SubW:
            as.sub(r0.r32(), r1.r32());
            as.movsxd(r0, r0.r32());
            break;
        case BinaryKind::AddL:
            as.add(r0, r1);
            break;
        case BinaryKind::SubL:
            as.sub(r0, r1);
            break;
        case BinaryKind::AndL:
            as.and_(r0, r1);
            break;
        case BinaryKind::OrL:
            as.or_(r0, r1);
            break;
        case BinaryKind::NorL:
            as.or_(r0, r1);
            as.not_(r0);
            break;
        case BinaryKind::XorL:
            as.xor_(r0, r1);
            break;
        // The host masks shift counts to 5 bits for 32-bit shifts and to 6 for 64-bit ones, as
        // the processor does.
        case BinaryKind::SllW:
            as.mov(count, r1);
            as.shl(r0.r32(), count.r8());
            as.movsxd(r0, r0.r32());
            break;
        case BinaryKind::SllL:
            as.mov(count, r1);
            as.shl(r0, count.r8());
            break;
        case BinaryKind::SrlW:
            as.mov(count, r1);
            as.shr(r0.r32(), count.r8());
            as.movsxd(r0, r0.r32());
            break;
        case BinaryKind::SrlL:
            as.mov(count, r1);
            as.shr(r0, count.r8());
            break;
        case BinaryKind::SraW:
            as.mov(count, r1);
            as.and_(count.r32(), 31);
            as.sar(r0, count.r8());
            as.movsxd(r0, r0.r32());
            break;
        case BinaryKind::SraL:
            as.mov(count, r1);
            as.sar(r0, count.r8());
            break;
        case BinaryKind::CmpEq:
        case BinaryKind::CmpNe:
        case BinaryKind::CmpLt:
        case BinaryKind::CmpLe:
        case BinaryKind::CmpGt:
        case BinaryKind::CmpGe:
            as.cmp(r0, r1);
            set_on_condition(*kit_, kind, row.transforms[0] == UnaryKind::AsSignedL, r0);
            break;
        default: {
            // Loads: the guest address is a + b taken as a 32-bit address.
            as.add(r0.r32(), r1.r32());
            wrap_address(*kit_);
            switch (kind) {
                case BinaryKind::LoadL:
                    as.mov(r0, guest_byte(8));
                    as.rol(r0, 32);
                    break;
                case BinaryKind::LoadW:
                    as.movsxd(r0, guest_byte(4));
                    break;
                case BinaryKind::LoadWU:
                    as.mov(r0.r32(), guest_byte(4));
                    break;
                case BinaryKind::LoadH:
                    as.xor_(r0, 2);
                    as.movsx(r0, guest_byte(2));
                    break;
                case BinaryKind::LoadHU:
                    as.xor_(r0, 2);
                    as.movzx(r0.r32(), guest_byte(2));
                    break;
                case BinaryKind::LoadB:
                    as.xor_(r0, 3);
                    as.movsx(r0, guest_byte(1));
                    break;
                case BinaryKind::LoadBU:
                    as.xor_(r0, 3);
                    as.movzx(r0.r32(), guest_byte(1));
                    break;
                default:
                    unaligned_load(*kit_, kind, dst, old);
                    return;
            }
            break;
        }
    }
    store64(*kit_, dst, r0);
}

namespace {

const void* conversion_routine(UnaryKind kind) {
    switch (kind) {
        case UnaryKind::CvtWS:
            return reinterpret_cast<const void*>(&conv_cvt_w_s);
        case UnaryKind::CvtWD:
            return reinterpret_cast<const void*>(&conv_cvt_w_d);
        case UnaryKind::CvtLS:
            return reinterpret_cast<const void*>(&conv_cvt_l_s);
        case UnaryKind::CvtLD:
            return reinterpret_cast<const void*>(&conv_cvt_l_d);
        case UnaryKind::RoundWS:
            return reinterpret_cast<const void*>(&conv_round_w_s);
        case UnaryKind::RoundWD:
            return reinterpret_cast<const void*>(&conv_round_w_d);
        case UnaryKind::RoundLS:
            return reinterpret_cast<const void*>(&conv_round_l_s);
        case UnaryKind::RoundLD:
            return reinterpret_cast<const void*>(&conv_round_l_d);
        case UnaryKind::CeilWS:
            return reinterpret_cast<const void*>(&conv_ceil_w_s);
        case UnaryKind::CeilWD:
            return reinterpret_cast<const void*>(&conv_ceil_w_d);
        case UnaryKind::CeilLS:
            return reinterpret_cast<const void*>(&conv_ceil_l_s);
        case UnaryKind::CeilLD:
            return reinterpret_cast<const void*>(&conv_ceil_l_d);
        case UnaryKind::FloorWS:
            return reinterpret_cast<const void*>(&conv_floor_w_s);
        case UnaryKind::FloorWD:
            return reinterpret_cast<const void*>(&conv_floor_w_d);
        case UnaryKind::FloorLS:
            return reinterpret_cast<const void*>(&conv_floor_l_s);
        case UnaryKind::FloorLD:
            return reinterpret_cast<const void*>(&conv_floor_l_d);
        default:
            return nullptr;
    }
}

// Single-precision inputs and outputs: the kinds of the operation record name the precision.
bool single_input(UnaryKind kind) {
    switch (kind) {
        case UnaryKind::NegS:
        case UnaryKind::AbsS:
        case UnaryKind::SqrtS:
        case UnaryKind::CvtWS:
        case UnaryKind::CvtDS:
        case UnaryKind::CvtLS:
        case UnaryKind::TruncWS:
        case UnaryKind::TruncLS:
        case UnaryKind::RoundWS:
        case UnaryKind::RoundLS:
        case UnaryKind::CeilWS:
        case UnaryKind::CeilLS:
        case UnaryKind::FloorWS:
        case UnaryKind::FloorLS:
            return true;
        default:
            return false;
    }
}

bool word_result(UnaryKind kind) {
    switch (kind) {
        case UnaryKind::CvtWS:
        case UnaryKind::CvtWD:
        case UnaryKind::RoundWS:
        case UnaryKind::RoundWD:
        case UnaryKind::CeilWS:
        case UnaryKind::CeilWD:
        case UnaryKind::FloorWS:
        case UnaryKind::FloorWD:
        case UnaryKind::TruncWS:
        case UnaryKind::TruncWD:
            return true;
        default:
            return false;
    }
}

}  // namespace

void LiveGenerator::gen_unary(const UnaryRow& row, const InstructionInfo& info) {
    if (writes_register_zero(row.output, info))
        return;
    note_write(row.output, info);
    if (row.type == UnaryKind::UpperImm && row.input == OperandKind::ImmZext && info.relocation_type == 0 &&
        is_general_register(row.output)) {
        const int reg = register_number(row.output, info);
        if (reg != kStackPointer) {
            state_->pinned.known |= 1u << reg;
            state_->pinned.known_value[reg] =
                static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(info.imm16 << 16)));
        }
    }
    const StackPointerWrite stack_pointer(*kit_, state_->pinned, row.output, info, sign_extends(row.type));
    if ((is_word_view(row.input) && is_word_view(row.output)) || is_high_word(row.input) || is_high_word(row.output)) {
        error_ = true;
        return;
    }
    auto& as = kit_->as();
    if (is_word_view(row.output))
        release_scratch();
    const UnaryKind kind = row.type;
    if (info.relocation_type != 0) {
        if (info.relocation_type != 5 || kind != UnaryKind::UpperImm || row.input != OperandKind::ImmZext) {
            error_ = true;
            return;
        }
        // The upper part that, added to the sign-extended lower part, gives the address.
        load_relocated_address(*kit_, links_, info, r0);
        as.movsx(r1, r0.r16());
        as.sub(r0, r1);
        store64(*kit_, output_operand(*kit_, state_->pinned, row.output, info, r2), r0);
        return;
    }
    const HostOperand a = host_operand(*kit_, state_->pinned, row.input, info, r1);
    const HostOperand dst = output_operand(*kit_, state_->pinned, row.output, info, r2);
    const bool single = single_input(kind);
    auto load_float = [&](const x86::Xmm& reg) { single ? as.movss(reg, single_of(a)) : as.movsd(reg, a.memory); };
    switch (kind) {
        case UnaryKind::Identity:
            // A single moves 32 bits: under FR = 0 the other half of its slot is the odd register.
            if (is_word_view(row.output) || row.output == OperandKind::Fd) {
                const HostOperand source = row.input == OperandKind::Fs ? low_word(a) : a;
                load32(*kit_, r0, source);
                store64(*kit_, row.output == OperandKind::Fd ? low_word(dst) : dst, r0);
            } else if (dst.form == Form::Register) {
                load64(*kit_, dst.reg, a);
            } else if (a.form == Form::Register) {
                store64(*kit_, dst, a.reg);
            } else {
                const x86::Gp work = work_register(dst);
                load64(*kit_, work, a);
                store64(*kit_, dst, work);
            }
            return;
        case UnaryKind::AsSignedW:
        case UnaryKind::SignExtendW: {
            const x86::Gp work = work_register(dst);
            load32(*kit_, r0, a);
            as.movsxd(work, r0.r32());
            if (dst.form != Form::Register)
                store64(*kit_, dst, work);
            return;
        }
        case UnaryKind::UpperImm:
            if (a.form != Form::Constant) {
                error_ = true;
                return;
            }
            set_constant(
                *kit_, dst,
                static_cast<std::uint64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(a.constant << 16))));
            return;
        case UnaryKind::NegS:
        case UnaryKind::AbsS:
            load32(*kit_, r0, a);
            kind == UnaryKind::NegS ? as.xor_(r0.r32(), std::uint32_t{1} << 31) : as.and_(r0.r32(), 0x7FFFFFFF);
            store64(*kit_, low_word(dst), r0);
            return;
        case UnaryKind::NegD:
        case UnaryKind::AbsD:
            load64(*kit_, r0, a);
            if (kind == UnaryKind::NegD) {
                as.btc(r0, 63);
            } else {
                as.btr(r0, 63);
            }
            store64(*kit_, dst, r0);
            return;
        case UnaryKind::SqrtS:
            as.sqrtss(fr0, single_of(a));
            as.movss(single_of(dst), fr0);
            return;
        case UnaryKind::SqrtD:
            as.sqrtsd(fr0, a.memory);
            as.movsd(dst.memory, fr0);
            return;
        case UnaryKind::CvtSW:
        case UnaryKind::CvtDW:
        case UnaryKind::CvtSL:
        case UnaryKind::CvtDL: {
            const bool from_word = kind == UnaryKind::CvtSW || kind == UnaryKind::CvtDW;
            const bool to_single = kind == UnaryKind::CvtSW || kind == UnaryKind::CvtSL;
            if (from_word) {
                load32(*kit_, r0, a);
                as.movsxd(r0, r0.r32());
            } else {
                load64(*kit_, r0, a);
            }
            as.xorps(fr0, fr0);
            to_single ? as.cvtsi2ss(fr0, r0) : as.cvtsi2sd(fr0, r0);
            to_single ? as.movss(single_of(dst), fr0) : as.movsd(dst.memory, fr0);
            return;
        }
        case UnaryKind::CvtDS:
            as.cvtss2sd(fr0, single_of(a));
            as.movsd(dst.memory, fr0);
            return;
        case UnaryKind::CvtSD:
            as.cvtsd2ss(fr0, a.memory);
            as.movss(single_of(dst), fr0);
            return;
        case UnaryKind::TruncWS:
        case UnaryKind::TruncWD:
        case UnaryKind::TruncLS:
        case UnaryKind::TruncLD: {
            // The host's truncating conversions give 0x80000000 (or its 64-bit twin) for NaN and
            // out-of-range values: the console's invalid-operation result.
            const bool word = word_result(kind);
            const x86::Gp result = word ? r0.r32() : r0;
            single ? as.cvttss2si(result, single_of(a)) : as.cvttsd2si(result, a.memory);
            if (word)
                as.movsxd(r0, r0.r32());
            store64(*kit_, dst, r0);
            return;
        }
        default:
            break;
    }
    const void* routine = conversion_routine(kind);
    if (routine == nullptr) {
        error_ = true;
        return;
    }
    load_float(fr0);
    call_guarded(routine);
    if (word_result(kind))
        as.movsxd(r0, r3.r32());
    else
        as.mov(r0, r3);
    // The destination's pointer register may have been clobbered by the call.
    store64(*kit_, output_operand(*kit_, state_->pinned, row.output, info, r2), r0);
    note_write(row.output, info);
}

void LiveGenerator::gen_store(const StoreRow& row, const InstructionInfo& info) {
    if (info.relocation_type != 0 && info.relocation_type != 6) {
        error_ = true;
        return;
    }
    if (is_high_word(row.value)) {
        error_ = true;
        return;
    }
    auto& as = kit_->as();
    const bool word = row.type == StoreKind::StoreW || row.type == StoreKind::StoreFW;
    const bool doubleword = row.type == StoreKind::StoreL || row.type == StoreKind::StoreFD;
    const bool half = row.type == StoreKind::StoreH;
    const bool byte = row.type == StoreKind::StoreB;
    // The unaligned stores merge in rdx and rax.
    if (!word && !doubleword && !half && !byte)
        release_scratch();
    std::optional<x86::Mem> slot;
    if ((word || doubleword || half || byte) && info.relocation_type == 0) {
        const HostOperand base = address_operand(*kit_, state_->pinned, info, r1);
        const auto offset = static_cast<std::int16_t>(info.imm16);
        const int size = word ? 4 : doubleword ? 8 : half ? 2 : 1;
        if (word || doubleword)
            slot = stack_slot(base, offset, size);
        if (!slot)
            slot = constant_slot(base, offset, half ? 2 : byte ? 3 : 0, size);
    }
    if (!slot)
        effective_address(info);
    const HostOperand value = host_operand(*kit_, state_->pinned, row.value, info, r1);
    // Narrow stores take a pinned register as it is; the others work on a copy.
    const bool narrow = word || row.type == StoreKind::StoreH || row.type == StoreKind::StoreB;
    const x86::Gp source = narrow && value.form == Form::Register ? value.reg : r1;
    if (source == r1)
        load64(*kit_, r1, value);
    switch (row.type) {
        case StoreKind::StoreL:
        case StoreKind::StoreFD:
            as.rol(r1, 32);
            as.mov(slot.value_or(guest_byte(8)), r1);
            return;
        case StoreKind::StoreW:
        case StoreKind::StoreFW:
            as.mov(slot.value_or(guest_byte(4)), source.r32());
            return;
        case StoreKind::StoreH:
            if (!slot)
                as.xor_(r0, 2);
            as.mov(slot.value_or(guest_byte(2)), source.r16());
            return;
        case StoreKind::StoreB:
            if (!slot)
                as.xor_(r0, 3);
            as.mov(slot.value_or(guest_byte(1)), source.r8());
            return;
        default:
            break;
    }
    release_count();
    const bool unaligned_doubleword = row.type == StoreKind::StoreLLeft || row.type == StoreKind::StoreLRight;
    const bool left = row.type == StoreKind::StoreLLeft || row.type == StoreKind::StoreWLeft;
    const int m = unaligned_doubleword ? 7 : 3;
    as.mov(count, r0);
    as.and_(count, m);
    as.and_(r0, ~static_cast<std::int64_t>(m));
    if (unaligned_doubleword) {
        as.mov(r2, guest_byte(8));
        as.rol(r2, 32);
    } else {
        as.movsxd(r2, guest_byte(4));
    }
    if (!left) {
        as.neg(count);
        as.add(count, m);
    }
    as.shl(count, 3);
    if (!unaligned_doubleword)
        as.mov(r1.r32(), r1.r32());  // the word's own 32 bits move
    if (unaligned_doubleword)
        as.mov(r3, -1);
    else
        as.mov(r3.r32(), 0xFFFFFFFFu);
    if (left) {
        as.shr(r1, count.r8());
        as.shr(r3, count.r8());
    } else {
        as.shl(r1, count.r8());
        as.shl(r3, count.r8());
    }
    as.and_(r1, r3);
    as.not_(r3);
    as.and_(r2, r3);
    as.or_(r1, r2);
    if (unaligned_doubleword) {
        as.rol(r1, 32);
        as.mov(guest_byte(8), r1);
    } else {
        as.mov(guest_byte(4), r1.r32());
    }
}

}  // namespace mipsgen
