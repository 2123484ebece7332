#pragma once
// A test program recompiled by the live generator and run on guest RAM laid out as qemu lays it
// out: the image at its link address, the stack in guest RAM.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "mips_cross.h"
#include "recompiler/live_generator.h"
#include "runtime/function_map.h"
#include "runtime/guest_context.h"
#include "test_support/guest_ram.h"

namespace velm_test {

// Whether a function the generator refuses fails the test, or is what the test expects.
enum class Refusal { Fails, Expected };

// The routines generated code calls for a syscall, an event and a hook, in the links the mod
// loader fills; the calls that are events: a jal relocated to an event symbol, as a mod's symbol
// file marks it; and the functions whose returns run a hook slot. Without a syscall routine the
// generator refuses a syscall.
struct OutsideCalls {
    void (*syscall_handler)(uint8_t* rdram, guest_context* ctx, uint32_t vram) = nullptr;
    void (*trigger_event)(uint8_t* rdram, guest_context* ctx, uint32_t event_index) = nullptr;
    void (*run_hook)(uint8_t* rdram, guest_context* ctx, uint64_t slot) = nullptr;
    uint32_t base_event_index = 0;
    struct EventCall {
        uint32_t jal_vram;
        uint32_t event;  // the event symbol's index in the program
    };
    std::vector<EventCall> event_calls;
    struct ReturnHook {
        std::string function;
        uint64_t slot;
    };
    std::vector<ReturnHook> return_hooks;
};

class RecompiledProgram {
public:
    // Recompiles every sized function of the program but __start into one body of code.
    explicit RecompiledProgram(const MipsProgram& program, Refusal refusal = Refusal::Fails,
                               const OutsideCalls& outside = {});

    bool good() const { return bundle_.good; }
    // Calls the function with a0-a3 and a fresh stack; returns the register file afterwards.
    guest_context call(const std::string& function, std::initializer_list<uint64_t> arguments = {});
    // The same on a register file of the caller's, which the test can find again in a routine the
    // code calls.
    void call(const std::string& function, guest_context& ctx, std::initializer_list<uint64_t> arguments = {});
    std::vector<uint8_t> read(uint32_t address, std::size_t size) const;
    mipsgen::HostFunction entry(const std::string& function) const;
    // The host code of a function: from its entry up to the next function's, or the code's end.
    std::span<const uint8_t> code_of(const std::string& function) const;
    // A host function that the program's calls of vram reach through the function lookup, as they
    // would reach a translated game function.
    void add_host_function(uint32_t vram, mipsgen::HostFunction function) {
        by_vram_.insert_or_replace(vram, function);
    }

    test_support::GuestRam ram;

private:
    static mipsgen::HostFunction lookup(uint32_t vram);
    static RecompiledProgram* current_;

    const MipsProgram& program_;
    mipsgen::RecompilerContext context_;
    // The game's own map, so that an indirect call costs here what it costs in the game.
    runtime::FunctionMap by_vram_;
    std::unordered_map<std::string, std::size_t> index_of_;
    mipsgen::LiveCodeBundle bundle_;
};

// The program's sized functions but __start, as the generator takes them.
mipsgen::RecompilerContext recompiler_context(const MipsProgram& program);

// Guest address of the test stack's top.
constexpr uint32_t kTestStackTop = 0x801FFF00;

// A program of functions given as instruction words, laid out one after another from the cross
// compiler's text address, for tests that need no cross tools.
MipsProgram program_of(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& functions);

}  // namespace velm_test
