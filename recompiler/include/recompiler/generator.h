#pragma once
// The operations the function recompiler describes a function with. The live generator turns
// them into host code; a test generator records them.

#include <cstdint>
#include <ostream>
#include <string>

#include "recompiler/function_analysis.h"
#include "recompiler/instruction_id.h"
#include "recompiler/operations.h"
#include "recompiler/recompiler_context.h"

namespace mipsgen {

class Generator {
public:
    virtual void gen_binary(const BinaryRow& row, const InstructionInfo& info) = 0;
    virtual void gen_unary(const UnaryRow& row, const InstructionInfo& info) = 0;
    virtual void gen_store(const StoreRow& row, const InstructionInfo& info) = 0;
    virtual void gen_function_begin(const std::string& name, std::uint64_t function_index, std::ostream& text) = 0;
    virtual void gen_function_end() = 0;
    virtual void gen_call_lookup(std::uint32_t vram) = 0;
    virtual void gen_call_register(int reg) = 0;
    virtual void gen_call_reference(const RecompilerContext& context, std::uint16_t section_index,
                                    std::uint64_t symbol_index, std::uint32_t target_offset) = 0;
    virtual void gen_call_local(const RecompilerContext& context, std::uint64_t function_index) = 0;
    virtual void gen_call_named(const std::string& name) = 0;
    virtual void gen_goto(const std::string& label) = 0;
    virtual void gen_label(const std::string& label) = 0;
    virtual void gen_table_addend(const JumpTableInfo& table, std::uint32_t addend_register) = 0;
    virtual void gen_branch_open(const BranchRow& row, const InstructionInfo& info) = 0;
    virtual void gen_branch_close() = 0;
    virtual void gen_switch_open(const RecompilerContext& context, const JumpTableInfo& table, int reg) = 0;
    virtual void gen_switch_case(std::size_t case_index, const std::string& label) = 0;
    virtual void gen_switch_default(std::uint32_t jr_vram, std::uint32_t table_vram) = 0;
    virtual void gen_switch_close() = 0;
    virtual void gen_return(const RecompilerContext& context, std::uint64_t function_index) = 0;
    virtual void gen_fr_check(int reg, const InstructionInfo& info, int kind) = 0;
    virtual void gen_nan_check(int reg, bool is_double) = 0;
    virtual void gen_status_read(int rt) = 0;
    virtual void gen_status_write(int rt) = 0;
    virtual void gen_fcsr_read(int rt) = 0;
    virtual void gen_fcsr_write(int rt) = 0;
    virtual void gen_mul_div(InstrId id, int rs, int rt) = 0;
    virtual void gen_syscall(std::uint32_t vram) = 0;
    virtual void gen_break(std::uint32_t vram) = 0;
    virtual void gen_pause() = 0;
    virtual void gen_event(std::uint32_t event_index) = 0;
    virtual void gen_comment(const std::string& text) = 0;
    // Before the operations of the function's instruction at this index (a delay slot's may come twice).
    virtual void gen_instruction_start(std::size_t) {}
    // Whether the generator keeps comments: the recompiler formats the text of each instruction
    // for gen_comment only when it does.
    virtual bool takes_comments() const = 0;

    // Why the last function refused could not be translated, for the caller to pass on.
    std::string refusal;

protected:
    ~Generator() = default;
};

}  // namespace mipsgen
