// The checked readers of cartridge words: each failure is the one report of damaged data.
#include "game/section00/damaged_data.h"

#include "runtime/guest_function_lookup.h"

namespace game::section00 {

namespace {

// The word itself, where an index moved it outside guest RAM, cannot be read.
std::uint32_t read_word(GuestMemory mem, std::uint32_t word, DataReader reader) {
    if (!guest_range_in_rdram(word, 4)) {
        damaged_data_fatal("%s: the %s is damaged: its word at 0x%08X lies outside guest RAM", reader.routine,
                           reader.table, static_cast<unsigned>(word));
    }
    return mem.u32(word);
}

}  // namespace

guest_func routine_word(GuestMemory mem, std::uint32_t word, DataReader reader) {
    const std::uint32_t routine = read_word(mem, word, reader);
    if (const guest_func func = find_function(routine)) {
        return func;
    }
    damaged_data_fatal(
        "%s: the %s is damaged: its word at 0x%08X holds 0x%08X, which is no routine of a loaded section",
        reader.routine, reader.table, static_cast<unsigned>(word), static_cast<unsigned>(routine));
}

std::uint32_t record_word(GuestMemory mem, std::uint32_t word, std::uint32_t size, DataReader reader) {
    const std::uint32_t record = read_word(mem, word, reader);
    if (guest_range_in_rdram(record, size)) {
        return record;
    }
    damaged_data_fatal("%s: the %s is damaged: its word at 0x%08X holds 0x%08X, which is no record in guest RAM",
                       reader.routine, reader.table, static_cast<unsigned>(word), static_cast<unsigned>(record));
}

std::uint32_t record_word_or_none(GuestMemory mem, std::uint32_t word, std::uint32_t size, DataReader reader) {
    return read_word(mem, word, reader) == 0 ? 0 : record_word(mem, word, size, reader);
}

std::int32_t bounded_index(std::int32_t index, std::int32_t count, std::uint32_t word, DataReader reader) {
    if (index >= 0 && index < count) {
        return index;
    }
    damaged_data_fatal("%s: the %s is damaged: its entry at 0x%08X holds %d, outside 0 to %d", reader.routine,
                       reader.table, static_cast<unsigned>(word), static_cast<int>(index), static_cast<int>(count - 1));
}

}  // namespace game::section00
