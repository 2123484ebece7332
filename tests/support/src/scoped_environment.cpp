#include "test_support/scoped_environment.h"

#include <cstdlib>

namespace test_support {

namespace scoped_environment {
#if defined(_WIN32)
// Windows' C library has no setenv; an empty value removes a variable.
void set_variable(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
void remove_variable(const std::string& name) { _putenv_s(name.c_str(), ""); }
#else
void set_variable(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }
void remove_variable(const std::string& name) { unsetenv(name.c_str()); }
#endif
}  // namespace scoped_environment

void ScopedEnvironment::remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
    remember(name);
    scoped_environment::set_variable(name, value);
}

void ScopedEnvironment::unset(const std::string& name) {
    remember(name);
    scoped_environment::remove_variable(name);
}

void ScopedEnvironment::restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            scoped_environment::set_variable(it->first, *it->second);
        } else {
            scoped_environment::remove_variable(it->first);
        }
    }
    saved_.clear();
}

}  // namespace test_support
