#include "prism/packs/replacement_saving.h"

#include <platform/files.h>

#include <cstdio>
#include <fstream>

namespace Prism {

namespace fs = std::filesystem;

bool saveReplacementDatabase(const fs::path& packFolder, const ReplacementDatabase& database) {
    const fs::path current = packFolder / "prism.json";
    const fs::path fresh = packFolder / "prism.json.new";
    const fs::path old = packFolder / "prism.json.old";
    {
        std::ofstream stream{fresh, std::ios::trunc};
        if (!stream || !writeReplacementDatabase(database, stream)) {
            return false;
        }
        stream.close();
        if (stream.fail()) {
            std::fprintf(stderr, "Closing %s failed.\n", fresh.string().c_str());
            return false;
        }
    }
    std::error_code error;
    if (fs::exists(current, error)) {
        // A copy, not a rename: "prism.json" stays in place until the new file replaces it.
        fs::copy_file(current, old, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "%s\n", error.message().c_str());
            return false;
        }
    }
    if (!platform::replace_file(fresh, current)) {
        std::fprintf(stderr, "Replacing %s failed.\n", current.string().c_str());
        return false;
    }
    return true;
}

}  // namespace Prism
