#include "d3d12_bytecode.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace rhi::test {

namespace d3d12_bytecode {

struct SignatureElement {
    const char* name;
    uint32_t systemValue;  // 1 = position, 0 = none (a target is named by its register)
    uint32_t reg;
    uint8_t mask;
    uint8_t usedMask;
};

void put(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(uint8_t(word >> (8 * i)));
    }
}

void putAt(std::vector<uint8_t>& bytes, size_t offset, uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = uint8_t(word >> (8 * i));
    }
}

// Element count, the offset of the elements (8), 24-byte elements, then their names.
std::vector<uint8_t> signature(const std::vector<SignatureElement>& elements) {
    std::vector<uint8_t> chunk;
    put(chunk, uint32_t(elements.size()));
    put(chunk, 8);
    uint32_t nameOffset = 8 + 24 * uint32_t(elements.size());
    std::string names;
    for (const SignatureElement& element : elements) {
        put(chunk, nameOffset + uint32_t(names.size()));
        put(chunk, 0);  // semantic index
        put(chunk, element.systemValue);
        put(chunk, 3);  // 32-bit float components
        put(chunk, element.reg);
        put(chunk, uint32_t(element.mask) | uint32_t(element.usedMask) << 8);
        names += element.name;
        names += '\0';
    }
    chunk.insert(chunk.end(), names.begin(), names.end());
    while (chunk.size() % 4 != 0) {
        chunk.push_back(0xAB);
    }
    return chunk;
}

// The version token, the length in words, then the instructions.
std::vector<uint8_t> program(uint32_t programType, const std::vector<uint32_t>& instructions, uint32_t major = 4) {
    std::vector<uint8_t> chunk;
    put(chunk, programType << 16 | major << 4);
    put(chunk, uint32_t(instructions.size()) + 2);
    for (uint32_t word : instructions) {
        put(chunk, word);
    }
    return chunk;
}

uint32_t rotateLeft(uint32_t value, uint32_t bits) { return value << bits | value >> (32 - bits); }

// One 64-byte block of MD5.
void md5Block(uint32_t state[4], const uint8_t* block) {
    static constexpr uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static const auto kSines = [] {
        std::array<uint32_t, 64> sines{};
        for (int i = 0; i < 64; ++i) {
            sines[i] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
        }
        return sines;
    }();
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
                   uint32_t(block[4 * i + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t f;
        uint32_t g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// The container's checksum: MD5's blocks over everything after the checksum, but the tail block
// carries the length in bits first and (length * 2) | 1 last in place of MD5's own padding.
void writeChecksum(std::vector<uint8_t>& bytes) {
    const uint8_t* data = bytes.data() + 20;
    const uint32_t length = uint32_t(bytes.size() - 20);
    uint32_t state[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    const uint32_t whole = length / 64 * 64;
    for (uint32_t offset = 0; offset < whole; offset += 64) {
        md5Block(state, data + offset);
    }
    const uint32_t rest = length - whole;
    uint8_t block[64] = {};
    const auto word = [&block](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            block[at + i] = uint8_t(value >> (8 * i));
        }
    };
    if (rest >= 56) {
        std::memcpy(block, data + whole, rest);
        block[rest] = 0x80;
        md5Block(state, block);
        std::memset(block, 0, sizeof(block));
        word(0, length * 8);
    } else {
        word(0, length * 8);
        std::memcpy(block + 4, data + whole, rest);
        block[4 + rest] = 0x80;
    }
    word(60, length * 2 | 1);
    md5Block(state, block);
    for (int i = 0; i < 4; ++i) {
        putAt(bytes, 4 + 4 * i, state[i]);
    }
}

// "DXBC", the checksum, version 1, the total size, the chunk count and
// offsets, then each chunk as its four-letter code, size and data.
std::vector<uint8_t> container(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> bytes = {'D', 'X', 'B', 'C'};
    bytes.resize(20, 0);
    put(bytes, 1);
    const size_t sizeAt = bytes.size();
    put(bytes, 0);
    put(bytes, uint32_t(chunks.size()));
    const size_t offsetsAt = bytes.size();
    bytes.resize(bytes.size() + 4 * chunks.size(), 0);
    for (size_t i = 0; i < chunks.size(); ++i) {
        putAt(bytes, offsetsAt + 4 * i, uint32_t(bytes.size()));
        bytes.insert(bytes.end(), chunks[i].first, chunks[i].first + 4);
        put(bytes, uint32_t(chunks[i].second.size()));
        bytes.insert(bytes.end(), chunks[i].second.begin(), chunks[i].second.end());
    }
    putAt(bytes, sizeAt, uint32_t(bytes.size()));
    writeChecksum(bytes);
    return bytes;
}

// Operand tokens: four components of an input (v) or output (o) register, one index.
constexpr uint32_t kInputMasked = 0x001010F2;
constexpr uint32_t kInputSwizzled = 0x00101E46;
constexpr uint32_t kOutputMasked = 0x001020F2;
constexpr uint32_t kDclInput = 0x0300005F;
constexpr uint32_t kDclInputPsLinear = 0x03001062;
constexpr uint32_t kDclOutput = 0x03000065;
constexpr uint32_t kDclOutputSiv = 0x04000067;
constexpr uint32_t kMov = 0x05000036;
constexpr uint32_t kRet = 0x0100003E;
constexpr uint32_t kDclThreadGroup = 0x0400009B;

}  // namespace d3d12_bytecode

std::vector<uint8_t> colorVertexShader() {
    using namespace d3d12_bytecode;
    return container({
        {"ISGN", signature({{"POSITION", 0, 0, 0xF, 0xF}, {"COLOR", 0, 1, 0xF, 0xF}})},
        {"OSGN", signature({{"SV_Position", 1, 0, 0xF, 0x0}, {"COLOR", 0, 1, 0xF, 0x0}})},
        {"SHDR", program(1, {kDclInput,
                             kInputMasked,
                             0,
                             kDclInput,
                             kInputMasked,
                             1,
                             kDclOutputSiv,
                             kOutputMasked,
                             0,
                             1,
                             kDclOutput,
                             kOutputMasked,
                             1,
                             kMov,
                             kOutputMasked,
                             0,
                             kInputSwizzled,
                             0,
                             kMov,
                             kOutputMasked,
                             1,
                             kInputSwizzled,
                             1,
                             kRet})},
    });
}

std::vector<uint8_t> colorPixelShader() {
    using namespace d3d12_bytecode;
    return container({
        {"ISGN", signature({{"SV_Position", 1, 0, 0xF, 0x0}, {"COLOR", 0, 1, 0xF, 0xF}})},
        {"OSGN", signature({{"SV_Target", 0, 0, 0xF, 0x0}})},
        {"SHDR", program(0, {kDclInputPsLinear, kInputMasked, 1, kDclOutput, kOutputMasked, 0, kMov, kOutputMasked, 0,
                             kInputSwizzled, 1, kRet})},
    });
}

std::vector<uint8_t> emptyComputeShader() {
    using namespace d3d12_bytecode;
    return container({
        {"ISGN", signature({})},
        {"OSGN", signature({})},
        {"SHEX", program(5, {kDclThreadGroup, 4, 2, 1, kRet}, 5)},
    });
}

}  // namespace rhi::test
