#include "recompiler/mod_symbols.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mipsgen {

namespace {

constexpr std::size_t kHeaderSize = 52;
constexpr std::size_t kSectionHeaderSize = 28;
constexpr std::size_t kFunctionSize = 8;
constexpr std::size_t kRelocationSize = 16;
constexpr std::uint32_t kTargetImport = 0xFFFFFFFE;
constexpr std::uint32_t kTargetEvent = 0xFFFFFFFD;

struct Header {
    std::uint32_t sections, dependencies, imports, dependency_events, replacements, exports, callbacks, events, hooks,
        string_data_size;
};

// Reads little-endian words at a cursor that only moves forward over tables known to fit.
class SymbolFile {
public:
    explicit SymbolFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t word(std::size_t offset) const {
        return static_cast<std::uint32_t>(bytes_[offset]) | static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
    }
    // Claims room for `count` records of `size` bytes at the cursor; nothing when they do not fit.
    std::optional<std::size_t> table(std::uint64_t count, std::size_t size) {
        const std::uint64_t bytes = count * size;
        if (bytes > bytes_.size() - cursor_) {
            return std::nullopt;
        }
        const std::size_t start = cursor_;
        cursor_ += static_cast<std::size_t>(bytes);
        return start;
    }
    std::size_t cursor() const { return cursor_; }
    void set_cursor(std::size_t cursor) { cursor_ = cursor; }
    std::size_t size() const { return bytes_.size(); }

    // A name taken only when it lies wholly inside the string data.
    std::optional<std::string> name(std::uint32_t start, std::uint32_t length, std::uint32_t string_size) const {
        if (static_cast<std::uint64_t>(start) + length > string_size) {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(bytes_.data()) + kHeaderSize + start, length);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t cursor_ = 0;
};

class BodyReader {
public:
    BodyReader(SymbolFile& file, const SectionRomMap& rom_map, RecompilerContext& context)
        : file_(file), rom_map_(rom_map), ctx_(context) {}

    bool read() {
        if (file_.size() < kHeaderSize) {
            return false;
        }
        header_ = {file_.word(12), file_.word(16), file_.word(20), file_.word(24), file_.word(28),
                   file_.word(32), file_.word(36), file_.word(40), file_.word(44), file_.word(48)};
        if (header_.string_data_size % 4 != 0) {
            std::printf("String data size of %zu is not a multiple of 4\n",
                        static_cast<std::size_t>(header_.string_data_size));
            return false;
        }
        if (kHeaderSize + static_cast<std::uint64_t>(header_.string_data_size) > file_.size()) {
            return false;
        }
        file_.set_cursor(kHeaderSize + header_.string_data_size);
        // Counts come from the file; room is only reserved for what the file can actually hold.
        // Section indices are 16 bits with the top ones reserved for imports, events and
        // absolute symbols, so a file with that many sections cannot be told apart from them.
        if (header_.sections >= kFirstSpecialSection ||
            static_cast<std::uint64_t>(header_.sections) * kSectionHeaderSize > file_.size() ||
            static_cast<std::uint64_t>(header_.replacements) * 16 > file_.size() ||
            static_cast<std::uint64_t>(header_.exports) * 12 > file_.size()) {
            return false;
        }
        ctx_.sections.resize(header_.sections);
        ctx_.replacements.resize(header_.replacements);
        ctx_.exported_functions.resize(header_.exports);
        return sections() && dependencies() && imports() && dependency_events() && replacements() && exports() &&
               callbacks() && events() && hooks() && file_.cursor() == file_.size();
    }

private:
    bool sections() {
        for (std::size_t i = 0; i < header_.sections; ++i) {
            const auto at = file_.table(1, kSectionHeaderSize);
            if (!at) {
                return false;
            }
            const std::uint32_t flags = file_.word(*at);
            ModSection& section = ctx_.sections[i];
            section.rom_offset = file_.word(*at + 4);
            section.vram = file_.word(*at + 8);
            section.size = file_.word(*at + 12);
            section.bss_size = file_.word(*at + 16);
            section.name = "mod_section_" + std::to_string(i);
            section.relocatable = true;
            section.fixed_address = flags & 1;
            section.globally_loaded = flags & 2;
            if (section.globally_loaded && !section.fixed_address) {
                std::printf("A globally loaded section must have a fixed address\n");
                return false;
            }
            if (section.fixed_address && !section.globally_loaded) {
                std::printf("Fixed address sections that aren't globally loaded aren't currently supported\n");
                return false;
            }
            const std::uint32_t function_count = file_.word(*at + 20);
            const std::uint32_t relocation_count = file_.word(*at + 24);
            const auto funcs = file_.table(function_count, kFunctionSize);
            if (!funcs) {
                std::printf("Failed to read funcs (count: %d)\n", static_cast<int>(function_count));
                return false;
            }
            const auto relocs = file_.table(relocation_count, kRelocationSize);
            if (!relocs) {
                std::printf("Failed to read relocs (count: %d)\n", static_cast<int>(relocation_count));
                return false;
            }
            if (!functions_of(i, *funcs, function_count) || !relocations_of(i, *relocs, relocation_count)) {
                return false;
            }
        }
        return true;
    }

    bool functions_of(std::size_t i, std::size_t at, std::uint32_t count) {
        const ModSection& section = ctx_.sections[i];
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t offset = file_.word(at + k * kFunctionSize);
            const std::uint32_t size = file_.word(at + k * kFunctionSize + 4);
            if ((section.rom_offset + offset) % 4 != 0) {
                std::printf("Function %zu in section %zu file offset is not a multiple of 4\n", k, i);
                return false;
            }
            if (size % 4 != 0) {
                std::printf("Function %zu in section %zu size is not a multiple of 4\n", k, i);
                return false;
            }
            FunctionRecord function;
            function.vram = section.vram + offset;
            function.rom_offset = section.rom_offset + offset;
            // The words are filled from the image once the whole file is known to be good.
            word_counts_.push_back(size / 4);
            function.section_index = static_cast<std::uint16_t>(i);
            ctx_.functions_by_vram[function.vram].push_back(ctx_.functions.size());
            ctx_.functions.push_back(std::move(function));
        }
        return true;
    }

    bool relocations_of(std::size_t i, std::size_t at, std::uint32_t count) {
        ModSection& section = ctx_.sections[i];
        section.relocations.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t record = at + k * kRelocationSize;
            Relocation& reloc = section.relocations[k];
            reloc.address = section.vram + file_.word(record);
            reloc.type = static_cast<std::uint8_t>(file_.word(record + 4));
            const std::uint32_t target_offset = file_.word(record + 8);
            const std::uint32_t target = file_.word(record + 12);
            if (target == kTargetImport || target == kTargetEvent) {
                reloc.target_section = target == kTargetImport ? kSectionImport : kSectionEvent;
                reloc.target_section_offset = 0;
                reloc.symbol_index = target_offset;
                reloc.reference_symbol = true;
            } else if ((target >> 31) != 0) {
                const std::uint32_t local = target & 0xFFFF;
                if (local >= ctx_.sections.size()) {
                    std::printf("Reloc %zu in section %zu references local section %u, but only %zu exist\n", k, i,
                                local, ctx_.sections.size());
                    return false;
                }
                reloc.target_section = static_cast<std::uint16_t>(local);
                reloc.target_section_offset = target_offset;
            } else {
                const auto found = rom_map_.find(target);
                if (found == rom_map_.end()) {
                    std::printf(
                        "Reloc %zu in section %zu has a target section vrom (%08X) that doesn't match any "
                        "original section\n",
                        k, i, target);
                    return false;
                }
                reloc.target_section = found->second;
                reloc.target_section_offset = target_offset;
                reloc.reference_symbol = true;
            }
        }
        return true;
    }

    // Reads the name of a record whose name pair sits at `at`; prints `what` when it is outside.
    std::optional<std::string> record_name(const char* what, std::size_t k, std::size_t at) {
        const std::uint32_t start = file_.word(at);
        const std::uint32_t size = file_.word(at + 4);
        auto name = file_.name(start, size, header_.string_data_size);
        if (!name) {
            std::printf(
                "%s %zu has a name start of %u and size of %u, which extend beyond the string data's total "
                "size of %zu\n",
                what, k, start, size, static_cast<std::size_t>(header_.string_data_size));
        }
        return name;
    }

    std::optional<std::size_t> table_or_message(std::uint32_t count, std::size_t size, const char* what) {
        const auto at = file_.table(count, size);
        if (!at) {
            std::printf("Failed to read %s (count: %zu)\n", what, static_cast<std::size_t>(count));
        }
        return at;
    }

    bool dependencies() {
        const auto at = table_or_message(header_.dependencies, 12, "dependencies");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.dependencies; ++k) {
            const auto name = record_name("Dependency", k, *at + 12 * k + 4);
            if (!name)
                return false;
            if (ctx_.dependency_index_by_name.contains(*name))
                continue;
            ctx_.dependency_index_by_name.emplace(*name, ctx_.dependency_names.size());
            ctx_.dependency_names.push_back(*name);
            ctx_.dependency_events_by_name.resize(ctx_.dependency_names.size());
            ctx_.imports_by_name.resize(ctx_.dependency_names.size());
        }
        return true;
    }

    bool imports() {
        const auto at = table_or_message(header_.imports, 12, "imports");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.imports; ++k) {
            const std::size_t record = *at + 12 * k;
            const auto name = record_name("Import", k, record);
            if (!name)
                return false;
            const std::uint32_t dependency = file_.word(record + 8);
            if (dependency >= ctx_.dependency_names.size()) {
                std::printf("Import %zu belongs to dependency %u, but only %zu dependencies were specified\n", k,
                            dependency, ctx_.dependency_names.size());
                return false;
            }
            ctx_.imports_by_name[dependency][*name] = ctx_.imports.size();
            ctx_.imports.push_back({*name, kSectionImport, 0, true, dependency});
        }
        return true;
    }

    bool dependency_events() {
        const auto at = table_or_message(header_.dependency_events, 12, "dependency events");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.dependency_events; ++k) {
            const std::size_t record = *at + 12 * k;
            const auto name = record_name("Dependency event", k, record);
            if (!name)
                return false;
            const std::uint32_t dependency = file_.word(record + 8);
            if (dependency >= ctx_.dependency_names.size() ||
                ctx_.dependency_events_by_name[dependency].contains(*name)) {
                continue;
            }
            ctx_.dependency_events_by_name[dependency].emplace(*name, ctx_.dependency_events.size());
            ctx_.dependency_events.push_back({dependency, *name});
        }
        return true;
    }

    bool replacements() {
        const auto at = table_or_message(header_.replacements, 16, "replacements");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.replacements; ++k) {
            const std::size_t r = *at + 16 * k;
            ctx_.replacements[k] = {file_.word(r), file_.word(r + 4), file_.word(r + 8), file_.word(r + 12)};
        }
        return true;
    }

    bool exports() {
        const auto at = table_or_message(header_.exports, 12, "exports");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.exports; ++k) {
            const std::size_t record = *at + 12 * k;
            const std::uint32_t function = file_.word(record);
            if (function >= ctx_.functions.size()) {
                std::printf("Export %zu has a function index of %u, but the symbol file only has %zu functions\n", k,
                            function, ctx_.functions.size());
                return false;
            }
            const auto name = record_name("Export", k, record + 4);
            if (!name)
                return false;
            std::string& existing = ctx_.functions[function].name;
            if (!existing.empty()) {
                std::printf("Function %u is exported twice (%s and %s)\n", function, existing.c_str(), name->c_str());
                return false;
            }
            ctx_.exported_functions[k] = function;
            existing = *name;
        }
        return true;
    }

    bool callbacks() {
        const auto at = table_or_message(header_.callbacks, 8, "callbacks");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.callbacks; ++k) {
            const std::uint32_t event = file_.word(*at + 8 * k);
            const std::uint32_t function = file_.word(*at + 8 * k + 4);
            if (event >= ctx_.dependency_events.size()) {
                std::printf(
                    "Callback %zu is connected to dependency event %u, but only %zu dependency events were "
                    "specified\n",
                    k, event, ctx_.dependency_events.size());
                return false;
            }
            if (function >= ctx_.functions.size()) {
                std::printf("Callback %zu uses function %u, but only %zu functions were specified\n", k, function,
                            ctx_.functions.size());
                return false;
            }
            ctx_.callbacks.push_back({function, event});
        }
        return true;
    }

    bool events() {
        const auto at = table_or_message(header_.events, 8, "events");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.events; ++k) {
            const auto name = record_name("Event", k, *at + 8 * k);
            if (!name)
                return false;
            ctx_.symbol_references_by_name[*name] = {kSectionEvent, ctx_.event_symbols.size()};
            ctx_.event_symbols.push_back({*name, kSectionEvent, 0, true});
        }
        return true;
    }

    bool hooks() {
        const auto at = table_or_message(header_.hooks, 16, "hooks");
        if (!at)
            return false;
        for (std::size_t k = 0; k < header_.hooks; ++k) {
            const std::size_t r = *at + 16 * k;
            ctx_.hooks.push_back({file_.word(r), file_.word(r + 4), file_.word(r + 8), file_.word(r + 12)});
        }
        return true;
    }

public:
    // The number of instruction words of each function, in function order.
    const std::vector<std::uint32_t>& word_counts() const { return word_counts_; }

private:
    std::vector<std::uint32_t> word_counts_;
    SymbolFile& file_;
    const SectionRomMap& rom_map_;
    RecompilerContext& ctx_;
    Header header_{};
};

}  // namespace

ModSymbolsResult read_mod_symbols(std::span<const std::uint8_t> symbols, std::span<const std::uint8_t> image,
                                  const SectionRomMap& section_rom_map, RecompilerContext& context) {
    context = RecompilerContext{};
    if (symbols.size() < 12 || std::memcmp(symbols.data(), "N64RSYMS", 8) != 0) {
        return ModSymbolsResult::NotSymbolFile;
    }
    SymbolFile file{symbols};
    if (file.word(8) != 1) {
        return ModSymbolsResult::UnsupportedVersion;
    }
    BodyReader body{file, section_rom_map, context};
    if (!body.read()) {
        context = RecompilerContext{};
        return ModSymbolsResult::ParseFailed;
    }
    // The functions' words, each inside the image and none shared: so they copy and recompile at
    // most the image itself, whatever the file declares.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
    extents.reserve(context.functions.size());
    for (std::size_t f = 0; f < context.functions.size(); ++f) {
        const std::uint64_t start = context.functions[f].rom_offset;
        const std::uint64_t end = start + 4ull * body.word_counts()[f];
        if (end > image.size()) {
            context = RecompilerContext{};
            return ModSymbolsResult::FunctionOutsideImage;
        }
        if (end > start)
            extents.emplace_back(start, end);
    }
    std::sort(extents.begin(), extents.end());
    for (std::size_t k = 1; k < extents.size(); ++k) {
        if (extents[k].first < extents[k - 1].second) {
            context = RecompilerContext{};
            return ModSymbolsResult::OverlappingFunctions;
        }
    }
    for (std::size_t f = 0; f < context.functions.size(); ++f) {
        FunctionRecord& function = context.functions[f];
        function.words.resize(body.word_counts()[f]);
        if (function.words.empty()) {
            continue;
        }
        // Words keep the guest's byte order; the recompiler swaps each before decoding it.
        std::memcpy(function.words.data(), image.data() + function.rom_offset, 4 * function.words.size());
    }
    return ModSymbolsResult::Success;
}

}  // namespace mipsgen
