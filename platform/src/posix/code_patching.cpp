// Overwriting loaded host code while keeping every page either writable or executable, never both.
//
// While the patched pages are writable they cannot run, so nothing this code runs between the two
// protection changes may lie on them: the function has pages of its own (a page-aligned section
// holding only it, padded to a page end by assembler text in a later subsection of it, which the
// assembler places after the function whatever order the compiler emits the two in), calls the C library through its global offset table rather than
// through stubs in the program's text (this file is built without a PLT), and copies byte by byte
// instead of calling a copy routine that could be linked into the program.
#include "platform/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// The section of the patcher alone, and the largest page size of the hosts the program runs on, as
// the compiler and the assembler both take them.
#define VELM_PATCHER_SECTION ".text.velm_code_patching"
#define VELM_LARGEST_PAGE 0x10000
#define VELM_TEXT_OF(value) #value
#define VELM_TEXT(value) VELM_TEXT_OF(value)

namespace platform {

__attribute__((section(VELM_PATCHER_SECTION), aligned(VELM_LARGEST_PAGE), noinline)) bool overwrite_code(
    void* address, const void* bytes, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(address) + size + page - 1) & ~(page - 1);
    void* pages = reinterpret_cast<void*>(first);
    if (mprotect(pages, end - first, PROT_READ | PROT_WRITE) != 0) {
        return false;
    }
    volatile auto* target = static_cast<volatile std::uint8_t*>(address);
    const auto* source = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        target[i] = source[i];
    }
    if (mprotect(pages, end - first, PROT_READ | PROT_EXEC) != 0) {
        return false;
    }
    __builtin___clear_cache(static_cast<char*>(address), static_cast<char*>(address) + size);
    return true;
}

// Pads the section to the end of its last page, so no other function shares it. Subsection 1 of a
// section follows its subsection 0, where the compiler puts the function: some compilers emit
// file-level assembler text before every function, others in source order.
asm(".pushsection " VELM_PATCHER_SECTION ",\"ax\",@progbits\n"
    ".subsection 1\n"
    ".balign " VELM_TEXT(VELM_LARGEST_PAGE) "\n"
    ".popsection\n");

}  // namespace platform
