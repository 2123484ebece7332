#include "runtime/mods/jump_patch.h"

#include "platform/virtual_memory.h"

#include <cstring>

#if !defined(__x86_64__) && !defined(_M_X64)
#error "The jump patch is x86-64 code"
#endif

namespace runtime::mods {

namespace {

void* code_address(guest_func function) {
    void* address = nullptr;
    std::memcpy(&address, &function, sizeof address);
    return address;
}

}  // namespace

HostCodeBytes read_host_code(guest_func function) {
    HostCodeBytes bytes;
    std::memcpy(bytes.data(), code_address(function), bytes.size());
    return bytes;
}

bool write_jump_patch(guest_func function, guest_func target) {
    std::array<std::uint8_t, 12> patch{0x48, 0xB8};  // mov rax, imm64
    const void* target_address = code_address(target);
    std::memcpy(patch.data() + 2, &target_address, 8);
    patch[10] = 0xFF;  // jmp rax
    patch[11] = 0xE0;
    return platform::overwrite_code(code_address(function), patch.data(), patch.size());
}

bool restore_host_code(guest_func function, const HostCodeBytes& bytes) {
    return platform::overwrite_code(code_address(function), bytes.data(), bytes.size());
}

}  // namespace runtime::mods
