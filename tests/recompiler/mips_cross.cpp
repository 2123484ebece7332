#include "mips_cross.h"

#include "scratch_shell.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace velm_test {
namespace {

std::string tool(const char* name) { return std::string(VELM_MIPS_CROSS_PREFIX) + name; }

}  // namespace

uint32_t MipsProgram::address_of(const std::string& name) const {
    if (const auto f = functions.find(name); f != functions.end())
        return f->second.vram;
    if (const auto o = objects.find(name); o != objects.end())
        return o->second;
    ADD_FAILURE() << "no symbol " << name;
    return 0;
}

bool MipsCross::available() {
    return std::string_view(VELM_MIPS_CROSS_PREFIX).size() > 0 && std::string_view(VELM_QEMU_MIPS).size() > 0;
}

MipsProgram MipsCross::build(const std::map<std::string, std::string>& sources, MipsAbi abi,
                             const std::string& optimisation, DivisionChecks checks) {
    MipsProgram program;
    auto folder = std::make_shared<ScratchFolder>();
    program.folder = folder;
    const std::string base = folder->path().string();
    if (base.empty()) {
        ADD_FAILURE() << "cannot make a scratch folder";
        return {};
    }
    std::string files;
    for (const auto& [name, text] : sources) {
        const std::string path = base + "/" + name;
        std::ofstream(path) << text;
        files += " " + shell_quoted(path);
    }
    program.elf_path = base + "/program.elf";
    const std::string abi_flag = abi == MipsAbi::O32 ? "-mabi=32 -mno-odd-spreg" : "-mabi=n32";
    std::string messages;
    const std::string division = checks == DivisionChecks::Off ? " -mno-check-zero-division" : "";
    const std::string compile = tool("gcc") + " -march=vr4300 " + abi_flag + " -EB -fno-pic -mno-abicalls" + division +
                                " -G 0 " + optimisation +
                                " -ffreestanding -fno-builtin -nostdlib -static -Wl,-Ttext-segment=0x00400000 "
                                "-Wl,--section-start=.text=0x00401000 -o " +
                                shell_quoted(program.elf_path) + files + " -lgcc 2>&1";
    if (!run_command(compile, messages)) {
        ADD_FAILURE() << "the cross compiler refused the test program:\n" << messages.substr(0, 4000);
        return {};
    }
    const std::string image_path = base + "/program.bin";
    std::string ignored;
    if (!run_command(tool("objcopy") + " -O binary -j .text -j .rodata -j .data " + shell_quoted(program.elf_path) +
                         " " + shell_quoted(image_path),
                     ignored)) {
        ADD_FAILURE() << "objcopy failed";
        return {};
    }
    std::ifstream image(image_path, std::ios::binary);
    program.image.assign(std::istreambuf_iterator<char>(image), {});
    program.base_vram = 0x00401000;

    std::string symbols;
    if (!run_command(tool("nm") + " -S " + shell_quoted(program.elf_path), symbols)) {
        ADD_FAILURE() << "nm failed";
        return {};
    }
    std::istringstream lines(symbols);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts{std::istream_iterator<std::string>(fields), {}};
        if (parts.size() == 3)
            parts.insert(parts.begin() + 1, "0");
        if (parts.size() != 4)
            continue;
        const std::string& address = parts[0];
        const std::string& size = parts[1];
        const std::string& type = parts[2];
        const std::string& name = parts[3];
        const auto vram = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
        if (type == "T" || type == "t")
            program.functions[name] = {vram, static_cast<uint32_t>(std::stoul(size, nullptr, 16))};
        else
            program.objects[name] = vram;
    }
    return program;
}

std::vector<uint8_t> MipsCross::run(const MipsProgram& program, MipsAbi abi) {
    std::string output;
    const std::string qemu = abi == MipsAbi::O32 ? VELM_QEMU_MIPS : VELM_QEMU_MIPSN32;
    if (!run_command(qemu + " " + shell_quoted(program.elf_path), output))
        ADD_FAILURE() << "qemu failed to run the test program";
    return {output.begin(), output.end()};
}

}  // namespace velm_test
