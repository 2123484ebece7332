#include "mips_toolchain.h"

#include "scratch_shell.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velm_test {
namespace {

namespace fs = std::filesystem;

// objdump writes a target next to a symbol as "80000020 <label>" and a bare one as "0x80000020".
std::string without_symbol_annotation(std::string text) {
    const std::size_t annotation = text.rfind(" <");
    if (annotation == std::string::npos || text.back() != '>')
        return text;
    text.erase(annotation);
    const std::size_t target = text.find_last_of("\t,") + 1;
    text.insert(target, "0x");
    return text;
}

uint32_t hex_value(std::string_view digits) {
    return static_cast<uint32_t>(std::stoul(std::string(digits), nullptr, 16));
}

// Word lines look like "80000000:\t27bdffe0 \taddiu\tsp,sp,-32", symbol lines like
// "80000000 <name>:".
AssembledProgram parse_disassembly(const std::string& listing) {
    AssembledProgram program;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view view(line);
        const std::size_t colon = view.find(":\t");
        if (colon != std::string_view::npos && view.size() > colon + 12 && view.substr(colon + 10, 2) == " \t") {
            DisassembledWord word;
            word.vram = hex_value(view.substr(0, colon));
            word.word = hex_value(view.substr(colon + 2, 8));
            word.text = without_symbol_annotation(std::string(view.substr(colon + 12)));
            program.words.push_back(std::move(word));
        } else if (const std::size_t open = view.find(" <"); open != std::string_view::npos && view.ends_with(">:") &&
                                                             view.find_first_not_of("0123456789abcdef") == open) {
            program.symbols[std::string(view.substr(open + 2, view.size() - open - 4))] =
                hex_value(view.substr(0, open));
        }
    }
    return program;
}

}  // namespace

bool MipsToolchain::available() {
    return std::string_view(VELM_MIPS_AS).size() > 0 && std::string_view(VELM_MIPS_OBJDUMP).size() > 0;
}

AssembledProgram MipsToolchain::assemble(std::string_view source, uint32_t base_vram) {
    ScratchFolder folder;
    if (folder.path().empty()) {
        ADD_FAILURE() << "cannot make a scratch folder";
        return {};
    }
    const fs::path source_path = folder.path() / "program.s";
    const fs::path object_path = folder.path() / "program.o";
    std::ofstream(source_path) << ".set noreorder\n.set noat\n.text\n" << source << "\n";

    std::string messages;
    const std::string assemble_command = std::string(VELM_MIPS_AS) + " -march=vr4300 -mabi=o64 -o " +
                                         shell_quoted(object_path) + " " + shell_quoted(source_path) + " 2>&1";
    if (!run_command(assemble_command, messages)) {
        ADD_FAILURE() << "the assembler refused the test program:\n" << messages << "\n" << source;
        return {};
    }
    char vma[16];
    std::snprintf(vma, sizeof vma, "0x%08x", base_vram);
    std::string listing;
    const std::string disassemble_command =
        std::string(VELM_MIPS_OBJDUMP) + " -d -z -M no-aliases --adjust-vma=" + vma + " " + shell_quoted(object_path);
    if (!run_command(disassemble_command, listing)) {
        ADD_FAILURE() << "objdump failed on the test program";
        return {};
    }
    return parse_disassembly(listing);
}

std::vector<uint8_t> AssembledProgram::code_bytes() const {
    std::vector<uint8_t> bytes;
    for (const DisassembledWord& w : words) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(w.word >> shift));
    }
    return bytes;
}

std::vector<mipsgen::Instruction> AssembledProgram::decode(std::size_t first, std::size_t count) const {
    std::vector<mipsgen::Instruction> instructions;
    for (std::size_t i = first; i < first + count && i < words.size(); ++i) {
        instructions.push_back(mipsgen::decode(words[i].word, words[i].vram));
    }
    return instructions;
}

}  // namespace velm_test
