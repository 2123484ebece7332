#pragma once
// The end of the game for data a mod may patch (cartridge data, the records built from it) that
// would send a routine through an address the console cannot reach: the console stops there, the
// host would fault, so the runtime's fatal path says which routine met which value.
//
// The readers of such data take its words through the checks below, one policy for all of them:
// an index is bounded by its table, a word that points at a record must leave the record in guest
// RAM, a word that names a routine must name a function of a loaded section. A word that fails
// ends the game naming the routine that read it, its table and the word's guest address:
//
//   const guest_func spawn = routine_word(mem, kind.spawn_routine.address(), {"velm_objects_spawn_and_cull",
//                                                                              "kind table"});
#include "osemu/errors.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <cstdio>

namespace game::section00 {

template <typename... Args>
[[noreturn]] void damaged_data_fatal(const char* format, Args... args) {
    char message[200];
    std::snprintf(message, sizeof message, format, args...);
    osemu::fatal_exit(message, osemu::kFatalErrorStatus);
}

// Who reads a word: the routine and the table the word belongs to, as the report names them.
struct DataReader {
    const char* routine;
    const char* table;
};

// The host function of the routine the word at `word` names.
guest_func routine_word(GuestMemory mem, std::uint32_t word, DataReader reader);
// The address the word at `word` holds, where a record of `size` bytes lies in guest RAM.
std::uint32_t record_word(GuestMemory mem, std::uint32_t word, std::uint32_t size, DataReader reader);
// The same for a word that holds 0 where there is no record: 0 passes as it is.
std::uint32_t record_word_or_none(GuestMemory mem, std::uint32_t word, std::uint32_t size, DataReader reader);
// `index`, read from the word at `word`, where it is below `count` and not negative.
std::int32_t bounded_index(std::int32_t index, std::int32_t count, std::uint32_t word, DataReader reader);

}  // namespace game::section00
