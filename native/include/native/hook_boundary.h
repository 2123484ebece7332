#pragma once
// The boundary between the game's code and a native hook: a failure of native code (the logic,
// runtime and allocation errors it throws) ends the program there, with its message on standard
// error and in the log, instead of unwinding through translated code into std::terminate. Other
// exceptions, such as the end of a guest thread at a reset, pass through.

#include "runtime/fatal.h"

#include <new>
#include <stdexcept>
#include <string>

namespace velm::native_session {

template <auto Hook>
struct HookBoundary;

template <typename R, typename... Args, R (*Hook)(Args...)>
struct HookBoundary<Hook> {
    static R call(Args... args) {
        try {
            return Hook(args...);
        } catch (const std::logic_error& e) {
            native_fatal_error(std::string("Native session: ") + e.what());
        } catch (const std::runtime_error& e) {
            native_fatal_error(std::string("Native session: ") + e.what());
        } catch (const std::bad_alloc&) {
            native_fatal_error("Native session: out of memory or a native post could not be queued");
        }
    }
};

// The hook as installed: `slot.install(guarded<hook>)`.
template <auto Hook>
inline constexpr auto guarded = &HookBoundary<Hook>::call;

}  // namespace velm::native_session
