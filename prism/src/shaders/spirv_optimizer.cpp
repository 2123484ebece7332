#include "prism/shaders/spirv_optimizer.h"
#include "platform/thread_scratch.h"

#include <algorithm>
#include <cstdio>

namespace Prism {

namespace {

enum class ResultState : uint32_t { Unresolved, Constant, Varying };

struct Result {
    ResultState state = ResultState::Unresolved;
    uint32_t value = 0;
};

bool isTerminator(uint32_t opcode) {
    switch (opcode) {
        case spv::OpBranch:
        case spv::OpBranchConditional:
        case spv::OpSwitch:
        case spv::OpKill:
        case spv::OpReturn:
        case spv::OpReturnValue:
        case spv::OpUnreachable:
            return true;
        default:
            return false;
    }
}

// Instructions that removing for want of users would break or change the module: a function
// without its header, a signature without its parameter, or a call's side effects.
bool keptWithoutUsers(uint32_t opcode) {
    return opcode == spv::OpFunction || opcode == spv::OpFunctionParameter || opcode == spv::OpFunctionCall ||
           opcode == spv::OpLabel;
}

// One specialisation: the output words and the per-instruction counters, reused by every call on
// the same thread.
class Specialisation {
public:
    bool run(const SpirvShader& shader, const SpecConstant* constants, uint32_t constantCount,
             std::vector<uint32_t>& outWords, bool removeDeadCode);

private:
    uint32_t* at(uint32_t instruction) { return out_->data() + shader_->instructions[instruction].wordIndex; }
    bool erased(uint32_t instruction) { return at(instruction)[0] == kSpirvErased; }
    uint32_t opcodeOf(uint32_t instruction) { return spirvOpcode(at(instruction)[0]); }
    void eraseWords(uint32_t* first, uint32_t count) { std::fill(first, first + count, kSpirvErased); }
    void erase(uint32_t instruction) { eraseWords(at(instruction), spirvWordCount(at(instruction)[0])); }
    uint32_t definitionOf(uint32_t id) const {
        return id < shader_->resultInstruction.size() ? shader_->resultInstruction[id] : kSpirvNone;
    }
    Result& resultOf(uint32_t id) { return results_[id]; }

    bool patchConstants(const SpecConstant* constants, uint32_t constantCount);
    bool resolve();
    void evaluate(uint32_t instruction, Result& result);
    void foldBranch(uint32_t instruction);
    void releaseBlock(uint32_t label);
    void releaseUses();
    bool fixPhi(uint32_t phi);
    bool branchesTo(uint32_t parentLabel, uint32_t label);
    void compact(bool removeDeadCode);

    const SpirvShader* shader_ = nullptr;
    std::vector<uint32_t>* out_ = nullptr;
    std::vector<uint32_t> predecessors_;
    std::vector<uint32_t> uses_;
    std::vector<Result> results_;
    std::vector<uint32_t> releasedLabels_;
    std::vector<uint32_t> labelStack_;
    std::vector<uint32_t> releaseList_;
};

bool Specialisation::run(const SpirvShader& shader, const SpecConstant* constants, uint32_t constantCount,
                         std::vector<uint32_t>& outWords, bool removeDeadCode) {
    shader_ = &shader;
    out_ = &outWords;
    outWords.assign(shader.words, shader.words + shader.wordCount);
    predecessors_ = shader.inDegree;
    uses_ = shader.outDegree;
    results_.assign(shader.resultInstruction.size(), Result());
    if (!patchConstants(constants, constantCount))
        return false;
    if (removeDeadCode) {
        if (!resolve())
            return false;
        for (uint32_t decoration : shader.decorations) {
            if (erased(decoration))
                continue;
            const uint32_t target = definitionOf(at(decoration)[1]);
            if (target != kSpirvNone && erased(target))
                erase(decoration);
        }
    }
    for (uint32_t phi : shader.phis) {
        if (!erased(phi) && !fixPhi(phi))
            return false;
    }
    compact(removeDeadCode);
    return true;
}

bool Specialisation::patchConstants(const SpecConstant* constants, uint32_t constantCount) {
    for (uint32_t c = 0; c < constantCount; ++c) {
        const SpecConstant& constant = constants[c];
        if (constant.specId >= shader_->specializations.size())
            continue;
        const SpirvShader::Specialization& entry = shader_->specializations[constant.specId];
        if (entry.constantInstruction == kSpirvNone)
            continue;
        uint32_t* words = at(entry.constantInstruction);
        const uint32_t opcode = spirvOpcode(words[0]);
        const uint32_t count = spirvWordCount(words[0]);
        if (opcode != spv::OpSpecConstant) {
            fprintf(stderr, "Optimization error. Can't patch opCode %u.\n", opcode);
            return false;
        }
        if (count < 4) {
            fprintf(stderr, "Optimization error. Specialization constant has less words than expected.\n");
            return false;
        }
        if (constant.values.size() != count - 3) {
            fprintf(stderr,
                    "Optimization error. Value count for specialization constant %u differs from the expected size.\n",
                    constant.specId);
            return false;
        }
        words[0] = (count << 16) | spv::OpConstant;
        std::copy(constant.values.begin(), constant.values.end(), words + 3);
        // The decoration's use of the constant stays counted, so the constant is never removed.
        erase(entry.decorationInstruction);
    }
    return true;
}

bool Specialisation::resolve() {
    for (uint32_t instruction : shader_->order) {
        if (erased(instruction))
            continue;
        const uint32_t opcode = opcodeOf(instruction);
        bool hasResult = false, hasResultType = false;
        spirvHasResultAndType(opcode, &hasResult, &hasResultType);
        if (!hasResult) {
            if (opcode == spv::OpBranchConditional || opcode == spv::OpSwitch)
                foldBranch(instruction);
            continue;
        }
        if (opcode == spv::OpPhi && !fixPhi(instruction))
            return false;
        const uint32_t* words = at(instruction);
        Result& result = resultOf(words[hasResultType ? 2 : 1]);
        bool varying = false;
        uint32_t unsolved = kSpirvNone;
        spirvForEachIdOperand(words, [&](uint32_t word) {
            const Result& operand = resultOf(words[word]);
            if (operand.state == ResultState::Varying)
                varying = true;
            else if (operand.state == ResultState::Unresolved && opcode != spv::OpPhi)
                unsolved = words[word];
            return !varying && unsolved == kSpirvNone;
        });
        if (unsolved != kSpirvNone) {
            fprintf(stderr, "Error in resolution of the operations. Operand %u was not solved.\n", unsolved);
            return false;
        }
        if (varying)
            result.state = ResultState::Varying;
        else
            evaluate(instruction, result);
    }
    return true;
}

void Specialisation::evaluate(uint32_t instruction, Result& result) {
    const uint32_t* words = at(instruction);
    const uint32_t opcode = spirvOpcode(words[0]);
    const uint32_t count = spirvWordCount(words[0]);
    // Words 3 and 4 are ids only for the opcodes that read them; a literal there reads as 0.
    auto operand = [&](uint32_t word) {
        return word < count && words[word] < results_.size() ? resultOf(words[word]).value : 0u;
    };
    const uint32_t a = operand(3), b = operand(4);
    const auto sa = static_cast<int32_t>(a), sb = static_cast<int32_t>(b);
    auto constant = [&](uint32_t value) { result = {ResultState::Constant, value}; };
    switch (opcode) {
        case spv::OpConstantTrue:
            return constant(1);
        case spv::OpConstantFalse:
            return constant(0);
        case spv::OpConstant: {
            const uint32_t type = definitionOf(words[1]);
            const uint32_t* typeWords = at(type);
            if (spirvOpcode(typeWords[0]) == spv::OpTypeInt && typeWords[2] == 32 && count >= 4)
                return constant(words[3]);
            break;
        }
        case spv::OpBitcast:
            return constant(a);
        case spv::OpIAdd:
            return constant(a + b);
        case spv::OpISub:
            return constant(a - b);
        case spv::OpIMul:
            return constant(a * b);
        // A division the host cannot do (by zero, or the most negative value by -1, which traps)
        // is left to the shader.
        case spv::OpUDiv:
            if (b == 0)
                break;
            return constant(a / b);
        case spv::OpSDiv:
            if (b == 0 || (a == std::uint32_t{1} << 31 && sb == -1))
                break;
            return constant(static_cast<uint32_t>(sa / sb));
        case spv::OpLogicalEqual:
            return constant((a != 0) == (b != 0));
        case spv::OpLogicalNotEqual:
            return constant((a != 0) != (b != 0));
        case spv::OpLogicalOr:
            return constant((a != 0) || (b != 0));
        case spv::OpLogicalAnd:
            return constant((a != 0) && (b != 0));
        case spv::OpLogicalNot:
            return constant(a == 0);
        case spv::OpSelect:
            result = resultOf(words[a != 0 ? 4 : 5]);
            return;
        case spv::OpIEqual:
            return constant(a == b);
        case spv::OpINotEqual:
            return constant(a != b);
        case spv::OpUGreaterThan:
            return constant(a > b);
        case spv::OpUGreaterThanEqual:
            return constant(a >= b);
        case spv::OpULessThan:
            return constant(a < b);
        case spv::OpULessThanEqual:
            return constant(a <= b);
        case spv::OpSGreaterThan:
            return constant(sa > sb);
        case spv::OpSGreaterThanEqual:
            return constant(sa >= sb);
        case spv::OpSLessThan:
            return constant(sa < sb);
        case spv::OpSLessThanEqual:
            return constant(sa <= sb);
        case spv::OpShiftRightLogical:
            return constant(a >> (b & 31));
        case spv::OpShiftRightArithmetic:
            return constant(static_cast<uint32_t>(sa >> (b & 31)));
        case spv::OpShiftLeftLogical:
            return constant(a << (b & 31));
        case spv::OpBitwiseOr:
            return constant(a | b);
        case spv::OpBitwiseXor:
            return constant(a ^ b);
        case spv::OpBitwiseAnd:
            return constant(a & b);
        case spv::OpNot:
            return constant(~a);
        case spv::OpPhi:
            if (count == 5) {
                result = resultOf(words[3]);
                return;
            }
            break;
        default:
            break;
    }
    result.state = ResultState::Varying;
}

void Specialisation::foldBranch(uint32_t instruction) {
    uint32_t* words = at(instruction);
    const uint32_t selectorId = words[1];
    if (resultOf(selectorId).state != ResultState::Constant)
        return;
    const uint32_t value = resultOf(selectorId).value;
    const uint32_t count = spirvWordCount(words[0]);
    // The instruction is rewritten first and the paths it no longer takes are released after, so
    // that a release reaching back into this block sees the rewritten words.
    releasedLabels_.clear();
    if (spirvOpcode(words[0]) == spv::OpBranchConditional) {
        const uint32_t taken = value != 0 ? words[2] : words[3];
        releasedLabels_.push_back(value != 0 ? words[3] : words[2]);
        uint32_t* start = words;
        constexpr uint32_t kSelectionMerge = (3u << 16) | spv::OpSelectionMerge;
        if (shader_->instructions[instruction].wordIndex >= 3 && words[-3] == kSelectionMerge) {
            releasedLabels_.push_back(words[-2]);
            start = words - 3;
        }
        uint32_t* end = words + count;
        start[0] = (2u << 16) | spv::OpBranch;
        start[1] = taken;
        eraseWords(start + 2, static_cast<uint32_t>(end - (start + 2)));
    } else {
        uint32_t taken = words[2];
        bool matched = false;
        for (uint32_t word = 3; word + 1 < count; word += 2) {
            if (words[word] == value) {
                taken = words[word + 1];
                matched = true;
            } else {
                releasedLabels_.push_back(words[word + 1]);
            }
        }
        if (matched)
            releasedLabels_.push_back(words[2]);
        // The switch stays a switch with a default only, so that its selection merge stays valid.
        words[0] = (3u << 16) | spv::OpSwitch;
        words[1] = shader_->defaultSwitchConstant;
        words[2] = taken;
        eraseWords(words + 3, count - 3);
        ++uses_[definitionOf(shader_->defaultSwitchConstant)];
    }
    for (uint32_t label : releasedLabels_)
        releaseBlock(label);
    releaseList_.assign(1, selectorId);
    releaseUses();
}

void Specialisation::releaseBlock(uint32_t label) {
    labelStack_.assign(1, label);
    releaseList_.clear();
    const auto instructionCount = static_cast<uint32_t>(shader_->instructions.size());
    while (!labelStack_.empty()) {
        const uint32_t block = definitionOf(labelStack_.back());
        labelStack_.pop_back();
        if (block == kSpirvNone || predecessors_[block] == 0)
            continue;
        if (--predecessors_[block] > 0)
            continue;
        for (uint32_t i = block; i < instructionCount; ++i) {
            if (erased(i))
                continue;
            const uint32_t opcode = opcodeOf(i);
            // A block without a terminator ends where the next block or the function does.
            if (i != block && (opcode == spv::OpLabel || opcode == spv::OpFunctionEnd))
                break;
            const uint32_t* words = at(i);
            spirvForEachBranchTarget(words, [&](uint32_t word) { labelStack_.push_back(words[word]); });
            spirvForEachIdOperand(words, [&](uint32_t word) {
                releaseList_.push_back(words[word]);
                return true;
            });
            erase(i);
            if (isTerminator(opcode))
                break;
        }
    }
    releaseUses();
}

void Specialisation::releaseUses() {
    while (!releaseList_.empty()) {
        const uint32_t definition = definitionOf(releaseList_.back());
        releaseList_.pop_back();
        if (definition == kSpirvNone || erased(definition) || uses_[definition] == 0)
            continue;
        if (--uses_[definition] > 0 || keptWithoutUsers(opcodeOf(definition)))
            continue;
        const uint32_t* words = at(definition);
        spirvForEachIdOperand(words, [&](uint32_t word) {
            releaseList_.push_back(words[word]);
            return true;
        });
        erase(definition);
    }
}

bool Specialisation::branchesTo(uint32_t parentLabel, uint32_t label) {
    const auto instructionCount = static_cast<uint32_t>(shader_->instructions.size());
    for (uint32_t i = parentLabel + 1; i < instructionCount; ++i) {
        const uint32_t opcode = opcodeOf(i);
        const uint32_t* words = at(i);
        const uint32_t count = spirvWordCount(words[0]);
        switch (opcode) {
            case spv::OpBranch:
                return words[1] == label;
            case spv::OpBranchConditional:
                return words[2] == label || words[3] == label;
            case spv::OpSwitch:
                for (uint32_t word = 2, targets = 0; word < count && targets < 255; word += 2, ++targets) {
                    if (words[word] == label)
                        return true;
                }
                return false;
            case spv::OpKill:
            case spv::OpReturn:
            case spv::OpReturnValue:
            case spv::OpUnreachable:
                return false;
            default:
                break;
        }
    }
    return false;
}

bool Specialisation::fixPhi(uint32_t phi) {
    uint32_t label = kSpirvNone;
    for (uint32_t i = phi; i-- > 1;) {
        if (opcodeOf(i) == spv::OpLabel) {
            label = i;
            break;
        }
    }
    if (label == kSpirvNone) {
        fprintf(stderr, "Unable to find a label before OpPhi.\n");
        return false;
    }
    const uint32_t labelId = at(label)[1];
    uint32_t* words = at(phi);
    const uint32_t count = spirvWordCount(words[0]);
    uint32_t kept = 3;
    releaseList_.clear();
    for (uint32_t word = 3; word + 1 < count; word += 2) {
        const uint32_t value = words[word];
        const uint32_t parent = definitionOf(words[word + 1]);
        if (parent != kSpirvNone && !erased(parent) && branchesTo(parent, labelId)) {
            words[kept] = value;
            words[kept + 1] = words[word + 1];
            kept += 2;
        } else {
            releaseList_.push_back(value);
        }
    }
    words[0] = (kept << 16) | spv::OpPhi;
    eraseWords(words + kept, count - kept);
    releaseUses();
    return true;
}

void Specialisation::compact(bool removeDeadCode) {
    std::vector<uint32_t>& out = *out_;
    size_t write = 5;
    for (const SpirvShader::Instruction& instruction : shader_->instructions) {
        const uint32_t first = out[instruction.wordIndex];
        if (first == kSpirvErased)
            continue;
        const uint32_t opcode = spirvOpcode(first);
        if (removeDeadCode && (opcode == spv::OpSource || opcode == spv::OpName || opcode == spv::OpMemberName))
            continue;
        const uint32_t count = spirvWordCount(first);
        std::copy_n(out.begin() + instruction.wordIndex, count, out.begin() + write);
        write += count;
    }
    out.resize(write);
}

}  // namespace

bool SpirvOptimizer::optimize(const SpirvShader& shader, const SpecConstant* constants, uint32_t constantCount,
                              std::vector<uint32_t>& out, bool removeDeadCode) {
    thread_local platform::ThreadScratch<Specialisation> specialisation;
    return specialisation->run(shader, constants, constantCount, out, removeDeadCode);
}

}  // namespace Prism
