// libFuzzer target for the settings files: anything may have replaced them, so their whole text
// goes through the parser and each document through every reader of its keys, this version's and
// the earlier files', then back out as the text the writer would store. See FUZZING.md.
#include "settings_file.h"
#include "settings_keys.h"
#include "settings_text.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json document;
    try {
        document = app::parse_settings_text(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;  // a malformed file is refused with a message, which is all it may cause
    }
    if (!document.is_object()) {
        return 0;
    }
    app::PcSettings settings;
    app::take_earlier_pc_keys(document, settings);
    app::take_earlier_input_keys(document, settings);
    app::take_pc_keys(document, settings);
    app::take_input_keys(document, settings);
    nlohmann::json written = document;
    app::put_pc_keys(written, settings);
    app::put_input_keys(written, settings);
    (void)app::settings_file_text(written);
    return 0;
}
