#pragma once
// A stand-in for the native minigame recorder that checks an instrumented routine's report: it
// takes the place of the recorder's hooks, executes each reported word on a shadow of the register
// file and of guest memory as the hook sees them, and at the next hook of any kind finds that the
// translated code did what the word says: every register and memory byte the word writes holds
// what the word writes there. It also finds words of a class the recorder does not follow, two
// words at one address, addresses outside the routines named, tags on anything but a store and
// boundaries that do not pair, and any guest store between two hooks that no reported word makes
// (a callee without hooks excepted): the stores are seen through a write journal on the image.
// Every minigame section's tests run their routines under it.

#include "game/section.h"
#include "runtime/guest_context.h"
#include "runtime/guest_write_journal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct MinigameHookEvent {
    enum Kind { instruction, call, boundary, nested_call } kind;
    std::uint32_t section = 0;
    std::uint32_t address = 0;  // instruction: its address; call: the callee; boundary: the routine
    std::uint32_t word = 0;
    std::uint32_t tag = 0;
    std::uint32_t value = 0;
    std::uint32_t flag = 0;  // call, boundary and nested call
    bool operator==(const MinigameHookEvent&) const = default;
};
std::string describe(const MinigameHookEvent& event);

class MinigameLockstep {
public:
    // Installs itself in the recorder's hook slots until it goes.
    MinigameLockstep();
    ~MinigameLockstep();
    MinigameLockstep(const MinigameLockstep&) = delete;
    MinigameLockstep& operator=(const MinigameLockstep&) = delete;

    // Instruction addresses must lie inside one of the instrumented functions of these sections.
    void expect_routines(const game::SectionDefinition& section, std::vector<std::uint32_t> routines);

    // Checks the last reported word against the state left now (a routine ends without a hook).
    void settle();
    const std::vector<MinigameHookEvent>& events() const { return events_; }
    void clear_events() { events_.clear(); }
    // The instruction hooks' words, in order.
    std::vector<std::uint32_t> words() const;
    // Each (callee, flag) of the calls reported, in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reported_calls() const;
    // Each (address, tag) of the stores reported with a tag, in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tagged_stores() const;
    const std::vector<std::string>& faults() const { return faults_; }

private:
    // What the last reported word writes, to be found at the next hook.
    struct Pending {
        std::uint32_t address = 0;
        std::uint32_t word = 0;
        std::vector<std::pair<unsigned, std::uint32_t>> gprs;
        std::vector<std::pair<unsigned, std::uint32_t>> fpr_words;
        std::vector<std::pair<unsigned, std::uint64_t>> fpr_doubles;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> bytes;
    };

    static void on_instruction(std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, std::uint32_t,
                               std::uint32_t, std::uint32_t);
    static void on_call(std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, std::uint32_t);
    static void on_boundary(std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, std::uint32_t);
    static void on_nested(std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t);
    // Compares the pending word's writes with the state now; past a callee that reported nothing,
    // only what a callee must leave alone (the saved registers, the caller's frame).
    void check(std::uint8_t* rdram, guest_context* ctx, bool past_callee);
    void instruction(std::uint8_t* rdram, guest_context* ctx, const MinigameHookEvent& event);
    void fault(const std::string& text) { faults_.push_back(text); }

    // Checks the stores since the last hook: each byte changed must be one `allowed` writes.
    void check_stores(const Pending* allowed, bool past_callee);

    // Open on the image of the first hook while no other journal is open in the process.
    GuestWriteJournal journal_;
    bool journalling_ = false;
    std::vector<MinigameHookEvent> events_;
    std::vector<std::string> faults_;
    std::map<std::uint32_t, std::uint32_t> words_at_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges_;
    std::optional<std::uint32_t> open_routine_;
    std::uint8_t* rdram_ = nullptr;
    guest_context* ctx_ = nullptr;
    std::optional<Pending> pending_;
    // The return address of the last jal or jalr.
    std::optional<std::uint32_t> call_return_;
};

// Runs `path` under `lockstep` as a caller would: the stand-in's events start empty, s0-s7, f20
// and f22 hold distinct words that the path must leave as it found them, sp too, and each fault the
// stand-in found is a test failure.
void run_as_caller(MinigameLockstep& lockstep, guest_context& ctx, const std::function<void()>& path);

}  // namespace test_support
