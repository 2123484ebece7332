#pragma once
// What the specialiser knows of each SPIR-V opcode: its name, whether it defines a result and a
// result type, where its id operands lie, and whether the module graph takes it at all.

#include <spirv/unified1/spirv.hpp>

#include <cstdint>

namespace Prism {

constexpr uint32_t kSpirvNone = 0xFFFFFFFFu;
// Every word of an erased instruction holds this, so its opcode reads as 0xFFFF.
constexpr uint32_t kSpirvErased = 0xFFFFFFFFu;

inline uint32_t spirvOpcode(uint32_t firstWord) { return firstWord & 0xFFFFu; }
inline uint32_t spirvWordCount(uint32_t firstWord) { return firstWord >> 16; }

// Where an instruction's id operands lie, its result type and result id excluded. A walk starts at
// word `first` and visits `count` operand positions (-1: up to the end of the instruction), taking
// one id per position and advancing by `stride`; at position `literal` it skips one literal word,
// or a nul-terminated string when `literalIsString`.
struct SpirvOperandLayout {
    uint32_t first = 0;
    int32_t count = 0;
    uint32_t stride = 1;
    int32_t literal = -1;
    bool literalIsString = false;
};

// False for an opcode without id operands.
bool spirvOperandLayout(uint32_t opcode, SpirvOperandLayout* layout);
void spirvHasResultAndType(uint32_t opcode, bool* hasResult, bool* hasResultType);
// The Khronos name, "OpUnknown" for a value no opcode has.
const char* spirvOpcodeName(uint32_t opcode);
bool spirvOpcodeSupported(uint32_t opcode);

inline bool spirvWordHasNul(uint32_t word) {
    return (word & 0xFFu) == 0 || (word & 0xFF00u) == 0 || (word & 0xFF0000u) == 0 || (word & 0xFF000000u) == 0;
}

// Calls visit(word index within the instruction) for each id operand of the instruction whose
// words start at `instruction`, until visit returns false.
template <typename Visit>
void spirvForEachIdOperand(const uint32_t* instruction, Visit&& visit) {
    SpirvOperandLayout layout;
    if (!spirvOperandLayout(spirvOpcode(instruction[0]), &layout))
        return;
    const uint32_t wordCount = spirvWordCount(instruction[0]);
    uint32_t word = layout.first;
    for (int32_t position = 0; layout.count < 0 || position < layout.count; ++position) {
        if (word >= wordCount)
            return;
        if (position == layout.literal) {
            if (!layout.literalIsString) {
                ++word;
                continue;
            }
            // A string occupies its characters and a nul, padded to whole words; a string that
            // is not terminated inside the instruction ends the walk.
            while (word < wordCount && !spirvWordHasNul(instruction[word]))
                ++word;
            ++word;
            continue;
        }
        if (!visit(word))
            return;
        word += layout.stride;
    }
}

// The labels an instruction branches or merges to, as word indices within the instruction:
// OpLoopMerge words 1 and 2, OpSelectionMerge and OpBranch word 1, OpBranchConditional words 2
// and 3, OpSwitch words 2, 4, 6, ...
template <typename Visit>
void spirvForEachBranchTarget(const uint32_t* instruction, Visit&& visit) {
    const uint32_t opcode = spirvOpcode(instruction[0]);
    const uint32_t wordCount = spirvWordCount(instruction[0]);
    uint32_t first = 0, last = 0, stride = 1;
    switch (opcode) {
        case spv::OpLoopMerge:
            first = 1, last = 3;
            break;
        case spv::OpSelectionMerge:
        case spv::OpBranch:
            first = 1, last = 2;
            break;
        case spv::OpBranchConditional:
            first = 2, last = 4;
            break;
        case spv::OpSwitch:
            first = 2, last = wordCount, stride = 2;
            break;
        default:
            return;
    }
    for (uint32_t word = first; word < last && word < wordCount; word += stride)
        visit(word);
}

}  // namespace Prism
