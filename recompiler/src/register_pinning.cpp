#include "register_pinning.h"

#include <algorithm>
#include <array>

#include "recompiler/instruction.h"
#include "recompiler/operation_tables.h"

namespace mipsgen {
namespace {

// How much more a use inside a loop counts than one outside.
constexpr long kLoopWeight = 8;

void count_operand(OperandKind kind, const Instruction& instruction, long weight, std::array<long, 32>& uses) {
    switch (kind) {
        case OperandKind::Rd:
            uses[instruction.rd()] += weight;
            break;
        case OperandKind::Rs:
            uses[instruction.rs()] += weight;
            break;
        case OperandKind::Rt:
            uses[instruction.rt()] += weight;
            break;
        default:
            break;
    }
}

bool is_function_call(const Instruction& instruction) {
    if (instruction.id() == InstrId::Jal || instruction.id() == InstrId::Jalr)
        return true;
    const BranchRow* branch = branch_table.find(instruction.id());
    return branch != nullptr && branch->link;
}

bool is_call(const Instruction& instruction) {
    switch (instruction.id()) {
        case InstrId::Jr:
        case InstrId::Syscall:
        case InstrId::Mfc0:
        case InstrId::Mtc0:
        case InstrId::Cfc1:
        case InstrId::Ctc1:
            return true;
        default:
            return is_function_call(instruction);
    }
}

}  // namespace

bool calls_functions(std::span<const Instruction> instructions) {
    return std::any_of(instructions.begin(), instructions.end(), is_function_call);
}

std::vector<int> registers_to_pin(std::span<const Instruction> instructions, std::size_t count) {
    if (instructions.empty())
        return {};
    const std::uint32_t vram = instructions.front().vram();
    // Every backward branch inside the function makes a loop of the instructions it jumps over.
    std::vector<long> loops(instructions.size() + 1, 0);
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        const Instruction& instruction = instructions[i];
        if (!instruction.is_branch() && instruction.id() != InstrId::J)
            continue;
        const std::uint32_t target = instruction.target();
        if (target < vram || target > instruction.vram())
            continue;
        loops[(target - vram) / 4] += 1;
        loops[std::min(i + 2, instructions.size())] -= 1;
    }

    std::array<long, 32> uses{};
    long calls = 0;
    long depth = 0;
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        depth += loops[i];
        const long weight = depth > 0 ? kLoopWeight : 1;
        const Instruction& instruction = instructions[i];
        if (is_call(instruction))
            calls += weight;
        if (const BinaryRow* row = binary_table.find(instruction.id())) {
            count_operand(row->output, instruction, weight, uses);
            count_operand(row->inputs[0], instruction, weight, uses);
            count_operand(row->inputs[1], instruction, weight, uses);
        } else if (const UnaryRow* unary = unary_table.find(instruction.id())) {
            count_operand(unary->output, instruction, weight, uses);
            count_operand(unary->input, instruction, weight, uses);
        } else if (const StoreRow* store = store_table.find(instruction.id())) {
            count_operand(store->value, instruction, weight, uses);
            uses[instruction.rs()] += weight;
        } else if (const BranchRow* branch = branch_table.find(instruction.id())) {
            count_operand(branch->inputs[0], instruction, weight, uses);
            count_operand(branch->inputs[1], instruction, weight, uses);
        }
    }

    std::vector<int> pinned;
    for (int reg = 1; reg < 32; ++reg) {
        if (uses[reg] > 2 + 2 * calls)
            pinned.push_back(reg);
    }
    std::stable_sort(pinned.begin(), pinned.end(), [&](int a, int b) { return uses[a] > uses[b]; });
    if (pinned.size() > count)
        pinned.resize(count);
    return pinned;
}

}  // namespace mipsgen
