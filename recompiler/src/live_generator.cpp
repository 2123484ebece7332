// The live generator's control operations: function entry and return, labels, conditional
// blocks, jump tables, calls, multiply and divide, and the system operations.

#include "recompiler/live_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>
#include <utility>

#include "live_build_state.h"
#include "live_direct_operations.h"
#include "recompiler/function_analysis.h"
#include "recompiler/function_recompiler.h"
#include "recompiler/instruction.h"
#include "register_flow.h"
#include "register_pinning.h"
#include "runtime/guest_address_map.h"

namespace mipsgen {

using namespace kit;

namespace {

// The RAM base is s0 less the bias of guest address 0x80000000.
constexpr std::int32_t kRamBias = static_cast<std::int32_t>(kGuestRamBase);

void ram_base_into(CodeKit& kit, const x86::Gp& dst) {
    kit.as().mov(dst, s0);
    kit.as().add(dst, kRamBias);
}

bool preserved(const x86::Gp& reg) { return (kHostConvention.preserved_gp & (RegisterSet{1} << reg.id())) != 0; }

// Reached past a function's last word when the links name no routine for it.
void ran_past_end(const char* owner, std::uint32_t vram) {
    std::fprintf(stderr, "Fatal error in %s: function 0x%08X ran past its end\n", owner, vram);
    std::abort();
}

// Reached by a rewritable call whose target the loader never stored.
void unresolved_call(std::uint8_t*, guest_context*) {
    std::fputs("A recompiled mod called a symbol that was never resolved\n", stderr);
    std::abort();
}

}  // namespace

LiveGenerator::LiveGenerator(std::size_t function_count, const LiveRuntimeLinks& links, CodeArena* arena)
    : kit_(std::make_unique<CodeKit>()), arena_(arena), links_(links), state_(std::make_unique<LiveBuildState>()) {
    state_->function_starts.reserve(function_count);
    state_->direct_starts.reserve(function_count);
    for (std::size_t i = 0; i < function_count; ++i) {
        state_->function_starts.push_back(kit_->new_label());
        state_->direct_starts.push_back(kit_->new_label());
    }
    state_->function_begun.assign(function_count, false);
    const std::string owner = links_.owner.empty() ? "recompiled code" : links_.owner;
    state_->owner = std::make_unique<char[]>(owner.size() + 1);
    std::memcpy(state_->owner.get(), owner.c_str(), owner.size() + 1);
    if (links_.ran_past_end == nullptr)
        links_.ran_past_end = &ran_past_end;
}

LiveGenerator::~LiveGenerator() = default;

bool LiveGenerator::translate_function(const RecompilerContext& context, std::size_t function_index, std::ostream& text,
                                       std::span<std::vector<std::uint32_t>> static_functions,
                                       bool tag_reference_relocations) {
    if (function_index >= context.functions.size())
        return mipsgen::translate_function(*this, context, function_index, text, static_functions,
                                           tag_reference_relocations);
    const FunctionRecord& function = context.functions[function_index];
    // About 40 bytes of host code per guest instruction.
    kit_->reserve(48 * function.words.size());
    state_->function_vram = function.vram;
    const DecodedFunction decoded = decode_function(context, function);
    state_->next_pins = registers_to_pin(decoded.instructions, PinnedRegisters::kCapacity);
    state_->next_calls = calls_functions(decoded.instructions);
    // Jumps from below and through tables reach their labels with nothing known of the registers.
    for (const Instruction& instruction : decoded.instructions) {
        if ((instruction.is_branch() || instruction.id() == InstrId::J) && instruction.target() <= instruction.vram())
            state_->unknown_joins.insert(fmt::format("L_{:08X}", instruction.target()));
    }
    for (const JumpTableInfo& table : decoded.jump_tables) {
        for (std::uint32_t entry : table.entries) {
            state_->unknown_joins.insert(fmt::format("L_{:08X}", entry));
            state_->table_targets.insert(fmt::format("L_{:08X}", entry));
        }
    }
    // A function whose tables cannot be read is refused by its translation.
    if (decoded.analysed) {
        std::uint32_t kept = 0;
        for (int reg : state_->next_pins)
            kept |= 1u << reg;
        state_->next_flow = register_flow(decoded.instructions, decoded.jump_tables, kept);
    }
    state_->next_reads.prepare(decoded.instructions);
    const bool translated = mipsgen::translate_function(*this, context, function_index, decoded, text, static_functions,
                                                        tag_reference_relocations);
    return translated;
}

void LiveGenerator::gen_instruction_start(std::size_t index) {
    state_->next_reads.look_from(index);
    state_->pinned.copies.begin_instruction(&state_->next_reads);
}

void LiveGenerator::call_out(const void* routine) {
    state_->pinned.known = 0;
    kit_->call(routine);
    state_->pinned.copies.forget();
}

void LiveGenerator::clean_copies() {
    state_->pinned.copies.clean(
        [&](int reg, const x86::Gp& home) { kit_->as().mov(general_register_slot(reg), home); });
}

void LiveGenerator::release_count() {
    state_->pinned.copies.release(
        count, [&](int reg, const x86::Gp& home) { kit_->as().mov(general_register_slot(reg), home); });
}

void LiveGenerator::release_scratch() {
    for (const x86::Gp& reg : {r2, r3}) {
        state_->pinned.copies.release(
            reg, [&](int guest, const x86::Gp& home) { kit_->as().mov(general_register_slot(guest), home); });
    }
}

void LiveGenerator::spill_pinned() {
    clean_copies();
    PinnedRegisters& pinned = state_->pinned;
    for (int reg = 1; reg < 32; ++reg) {
        if (pinned.dirty & (1u << reg))
            kit_->as().mov(general_register_slot(reg), pinned.home(reg));
    }
    pinned.dirty = 0;
}

// After a call: the callee may have written any register, and the copies' homes are the caller's.
// An sp the call kept in its host register usually is what the register file holds; when not, a
// stub takes the new one.
void LiveGenerator::reload_pinned() {
    PinnedRegisters& pinned = state_->pinned;
    pinned.known = 0;
    pinned.copies.forget();
    std::uint32_t registers = pinned.mask;
    if (pinned.holds(kStackPointer) && preserved(pinned.home(kStackPointer))) {
        auto& as = kit_->as();
        x86::Mem slot = general_register_slot(kStackPointer);
        slot.setSize(4);
        const LiveBuildState::StackPointerStub stub{kit_->new_label(), kit_->new_label(), pinned.home(kStackPointer)};
        // Its host register is the sign-extension of its lower word: the lower words tell.
        as.cmp(slot, stub.home.r32());
        as.jne(stub.changed);
        as.bind(stub.back);
        state_->stack_pointer_stubs.push_back(stub);
        registers &= ~(1u << kStackPointer);
    }
    load_pinned(registers);
}

void LiveGenerator::load_pinned(std::uint32_t registers) {
    PinnedRegisters& pinned = state_->pinned;
    for (int reg = 1; reg < 32; ++reg) {
        if ((registers & pinned.mask & (1u << reg)) == 0)
            continue;
        x86::Mem slot = general_register_slot(reg);
        if (reg == kStackPointer) {
            slot.setSize(4);
            kit_->as().movsxd(pinned.home(reg), slot);
        } else {
            kit_->as().mov(pinned.home(reg), slot);
        }
    }
    pinned.dirty = 0;
    // From the register file: whatever the caller, a callee or a hook left there.
    pinned.stack_pointer_32 = false;
}

void LiveGenerator::call_guarded(const void* routine) {
    spill_pinned();
    call_out(routine);
    reload_pinned();
}

void LiveGenerator::note_write(OperandKind kind, const InstructionInfo& info) {
    const int reg = register_number(kind, info);
    if (is_general_register(kind))
        state_->pinned.known &= ~(1u << reg);
    if (is_general_register(kind) && reg == kStackPointer) {
        // Until a write that sign-extends says otherwise; a pinned one is written through.
        state_->pinned.stack_pointer_32 = false;
        return;
    }
    if (!is_general_register(kind) || !state_->pinned.holds(reg))
        return;
    state_->pinned.dirty |= 1u << reg;
    // Where paths meet, only registers the function was found to write are stored back: a write
    // the look ahead missed would be lost there, so the code is refused instead.
    if ((state_->pinned.written & (1u << reg)) == 0)
        error_ = true;
}

void LiveGenerator::hook_call(std::uint64_t slot) {
    ram_base_into(*kit_, r0);
    kit_->as().mov(r1, s1);
    kit_->as().mov(r2, slot);
    call_out(reinterpret_cast<const void*>(links_.run_hook));
}

void LiveGenerator::gen_function_begin(const std::string& name, std::uint64_t function_index, std::ostream&) {
    state_->function_name = name;
    if (function_index >= state_->function_starts.size()) {
        error_ = true;
        return;
    }
    const RegisterFlow flow = std::exchange(state_->next_flow, RegisterFlow{});
    PinnedRegisters& pinned = state_->pinned;
    pinned = PinnedRegisters{};
    const bool preserved_homes = std::exchange(state_->next_calls, true);
    // The homes in the order pins take them. In a function that calls others sp takes the one the
    // host preserves, so that its value outlives each call and is only checked against the register
    // file after it, off the path of the stack accesses that follow.
    std::array<std::size_t, std::size(kit::pinned)> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<int>& pins = state_->next_pins;
    if (const auto sp = std::find(pins.begin(), pins.end(), kStackPointer); preserved_homes && sp != pins.end()) {
        std::rotate(pins.begin(), sp, sp + 1);
        const auto kept =
            std::find_if(order.begin(), order.end(), [](std::size_t i) { return preserved(kit::pinned[i]); });
        std::rotate(order.begin(), kept, kept + 1);
    }
    HostRegisters used;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        pinned.slot[pins[i]] = static_cast<std::int8_t>(order[i]);
        pinned.mask |= 1u << pins[i];
        used.add(kit::pinned[order[i]]);
    }
    // Copies take the pin homes left over, rbp only in a function that calls others: the host
    // preserves it, and its push and pop are little beside a call but much in a short leaf. The
    // registers of the FPU condition, HI and LO stay as the caller left them even where the function
    // has no use for them, since its callees may read them.
    pinned.copies.begin();
    for (std::size_t i = pins.size(); i < order.size(); ++i) {
        const x86::Gp& home = kit::pinned[order[i]];
        if (preserved(home) && !preserved_homes)
            continue;
        pinned.copies.add_home(home);
        used.add(home);
    }
    // count too, between the operations that shift by it, which read their operands before, and
    // the scratch registers rdx and rax, between the operations that use them (see release_scratch).
    pinned.copies.add_home(count);
    pinned.copies.add_home(r2);
    pinned.copies.add_home(r3);
    state_->next_pins.clear();
    pinned.written = pinned.mask & flow.written & ~(1u << kStackPointer);
    if (flow.fp_condition)
        used.add(s2);
    if (flow.hi)
        used.add(s3);
    if (flow.lo)
        used.add(s4);

    state_->reachable = true;
    kit_->as().bind(state_->function_starts[function_index]);
    state_->function_begun[function_index] = true;
    kit_->enter(used, kRamBias, state_->direct_starts[function_index]);
    if (const auto hook = links_.entry_hooks.find(function_index); hook != links_.entry_hooks.end())
        hook_call(hook->second);
    // After the entry hook, which may change the register file.
    load_pinned(flow.live_at_entry);
}

void LiveGenerator::gen_function_end() {
    if (state_->pinned.copies.lost()) {
        error_ = true;
        refusal = fmt::format("the function at 0x{:08X} would drop a register write", state_->function_vram);
    }
    if (!state_->pending_gotos.empty()) {
        error_ = true;
        refusal = fmt::format("the function at 0x{:08X} branches to {}, which it does not hold", state_->function_vram,
                              state_->pending_gotos.begin()->first);
    }
    // Code that runs off its last word would fall into whatever host code follows, with the
    // function's frame still on the stack: it ends the program instead.
    kit_->as().mov(r0, reinterpret_cast<std::uint64_t>(state_->owner.get()));
    kit_->as().mov(r1.r32(), state_->function_vram);
    kit_->call(reinterpret_cast<const void*>(links_.ran_past_end));
    for (const auto& stub : state_->copy_stubs) {
        kit_->as().bind(stub.edge);
        for (const auto& [reg, home] : stub.stores)
            kit_->as().mov(general_register_slot(reg), home);
        for (const auto& [reg, home] : stub.loads)
            kit_->as().mov(home, general_register_slot(reg));
        kit_->as().jmp(stub.target);
    }
    state_->copy_stubs.clear();
    x86::Mem stack_pointer_word = general_register_slot(kStackPointer);
    stack_pointer_word.setSize(4);
    for (const auto& stub : state_->stack_pointer_stubs) {
        kit_->as().bind(stub.changed);
        kit_->as().movsxd(stub.home, stack_pointer_word);
        kit_->as().jmp(stub.back);
    }
    state_->stack_pointer_stubs.clear();
    kit_->end_function();
    for (std::size_t t = 0; t < state_->waiting_tables.size(); ++t) {
        LiveBuildState::ResolvedTable resolved;
        for (const std::string& name : state_->waiting_tables[t]) {
            const auto label = state_->labels.find(name);
            if (label == state_->labels.end()) {
                error_ = true;
                break;
            }
            resolved.labels.push_back(label->second);
        }
        if (t < state_->unresolved_host_tables.size())
            resolved.host_table = std::move(state_->unresolved_host_tables[t]);
        state_->resolved_tables.push_back(std::move(resolved));
    }
    state_->waiting_tables.clear();
    state_->unresolved_host_tables.clear();
    state_->labels.clear();
    state_->forward_jumps.clear();
    state_->placed_facts.clear();
    state_->unknown_joins.clear();
    state_->table_targets.clear();
    state_->pinned = PinnedRegisters{};
}

void LiveGenerator::gen_goto(const std::string& name) {
    auto& as = kit_->as();
    const auto placed = state_->labels.find(name);
    // Where nothing is known the register file must be up to date; a forward jump to a label that
    // knows its copies carries its dirty ones on (see gen_label).
    if (state_->reachable && (placed != state_->labels.end() || state_->unknown_joins.contains(name)))
        clean_copies();
    const bool reachable = std::exchange(state_->reachable, false);
    if (placed != state_->labels.end()) {
        if (reachable)
            meet_placed_label(name);
        as.jmp(placed->second);
        return;
    }
    auto [pending, inserted] = state_->pending_gotos.try_emplace(name);
    if (inserted)
        pending->second = kit_->new_label();
    if (!reachable) {
        as.jmp(pending->second);
        return;
    }
    const asmjit::Label edge = kit_->new_label();
    state_->forward_jumps[name].push_back({JoinFacts::of(state_->pinned), edge});
    as.jmp(edge);
}

// A jump back to a label whose code relies on copies it does not hold loads them from the register
// file, which always has their values. A label a jump reaches from below is known to assume
// nothing, so this is a safety net.
void LiveGenerator::meet_placed_label(const std::string& name) {
    const auto assumed = state_->placed_facts.find(name);
    if (assumed == state_->placed_facts.end())
        return;
    const PinnedRegisters& pinned = state_->pinned;
    assumed->second.copies.for_each([&](int reg, const x86::Gp& home) {
        if (!pinned.copies.holds(reg) || pinned.copies.home_of(reg) != home)
            kit_->as().mov(home, general_register_slot(reg));
    });
    if (assumed->second.stack_pointer_32 && !pinned.stack_pointer_32) {
        error_ = true;
        refusal = fmt::format("the function at 0x{:08X} jumps back to {} without what its code assumes of sp",
                              state_->function_vram, name);
    }
}

void LiveGenerator::gen_label(const std::string& name) {
    asmjit::Label label;
    if (const auto pending = state_->pending_gotos.find(name); pending != state_->pending_gotos.end()) {
        label = pending->second;
        state_->pending_gotos.erase(pending);
    } else {
        label = kit_->new_label();
    }
    state_->pinned.known = 0;
    // The code before a label hands its copies on dirty, and forward jumps load what they lack at
    // their stubs; where nothing is known the register file must be up to date.
    if (!state_->reachable)
        state_->pinned.copies.abandon();
    else if (state_->unknown_joins.contains(name))
        clean_copies();
    kit_->as().bind(label);
    state_->labels[name] = label;
    // Other paths may reach it with pinned registers the register file has not seen. Of the copies
    // and of sp, it knows what the code before it and every forward jump to it know alike.
    state_->pinned.dirty = state_->pinned.written;
    std::vector<LiveBuildState::ForwardJump> jumps;
    if (const auto found = state_->forward_jumps.find(name); found != state_->forward_jumps.end()) {
        jumps = std::move(found->second);
        state_->forward_jumps.erase(found);
    }
    // The copies the code before it holds, which forward jumps lacking some load at their stubs; with
    // no code before it, those all its jumps hold. sp is known only where every path knows it.
    std::optional<JoinFacts> facts;
    if (state_->reachable)
        facts = JoinFacts::of(state_->pinned);
    for (const auto& jump : jumps) {
        if (!facts) {
            facts = jump.facts;
        } else if (state_->reachable) {
            facts->stack_pointer_32 = facts->stack_pointer_32 && jump.facts.stack_pointer_32;
        } else {
            facts->merge_jump(jump.facts);
        }
    }
    // A jump back loads the copies its label keeps (see meet_placed_label), so a loop's head keeps
    // the clean ones of the code before it; a table's target keeps none. Neither knows sp.
    if (!facts || state_->table_targets.contains(name)) {
        facts = JoinFacts{};
        facts->copies = state_->pinned.copies;
        facts->copies.forget();
    } else if (state_->unknown_joins.contains(name)) {
        facts->stack_pointer_32 = false;
    }
    for (const auto& jump : jumps) {
        LiveBuildState::CopyStub stub{jump.edge, label, {}, {}};
        jump.facts.copies.for_each([&](int reg, const x86::Gp& home) {
            if (!jump.facts.copies.dirty(reg))
                return;
            if (facts->copies.holds(reg) && facts->copies.home_of(reg) == home)
                facts->copies.mark_dirty(reg);
            else
                stub.stores.emplace_back(reg, home);
        });
        facts->copies.for_each([&](int reg, const x86::Gp& home) {
            if (!jump.facts.copies.holds(reg) || jump.facts.copies.home_of(reg) != home)
                stub.loads.emplace_back(reg, home);
        });
        if (stub.stores.empty() && stub.loads.empty())
            kit_->as().bind(jump.edge);
        else
            state_->copy_stubs.push_back(std::move(stub));
    }
    facts->apply_to(state_->pinned);
    state_->placed_facts[name] = *facts;
    state_->reachable = true;
}

void LiveGenerator::gen_branch_open(const BranchRow& row, const InstructionInfo& info) {
    const auto refused_kind = [](OperandKind kind) { return is_word_view(kind) || is_high_word(kind); };
    const bool accepted_transform =
        row.transforms[0] == UnaryKind::Identity || row.transforms[0] == UnaryKind::AsSignedL;
    if (state_->branch_open || !accepted_transform || row.transforms[1] != UnaryKind::Identity ||
        refused_kind(row.inputs[0]) || refused_kind(row.inputs[1]) || info.relocation_type != 0 ||
        row.comparison < BinaryKind::CmpEq || row.comparison > BinaryKind::CmpGe) {
        error_ = true;
        return;
    }
    auto& as = kit_->as();
    // Both ways on keep the dirty copies: a branch's code nearly always leaves by a jump, which
    // carries them on, and the way past it then goes on with them too, so values written again
    // before anything reads them are never stored (see gen_branch_close).
    compare(*kit_, host_operand(*kit_, state_->pinned, row.inputs[0], info, r1),
            host_operand(*kit_, state_->pinned, row.inputs[1], info, r1));
    const asmjit::Label skip = kit_->new_label();
    const bool is_signed = row.transforms[0] == UnaryKind::AsSignedL;
    switch (row.comparison) {
        case BinaryKind::CmpEq:
            as.jne(skip);
            break;
        case BinaryKind::CmpNe:
            as.je(skip);
            break;
        case BinaryKind::CmpLt:
            is_signed ? as.jge(skip) : as.jae(skip);
            break;
        case BinaryKind::CmpLe:
            is_signed ? as.jg(skip) : as.ja(skip);
            break;
        case BinaryKind::CmpGt:
            is_signed ? as.jle(skip) : as.jbe(skip);
            break;
        default:
            is_signed ? as.jl(skip) : as.jb(skip);
            break;
    }
    state_->pending_branch = skip;
    state_->branch_open = true;
    state_->at_branch = JoinFacts::of(state_->pinned);
}

void LiveGenerator::gen_branch_close() {
    if (!state_->branch_open) {
        error_ = true;
        return;
    }
    // Where the branch's code runs on into the way past it, the two meet with the register file up
    // to date: the skip way stores its dirty copies at a stub of its own.
    if (state_->reachable) {
        clean_copies();
        std::vector<std::pair<int, x86::Gp>> stores;
        state_->at_branch.copies.clean([&](int reg, const x86::Gp& home) { stores.emplace_back(reg, home); });
        if (stores.empty()) {
            kit_->as().bind(state_->pending_branch);
        } else {
            const asmjit::Label joined = kit_->new_label();
            state_->copy_stubs.push_back({state_->pending_branch, joined, std::move(stores), {}});
            kit_->as().bind(joined);
        }
    } else {
        state_->pinned.copies.abandon();
        kit_->as().bind(state_->pending_branch);
    }
    state_->branch_open = false;
    state_->pinned.dirty = state_->pinned.written;
    // What the branch's code wrote holds on its own way only.
    state_->pinned.known = 0;
    // Reached past the branch's own code as well as through it, unless that code jumps away.
    JoinFacts facts = state_->at_branch;
    if (state_->reachable)
        facts.merge(JoinFacts::of(state_->pinned));
    facts.apply_to(state_->pinned);
    state_->reachable = true;
}

void LiveGenerator::gen_switch_open(const RecompilerContext& context, const JumpTableInfo& table, int reg) {
    auto& as = kit_->as();
    std::vector<std::string> names;
    names.reserve(table.entries.size());
    for (std::uint32_t entry : table.entries)
        names.push_back(fmt::format("L_{:08X}", entry));
    state_->waiting_tables.push_back(std::move(names));
    auto host_table = std::make_unique<std::uint64_t[]>(table.entries.size());
    const std::uint64_t* host_entries = host_table.get();
    state_->unresolved_host_tables.push_back(std::move(host_table));

    InstructionInfo register_info;
    register_info.rs = reg;
    clean_copies();
    load64(*kit_, r0, host_operand(*kit_, state_->pinned, OperandKind::Rs, register_info, r1));
    const ModSection* section =
        table.section_index < context.sections.size() ? &context.sections[table.section_index] : nullptr;
    if (section != nullptr && section->relocatable) {
        std::size_t index = table.section_index;
        if (!links_.section_index_remap.empty() && index < links_.section_index_remap.size())
            index = links_.section_index_remap[index] & 0xFFFF;
        as.mov(r1, reinterpret_cast<std::uint64_t>(links_.local_section_addresses + index));
        as.movsxd(r1, x86::dword_ptr(r1));
        if (table.vram != section->vram)
            as.add(r1, static_cast<std::int32_t>(table.vram - section->vram));
    } else {
        as.mov(r1, static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(table.vram))));
    }
    as.sub(r0, r1);
    LiveBuildState::BoundsCheck check{table.jr_vram, table.vram, state_->function_name, kit_->new_label()};
    as.cmp(r0, static_cast<std::int32_t>(4 * table.entries.size()));
    as.jae(check.stub);
    state_->bounds_checks.push_back(std::move(check));
    as.add(r0, r0);
    as.mov(r1, reinterpret_cast<std::uint64_t>(host_entries));
    as.jmp(x86::qword_ptr(r1, r0));
    state_->reachable = false;
}

void LiveGenerator::gen_switch_case(std::size_t, const std::string&) {}
void LiveGenerator::gen_switch_default(std::uint32_t, std::uint32_t) {}
void LiveGenerator::gen_switch_close() {}
void LiveGenerator::gen_table_addend(const JumpTableInfo&, std::uint32_t) {}
void LiveGenerator::gen_fr_check(int, const InstructionInfo&, int) {}
void LiveGenerator::gen_nan_check(int, bool) {}
void LiveGenerator::gen_comment(const std::string&) {}
bool LiveGenerator::takes_comments() const { return false; }

void LiveGenerator::gen_call_lookup(std::uint32_t vram) {
    auto& as = kit_->as();
    spill_pinned();
    as.mov(r0.r32(), vram);
    call_out(reinterpret_cast<const void*>(links_.get_function));
    ram_base_into(*kit_, r0);
    as.mov(r1, s1);
    kit_->call_at_r3();
    reload_pinned();
}

void LiveGenerator::gen_call_register(int reg) {
    auto& as = kit_->as();
    InstructionInfo register_info;
    register_info.rs = reg;
    load32(*kit_, r0, host_operand(*kit_, state_->pinned, OperandKind::Rs, register_info, r1));
    spill_pinned();
    call_out(reinterpret_cast<const void*>(links_.get_function));
    ram_base_into(*kit_, r0);
    as.mov(r1, s1);
    kit_->call_at_r3();
    reload_pinned();
}

void LiveGenerator::gen_call_reference(const RecompilerContext&, std::uint16_t section_index,
                                       std::uint64_t symbol_index, std::uint32_t target_offset) {
    std::uint64_t& target = state_->call_targets.emplace_back(reinterpret_cast<std::uint64_t>(&unresolved_call));
    if (section_index == kSectionImport)
        state_->import_calls.emplace(symbol_index, &target);
    else
        state_->reference_calls.push_back({section_index, target_offset, &target});
    spill_pinned();
    ram_base_into(*kit_, r0);
    kit_->as().mov(r1, s1);
    kit_->call_through(&target);
    reload_pinned();
}

void LiveGenerator::gen_call_local(const RecompilerContext&, std::uint64_t function_index) {
    if (function_index >= state_->function_starts.size()) {
        error_ = true;
        return;
    }
    spill_pinned();
    kit_->call_direct(state_->direct_starts[function_index]);
    state_->local_calls.push_back(function_index);
    reload_pinned();
}

void LiveGenerator::gen_call_named(const std::string&) { error_ = true; }

void LiveGenerator::gen_return(const RecompilerContext&, std::uint64_t function_index) {
    spill_pinned();
    if (const auto hook = links_.return_hooks.find(function_index); hook != links_.return_hooks.end())
        hook_call(hook->second);
    kit_->leave();
    state_->reachable = false;
}

void LiveGenerator::gen_status_read(int rt) {
    if (rt == 0)
        return;
    kit_->as().mov(r0, s1);
    call_guarded(reinterpret_cast<const void*>(links_.cop0_status_read));
    InstructionInfo info;
    info.rt = rt;
    store64(*kit_, output_operand(*kit_, state_->pinned, OperandKind::Rt, info, r1), r3);
    note_write(OperandKind::Rt, info);
    if (rt == kStackPointer)
        stack_pointer_written(*kit_, state_->pinned, true);
}

void LiveGenerator::gen_status_write(int rt) {
    InstructionInfo info;
    info.rt = rt;
    load32(*kit_, r1, host_operand(*kit_, state_->pinned, OperandKind::Rt, info, r1));
    kit_->as().mov(r0, s1);
    call_guarded(reinterpret_cast<const void*>(links_.cop0_status_write));
}

void LiveGenerator::gen_fcsr_read(int rt) {
    if (rt == 0)
        return;
    call_guarded(reinterpret_cast<const void*>(&host_rounding_to_mips));
    kit_->as().movsxd(r0, r3.r32());
    InstructionInfo info;
    info.rt = rt;
    store64(*kit_, output_operand(*kit_, state_->pinned, OperandKind::Rt, info, r1), r0);
    note_write(OperandKind::Rt, info);
    if (rt == kStackPointer)
        stack_pointer_written(*kit_, state_->pinned, true);
}

void LiveGenerator::gen_fcsr_write(int rt) {
    InstructionInfo info;
    info.rt = rt;
    load32(*kit_, r0, host_operand(*kit_, state_->pinned, OperandKind::Rt, info, r1));
    call_guarded(reinterpret_cast<const void*>(&set_host_rounding));
}

void LiveGenerator::gen_mul_div(InstrId id, int rs, int rt) {
    auto& as = kit_->as();
    // Before the operands are read: the product and quotient take rdx:rax.
    release_scratch();
    InstructionInfo info;
    info.rs = rs;
    info.rt = rt;
    const HostOperand a = host_operand(*kit_, state_->pinned, OperandKind::Rs, info, r1);
    const HostOperand b = host_operand(*kit_, state_->pinned, OperandKind::Rt, info, r1);
    // x86 multiplies and divides in rdx:rax; r3 is rax and r2 rdx.
    switch (id) {
        case InstrId::Mult:
        case InstrId::Multu:
            if (id == InstrId::Mult) {
                load32(*kit_, r3, a);
                as.movsxd(r3, r3.r32());
                load32(*kit_, r1, b);
                as.movsxd(r1, r1.r32());
            } else {
                load32(*kit_, r3, a);
                load32(*kit_, r1, b);
            }
            as.imul(r3, r1);
            as.movsxd(s4, r3.r32());
            as.sar(r3, 32);
            as.mov(s3, r3);
            return;
        case InstrId::Dmult:
        case InstrId::Dmultu:
            load64(*kit_, r3, a);
            load64(*kit_, r1, b);
            id == InstrId::Dmult ? as.imul(r1) : as.mul(r1);
            as.mov(s4, r3);
            as.mov(s3, r2);
            return;
        case InstrId::Div:
        case InstrId::Divu:
        case InstrId::Ddiv:
        case InstrId::Ddivu:
            break;
        default:
            return;
    }
    const bool word = id == InstrId::Div || id == InstrId::Divu;
    const bool is_signed = id == InstrId::Div || id == InstrId::Ddiv;
    // Extended operands: dividend in r3, divisor in r1.
    if (word) {
        load32(*kit_, r3, a);
        load32(*kit_, r1, b);
        if (is_signed) {
            as.movsxd(r3, r3.r32());
            as.movsxd(r1, r1.r32());
        }
    } else {
        load64(*kit_, r3, a);
        load64(*kit_, r1, b);
    }
    const asmjit::Label by_zero = kit_->new_label();
    const asmjit::Label done = kit_->new_label();
    as.test(r1, r1);
    as.jz(by_zero);
    if (id == InstrId::Ddiv) {
        // INT64_MIN / -1 would fault on the host; the quotient is INT64_MIN either way.
        const asmjit::Label divide = kit_->new_label();
        as.cmp(r1, -1);
        as.jne(divide);
        as.mov(r0, std::uint64_t{1} << 63);
        as.cmp(r3, r0);
        as.jne(divide);
        as.mov(r1, 1);
        as.bind(divide);
    }
    if (is_signed) {
        as.cqo();
        as.idiv(r1);
    } else if (word) {
        as.xor_(r2.r32(), r2.r32());
        as.div(r1.r32());
    } else {
        as.xor_(r2.r32(), r2.r32());
        as.div(r1);
    }
    if (word) {
        as.movsxd(s4, r3.r32());
        as.movsxd(s3, r2.r32());
    } else {
        as.mov(s4, r3);
        as.mov(s3, r2);
    }
    as.jmp(done);
    as.bind(by_zero);
    if (word)
        as.movsxd(s3, r3.r32());
    else
        as.mov(s3, r3);
    if (is_signed) {
        as.mov(s4, r3);
        as.not_(s4);
        as.sar(s4, 63);
        as.or_(s4, 1);
    } else {
        as.mov(s4, -1);
    }
    as.bind(done);
}

void LiveGenerator::gen_syscall(std::uint32_t vram) {
    if (links_.syscall_handler == nullptr) {
        error_ = true;
        return;
    }
    release_scratch();
    ram_base_into(*kit_, r0);
    kit_->as().mov(r1, s1);
    kit_->as().mov(r2.r32(), vram);
    call_guarded(reinterpret_cast<const void*>(links_.syscall_handler));
}

void LiveGenerator::gen_break(std::uint32_t vram) {
    kit_->as().mov(r0.r32(), vram);
    call_guarded(reinterpret_cast<const void*>(links_.do_break));
}

void LiveGenerator::gen_pause() {
    ram_base_into(*kit_, r0);
    call_guarded(reinterpret_cast<const void*>(links_.pause_self));
}

void LiveGenerator::gen_event(std::uint32_t event_index) {
    release_scratch();
    ram_base_into(*kit_, r0);
    kit_->as().mov(r1, s1);
    kit_->as().mov(r2.r32(), links_.base_event_index + event_index);
    call_guarded(reinterpret_cast<const void*>(links_.trigger_event));
}

}  // namespace mipsgen
