#include "recompiler/function_analysis.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <iostream>

namespace mipsgen {
namespace {

constexpr int kSp = 29;
constexpr int kRa = 31;

// addu, or and daddu that do not combine a table address with an index move a register.
void register_move(RegisterTracking& tracking, int rd, int rs, int rt) {
    auto& registers = tracking.registers;
    if (rs != 0 && rt != 0) {
        registers[rd] = {};
    } else {
        registers[rd] = registers[rs != 0 ? rs : rt];
    }
}

void scan_addu(const Instruction& instruction, RegisterTracking& tracking) {
    auto& registers = tracking.registers;
    const int rd = instruction.rd();
    const int rs = instruction.rs();
    const int rt = instruction.rt();
    if (registers[rs].lui_valid == registers[rt].lui_valid) {
        register_move(tracking, rd, rs, rt);
        return;
    }
    const int base = registers[rs].lui_valid ? rs : rt;
    const int addend = base == rs ? rt : rs;
    registers[rd] = registers[base];
    registers[rd].addend_register = static_cast<uint8_t>(addend);
    registers[rd].addu_vram = instruction.vram();
    registers[rd].addend_valid = true;
}

// A stack slot index, or a message and nothing for an offset the pass cannot follow.
bool stack_slot(const Instruction& instruction, const char* access, std::size_t& slot) {
    const int32_t offset = instruction.simm16();
    if (offset % 4 != 0) {
        fmt::print(std::cerr, "Invalid alignment on offset for {}: {}\n", access, offset);
        return false;
    }
    if (offset < 0) {
        fmt::print(std::cerr, "Negative offset for {}: {}\n", access, offset);
        return false;
    }
    slot = static_cast<std::size_t>(offset / 4);
    return true;
}

TrackedRegister& stack_entry(RegisterTracking& tracking, std::size_t slot) {
    if (tracking.stack.size() <= slot)
        tracking.stack.resize(slot + 1);
    return tracking.stack[slot];
}

bool scan_lw(const Instruction& instruction, RegisterTracking& tracking) {
    auto& registers = tracking.registers;
    const int rt = instruction.rt();
    if (instruction.rs() == kSp) {
        std::size_t slot = 0;
        if (!stack_slot(instruction, "lw from stack", slot))
            return false;
        registers[rt] = stack_entry(tracking, slot);
        return true;
    }
    const TrackedRegister base = registers[instruction.rs()];
    registers[rt] = {};
    if (!base.lui_valid || !base.addend_valid)
        return true;
    uint32_t offset = 0;
    if (instruction.imm16() == 0) {
        offset = base.addiu_immediate;
    } else if (base.addiu_valid) {
        return true;  // both an addiu and an offset: not the table pattern
    } else {
        offset = static_cast<uint32_t>(instruction.simm16());
    }
    TrackedRegister& loaded = registers[rt];
    loaded.loaded_valid = true;
    loaded.loaded_lw_vram = instruction.vram();
    loaded.loaded_address = base.lui_value + offset;
    loaded.loaded_addend_register = base.addend_register;
    loaded.loaded_addu_vram = base.addu_vram;
    return true;
}

bool scan_sw(const Instruction& instruction, RegisterTracking& tracking) {
    if (instruction.rs() != kSp)
        return true;
    std::size_t slot = 0;
    if (!stack_slot(instruction, "sw to stack", slot))
        return false;
    stack_entry(tracking, slot) = tracking.registers[instruction.rt()];
    return true;
}

void scan_jr(const Instruction& instruction, std::vector<JumpTableInfo>& jump_tables,
             const RegisterTracking& tracking) {
    if (instruction.rs() == kRa)
        return;
    const TrackedRegister& target = tracking.registers[instruction.rs()];
    if (!target.loaded_valid)
        return;
    JumpTableInfo table;
    table.vram = target.loaded_address;
    table.addend_register = target.loaded_addend_register;
    table.lw_vram = target.loaded_lw_vram;
    table.addu_vram = target.loaded_addu_vram;
    table.jr_vram = instruction.vram();
    jump_tables.push_back(std::move(table));
}

bool scan_step(const Instruction& instruction, std::vector<JumpTableInfo>& jump_tables, RegisterTracking& tracking) {
    auto& registers = tracking.registers;
    switch (instruction.id()) {
        case InstrId::Lui:
            registers[instruction.rt()] = {};
            registers[instruction.rt()].lui_value = static_cast<uint32_t>(instruction.imm16()) << 16;
            registers[instruction.rt()].lui_valid = true;
            return true;
        case InstrId::Addiu: {
            TrackedRegister copy = registers[instruction.rs()];
            if (copy.addiu_valid) {
                copy = {};
            } else {
                copy.addiu_immediate = static_cast<uint32_t>(instruction.simm16());
                copy.addiu_valid = true;
            }
            registers[instruction.rt()] = copy;
            return true;
        }
        case InstrId::Addu:
            scan_addu(instruction, tracking);
            return true;
        case InstrId::Or:
        case InstrId::Daddu:
            register_move(tracking, instruction.rd(), instruction.rs(), instruction.rt());
            return true;
        case InstrId::Lw:
            return scan_lw(instruction, tracking);
        case InstrId::Sw:
            return scan_sw(instruction, tracking);
        case InstrId::Jr:
            scan_jr(instruction, jump_tables, tracking);
            return true;
        default:
            if (instruction.writes_rd())
                registers[instruction.rd()] = {};
            if (instruction.writes_rt())
                registers[instruction.rt()] = {};
            return true;
    }
}

uint32_t read_big_endian_word(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]);
}

// Reads case addresses from the table's start up to end (exclusive) while they point into the
// function, never past the end of the code bytes.
void read_entries(std::span<const uint8_t> code_bytes, const FunctionExtent& function, uint64_t function_end,
                  uint64_t end, JumpTableInfo& table) {
    for (uint64_t address = table.vram; address < end; address += 4) {
        const uint32_t offset = function.rom_offset + static_cast<uint32_t>(address - function.vram);
        if (static_cast<uint64_t>(offset) + 4 > code_bytes.size())
            return;
        const uint32_t entry = read_big_endian_word(code_bytes, offset);
        if (entry < function.vram || entry >= function_end)
            return;
        table.entries.push_back(entry);
    }
}

}  // namespace

bool scan_instruction(const Instruction& instruction, std::vector<JumpTableInfo>& jump_tables,
                      RegisterTracking& tracking) {
    const bool analysed = scan_step(instruction, jump_tables, tracking);
    // The console's register 0 always reads as zero, whatever an instruction wrote to it.
    tracking.registers[0] = {};
    return analysed;
}

bool scan_function(std::span<const uint8_t> code_bytes, const FunctionExtent& function,
                   std::span<const Instruction> instructions, std::vector<JumpTableInfo>& jump_tables) {
    jump_tables.clear();
    RegisterTracking tracking;
    for (const Instruction& instruction : instructions) {
        if (!scan_instruction(instruction, jump_tables, tracking))
            return false;
    }
    std::stable_sort(jump_tables.begin(), jump_tables.end(),
                     [](const JumpTableInfo& a, const JumpTableInfo& b) { return a.vram < b.vram; });

    const uint64_t function_end = static_cast<uint64_t>(function.vram) + 4 * static_cast<uint64_t>(instructions.size());
    for (std::size_t i = 0; i < jump_tables.size(); ++i) {
        JumpTableInfo& table = jump_tables[i];
        const uint64_t end = i + 1 < jump_tables.size() ? jump_tables[i + 1].vram : 0xFFFFFFFFull;
        table.rom_offset = function.rom_offset + (table.vram - function.vram);
        table.section_index = function.section_index;
        read_entries(code_bytes, function, function_end, end, table);
        if (table.entries.empty()) {
            fmt::print(std::cout, "Failed to determine size of jump table at 0x{:08X} for instruction at 0x{:08X}\n",
                       table.vram, table.jr_vram);
            return false;
        }
    }
    return true;
}

}  // namespace mipsgen
