#include "live_build_state.h"

#include <cstddef>
#include <utility>

#include "runtime/guest_context.h"

namespace mipsgen {

using namespace kit;
using Form = HostOperand::Form;

namespace {

constexpr int kGprOffset = offsetof(guest_context, r);
constexpr int kFprOffset = offsetof(guest_context, f);
constexpr int kOddViewOffset = offsetof(guest_context, f_odd);

HostOperand constant(std::uint64_t value) {
    HostOperand operand;
    operand.form = Form::Constant;
    operand.constant = value;
    return operand;
}

HostOperand memory(Form form, const x86::Mem& mem) {
    HostOperand operand;
    operand.form = form;
    operand.memory = mem;
    return operand;
}

HostOperand saved(const x86::Gp& reg) {
    HostOperand operand;
    operand.form = Form::Register;
    operand.reg = reg;
    return operand;
}

}  // namespace

HostOperand low_word(const HostOperand& operand) {
    if (operand.form != Form::Memory64)
        return operand;
    HostOperand low = operand;
    low.form = Form::Memory32;
    low.memory.setSize(4);
    return low;
}

bool is_word_view(OperandKind kind) {
    return kind == OperandKind::FdLoWord || kind == OperandKind::FsLoWord || kind == OperandKind::FtLoWord;
}

bool is_high_word(OperandKind kind) {
    return kind == OperandKind::FdHiWord || kind == OperandKind::FsHiWord || kind == OperandKind::FtHiWord;
}

bool is_general_register(OperandKind kind) {
    return kind == OperandKind::Rd || kind == OperandKind::Rs || kind == OperandKind::Rt;
}

int register_number(OperandKind kind, const InstructionInfo& info) {
    switch (kind) {
        case OperandKind::Rd:
            return info.rd;
        case OperandKind::Rs:
            return info.rs;
        case OperandKind::Rt:
            return info.rt;
        case OperandKind::Fd:
        case OperandKind::FdD:
        case OperandKind::FdLoWord:
        case OperandKind::FdHiWord:
        case OperandKind::FdBits:
            return info.fd;
        case OperandKind::Fs:
        case OperandKind::FsD:
        case OperandKind::FsLoWord:
        case OperandKind::FsHiWord:
        case OperandKind::FsBits:
            return info.fs;
        case OperandKind::Ft:
        case OperandKind::FtD:
        case OperandKind::FtLoWord:
        case OperandKind::FtHiWord:
        case OperandKind::FtBits:
            return info.ft;
        default:
            return 0;
    }
}

// How little a home's copy is worth keeping: how far ahead it is read, and further for a clean one,
// whose value has been in the register file a while, so that reading it back there seldom waits.
int RegisterCopies::keep_score(int home) const {
    constexpr int kCleanBonus = 8;
    // One the code ahead overwrites is given up for nothing, dirty or not.
    if (next_->overwritten(owner_[home]))
        return NextReads::kNever + 1;
    const int ahead = next_->from(owner_[home]);
    return ((dirty_ >> home) & 1u) != 0 || ahead == NextReads::kNever ? ahead : ahead + kCleanBonus;
}

bool RegisterCopies::needs_store(int home) const {
    return ((dirty_ >> home) & 1u) != 0 && (next_ == nullptr || !next_->overwritten(owner_[home]));
}

int RegisterCopies::choose(int reg, int& evicted) {
    evicted = 0;
    if (home_[reg] >= 0) {
        // Its old value is being replaced: a dirty one need not be stored.
        const int own = std::exchange(home_[reg], -1);
        owner_[own] = 0;
        dirty_ &= ~(1u << own);
        return own;
    }
    int chosen = -1;
    for (int home = 0; home < count_; ++home) {
        if (owner_[home] == 0)
            return home;
        if ((read_now_ >> home) & 1u)
            continue;
        const bool better = next_ != nullptr ? chosen < 0 || keep_score(home) > keep_score(chosen)
                                             : chosen < 0 || used_[home] < used_[chosen];
        if (better)
            chosen = home;
    }
    if (chosen >= 0 && next_ != nullptr && next_->after(reg) >= keep_score(chosen))
        return -1;
    if (chosen >= 0) {
        if (needs_store(chosen))
            evicted = owner_[chosen];
        dirty_ &= ~(1u << chosen);
        home_[owner_[chosen]] = -1;
        owner_[chosen] = 0;
    }
    return chosen;
}

void RegisterCopies::hold(int reg, int home) {
    if (owner_[home] != 0 && owner_[home] != reg) {
        lost_ = lost_ || ((dirty_ >> home) & 1u) != 0;
        home_[owner_[home]] = -1;
    }
    owner_[home] = static_cast<std::int8_t>(reg);
    home_[reg] = static_cast<std::int8_t>(home);
    used_[home] = ++clock_;
    dirty_ |= 1u << home;
}

void RegisterCopies::keep_common(const RegisterCopies& other) {
    lost_ = lost_ || dirty_ != 0 || other.dirty_ != 0;
    for (int reg = 1; reg < 32; ++reg) {
        if (home_[reg] >= 0 && other.home_[reg] != home_[reg]) {
            owner_[home_[reg]] = 0;
            home_[reg] = -1;
        }
    }
}

void RegisterCopies::keep_common_of_jump(const RegisterCopies& jump) {
    for (int reg = 1; reg < 32; ++reg) {
        if (home_[reg] < 0)
            continue;
        if (jump.home_[reg] != home_[reg]) {
            owner_[home_[reg]] = 0;
            dirty_ &= ~(1u << home_[reg]);
            home_[reg] = -1;
        } else if (jump.dirty(reg)) {
            mark_dirty(reg);
        }
    }
}

x86::Mem general_register_slot(int n) { return x86::qword_ptr(s1, kGprOffset + 8 * n); }

HostOperand host_operand(CodeKit& kit, const PinnedRegisters& pinned, OperandKind kind, const InstructionInfo& info,
                         const x86::Gp& pointer_scratch) {
    const int n = register_number(kind, info);
    switch (kind) {
        case OperandKind::Rd:
        case OperandKind::Rs:
        case OperandKind::Rt:
            if (n == 0)
                return constant(0);
            // A pinned sp's host register holds the whole value only when it is known sign-extended.
            if (n == kStackPointer && pinned.holds(n) && !pinned.stack_pointer_32)
                return memory(Form::Memory64, general_register_slot(n));
            if (pinned.holds(n) || pinned.copies.holds(n)) {
                HostOperand operand = saved(pinned.holds(n) ? pinned.home(n) : pinned.copies.read(n));
                operand.guest = n;
                operand.sign_extended = n == kStackPointer && pinned.stack_pointer_32;
                return operand;
            }
            return memory(Form::Memory64, general_register_slot(n));
        case OperandKind::Fd:
        case OperandKind::Fs:
        case OperandKind::Ft:
        case OperandKind::FdD:
        case OperandKind::FsD:
        case OperandKind::FtD:
        case OperandKind::FdBits:
        case OperandKind::FsBits:
        case OperandKind::FtBits:
            return memory(Form::Memory64, x86::qword_ptr(s1, kFprOffset + 8 * n));
        case OperandKind::FdLoWord:
        case OperandKind::FsLoWord:
        case OperandKind::FtLoWord:
            if (n % 2 == 0)
                return memory(Form::Memory32, x86::dword_ptr(s1, kFprOffset + 8 * n));
            kit.as().mov(pointer_scratch, x86::qword_ptr(s1, kOddViewOffset));
            return memory(Form::Memory32, x86::dword_ptr(pointer_scratch, 8 * (n - 1)));
        case OperandKind::ImmZext:
            return constant(info.imm16);
        case OperandKind::ImmSext:
            return constant(static_cast<std::uint64_t>(static_cast<std::int16_t>(info.imm16)));
        case OperandKind::Sa:
            return constant(static_cast<std::uint64_t>(info.sa));
        case OperandKind::SaPlus32:
            return constant(static_cast<std::uint64_t>(info.sa) + 32);
        case OperandKind::FpCond:
            return saved(s2);
        case OperandKind::Hi:
            return saved(s3);
        case OperandKind::Lo:
            return saved(s4);
        case OperandKind::Zero:
            return constant(0);
        default:
            return {};
    }
}

HostOperand address_operand(CodeKit& kit, const PinnedRegisters& pinned, const InstructionInfo& info,
                            const x86::Gp& pointer_scratch) {
    if (info.rs > 0 && info.rs < 32 && ((pinned.known >> info.rs) & 1u) != 0)
        return constant(pinned.known_value[info.rs]);
    if (info.rs != kStackPointer || !pinned.holds(kStackPointer))
        return host_operand(kit, pinned, OperandKind::Rs, info, pointer_scratch);
    HostOperand operand = saved(pinned.home(kStackPointer));
    operand.guest = kStackPointer;
    operand.sign_extended = true;
    return operand;
}

void stack_pointer_written(CodeKit& kit, PinnedRegisters& pinned, bool sign_extends) {
    pinned.stack_pointer_32 = sign_extends;
    if (!pinned.holds(kStackPointer))
        return;
    const x86::Gp& home = pinned.home(kStackPointer);
    kit.as().mov(general_register_slot(kStackPointer), home);
    if (!sign_extends)
        kit.as().movsxd(home, home.r32());
    pinned.dirty &= ~(1u << kStackPointer);
}

HostOperand output_operand(CodeKit& kit, PinnedRegisters& pinned, OperandKind kind, const InstructionInfo& info,
                           const x86::Gp& pointer_scratch) {
    const int n = register_number(kind, info);
    if (is_general_register(kind) && n == kStackPointer && pinned.holds(n)) {
        HostOperand operand = saved(pinned.home(n));
        operand.guest = n;
        return operand;
    }
    if (!is_general_register(kind) || n == 0 || pinned.holds(n))
        return host_operand(kit, pinned, kind, info, pointer_scratch);
    HostOperand operand = memory(Form::Memory64, general_register_slot(n));
    operand.copy_home = pinned.copies.take(
        n, [&](int evicted, const x86::Gp& home) { kit.as().mov(general_register_slot(evicted), home); });
    if (operand.copy_home >= 0) {
        operand.copies = &pinned.copies;
        operand.guest = n;
    }
    return operand;
}

x86::Gp work_register(const HostOperand& dst) {
    if (dst.form == Form::Register)
        return dst.reg;
    return dst.copies != nullptr ? dst.copies->home(dst.copy_home) : r0;
}

void load64(CodeKit& kit, const x86::Gp& dst, const HostOperand& operand) {
    auto& as = kit.as();
    switch (operand.form) {
        case Form::Constant:
            as.mov(dst, operand.constant);
            break;
        case Form::Memory64:
            as.mov(dst, operand.memory);
            break;
        case Form::Memory32:
            as.movsxd(dst, operand.memory);
            break;
        case Form::Register:
            as.mov(dst, operand.reg);
            break;
        case Form::Refused:
            break;
    }
}

void load32(CodeKit& kit, const x86::Gp& dst, const HostOperand& operand) {
    auto& as = kit.as();
    const x86::Gp low = dst.r32();
    switch (operand.form) {
        case Form::Constant:
            as.mov(low, static_cast<std::uint32_t>(operand.constant));
            break;
        case Form::Memory64: {
            x86::Mem low_half = operand.memory;
            low_half.setSize(4);
            as.mov(low, low_half);
            break;
        }
        case Form::Memory32:
            as.mov(low, operand.memory);
            break;
        case Form::Register:
            as.mov(low, operand.reg.r32());
            break;
        case Form::Refused:
            break;
    }
}

void store64(CodeKit& kit, const HostOperand& operand, const x86::Gp& src) {
    auto& as = kit.as();
    switch (operand.form) {
        case Form::Memory64:
            if (operand.copies != nullptr) {
                const x86::Gp& copy = operand.copies->home(operand.copy_home);
                if (copy.id() != src.id())
                    as.mov(copy, src);
                operand.copies->hold(operand.guest, operand.copy_home);
            } else {
                as.mov(operand.memory, src);
            }
            break;
        case Form::Memory32:
            as.mov(operand.memory, src.r32());
            break;
        case Form::Register:
            as.mov(operand.reg, src);
            break;
        case Form::Constant:  // a write to register 0 vanishes
        case Form::Refused:
            break;
    }
}

void load_relocated_address(CodeKit& kit, const LiveRuntimeLinks& links, const InstructionInfo& info,
                            const x86::Gp& dst) {
    const std::int32_t* table =
        info.relocation_tagged_as_reference ? links.reference_section_addresses : links.local_section_addresses;
    kit.as().mov(dst, reinterpret_cast<std::uint64_t>(table + info.relocation_section_index));
    kit.as().movsxd(dst, x86::dword_ptr(dst));
    if (info.relocation_target_offset != 0)
        kit.as().add(dst, static_cast<std::int32_t>(info.relocation_target_offset));
}

}  // namespace mipsgen
