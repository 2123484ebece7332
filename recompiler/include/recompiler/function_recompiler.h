#pragma once
// Translating the functions of a body of MIPS code into generator operations.

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "recompiler/function_analysis.h"
#include "recompiler/generator.h"
#include "recompiler/instruction.h"
#include "recompiler/recompiler_context.h"

namespace mipsgen {

// A function's words decoded and its jump tables found, for a generator that looks at the whole
// function before translating it.
struct DecodedFunction {
    std::vector<Instruction> instructions;
    std::vector<JumpTableInfo> jump_tables;
    bool analysed = false;  // the jump tables were found (false: the translation refuses it)
};
DecodedFunction decode_function(const RecompilerContext& context, const FunctionRecord& function);

// Translates function `function_index` of the context. False after a message on the error
// stream; the operations already given to the generator stay there. Call targets inside a section
// where no function starts are added to static_functions[section] when that list exists.
bool translate_function(Generator& generator, const RecompilerContext& context, std::uint64_t function_index,
                        std::ostream& text, std::span<std::vector<std::uint32_t>> static_functions,
                        bool tag_reference_relocations);
// The same with the function already decoded.
bool translate_function(Generator& generator, const RecompilerContext& context, std::uint64_t function_index,
                        const DecodedFunction& decoded, std::ostream& text,
                        std::span<std::vector<std::uint32_t>> static_functions, bool tag_reference_relocations);

}  // namespace mipsgen
