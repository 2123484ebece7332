#include "prism/packs/replacement_saving.h"

#include <platform/files.h>

#include <cstdio>
#include <span>
#include <sstream>

namespace Prism {

namespace fs = std::filesystem;

bool saveReplacementDatabase(const fs::path& packFolder, const ReplacementDatabase& database) {
    const fs::path current = packFolder / "prism.json";
    const fs::path old = packFolder / "prism.json.old";
    std::ostringstream text;
    if (!writeReplacementDatabase(database, text)) {
        return false;
    }
    std::error_code error;
    if (fs::exists(current, error)) {
        // A copy, not a rename: "prism.json" stays in place until the new file replaces it. The copy
        // is made under a name of its own, so a second writer's copy never mixes with it.
        const fs::path copy = platform::unique_temporary_path(old);
        fs::copy_file(current, copy, fs::copy_options::overwrite_existing, error);
        if (error || !platform::replace_file(copy, old)) {
            std::fprintf(stderr, "Keeping %s failed.\n", old.string().c_str());
            fs::remove(copy, error);
            return false;
        }
    }
    const std::string bytes = text.str();
    if (!platform::write_file_durably(current, std::as_bytes(std::span{bytes.data(), bytes.size()}))) {
        std::fprintf(stderr, "Replacing %s failed.\n", current.string().c_str());
        return false;
    }
    return true;
}

}  // namespace Prism
