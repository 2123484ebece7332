#include "register_flow.h"

#include <optional>
#include <utility>

#include "recompiler/operation_tables.h"

namespace mipsgen {
namespace {

constexpr std::uint32_t kEveryRegister = ~0u;

std::uint32_t bit(int reg) { return reg == 0 ? 0 : 1u << reg; }

// One step of the translated code: reads, then writes. A sync stores the written kept registers
// (a call, an exit); a call then reads all of them back (it writes every register).
struct Step {
    std::uint32_t reads = 0;
    std::uint32_t writes = 0;
    bool sync = false;
};

int general_register(OperandKind kind, const Instruction& instruction) {
    switch (kind) {
        case OperandKind::Rd:
            return instruction.rd();
        case OperandKind::Rs:
            return instruction.rs();
        case OperandKind::Rt:
            return instruction.rt();
        default:
            return 0;
    }
}

bool reads_its_output(BinaryKind kind) {
    return kind == BinaryKind::LoadLLeft || kind == BinaryKind::LoadLRight || kind == BinaryKind::LoadWLeft ||
           kind == BinaryKind::LoadWRight;
}

void note_special(OperandKind kind, RegisterFlow& flow) {
    flow.fp_condition = flow.fp_condition || kind == OperandKind::FpCond;
    flow.hi = flow.hi || kind == OperandKind::Hi;
    flow.lo = flow.lo || kind == OperandKind::Lo;
}

bool is_transfer(const Instruction& instruction) {
    switch (instruction.id()) {
        case InstrId::J:
        case InstrId::B:
        case InstrId::Jal:
        case InstrId::Jr:
        case InstrId::Jalr:
            return true;
        default:
            return branch_table.find(instruction.id()) != nullptr;
    }
}

// What an instruction that transfers nowhere reads and writes of the general registers. One the
// translation calls out for (cop0 status, FPU control, break) becomes a call step.
void data_effect(const Instruction& instruction, Step& step, RegisterFlow& flow) {
    switch (instruction.id()) {
        case InstrId::Mult:
        case InstrId::Multu:
        case InstrId::Dmult:
        case InstrId::Dmultu:
        case InstrId::Div:
        case InstrId::Divu:
        case InstrId::Ddiv:
        case InstrId::Ddivu:
            step.reads |= bit(instruction.rs()) | bit(instruction.rt());
            flow.hi = flow.lo = true;
            return;
        case InstrId::Mfc0:
        case InstrId::Cfc1:
            flow.written |= bit(instruction.rt());
            step.writes = kEveryRegister;
            step.sync = true;
            return;
        case InstrId::Mtc0:
        case InstrId::Ctc1:
            step.reads |= bit(instruction.rt());
            step.writes = kEveryRegister;
            step.sync = true;
            return;
        case InstrId::Break:
            step.writes = kEveryRegister;
            step.sync = true;
            return;
        default:
            break;
    }
    if (const BinaryRow* row = binary_table.find(instruction.id())) {
        step.reads |=
            bit(general_register(row->inputs[0], instruction)) | bit(general_register(row->inputs[1], instruction));
        if (reads_its_output(row->type))
            step.reads |= bit(general_register(row->output, instruction));
        step.writes |= bit(general_register(row->output, instruction));
        note_special(row->output, flow);
        note_special(row->inputs[0], flow);
        note_special(row->inputs[1], flow);
    } else if (const UnaryRow* unary = unary_table.find(instruction.id())) {
        step.reads |= bit(general_register(unary->input, instruction));
        step.writes |= bit(general_register(unary->output, instruction));
        note_special(unary->output, flow);
        note_special(unary->input, flow);
    } else if (const StoreRow* store = store_table.find(instruction.id())) {
        step.reads |= bit(general_register(store->value, instruction)) | bit(instruction.rs());
        note_special(store->value, flow);
    }
    flow.written |= step.writes;
}

// Where a step goes: the step index ranges of each step's successors and predecessors, laid out
// flat, so that a function of millions of words costs a few words of memory per instruction.
struct Adjacency {
    std::vector<std::uint32_t> start;  // one per step, and the end
    std::vector<std::uint32_t> steps;

    Adjacency(std::size_t count, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, bool backward)
        : start(count + 1, 0), steps(edges.size()) {
        for (const auto& [from, to] : edges)
            ++start[(backward ? to : from) + 1];
        for (std::size_t s = 0; s < count; ++s)
            start[s + 1] += start[s];
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (const auto& [from, to] : edges)
            steps[fill[backward ? to : from]++] = backward ? from : to;
    }
    std::span<const std::uint32_t> of(std::size_t s) const {
        return std::span(steps).subspan(start[s], start[s + 1] - start[s]);
    }
};

class FlowGraph {
public:
    FlowGraph(std::span<const Instruction> instructions, const std::vector<JumpTableInfo>& tables)
        : instructions_(instructions), tables_(tables) {
        // Transfers add a step or two for their delay slot and where they lead.
        steps_.reserve(2 * instructions.size());
        steps_.resize(instructions.size());
        edges_.reserve(2 * instructions.size());
    }

    // False when the function has a shape the translation refuses anyway (a transfer in a delay
    // slot); the flow then keeps its every-register default.
    bool build(RegisterFlow& flow) {
        for (std::size_t i = 0; i < instructions_.size(); ++i) {
            if (!add_instruction(i, flow))
                return false;
        }
        return true;
    }

    // Backward liveness over the steps, a sync reading every register the function writes.
    std::uint32_t live_at_entry(std::uint32_t written) {
        if (instructions_.empty())
            return 0;
        for (Step& step : steps_) {
            if (step.sync)
                step.reads |= written;
        }
        const Adjacency next(steps_.size(), edges_, false);
        const Adjacency before(steps_.size(), edges_, true);
        edges_ = {};
        std::vector<std::uint32_t> live(steps_.size(), 0);
        std::vector<std::uint32_t> work;
        work.reserve(steps_.size());
        std::vector<bool> queued(steps_.size(), true);
        for (std::size_t s = 0; s < steps_.size(); ++s)
            work.push_back(static_cast<std::uint32_t>(s));
        // A step's set only grows, so each step is taken again at most 32 times per successor.
        while (!work.empty()) {
            const std::uint32_t s = work.back();
            work.pop_back();
            queued[s] = false;
            std::uint32_t out = 0;
            for (std::uint32_t n : next.of(s))
                out |= live[n];
            const std::uint32_t in = steps_[s].reads | (out & ~steps_[s].writes);
            if (in == live[s])
                continue;
            live[s] = in;
            for (std::uint32_t p : before.of(s)) {
                if (!queued[p]) {
                    queued[p] = true;
                    work.push_back(p);
                }
            }
        }
        return live[0];
    }

private:
    std::size_t add_step(const Step& step) {
        steps_.push_back(step);
        return steps_.size() - 1;
    }
    void link(std::size_t from, std::size_t to) {
        edges_.emplace_back(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    }

    // The step of the instruction at vram, or an exit when it lies outside the function.
    std::size_t at(std::uint32_t vram) {
        if (!inside(vram) || (vram - instructions_.front().vram()) % 4 != 0)
            return exit(0);
        return (vram - instructions_.front().vram()) / 4;
    }
    bool inside(std::uint32_t vram) const {
        const std::uint32_t start = instructions_.front().vram();
        return vram >= start && vram - start < 4 * instructions_.size();
    }
    std::size_t exit(std::uint32_t reads) { return add_step({reads, 0, true}); }
    std::size_t call_to(std::uint32_t reads, std::size_t next) {
        const std::size_t call = add_step({reads, kEveryRegister, true});
        link(call, next);
        return call;
    }
    std::size_t call_then_exit(std::uint32_t reads) { return call_to(reads, exit(0)); }
    // Falling past the last word ends the program without storing anything.
    std::size_t after(std::size_t i) { return i + 1 < instructions_.size() ? i + 1 : add_step({}); }

    const JumpTableInfo* table_of(std::uint32_t jr_vram) const {
        for (const JumpTableInfo& table : tables_) {
            if (table.jr_vram == jr_vram)
                return &table;
        }
        return nullptr;
    }

    // The delay slot's copy run on the way to `next`; none for a transfer in a delay slot.
    std::optional<std::size_t> slot_to(std::size_t i, std::size_t next, RegisterFlow& flow) {
        if (i + 1 >= instructions_.size())
            return exit(0);
        const Instruction& slot = instructions_[i + 1];
        if (is_transfer(slot) || slot.id() == InstrId::Syscall)
            return std::nullopt;
        Step copy;
        data_effect(slot, copy, flow);
        const std::size_t step = add_step(copy);
        link(step, next);
        return step;
    }

    bool add_instruction(std::size_t i, RegisterFlow& flow) {
        const Instruction& instruction = instructions_[i];
        const std::uint32_t vram = instruction.vram();
        Step own;
        std::optional<std::size_t> taken;
        switch (instruction.id()) {
            case InstrId::J:
            case InstrId::B:
                if (instruction.target() == vram) {
                    link(i, call_to(0, after(i)));
                    break;
                }
                taken = slot_to(i, inside(instruction.target()) ? at(instruction.target()) : call_then_exit(0), flow);
                break;
            case InstrId::Jal:
                taken = slot_to(i, call_to(0, after(i + 1)), flow);
                break;
            case InstrId::Jr:
                if (instruction.rs() == 31) {
                    taken = slot_to(i, exit(0), flow);
                } else if (const JumpTableInfo* table = table_of(vram)) {
                    const std::size_t dispatch = add_step({bit(instruction.rs()), 0, false});
                    for (std::uint32_t entry : table->entries)
                        link(dispatch, at(entry));
                    taken = slot_to(i, dispatch, flow);
                } else {
                    taken = slot_to(i, call_then_exit(bit(instruction.rs())), flow);
                }
                break;
            case InstrId::Jalr:
                taken = slot_to(i, call_to(bit(instruction.rs()), after(i + 1)), flow);
                break;
            case InstrId::Syscall:
                link(i, call_then_exit(0));
                break;
            default:
                if (const BranchRow* row = branch_table.find(instruction.id())) {
                    own.reads = bit(general_register(row->inputs[0], instruction)) |
                                bit(general_register(row->inputs[1], instruction));
                    note_special(row->inputs[0], flow);
                    note_special(row->inputs[1], flow);
                    const std::uint32_t target = instruction.target();
                    const std::size_t destination = row->link        ? call_to(0, after(i + 1))
                                                    : inside(target) ? at(target)
                                                                     : call_then_exit(0);
                    taken = slot_to(i, destination, flow);
                    link(i, row->likely ? after(i + 1) : after(i));
                } else {
                    data_effect(instruction, own, flow);
                    link(i, after(i));
                }
                break;
        }
        const bool pause =
            (instruction.id() == InstrId::J || instruction.id() == InstrId::B) && instruction.target() == vram;
        if (is_transfer(instruction) && !pause) {
            if (!taken)
                return false;
            link(i, *taken);
        }
        steps_[i] = own;
        return true;
    }

    std::span<const Instruction> instructions_;
    const std::vector<JumpTableInfo>& tables_;
    std::vector<Step> steps_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;
};

}  // namespace

GeneralAccess general_access(const Instruction& instruction) {
    GeneralAccess access;
    if (const BranchRow* row = branch_table.find(instruction.id())) {
        access.reads =
            bit(general_register(row->inputs[0], instruction)) | bit(general_register(row->inputs[1], instruction));
        access.ends_straight_code = true;
        return access;
    }
    if (instruction.id() == InstrId::Jr || instruction.id() == InstrId::Jalr)
        access.reads = bit(instruction.rs());
    if (is_transfer(instruction) || instruction.id() == InstrId::Syscall) {
        access.ends_straight_code = true;
        return access;
    }
    Step step;
    RegisterFlow ignored;
    data_effect(instruction, step, ignored);
    access.reads = step.reads;
    access.writes = step.writes;
    access.ends_straight_code = step.sync;
    return access;
}

RegisterFlow register_flow(std::span<const Instruction> instructions, const std::vector<JumpTableInfo>& jump_tables,
                           std::uint32_t kept) {
    RegisterFlow flow;
    flow.written = 0;
    flow.fp_condition = flow.hi = flow.lo = false;
    if (kept == 0) {
        // No paths to follow: only what the function names.
        for (const Instruction& instruction : instructions) {
            Step step;
            if (const BranchRow* row = branch_table.find(instruction.id())) {
                note_special(row->inputs[0], flow);
                note_special(row->inputs[1], flow);
            } else {
                data_effect(instruction, step, flow);
            }
        }
        flow.live_at_entry = 0;
        flow.written &= ~1u;
        return flow;
    }
    FlowGraph graph(instructions, jump_tables);
    if (!graph.build(flow))
        return RegisterFlow{};
    flow.written &= ~1u;
    flow.live_at_entry = graph.live_at_entry(flow.written) & ~1u;
    return flow;
}

}  // namespace mipsgen
