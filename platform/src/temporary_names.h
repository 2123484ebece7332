#pragma once
// The one form of a writer's temporary name, "<file name>.<process id>-<number>.tmp": made here for
// every durable write (unique_temporary_path on each host) and read back here by the start-up
// sweep, so that what the sweep takes for a writer's temporary is what the writers make.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform::temporary_names {

// The temporary beside `file` of writer `process`'s `number`th temporary.
std::filesystem::path numbered(const std::filesystem::path& file, std::uint64_t process, std::uint64_t number);

// The name of the file `name` (a bare file name) is such a temporary of; empty when it is none.
std::string_view owner(std::string_view name);

}  // namespace platform::temporary_names
