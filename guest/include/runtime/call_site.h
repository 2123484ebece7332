#pragma once
// Where a call was written: its file, line and calling function, taken at the call's site by the
// default arguments of `CallSite::current()`. It reads as `std::source_location` does, built on the
// compiler built-ins every supported compiler has (libstdc++'s `std::source_location` needs one
// that clang 14 lacks).

#include <cstdint>

namespace runtime {

class CallSite {
public:
    static constexpr CallSite current(const char* file = __builtin_FILE(), std::uint_least32_t line = __builtin_LINE(),
                                      const char* function = __builtin_FUNCTION()) noexcept {
        return CallSite{file, line, function};
    }

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    constexpr CallSite(const char* file, std::uint_least32_t line, const char* function) noexcept
        : file_(file), line_(line), function_(function) {}

    const char* file_;
    std::uint_least32_t line_;
    const char* function_;
};

}  // namespace runtime
