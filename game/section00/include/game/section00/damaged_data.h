#pragma once
// The end of the game for data a mod may patch (cartridge data, the records built from it) that
// would send a routine through an address the console cannot reach: the console stops there, the
// host would fault, so the runtime's fatal path says which routine met which value.

#include "osemu/errors.h"

#include <cstdio>

namespace game::section00 {

template <typename... Args>
[[noreturn]] void damaged_data_fatal(const char* format, Args... args) {
    char message[200];
    std::snprintf(message, sizeof message, format, args...);
    osemu::fatal_exit(message, osemu::kFatalErrorStatus);
}

}  // namespace game::section00
