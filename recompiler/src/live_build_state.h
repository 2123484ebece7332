#pragma once
// What the live generator keeps between operations, and how operands become host operands.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "code_kit.h"
#include "recompiler/live_generator.h"
#include "register_flow.h"

namespace mipsgen {

// Copies of guest general registers that are not pinned, held in host registers a function leaves
// free. The register file stays such a register's home: a write goes to its slot and to the copy,
// so a copy only ever stands in for a read of its slot and dropping one costs nothing. It spares
// the trip through memory from an instruction that writes a register to the next ones that read
// it, which otherwise lies on the path of every chain of dependent instructions. Copies last along
// straight code only: every label, the end of a conditional block and every call drop them all.
class RegisterCopies {
public:
    static constexpr int kMaxHomes = 5;
    void begin() { *this = RegisterCopies{}; }
    void add_home(const asmjit::x86::Gp& reg) {
        if (count_ < kMaxHomes)
            homes_[count_++] = reg;
    }
    const asmjit::x86::Gp& home(int index) const { return homes_[index]; }
    bool holds(int reg) const { return home_[reg] >= 0; }
    // The host register of reg's copy, which then counts as used last.
    const asmjit::x86::Gp& read(int reg) const {
        used_[home_[reg]] = ++clock_;
        return homes_[home_[reg]];
    }
    // The home a new value of reg is written to, or -1: its own, a free one, else the one used
    // longest ago. reg has no copy until hold.
    int take(int reg);
    void hold(int reg, int home);
    void forget() {
        home_.fill(-1);
        owner_.fill(0);
    }

private:
    std::array<asmjit::x86::Gp, kMaxHomes> homes_{};
    int count_ = 0;
    std::array<std::int8_t, 32> home_ = none();
    std::array<std::int8_t, kMaxHomes> owner_{};
    mutable std::array<std::uint32_t, kMaxHomes> used_{};
    mutable std::uint32_t clock_ = 0;

    static std::array<std::int8_t, 32> none() {
        std::array<std::int8_t, 32> homes{};
        homes.fill(-1);
        return homes;
    }
};

// The guest general registers a function keeps in host registers. Between the function's entry and
// its exits a pinned register's value lives only in its host register; the register file is brought
// up to date before every call out of the code and every return (spill), and read back after each
// call (reload). Dirty ones were written since the register file last saw them. At entry only those
// some path reads before writing are loaded.
constexpr int kStackPointer = 29;  // the guest's sp

struct PinnedRegisters {
    static constexpr std::size_t kCapacity = 5;
    std::array<std::int8_t, 32> slot = filled_slots();  // index into the host registers, or -1
    std::uint32_t mask = 0;
    std::uint32_t dirty = 0;
    std::uint32_t written = 0;  // those the function writes anywhere: what may be dirty where paths meet
    RegisterCopies copies;      // of the others, in host registers the function leaves free
    // Whether the guest stack pointer holds a sign-extended 32-bit value on every path reaching the
    // code being generated: only then may its words be addressed straight from it (stack_slot).
    // Its value comes from the caller, a callee or a mod's own 64-bit arithmetic, so it is known
    // only after a write that sign-extends, and forgotten where paths meet, at calls and at any
    // other write.
    bool stack_pointer_32 = false;

    bool holds(int reg) const { return reg > 0 && reg < 32 && slot[reg] >= 0; }
    const asmjit::x86::Gp& home(int reg) const { return kit::pinned[slot[reg]]; }

private:
    static std::array<std::int8_t, 32> filled_slots() {
        std::array<std::int8_t, 32> slots{};
        slots.fill(-1);
        return slots;
    }
};

struct LiveBuildState {
    struct ResolvedTable {
        std::vector<asmjit::Label> labels;
        std::unique_ptr<std::uint64_t[]> host_table;
    };
    struct BoundsCheck {
        std::uint32_t jr_vram = 0;
        std::uint32_t table_vram = 0;
        std::string function_name;
        asmjit::Label stub;
    };
    struct PendingReference {
        std::uint16_t section_index = 0;
        std::uint32_t target_offset = 0;
        std::uint64_t* target = nullptr;
    };

    std::string function_name;
    std::uint32_t function_vram = 0;
    std::unique_ptr<char[]> owner;  // the links' owner, for as long as the code lives
    std::unordered_map<std::string, asmjit::Label> labels;
    std::unordered_map<std::string, asmjit::Label> pending_gotos;
    std::vector<asmjit::Label> function_starts;
    std::vector<bool> function_begun;
    std::vector<std::uint64_t> local_calls;
    std::vector<std::vector<std::string>> waiting_tables;
    std::vector<std::unique_ptr<std::uint64_t[]>> unresolved_host_tables;
    std::vector<ResolvedTable> resolved_tables;
    std::deque<std::uint64_t> call_targets;  // stable addresses: the code reads them
    std::vector<PendingReference> reference_calls;
    std::multimap<std::uint64_t, std::uint64_t*> import_calls;
    std::vector<BoundsCheck> bounds_checks;
    asmjit::Label pending_branch;
    bool branch_open = false;
    bool stack_pointer_32_at_branch = false;  // before the open branch's condition
    std::vector<int> next_pins;  // chosen for the function about to begin
    bool next_calls = true;      // whether the function about to begin calls others
    RegisterFlow next_flow;      // of the function about to begin
    PinnedRegisters pinned;
};

// One operand of an operation: a constant, a 64-bit or 32-bit place in memory, or a register.
struct HostOperand {
    enum class Form { Constant, Memory64, Memory32, Register, Refused } form = Form::Refused;
    std::uint64_t constant = 0;
    asmjit::x86::Mem memory;
    asmjit::x86::Gp reg;
    // A destination slot whose value is also written to this copy home (see RegisterCopies).
    RegisterCopies* copies = nullptr;
    int copy_home = -1;
    // The guest register: of a destination with a copy home, and of a general register read from
    // a host register.
    int guest = 0;
    // A register read known to hold a sign-extended 32-bit value (see PinnedRegisters).
    bool sign_extended = false;
};

// The host operand an operation reads: a pinned general register is its host register, as is one
// with a copy. A word view of an odd floating-point register loads the register file's
// odd-register pointer into pointer_scratch first.
HostOperand host_operand(CodeKit& kit, const PinnedRegisters& pinned, OperandKind kind, const InstructionInfo& info,
                         const asmjit::x86::Gp& pointer_scratch);

// The host operand an operation writes its result to: that of host_operand, but a general register
// neither pinned nor 0 is its slot, with a copy home beside it when one is left.
HostOperand output_operand(CodeKit& kit, PinnedRegisters& pinned, OperandKind kind, const InstructionInfo& info,
                           const asmjit::x86::Gp& pointer_scratch);

// The register a result is built in: the destination's own, its copy, or else r0, to be stored
// afterwards. An operation that builds its result there reads its inputs first, as one of them may
// be the same register.
asmjit::x86::Gp work_register(const HostOperand& dst);

// The register file's slot of general register n.
asmjit::x86::Mem general_register_slot(int n);

// The low 32 bits of a 64-bit place in memory (where a single lives in its slot).
HostOperand low_word(const HostOperand& operand);

bool is_word_view(OperandKind kind);
bool is_high_word(OperandKind kind);
bool is_general_register(OperandKind kind);
int register_number(OperandKind kind, const InstructionInfo& info);

// dst = the operand as a 64-bit value (a word view is sign-extended).
void load64(CodeKit& kit, const asmjit::x86::Gp& dst, const HostOperand& operand);
// dst (32-bit view, upper half cleared) = the low 32 bits of the operand.
void load32(CodeKit& kit, const asmjit::x86::Gp& dst, const HostOperand& operand);
// The operand = src; a word view receives the low 32 bits.
void store64(CodeKit& kit, const HostOperand& operand, const asmjit::x86::Gp& src);

// The 32-bit signed load address of a relocated value: reference or local section address plus
// the target offset, into dst.
void load_relocated_address(CodeKit& kit, const LiveRuntimeLinks& links, const InstructionInfo& info,
                            const asmjit::x86::Gp& dst);

}  // namespace mipsgen
