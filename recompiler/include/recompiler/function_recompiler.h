#pragma once
// Translating the functions of a body of MIPS code into generator operations.

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "recompiler/generator.h"
#include "recompiler/recompiler_context.h"

namespace mipsgen {

// Translates function `function_index` of the context. False after a message on the error
// stream; the operations already given to the generator stay there. Call targets inside a section
// where no function starts are added to static_functions[section] when that list exists.
bool translate_function(Generator& generator, const RecompilerContext& context, std::uint64_t function_index,
                        std::ostream& text, std::span<std::vector<std::uint32_t>> static_functions,
                        bool tag_reference_relocations);

}  // namespace mipsgen
