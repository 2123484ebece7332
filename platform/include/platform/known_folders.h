#pragma once
// The folders the host names for a user's own data.

#include <filesystem>

namespace platform {

// Where programs keep their data for this user on this machine: the local application-data known
// folder on Windows, the base-directory rules' data home elsewhere ($XDG_DATA_HOME, else
// ~/.local/share). Empty when the host cannot tell.
std::filesystem::path local_application_data_folder();

}  // namespace platform
