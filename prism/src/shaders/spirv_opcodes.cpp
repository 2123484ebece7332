#define SPV_ENABLE_UTILITY_CODE
#include "prism/shaders/spirv_opcodes.h"

#include <algorithm>
#include <iterator>

namespace Prism {

namespace {

struct OpcodeName {
    uint32_t opcode;
    const char* name;
};

constexpr OpcodeName kOpcodeNames[] = {
#include "spirv_opcode_names.inc"
};

bool inRange(uint32_t opcode, spv::Op first, spv::Op last) { return opcode >= first && opcode <= last; }

}  // namespace

bool spirvOperandLayout(uint32_t opcode, SpirvOperandLayout* layout) {
    auto set = [layout](uint32_t first, int32_t count, uint32_t stride = 1, int32_t literal = -1,
                        bool literalIsString = false) {
        *layout = {first, count, stride, literal, literalIsString};
        return true;
    };
    switch (opcode) {
        case spv::OpExtInst:
            return set(3, -1, 1, 1);
        case spv::OpEntryPoint:
            return set(2, -1, 1, 1, true);
        case spv::OpExecutionMode:
        case spv::OpDecorate:
        case spv::OpMemberDecorate:
        case spv::OpBranchConditional:
        case spv::OpSwitch:
        case spv::OpReturnValue:
            return set(1, 1);
        case spv::OpTypeVector:
        case spv::OpTypeImage:
        case spv::OpTypeSampledImage:
        case spv::OpTypeRuntimeArray:
            return set(2, 1);
        case spv::OpTypeArray:
            return set(2, 2);
        case spv::OpTypeStruct:
        case spv::OpTypeFunction:
            return set(2, -1);
        case spv::OpTypePointer:
        case spv::OpLoad:
        case spv::OpCompositeExtract:
        case spv::OpCopyObject:
        case spv::OpTranspose:
        case spv::OpImage:
        case spv::OpImageQuerySize:
        case spv::OpImageQueryLevels:
        case spv::OpConvertFToU:
        case spv::OpConvertFToS:
        case spv::OpConvertSToF:
        case spv::OpConvertUToF:
        case spv::OpBitcast:
        case spv::OpSNegate:
        case spv::OpFNegate:
        case spv::OpAny:
        case spv::OpAll:
        case spv::OpLogicalNot:
        case spv::OpNot:
        case spv::OpBitReverse:
        case spv::OpBitCount:
        case spv::OpDPdx:
        case spv::OpDPdy:
        case spv::OpFwidth:
        case spv::OpCopyLogical:
            return set(3, 1);
        case spv::OpConstantComposite:
        case spv::OpFunctionCall:
        case spv::OpAccessChain:
        case spv::OpCompositeConstruct:
            return set(3, -1);
        case spv::OpFunction:
        case spv::OpVariable:
            return set(4, 1);
        case spv::OpStore:
            return set(1, 2);
        case spv::OpVectorShuffle:
        case spv::OpCompositeInsert:
        case spv::OpSampledImage:
        case spv::OpImageQuerySizeLod:
            return set(3, 2);
        case spv::OpImageSampleImplicitLod:
        case spv::OpImageSampleExplicitLod:
        case spv::OpImageSampleProjImplicitLod:
        case spv::OpImageSampleProjExplicitLod:
        case spv::OpImageFetch:
        case spv::OpImageRead:
            return set(3, -1, 1, 2);
        case spv::OpImageSampleDrefImplicitLod:
        case spv::OpImageSampleDrefExplicitLod:
        case spv::OpImageSampleProjDrefImplicitLod:
        case spv::OpImageSampleProjDrefExplicitLod:
        case spv::OpImageGather:
        case spv::OpImageDrefGather:
            return set(3, -1, 1, 3);
        case spv::OpImageWrite:
            return set(1, -1, 1, 3);
        case spv::OpSelect:
        case spv::OpBitFieldSExtract:
        case spv::OpBitFieldUExtract:
            return set(3, 3);
        case spv::OpBitFieldInsert:
            return set(3, 4);
        case spv::OpPhi:
            return set(3, -1, 2);
        default:
            break;
    }
    if (inRange(opcode, spv::OpIAdd, spv::OpSMulExtended) || inRange(opcode, spv::OpLogicalEqual, spv::OpLogicalAnd) ||
        inRange(opcode, spv::OpIEqual, spv::OpFUnordGreaterThanEqual) ||
        inRange(opcode, spv::OpShiftRightLogical, spv::OpBitwiseAnd))
        return set(3, 2);
    return false;
}

void spirvHasResultAndType(uint32_t opcode, bool* hasResult, bool* hasResultType) {
    spv::HasResultAndType(static_cast<spv::Op>(opcode), hasResult, hasResultType);
}

const char* spirvOpcodeName(uint32_t opcode) {
    const auto found = std::lower_bound(std::begin(kOpcodeNames), std::end(kOpcodeNames), opcode,
                                        [](const OpcodeName& entry, uint32_t value) { return entry.opcode < value; });
    if (found == std::end(kOpcodeNames) || found->opcode != opcode)
        return "OpUnknown";
    return found->name;
}

bool spirvOpcodeSupported(uint32_t opcode) {
    switch (opcode) {
        case spv::OpUndef:
        case spv::OpSource:
        case spv::OpName:
        case spv::OpMemberName:
        case spv::OpExtension:
        case spv::OpExtInstImport:
        case spv::OpExtInst:
        case spv::OpMemoryModel:
        case spv::OpEntryPoint:
        case spv::OpExecutionMode:
        case spv::OpCapability:
        case spv::OpTypePointer:
        case spv::OpTypeFunction:
        case spv::OpConstantTrue:
        case spv::OpConstantFalse:
        case spv::OpConstant:
        case spv::OpConstantComposite:
        case spv::OpConstantNull:
        case spv::OpSpecConstant:
        case spv::OpFunction:
        case spv::OpFunctionParameter:
        case spv::OpFunctionEnd:
        case spv::OpFunctionCall:
        case spv::OpVariable:
        case spv::OpLoad:
        case spv::OpStore:
        case spv::OpAccessChain:
        case spv::OpDecorate:
        case spv::OpMemberDecorate:
        case spv::OpSampledImage:
        case spv::OpImage:
        case spv::OpImageQuerySizeLod:
        case spv::OpImageQuerySize:
        case spv::OpImageQueryLevels:
        case spv::OpBitcast:
        case spv::OpAny:
        case spv::OpAll:
        case spv::OpDPdx:
        case spv::OpDPdy:
        case spv::OpFwidth:
        case spv::OpCopyLogical:
            return true;
        default:
            break;
    }
    return inRange(opcode, spv::OpTypeVoid, spv::OpTypeStruct) ||
           inRange(opcode, spv::OpVectorShuffle, spv::OpTranspose) ||
           inRange(opcode, spv::OpImageSampleImplicitLod, spv::OpImageWrite) ||
           inRange(opcode, spv::OpConvertFToU, spv::OpConvertUToF) ||
           inRange(opcode, spv::OpSNegate, spv::OpSMulExtended) ||
           inRange(opcode, spv::OpLogicalEqual, spv::OpFUnordGreaterThanEqual) ||
           inRange(opcode, spv::OpShiftRightLogical, spv::OpBitCount) ||
           inRange(opcode, spv::OpPhi, spv::OpUnreachable);
}

}  // namespace Prism
