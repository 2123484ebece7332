#include "recompiler/function_recompiler.h"

#include <fmt/format.h>

#include <bit>
#include <iostream>
#include <set>
#include <string>
#include <unordered_set>

#include "recompiler/function_analysis.h"
#include "recompiler/operation_tables.h"

namespace mipsgen {
namespace {

constexpr std::uint32_t kStatusRegister = 12;
constexpr std::uint32_t kFcsr = 31;

// The relocation found for one instruction.
struct FoundRelocation {
    std::uint16_t section = 0;
    std::uint8_t type = 0;
    std::uint32_t target_offset = 0;
    bool has_symbol = false;
    std::uint32_t symbol_index = 0;
    bool matched = false;
};

// A function as messages name it: by its name, or by where it lies when it has none.
std::string function_label(const FunctionRecord& function) {
    return function.name.empty() ? fmt::format("the function at 0x{:08X}", function.vram) : function.name;
}

// A refusal goes to standard error and stays with the generator, whose caller passes it on.
bool refuse(Generator& generator, std::string why) {
    std::cerr << why << '\n';
    generator.refusal = std::move(why);
    return false;
}

// Everything one translation of a function shares between its instructions.
struct FunctionTranslation {
    Generator& generator;
    const RecompilerContext& context;
    const FunctionRecord& function;
    std::uint64_t function_index;
    const std::vector<JumpTableInfo>& jump_tables;
    const std::unordered_set<std::uint32_t>& table_loads;
    const std::vector<Instruction>& instructions;
    std::ostream& text;
    std::span<std::vector<std::uint32_t>> static_functions;
    bool tag_references;
    const std::set<std::uint32_t>& labels;  // the addresses branches and tables reach

    const std::vector<Relocation>& relocations() const { return context.sections[function.section_index].relocations; }
    bool inside(std::uint32_t target) const {
        return target >= function.vram && target < function.vram + 4 * function.words.size();
    }
};

// Per-instruction arguments and results.
struct InstructionStep {
    std::size_t index = 0;
    bool indent = false;
    bool had_link_branch = false;
    std::uint32_t link_counter = 0;
    std::size_t relocation_index = 0;
    bool needs_link_branch = false;
    // A call's delay slot runs before the call; the word is run again in its place only when
    // something branches to it, else that copy is left out with the jump over it.
    bool slot_copy_unreached = false;
    bool branch_likely = false;
};

bool translate_instruction(FunctionTranslation& f, InstructionStep& step);

std::string label_name(std::uint32_t vram) { return fmt::format("L_{:08X}", vram); }

FoundRelocation find_relocation(const FunctionTranslation& f, std::size_t r, std::uint32_t vram) {
    FoundRelocation found;
    const auto& relocations = f.relocations();
    if (r >= relocations.size() || relocations[r].address != vram)
        return found;
    const Relocation& relocation = relocations[r];
    found.matched = true;
    found.section = relocation.target_section;
    const bool relocatable_target = relocation.target_section != kSectionAbsolute &&
                                    relocation.target_section < f.context.sections.size() &&
                                    f.context.sections[relocation.target_section].relocatable;
    if (relocation.reference_symbol || relocatable_target) {
        found.type = relocation.type;
        found.target_offset = relocation.target_section_offset;
        if ((found.type == 4 || found.type == 5 || found.type == 6) && relocation.reference_symbol) {
            found.has_symbol = true;
            found.symbol_index = relocation.symbol_index;
        }
    }
    return found;
}

bool delay_slot(FunctionTranslation& f, InstructionStep& step, bool indent) {
    // The console would run the word behind the function, which is not this function's to run.
    if (step.index + 1 >= f.instructions.size()) {
        return refuse(f.generator,
                      fmt::format("Delay slot of the transfer at 0x{:08X} lies past the end of its function",
                                  f.instructions[step.index].vram()));
    }
    const auto& relocations = f.relocations();
    const std::uint32_t vram = f.instructions[step.index].vram();
    std::size_t r = step.relocation_index;
    if (r + 1 < relocations.size() && relocations[r].address < vram + 4)
        r = r + 1;
    InstructionStep slot;
    slot.index = step.index + 1;
    slot.indent = indent;
    slot.link_counter = step.link_counter;
    slot.relocation_index = r;
    return translate_instruction(f, slot);
}

void link_join(FunctionTranslation& f, const InstructionStep& step) {
    if (step.needs_link_branch && !step.slot_copy_unreached)
        f.generator.gen_goto(fmt::format("after_{}", step.link_counter));
}

bool call_by_register(FunctionTranslation& f, InstructionStep& step, int reg) {
    if (!delay_slot(f, step, false))
        return false;
    f.generator.gen_call_register(reg);
    link_join(f, step);
    return true;
}

bool call_by_address(FunctionTranslation& f, InstructionStep& step, const FoundRelocation& relocation,
                     std::uint32_t target, bool tail_call, bool indent) {
    if (relocation.section == kSectionEvent && relocation.matched) {
        step.needs_link_branch = !tail_call;
        if (!delay_slot(f, step, indent))
            return false;
        f.generator.gen_event(relocation.symbol_index);
        link_join(f, step);
        return true;
    }
    enum class Kind { Reference, Local, Lookup, Named } kind = Kind::Lookup;
    std::uint64_t function_index = 0;
    std::string name;
    if (relocation.has_symbol) {
        if (relocation.type != 4) {
            return refuse(f.generator, fmt::format("Unsupported reloc type {} on jal instruction in {}",
                                                   relocation.type, function_label(f.function)));
        }
        kind = Kind::Reference;
    } else {
        const std::uint16_t section = relocation.matched && relocation.section < kFirstSpecialSection
                                          ? relocation.section
                                          : f.function.section_index;
        switch (f.context.resolve_call_target(section, target, function_index)) {
            case CallTarget::NotFound:
                return refuse(f.generator, fmt::format("No function found for jal target: 0x{:08X}", target));
            case CallTarget::Found:
                if (f.context.functions[function_index].words.empty()) {
                    return refuse(f.generator, fmt::format("Call at 0x{:08X} to 0x{:08X}, a function without words",
                                                           f.instructions[step.index].vram(), target));
                }
                kind = Kind::Local;
                break;
            case CallTarget::Static:
                kind = Kind::Named;
                name = fmt::format("static_{}_{:08X}", f.function.section_index, target);
                if (f.function.section_index < f.static_functions.size())
                    f.static_functions[f.function.section_index].push_back(target);
                break;
            case CallTarget::Ambiguous:
                kind = Kind::Lookup;
                if (!f.context.every_call_through_lookup) {
                    std::cerr << fmt::format(
                        "[Info] Ambiguous jal target 0x{:08X} in function {}, falling back to function lookup\n",
                        target, function_label(f.function));
                }
                break;
        }
    }
    step.needs_link_branch = !tail_call;
    if (!delay_slot(f, step, false))
        return false;
    switch (kind) {
        case Kind::Reference:
            f.generator.gen_call_reference(f.context, relocation.section, relocation.symbol_index,
                                           relocation.target_offset);
            break;
        case Kind::Local:
            f.generator.gen_call_local(f.context, function_index);
            break;
        case Kind::Lookup:
            f.generator.gen_call_lookup(target);
            break;
        case Kind::Named:
            f.generator.gen_call_named(name);
            break;
    }
    link_join(f, step);
    return true;
}

bool branch_to_target(FunctionTranslation& f, InstructionStep& step, const FoundRelocation& relocation,
                      std::uint32_t target) {
    if (!f.inside(target)) {
        if (f.context.functions_by_vram.contains(target)) {
            std::cout << fmt::format("Tail call in {} to 0x{:08X}\n", function_label(f.function), target);
            if (!call_by_address(f, step, relocation, target, true, true))
                return false;
            f.generator.gen_return(f.context, f.function_index);
            return true;
        }
        std::cerr << fmt::format("[Warn] Function {} is branching outside of the function (to 0x{:08X})\n",
                                 function_label(f.function), target);
    }
    if (!delay_slot(f, step, true))
        return false;
    f.generator.gen_goto(label_name(target));
    return true;
}

// j, b, jal, jr, jalr and the conditional branches. Returns false when the instruction failed;
// handled tells whether it was a control transfer at all.
bool translate_transfer(FunctionTranslation& f, InstructionStep& step, const Instruction& instruction,
                        const FoundRelocation& relocation, const InstructionInfo& info, bool& handled) {
    handled = true;
    const std::uint32_t v = instruction.vram();
    const std::uint32_t target = instruction.target();
    switch (instruction.id()) {
        case InstrId::J:
        case InstrId::B:
            if (target == v) {
                f.generator.gen_pause();
                return true;
            }
            if (!f.inside(target)) {
                if (!f.context.functions_by_vram.contains(target)) {
                    return refuse(f.generator, fmt::format("Unhandled branch in {} at 0x{:08X} to 0x{:08X}",
                                                           function_label(f.function), v, target));
                }
                std::cout << fmt::format("[Info] Tail call in {} to 0x{:08X}\n", function_label(f.function), target);
                if (!call_by_address(f, step, relocation, target, true, false))
                    return false;
                f.generator.gen_return(f.context, f.function_index);
                return true;
            }
            if (!delay_slot(f, step, false))
                return false;
            f.generator.gen_goto(label_name(target));
            link_join(f, step);
            return true;
        case InstrId::Jal:
            step.slot_copy_unreached = !f.labels.contains(v + 4);
            return call_by_address(f, step, relocation, target, false, false);
        case InstrId::Jr: {
            if (instruction.rs() == 31) {
                if (!delay_slot(f, step, false))
                    return false;
                f.generator.gen_return(f.context, f.function_index);
                link_join(f, step);
                return true;
            }
            for (const JumpTableInfo& table : f.jump_tables) {
                if (table.jr_vram != v)
                    continue;
                if (!delay_slot(f, step, false))
                    return false;
                f.generator.gen_switch_open(f.context, table, instruction.rs());
                for (std::size_t k = 0; k < table.entries.size(); ++k)
                    f.generator.gen_switch_case(k, label_name(table.entries[k]));
                f.generator.gen_switch_default(v, table.vram);
                f.generator.gen_switch_close();
                return true;
            }
            std::cout << fmt::format("[Info] Indirect tail call in {}\n", function_label(f.function));
            if (!call_by_register(f, step, instruction.rs()))
                return false;
            f.generator.gen_return(f.context, f.function_index);
            return true;
        }
        case InstrId::Jalr:
            if (instruction.rd() != 31) {
                return refuse(f.generator, fmt::format("Invalid return address reg for jalr: f{}", instruction.rd()));
            }
            step.needs_link_branch = true;
            step.slot_copy_unreached = !f.labels.contains(v + 4);
            return call_by_register(f, step, instruction.rs());
        default:
            break;
    }
    if (const BranchRow* row = branch_table.find(instruction.id())) {
        f.generator.gen_branch_open(*row, info);
        const bool ok = row->link ? call_by_address(f, step, relocation, target, false, false)
                                  : branch_to_target(f, step, relocation, target);
        if (!ok)
            return false;
        f.generator.gen_branch_close();
        step.branch_likely = row->likely;
        return true;
    }
    handled = false;
    return true;
}

// fd for kinds 3, 6, 9, 12 and 15, fs for the kinds after each of them, ft for the next.
int register_of_float_kind(OperandKind kind, const InstructionInfo& info) {
    switch ((static_cast<int>(kind) - 3) % 3) {
        case 0:
            return info.fd;
        case 1:
            return info.fs;
        default:
            return info.ft;
    }
}

// The floating-point register an operand kind names, for the FR check.
bool fr_register(OperandKind kind, const InstructionInfo& info, int& reg) {
    const int k = static_cast<int>(kind);
    if (k < 3 || k > 17)
        return false;
    reg = register_of_float_kind(kind, info);
    return true;
}

void nan_check(Generator& generator, OperandKind kind, const InstructionInfo& info) {
    const int k = static_cast<int>(kind);
    if (k >= 3 && k <= 8)
        generator.gen_nan_check(register_of_float_kind(kind, info), k >= 6);
}

void fr_check(Generator& generator, OperandKind kind, const InstructionInfo& info) {
    int reg = 0;
    if (fr_register(kind, info, reg))
        generator.gen_fr_check(reg, info, static_cast<int>(kind) - 3);
}

bool translate_instruction(FunctionTranslation& f, InstructionStep& step) {
    step.needs_link_branch = false;
    step.branch_likely = false;
    const Instruction& instruction = f.instructions[step.index];
    const std::uint32_t v = instruction.vram();
    InstrId id = instruction.id();
    Generator& g = f.generator;
    g.gen_instruction_start(step.index);

    if (g.takes_comments()) {
        std::string replacement;
        if (instruction.is_branch() || id == InstrId::J)
            replacement = label_name(instruction.target());
        else if (id == InstrId::Jal)
            replacement = fmt::format("0x{:08X}", instruction.target());
        g.gen_comment(fmt::format("0x{:08X}: {}", v, instruction.text(replacement)));
    }

    if (f.table_loads.contains(v))
        id = InstrId::Addiu;

    const FoundRelocation relocation = find_relocation(f, step.relocation_index, v);
    InstructionInfo info = instruction_info(instruction);
    info.relocation_tagged_as_reference = relocation.has_symbol && f.tag_references;
    info.relocation_type = relocation.type;
    info.relocation_section_index = relocation.section;
    info.relocation_target_offset = relocation.target_offset;

    bool handled = true;
    switch (id) {
        case InstrId::Mult:
        case InstrId::Multu:
        case InstrId::Dmult:
        case InstrId::Dmultu:
        case InstrId::Div:
        case InstrId::Divu:
        case InstrId::Ddiv:
        case InstrId::Ddivu:
            g.gen_mul_div(id, instruction.rs(), instruction.rt());
            break;
        case InstrId::Add:
        case InstrId::Addu:
            for (const JumpTableInfo& table : f.jump_tables) {
                if (table.addu_vram == v)
                    g.gen_table_addend(table, table.addend_register);
            }
            handled = false;  // also a binary operation
            break;
        case InstrId::Syscall:
            g.gen_syscall(v);
            g.gen_return(f.context, f.function_index);
            break;
        case InstrId::Break:
            g.gen_break(v);
            break;
        case InstrId::Nop:
            f.text << '\n';
            break;
        case InstrId::Mfc0:
        case InstrId::Mtc0:
            if (static_cast<std::uint32_t>(instruction.rd()) != kStatusRegister) {
                return refuse(f.generator, fmt::format("Unhandled cop0 register in {}: {}",
                                                       id == InstrId::Mfc0 ? "mfc0" : "mtc0", instruction.rd()));
            }
            id == InstrId::Mfc0 ? g.gen_status_read(instruction.rt()) : g.gen_status_write(instruction.rt());
            break;
        case InstrId::Cfc1:
        case InstrId::Ctc1:
            if (static_cast<std::uint32_t>(instruction.cop1_control_register()) != kFcsr) {
                return refuse(f.generator,
                              fmt::format("Invalid FP control register for {}: {}",
                                          id == InstrId::Cfc1 ? "cfc1" : "ctc1", instruction.cop1_control_register()));
            }
            id == InstrId::Cfc1 ? g.gen_fcsr_read(instruction.rt()) : g.gen_fcsr_write(instruction.rt());
            break;
        default: {
            bool transfer = false;
            if (!translate_transfer(f, step, instruction, relocation, info, transfer))
                return false;
            handled = transfer;
            break;
        }
    }

    if (!handled) {
        if (const BinaryRow* row = binary_table.find(id)) {
            if (row->check_fr) {
                fr_check(g, row->output, info);
                fr_check(g, row->inputs[0], info);
                fr_check(g, row->inputs[1], info);
            }
            if (row->check_nan) {
                nan_check(g, row->inputs[0], info);
                nan_check(g, row->inputs[1], info);
            }
            g.gen_binary(*row, info);
            handled = true;
        } else if (const UnaryRow* unary = unary_table.find(id)) {
            if (unary->check_fr) {
                fr_check(g, unary->output, info);
                fr_check(g, unary->input, info);
            }
            if (unary->check_nan)
                nan_check(g, unary->input, info);
            g.gen_unary(*unary, info);
            handled = true;
        } else if (const StoreRow* store = store_table.find(id)) {
            if (store->type == StoreKind::StoreFD)
                fr_check(g, store->value, info);
            g.gen_store(*store, info);
            handled = true;
        }
    }
    if (!handled) {
        return refuse(f.generator, fmt::format("Unhandled instruction: {}", mnemonic(id)));
    }
    if (step.had_link_branch)
        g.gen_label(fmt::format("after_{}", step.link_counter));
    return true;
}

}  // namespace

CallTarget RecompilerContext::resolve_call_target(std::uint16_t section_index, std::uint32_t target,
                                                  std::uint64_t& function_index) const {
    if (every_call_through_lookup)
        return CallTarget::Ambiguous;
    const ModSection* section = section_index < sections.size() ? &sections[section_index] : nullptr;
    const bool inside = section != nullptr && section->vram <= target && target < section->vram + section->size;
    const auto found = functions_by_vram.find(target);
    std::uint64_t candidate = 0;
    std::size_t candidates = 0;
    if (found != functions_by_vram.end()) {
        for (std::uint64_t index : found->second) {
            const FunctionRecord& function = functions[index];
            if (function.words.empty() && function.vram + 0x71000000u > 0xFFFFFFu)
                continue;
            if (function.section_index == section_index) {
                function_index = index;
                return CallTarget::Found;
            }
            if (function.section_index < sections.size() && !sections[function.section_index].relocatable) {
                candidate = index;
                ++candidates;
            }
        }
    }
    if (inside)
        return CallTarget::Static;
    if (candidates == 0)
        return CallTarget::NotFound;
    if (candidates == 1) {
        function_index = candidate;
        return CallTarget::Found;
    }
    return CallTarget::Ambiguous;
}

DecodedFunction decode_function(const RecompilerContext& context, const FunctionRecord& function) {
    DecodedFunction decoded;
    decoded.instructions.reserve(function.words.size());
    for (std::size_t i = 0; i < function.words.size(); ++i)
        decoded.instructions.push_back(decode(__builtin_bswap32(function.words[i]), function.vram + 4 * i));
    const FunctionExtent extent{function.vram, function.rom_offset, function.section_index};
    decoded.analysed = scan_function(context.code_bytes, extent, decoded.instructions, decoded.jump_tables);
    return decoded;
}

bool translate_function(Generator& generator, const RecompilerContext& context, std::uint64_t function_index,
                        std::ostream& text, std::span<std::vector<std::uint32_t>> static_functions,
                        bool tag_reference_relocations) {
    return translate_function(generator, context, function_index,
                              decode_function(context, context.functions[function_index]), text, static_functions,
                              tag_reference_relocations);
}

bool translate_function(Generator& generator, const RecompilerContext& context, std::uint64_t function_index,
                        const DecodedFunction& decoded, std::ostream& text,
                        std::span<std::vector<std::uint32_t>> static_functions, bool tag_reference_relocations) {
    const FunctionRecord& function = context.functions[function_index];
    generator.gen_function_begin(function.name, function_index, text);

    const std::vector<Instruction>& instructions = decoded.instructions;
    std::set<std::uint32_t> labels;
    for (const Instruction& instruction : instructions) {
        if (instruction.is_branch() || instruction.id() == InstrId::J)
            labels.insert(instruction.target());
    }
    if (!decoded.analysed) {
        text.clear();
        return refuse(generator, fmt::format("Failed to analyze {}", function_label(function)));
    }
    const std::vector<JumpTableInfo>& jump_tables = decoded.jump_tables;
    std::unordered_set<std::uint32_t> table_loads;
    for (const JumpTableInfo& table : jump_tables) {
        table_loads.insert(table.lw_vram);
        labels.insert(table.entries.begin(), table.entries.end());
    }

    FunctionTranslation f{generator,   context,      function, function_index,   jump_tables,
                          table_loads, instructions, text,     static_functions, tag_reference_relocations,
                          labels};
    const std::size_t relocation_count = f.relocations().size();
    std::uint32_t likely_counter = 0;
    std::uint32_t link_counter = 0;
    std::size_t r = 0;
    bool likely_slot = false;
    bool had_link_branch = false;
    bool skip_slot_copy = false;
    // A label below the function is never placed, so a branch back out of the function is refused
    // at its end like one forward past it, instead of landing on the first instruction.
    auto next_label = labels.lower_bound(function.vram);
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        const std::uint32_t v = instructions[i].vram();
        if (std::exchange(skip_slot_copy, false)) {
            ++link_counter;
            had_link_branch = false;
            continue;
        }
        if (likely_slot)
            generator.gen_goto(fmt::format("skip_{}", likely_counter));
        for (; next_label != labels.end() && *next_label <= v; ++next_label)
            generator.gen_label(label_name(*next_label));
        while (r + 1 < relocation_count && f.relocations()[r].address < v)
            ++r;
        InstructionStep step;
        step.index = i;
        step.had_link_branch = had_link_branch;
        step.link_counter = link_counter;
        step.relocation_index = r;
        if (!translate_instruction(f, step)) {
            std::cerr << fmt::format("Error in recompiling {}, clearing output file\n", function_label(function));
            text.clear();
            return false;
        }
        if (had_link_branch)
            ++link_counter;
        if (likely_slot) {
            generator.gen_label(fmt::format("skip_{}", likely_counter));
            ++likely_counter;
        }
        likely_slot = step.branch_likely;
        had_link_branch = step.needs_link_branch;
        skip_slot_copy = step.needs_link_branch && step.slot_copy_unreached;
    }
    generator.gen_function_end();
    return true;
}

}  // namespace mipsgen
