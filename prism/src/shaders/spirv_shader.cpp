#include "prism/shaders/spirv_shader.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace Prism {

namespace {

constexpr uint32_t kMagic = 0x07230203u;
constexpr uint32_t kMaxVersion = 0x10600u;
constexpr size_t kHeaderWords = 5;

}  // namespace

bool SpirvShader::parse(const uint32_t* moduleWords, size_t sizeInBytes) {
    *this = SpirvShader();
    words = moduleWords;
    return parseWords(sizeInBytes) && buildGraph() && sortInstructions();
}

uint32_t SpirvShader::addEdge(uint32_t from, uint32_t to) {
    edges.push_back({to, instructions[from].firstEdge});
    instructions[from].firstEdge = static_cast<uint32_t>(edges.size() - 1);
    return instructions[from].firstEdge;
}

bool SpirvShader::parseWords(size_t sizeInBytes) {
    wordCount = sizeInBytes / 4;
    if (sizeInBytes < kHeaderWords * 4) {
        fprintf(stderr, "Not enough words in SPIR-V.\n");
        return false;
    }
    if (words[0] != kMagic) {
        fprintf(stderr, "Invalid SPIR-V Magic Number on header.\n");
        return false;
    }
    if (words[1] > kMaxVersion) {
        fprintf(stderr, "SPIR-V Version is too new for the library. Max version for the library is 0x%X.\n",
                kMaxVersion);
        return false;
    }
    const uint32_t bound = words[3];
    if (bound > kMaxIdBound) {
        fprintf(stderr, "SPIR-V Parsing error. Id bound %u is too large.\n", bound);
        return false;
    }
    instructions.reserve(bound);
    edges.reserve(bound);
    resultInstruction.assign(bound, kSpirvNone);
    for (size_t word = kHeaderWords; word < wordCount;) {
        const uint32_t count = spirvWordCount(words[word]);
        // A count of 0 would never advance, and one past the end would read beyond the module.
        if (count == 0 || count > wordCount - word) {
            fprintf(stderr, "SPIR-V Parsing error. Invalid word count %u at word %zu.\n", count, word);
            return false;
        }
        const uint32_t opcode = spirvOpcode(words[word]);
        const auto index = static_cast<uint32_t>(instructions.size());
        bool hasResult = false, hasResultType = false;
        spirvHasResultAndType(opcode, &hasResult, &hasResultType);
        if (hasResult) {
            const uint32_t resultWord = hasResultType ? 2 : 1;
            if (resultWord >= count) {
                fprintf(stderr, "SPIR-V Parsing error. Invalid word count %u at word %zu.\n", count, word);
                return false;
            }
            const uint32_t id = words[word + resultWord];
            if (id >= bound) {
                fprintf(stderr, "SPIR-V Parsing error. Invalid Result ID: %u.\n", id);
                return false;
            }
            resultInstruction[id] = index;
        }
        if (opcode == spv::OpDecorate || opcode == spv::OpMemberDecorate)
            decorations.push_back(index);
        else if (opcode == spv::OpPhi)
            phis.push_back(index);
        instructions.push_back({static_cast<uint32_t>(word), kSpirvNone});
        word += count;
    }
    return true;
}

uint32_t SpirvShader::definition(uint32_t id, const char* boundMessage, const char* undefinedMessage) const {
    if (id >= resultInstruction.size()) {
        fprintf(stderr, boundMessage, id);
        return kSpirvNone;
    }
    if (resultInstruction[id] == kSpirvNone) {
        fprintf(stderr, undefinedMessage, id);
        return kSpirvNone;
    }
    return resultInstruction[id];
}

bool SpirvShader::buildGraph() {
    constexpr const char* kInvalidOperand = "SPIR-V Parsing error. Invalid Operand ID: %u.\n";
    constexpr const char* kNotValid = "SPIR-V Parsing error. Result %u is not valid.\n";
    bool switchSeen = false;
    for (uint32_t i = 0; i < instructions.size(); ++i) {
        const uint32_t* instruction = wordsOf(i);
        const uint32_t opcode = spirvOpcode(instruction[0]);
        const uint32_t count = spirvWordCount(instruction[0]);
        if (!spirvOpcodeSupported(opcode)) {
            fprintf(stderr, "%s is not supported yet.\n", spirvOpcodeName(opcode));
            return false;
        }
        bool hasResult = false, hasResultType = false;
        spirvHasResultAndType(opcode, &hasResult, &hasResultType);
        if (hasResultType) {
            const uint32_t type = definition(instruction[1], "SPIR-V Parsing error. Invalid Type ID: %u.\n", kNotValid);
            if (type == kSpirvNone)
                return false;
            addEdge(type, i);
            if (opcode == spv::OpConstant && defaultSwitchConstant == kSpirvNone && opcodeOf(type) == spv::OpTypeInt)
                defaultSwitchConstant = instruction[2];
        }
        bool operandsValid = true;
        spirvForEachIdOperand(instruction, [&](uint32_t word) {
            const uint32_t operand = definition(instruction[word], kInvalidOperand, kNotValid);
            if (operand == kSpirvNone)
                return operandsValid = false;
            addEdge(operand, i);
            return true;
        });
        bool targetsValid = true;
        spirvForEachBranchTarget(instruction, [&](uint32_t word) {
            if (!targetsValid)
                return;
            const uint32_t target = definition(instruction[word], kInvalidOperand, kInvalidOperand);
            if (target == kSpirvNone)
                targetsValid = false;
            else
                addEdge(i, target);
        });
        if (!operandsValid || !targetsValid)
            return false;
        if (opcode == spv::OpPhi) {
            for (uint32_t word = 4; word < count; word += 2) {
                constexpr const char* kInvalidParent = "SPIR-V Parsing error. Invalid Parent ID: %u.\n";
                const uint32_t parent = definition(instruction[word], kInvalidParent, kInvalidParent);
                if (parent == kSpirvNone)
                    return false;
                addEdge(parent, i);
            }
        }
        if (opcode == spv::OpDecorate && count >= 4 && instruction[2] == spv::DecorationSpecId) {
            const uint32_t target = definition(instruction[1], kInvalidOperand, kInvalidOperand);
            if (target == kSpirvNone)
                return false;
            const uint32_t specId = instruction[3];
            if (specId >= kMaxIdBound) {
                fprintf(stderr, "SPIR-V Parsing error. Invalid SpecId: %u.\n", specId);
                return false;
            }
            if (specializations.size() <= specId)
                specializations.resize(specId + 1);
            specializations[specId] = {target, i};
        }
        switchSeen = switchSeen || opcode == spv::OpSwitch;
    }
    if (switchSeen && defaultSwitchConstant == kSpirvNone) {
        fprintf(stderr,
                "Unable to find an OpConstantInt to use as replacement for switches. Adding this instruction "
                "automatically is not supported yet.\n");
        return false;
    }
    return true;
}

bool SpirvShader::sortInstructions() {
    const auto count = static_cast<uint32_t>(instructions.size());
    inDegree.assign(count, 0);
    outDegree.assign(count, 0);
    for (uint32_t from = 0; from < count; ++from) {
        for (uint32_t e = instructions[from].firstEdge; e != kSpirvNone; e = edges[e].next) {
            ++outDegree[from];
            ++inDegree[edges[e].target];
        }
    }

    std::vector<uint32_t> remaining = inDegree;
    std::vector<uint32_t> stack;
    std::vector<uint32_t> provisional;
    provisional.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (remaining[i] == 0)
            stack.push_back(i);
    }
    while (!stack.empty()) {
        const uint32_t top = stack.back();
        stack.pop_back();
        provisional.push_back(top);
        for (uint32_t e = instructions[top].firstEdge; e != kSpirvNone; e = edges[e].next) {
            if (--remaining[edges[e].target] == 0)
                stack.push_back(edges[e].target);
        }
    }
    if (provisional.size() < count) {
        fprintf(stderr,
                "Sorting shader failed, possibly due to a cyclic dependency in the instruction graph (possibly from "
                "loop operations).\n");
        return false;
    }

    // Depth in the graph, then module order among instructions of equal depth.
    std::vector<uint32_t> level(count, 0);
    for (uint32_t b : provisional) {
        for (uint32_t e = instructions[b].firstEdge; e != kSpirvNone; e = edges[e].next)
            level[edges[e].target] = std::max(level[edges[e].target], level[b] + 1);
    }
    order.resize(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return level[a] < level[b]; });
    return true;
}

}  // namespace Prism
