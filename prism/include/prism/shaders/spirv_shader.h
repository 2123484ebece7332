#pragma once
// A SPIR-V module parsed once into a read-only record: its instructions, the instruction that
// defines each result id, its specialisation constants and a dependency graph with an evaluation
// order in which every instruction follows everything it depends on. Any number of threads
// specialise from one record at once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "prism/shaders/spirv_opcodes.h"

namespace Prism {

class SpirvShader {
public:
    struct Instruction {
        uint32_t wordIndex = 0;
        uint32_t firstEdge = kSpirvNone;
    };
    // Edge a -> b: b is evaluated after a.
    struct Edge {
        uint32_t target = kSpirvNone;
        uint32_t next = kSpirvNone;
    };
    struct Specialization {
        uint32_t constantInstruction = kSpirvNone;
        uint32_t decorationInstruction = kSpirvNone;
    };

    // The words are not copied and must outlive the record. False with a message on the error
    // stream when the module cannot be taken; the record must not be specialised then.
    bool parse(const uint32_t* words, size_t sizeInBytes);
    uint32_t addEdge(uint32_t from, uint32_t to);

    uint32_t opcodeOf(uint32_t instruction) const { return spirvOpcode(words[instructions[instruction].wordIndex]); }
    const uint32_t* wordsOf(uint32_t instruction) const { return words + instructions[instruction].wordIndex; }

    // Ids above this are refused: the universal limit of SPIR-V, which also bounds the tables
    // reserved per id.
    static constexpr uint32_t kMaxIdBound = 0x3FFFFF + 1;

    const uint32_t* words = nullptr;
    size_t wordCount = 0;
    std::vector<Instruction> instructions;
    std::vector<Edge> edges;
    std::vector<uint32_t> inDegree;
    std::vector<uint32_t> outDegree;
    std::vector<uint32_t> order;
    std::vector<uint32_t> resultInstruction;
    std::vector<Specialization> specializations;
    std::vector<uint32_t> decorations;
    std::vector<uint32_t> phis;
    uint32_t defaultSwitchConstant = kSpirvNone;

private:
    bool parseWords(size_t sizeInBytes);
    bool buildGraph();
    bool sortInstructions();
    // The instruction defining `id`, or kSpirvNone after printing `message` with the id when the id
    // is out of bounds or defined nowhere (`undefinedMessage`).
    uint32_t definition(uint32_t id, const char* boundMessage, const char* undefinedMessage) const;
};

}  // namespace Prism
