#pragma once
// Libraries loaded while the program runs (mods' native code, the graphics driver's loader). A
// library that fails to load is an empty object, never an exception: the caller reports it.

#include <filesystem>
#include <string>

namespace platform {

// How a library file's name ends on this host.
extern const char* const kDynamicLibrarySuffix;

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    // Loads the library at `path` (made absolute first) with all its symbols bound at once.
    static DynamicLibrary open(const std::filesystem::path& path);
    // Loads a library of the system by its file name alone ("libvulkan.so.1", "vulkan-1.dll"),
    // where the system keeps its own libraries: on Windows only from its system folder, never from
    // the program's or the working folder, where a planted copy could stand in for it.
    static DynamicLibrary open_system(const std::string& name);
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    // Unloads the library: nothing it exported may be used afterwards.
    ~DynamicLibrary();

    bool loaded() const { return handle_ != nullptr; }
    // The address the library exports under `name`, or null.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace platform
