#pragma once
// A seam between built code and a subsystem that may not be built or linked: a named slot with the
// callee's signature and a default, which the serving subsystem fills at program start.
//
//   inline constinit HookSlot<bool(std::uint8_t*, guest_context*)> velm_native_slot_gate{
//       "velm_native_slot_gate", "native frame gates", game_default::yes};
//   if (velm_native_slot_gate(rdram, ctx)) ...           // the caller: by the slot's own name
//   velm_native_slot_gate.install(session_slot_gate);    // the serving subsystem, at start
//
// Until something is installed a call takes the default: for a native hook the result the game
// has outside the native mode. Header-only, so a subsystem installs its slots without linking
// the code that calls them.

#include <atomic>
#include <string_view>
#include <type_traits>

template <typename Signature>
class HookSlot;

template <typename R, typename... Args>
class HookSlot<R(Args...)> {
public:
    using Function = R (*)(Args...);

    constexpr HookSlot(std::string_view name, std::string_view subsystem, Function game_default)
        : name_(name), subsystem_(subsystem), game_default_(game_default) {}
    HookSlot(const HookSlot&) = delete;
    HookSlot& operator=(const HookSlot&) = delete;

    R operator()(Args... args) const {
        const Function installed = installed_.load(std::memory_order_acquire);
        return (installed != nullptr ? installed : game_default_)(args...);
    }

    // The serving subsystem's implementation; a second install replaces the first.
    void install(Function function) { installed_.store(function, std::memory_order_release); }
    // Back to the default (tests that stood in for a subsystem).
    void uninstall() { installed_.store(nullptr, std::memory_order_release); }
    bool installed() const { return installed_.load(std::memory_order_acquire) != nullptr; }

    std::string_view name() const { return name_; }
    // The subsystem that fills the slot once it is built.
    std::string_view subsystem() const { return subsystem_; }

private:
    std::string_view name_;
    std::string_view subsystem_;
    Function game_default_;
    std::atomic<Function> installed_{nullptr};
};

// What a listing of slots shows of each.
struct HookSlotInfo {
    std::string_view name;
    std::string_view subsystem;
    bool installed;
};

// The defaults slots are declared with; the signature is taken from the slot.
namespace game_default {
// Does nothing and answers 0, false or null: the site takes the game's own road.
template <typename R, typename... Args>
R nothing(Args...) {
    if constexpr (!std::is_void_v<R>) {
        return R{};
    }
}
// Answers true (a gate that lets everything through).
template <typename... Args>
bool yes(Args...) {
    return true;
}
}  // namespace game_default
