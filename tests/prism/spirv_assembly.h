#pragma once
// Small SPIR-V modules written instruction by instruction, and the independent validator's verdict
// on a module.

#include <spirv/unified1/spirv.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace prism_test {

struct SpirvAssembly {
    // The header of a SPIR-V 1.0 module with the given id bound.
    explicit SpirvAssembly(uint32_t bound, uint32_t version = 0x10000);
    SpirvAssembly& op(spv::Op opcode, std::initializer_list<uint32_t> operands);
    // A string operand: its characters and a nul, padded to whole words.
    static std::vector<uint32_t> string(const std::string& text);
    SpirvAssembly& op(spv::Op opcode, const std::vector<uint32_t>& operands);
    size_t bytes() const { return words.size() * 4; }

    std::vector<uint32_t> words;
};

// spirv-val's exit status for the module under the Vulkan 1.0 rules, its messages in `messages`.
int validateSpirv(const std::vector<uint32_t>& words, std::string* messages);

// How many instructions of the opcode the module holds.
uint32_t countOpcode(const std::vector<uint32_t>& words, spv::Op opcode);

}  // namespace prism_test
