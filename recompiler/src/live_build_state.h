#pragma once
// What the live generator keeps between operations, and how operands become host operands.

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "code_kit.h"
#include "next_reads.h"
#include "recompiler/live_generator.h"
#include "register_flow.h"

namespace mipsgen {

// Copies of guest general registers that are not pinned, held in host registers a function leaves
// free. A write goes to the copy alone, which is dirty until it is stored to the register file's
// slot: when its home is taken for another register, and before every call, return, jump and
// label, so that where paths meet and wherever code outside can look, every copy is clean and the
// register file is the home again. Copies spare the trip through memory from an instruction that
// writes a register to the next ones that read it, which otherwise lies on the path of every chain
// of dependent instructions, and the stores of values written again before anything sees them.
// They last along straight code and into the places it jumps forward to: where paths meet only the
// copies every path holds in the same home are kept, a loop's head keeps only clean ones, and a
// jump table's target and every call drop them all.
class RegisterCopies {
public:
    static constexpr int kMaxHomes = 8;
    void begin() { *this = RegisterCopies{}; }
    void add_home(const asmjit::x86::Gp& reg) {
        if (count_ < kMaxHomes)
            homes_[count_++] = reg;
    }
    const asmjit::x86::Gp& home(int index) const { return homes_[index]; }
    bool holds(int reg) const { return home_[reg] >= 0; }
    // The host register of reg's copy, which must exist, without counting a use.
    const asmjit::x86::Gp& home_of(int reg) const { return homes_[home_[reg]]; }
    // The host register of reg's copy, which then counts as used last.
    const asmjit::x86::Gp& read(int reg) const {
        used_[home_[reg]] = ++clock_;
        read_now_ |= 1u << home_[reg];
        return homes_[home_[reg]];
    }
    // Each instruction's operations start here: the copies it reads keep their homes until the next.
    // With next, what the code ahead reads decides which copy gives its home up.
    void begin_instruction(const NextReads* next) {
        read_now_ = 0;
        next_ = next;
    }
    // The home a new value of reg is written to, or -1: its own, a free one, else that of the copy
    // read furthest ahead when reg is read sooner (without a look ahead, the one used longest ago),
    // never one the instruction reads. reg has no copy until hold. A dirty copy the home held for
    // another register is handed to store (guest register, host register) first.
    template <typename Store>
    int take(int reg, Store store) {
        int evicted = 0;
        const int home = choose(reg, evicted);
        if (evicted != 0)
            store(evicted, homes_[home]);
        return home;
    }
    // reg's copy is now in home, dirty: written there and nowhere else.
    void hold(int reg, int home);
    // Drops every copy, which must all be clean (a dirty one would lose a write, so the function is
    // then refused: see lost).
    void forget() {
        lost_ = lost_ || dirty_ != 0;
        home_.fill(-1);
        owner_.fill(0);
        dirty_ = 0;
    }
    // store (guest register, host register) for each dirty copy, which is then clean.
    template <typename Store>
    void clean(Store store) {
        for (int home = 0; home < count_; ++home) {
            if ((dirty_ >> home) & 1u)
                store(owner_[home], homes_[home]);
        }
        dirty_ = 0;
    }
    // Code that nothing reaches (past a jump, before a label) wrote these: they count for nothing.
    void abandon() {
        home_.fill(-1);
        owner_.fill(0);
        dirty_ = 0;
    }
    // Whether a dirty copy was ever dropped: a fault of the generator, which refuses the function.
    bool lost() const { return lost_; }
    // Drops the copy whose home an operation is about to overwrite for its own use, a dirty one
    // the code ahead reads handed to store first.
    template <typename Store>
    void release(const asmjit::x86::Gp& reg, Store store) {
        for (int home = 0; home < count_; ++home) {
            if (homes_[home].id() != reg.id() || owner_[home] == 0)
                continue;
            if (needs_store(home))
                store(owner_[home], homes_[home]);
            dirty_ &= ~(1u << home);
            home_[owner_[home]] = -1;
            owner_[home] = 0;
        }
    }
    // Drops the copies other does not hold in the same home: what is left holds on both paths,
    // which must both be clean.
    void keep_common(const RegisterCopies& other);
    // The same where the paths are jumps to a label, which store on their way the dirty copies the
    // label drops (see LiveBuildState::CopyStub): a kept copy dirty on either path is dirty.
    void keep_common_of_jump(const RegisterCopies& jump);
    bool dirty(int reg) const { return home_[reg] >= 0 && ((dirty_ >> home_[reg]) & 1u) != 0; }
    void mark_dirty(int reg) { dirty_ |= 1u << home_[reg]; }
    // f(guest register, host register) for each copy.
    template <typename F>
    void for_each(F f) const {
        for (int reg = 1; reg < 32; ++reg) {
            if (home_[reg] >= 0)
                f(reg, homes_[home_[reg]]);
        }
    }

private:
    std::array<asmjit::x86::Gp, kMaxHomes> homes_{};
    int count_ = 0;
    std::array<std::int8_t, 32> home_ = none();
    std::array<std::int8_t, kMaxHomes> owner_{};
    mutable std::array<std::uint32_t, kMaxHomes> used_{};
    mutable std::uint32_t clock_ = 0;
    mutable std::uint32_t read_now_ = 0;  // homes the current instruction read
    std::uint32_t dirty_ = 0;             // homes whose copy the register file has not seen
    bool lost_ = false;
    const NextReads* next_ = nullptr;

    // The home for take; evicted, the register whose dirty copy it held, or 0 (also when the code
    // ahead overwrites it before anything reads it: that value never reaches the register file).
    int choose(int reg, int& evicted);
    // Whether giving home up must store its copy first: dirty, and read before it is written again.
    bool needs_store(int home) const;
    int keep_score(int home) const;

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
//
// A pinned sp is the exception: its host register holds the sign-extension of its lower 32 bits,
// which is all an address takes of it, and every write goes through to the register file at once,
// which keeps its whole value. So its host register can address the stack without a check on every
// path (stack_slot), a callee or a mod's 64-bit arithmetic having left what it may in sp, and it is
// never dirty.
constexpr int kStackPointer = 29;  // the guest's sp

struct PinnedRegisters {
    static constexpr std::size_t kCapacity = 5;
    std::array<std::int8_t, 32> slot = filled_slots();  // index into the host registers, or -1
    std::uint32_t mask = 0;
    std::uint32_t dirty = 0;
    std::uint32_t written = 0;  // those the function writes anywhere: what may be dirty where paths meet
    RegisterCopies copies;      // of the others, in host registers the function leaves free
    // Whether the guest stack pointer holds a sign-extended 32-bit value on every path reaching the
    // code being generated. Its value comes from the caller, a callee or a mod's own 64-bit
    // arithmetic, so it is known only after a write that sign-extends, and forgotten where paths
    // meet unless all know it, at calls and at any other write. Only then may a copy of sp address
    // its words straight from it, and a pinned sp's host register stand for its whole value.
    bool stack_pointer_32 = false;
    // Registers known to hold the constant a lui wrote, on the one way there is from it: until the
    // register is written again, a label or a branch's end (where other ways may join) or a call
    // (whose callee may write it). A load or store based on one reaches its byte at a constant place.
    std::uint32_t known = 0;
    std::array<std::uint64_t, 32> known_value{};

    bool holds(int reg) const { return reg > 0 && reg < 32 && slot[reg] >= 0; }
    const asmjit::x86::Gp& home(int reg) const { return kit::pinned[slot[reg]]; }

private:
    static std::array<std::int8_t, 32> filled_slots() {
        std::array<std::int8_t, 32> slots{};
        slots.fill(-1);
        return slots;
    }
};

// What code knows of the registers where paths meet: each path's facts merged.
struct JoinFacts {
    RegisterCopies copies;
    bool stack_pointer_32 = false;

    static JoinFacts of(const PinnedRegisters& pinned) { return {pinned.copies, pinned.stack_pointer_32}; }
    void merge(const JoinFacts& other) {
        copies.keep_common(other.copies);
        stack_pointer_32 = stack_pointer_32 && other.stack_pointer_32;
    }
    void merge_jump(const JoinFacts& jump) {
        copies.keep_common_of_jump(jump.copies);
        stack_pointer_32 = stack_pointer_32 && jump.stack_pointer_32;
    }
    void apply_to(PinnedRegisters& pinned) const {
        pinned.copies = copies;
        pinned.stack_pointer_32 = stack_pointer_32;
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
    std::vector<asmjit::Label> function_starts;  // entered from outside, with the two pointers
    std::vector<asmjit::Label> direct_starts;    // entered from generated code, which holds them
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
    JoinFacts at_branch;  // before the open branch's condition, what its skip path knows
    // Whether the code being generated can be reached from the code before it; after a jump or a
    // return it cannot, until a label.
    bool reachable = true;
    // A forward jump to a label not yet placed goes to a label of its own, placed with the label
    // when the jump holds the label's copies alike and no dirty copy the label drops, else at a
    // stub on the way (after the function's code) that stores the dirty copies the label drops,
    // then loads those it lacks. Its copies go on dirty, so the stores of values written again
    // before anything reads them are left out on that path too. A branch whose code runs on into
    // the way past it has its skip way store its dirty copies at such a stub.
    struct ForwardJump {
        JoinFacts facts;
        asmjit::Label edge;
    };
    struct CopyStub {
        asmjit::Label edge;
        asmjit::Label target;
        std::vector<std::pair<int, asmjit::x86::Gp>> stores;  // guest register, copy home
        std::vector<std::pair<int, asmjit::x86::Gp>> loads;
    };
    std::unordered_map<std::string, std::vector<ForwardJump>> forward_jumps;
    std::vector<CopyStub> copy_stubs;
    // Where a call left sp other than its host register holds: the stub takes the new one.
    struct StackPointerStub {
        asmjit::Label changed;
        asmjit::Label back;
        asmjit::x86::Gp home;
    };
    std::vector<StackPointerStub> stack_pointer_stubs;
    // Per placed label, what its code assumes (a later jump there must make it true); and the
    // labels jumps reach from below or through a table, where the register file must be up to date.
    std::unordered_map<std::string, JoinFacts> placed_facts;
    std::unordered_set<std::string> unknown_joins;
    std::unordered_set<std::string> table_targets;  // of those, the ones a jump table reaches
    std::vector<int> next_pins;                     // chosen for the function about to begin
    bool next_calls = true;                         // whether the function about to begin calls others
    RegisterFlow next_flow;                         // of the function about to begin
    NextReads next_reads;  // of the function being translated, from the instruction being translated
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

// The base register of a load or store: that of host_operand, but one known to hold a lui's
// constant is that constant, and a pinned sp is its host register, known sign-extended.
HostOperand address_operand(CodeKit& kit, const PinnedRegisters& pinned, const InstructionInfo& info,
                            const asmjit::x86::Gp& pointer_scratch);

// After an operation wrote the stack pointer: a pinned one goes through to the register file, its
// host register keeping the sign-extension of its lower word; what is known of it is set.
void stack_pointer_written(CodeKit& kit, PinnedRegisters& pinned, bool sign_extends);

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
