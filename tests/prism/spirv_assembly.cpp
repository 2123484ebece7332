#include "spirv_assembly.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace prism_test {

SpirvAssembly::SpirvAssembly(uint32_t bound, uint32_t version) : words{0x07230203u, version, 0, bound, 0} {}

SpirvAssembly& SpirvAssembly::op(spv::Op opcode, std::initializer_list<uint32_t> operands) {
    return op(opcode, std::vector<uint32_t>(operands));
}

SpirvAssembly& SpirvAssembly::op(spv::Op opcode, const std::vector<uint32_t>& operands) {
    words.push_back(static_cast<uint32_t>((operands.size() + 1) << 16) | opcode);
    words.insert(words.end(), operands.begin(), operands.end());
    return *this;
}

std::vector<uint32_t> SpirvAssembly::string(const std::string& text) {
    std::vector<uint32_t> result(text.size() / 4 + 1, 0);
    std::memcpy(result.data(), text.data(), text.size());
    return result;
}

int validateSpirv(const std::vector<uint32_t>& words, std::string* messages) {
    char path[] = "/tmp/velm-spirv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return -1;
    const bool written = write(fd, words.data(), words.size() * 4) == static_cast<ssize_t>(words.size() * 4);
    close(fd);
    int status = -1;
    if (written) {
        const std::string command = std::string(VELM_SPIRV_VAL) + " --target-env vulkan1.0 " + path + " 2>&1";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof(buffer), pipe))
                messages->append(buffer);
            status = pclose(pipe);
        }
    }
    unlink(path);
    return status;
}

uint32_t countOpcode(const std::vector<uint32_t>& words, spv::Op opcode) {
    uint32_t count = 0;
    for (size_t word = 5; word < words.size() && (words[word] >> 16) != 0; word += words[word] >> 16)
        count += (words[word] & 0xFFFF) == static_cast<uint32_t>(opcode);
    return count;
}

}  // namespace prism_test
