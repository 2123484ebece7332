#include "localization/text_compiler.h"

#include <array>
#include <string>
#include <utility>

namespace velm::localization {

namespace text_compiler {

struct Markup {
    std::string_view name;
    std::uint16_t code;
};

constexpr std::array<Markup, 13> kMarkup{{
    {"end", 0x8F49},
    {"close", 0x8AAE},
    {"next", 0x91B1},
    {"white", 0x9492},
    {"red", 0x90D4},
    {"yellow", 0x89A9},
    {"blue", 0x90C2},
    {"wait", 0x8E9F},
    {"jump", 0x94F2},
    {"choice", 0x939A},
    {"yes", 0x905E},
    {"no", 0x8B55},
    {"cursor", 0x897E},
}};

constexpr std::size_t kMaxArgumentDigits = 4;

struct PairRecord {
    std::uint64_t offset;
    std::uint16_t pair;
};

struct Compilation {
    std::vector<std::uint8_t> output;
    std::vector<std::uint8_t> pending_cells;
    std::vector<PairRecord> pairs;
    std::vector<std::string> tokens;
    std::uint32_t cells = 0;
};

bool takes_argument(std::string_view name) { return name == "jump" || name == "yes" || name == "no"; }

bool is_argument(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxArgumentDigits)
        return false;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The length of the UTF-8 sequence that starts with lead, 0 for a byte no sequence starts with.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

void append_code(std::vector<std::uint8_t>& out, std::uint16_t code) {
    out.push_back(static_cast<std::uint8_t>(code >> 8));
    out.push_back(static_cast<std::uint8_t>(code & 0xFF));
}

// Each run of glyphs between tokens fills whole cells: an odd glyph out is paired with a space.
void native_text_flush_glyph_pairs(Compilation& c, std::uint8_t space_cell) {
    for (std::size_t i = 0; i < c.pending_cells.size(); i += 2) {
        const std::uint8_t first = c.pending_cells[i];
        const std::uint8_t second = i + 1 < c.pending_cells.size() ? c.pending_cells[i + 1] : space_cell;
        c.pairs.push_back({c.output.size(), static_cast<std::uint16_t>(first << 8 | second)});
        c.output.push_back(0);
        c.output.push_back(0);
        ++c.cells;
    }
    c.pending_cells.clear();
}

}  // namespace text_compiler

using text_compiler::Compilation;
using text_compiler::native_text_flush_glyph_pairs;

std::optional<std::uint16_t> markup_code(std::string_view name) {
    for (const auto& markup : text_compiler::kMarkup) {
        if (markup.name == name)
            return markup.code;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> native_text_compile(std::string_view s, const LocalizationTextEntry& entry) {
    auto& tables = localization_tables();
    const auto space = tables.glyphs.find(std::string_view(" "));
    if (space == tables.glyphs.end())
        return std::nullopt;
    const std::uint8_t space_cell = space->second;

    Compilation c;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '{') {
            native_text_flush_glyph_pairs(c, space_cell);
            const std::size_t close = s.find('}', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            const std::string_view inner = s.substr(i + 1, close - i - 1);
            c.tokens.emplace_back(inner);
            const std::size_t colon = inner.find(':');
            const std::string_view name = inner.substr(0, colon);
            const auto code = markup_code(name);
            if (!code)
                return std::nullopt;
            text_compiler::append_code(c.output, *code);
            if (colon != std::string_view::npos) {
                const std::string_view argument = inner.substr(colon + 1);
                if (!text_compiler::takes_argument(name) || !text_compiler::is_argument(argument)) {
                    return std::nullopt;
                }
                c.output.insert(c.output.end(), argument.begin(), argument.end());
            }
            i = close + 1;
            continue;
        }
        const std::size_t length = text_compiler::sequence_length(static_cast<unsigned char>(s[i]));
        if (length == 0 || length > s.size() - i)
            return std::nullopt;
        const auto glyph = tables.glyphs.find(s.substr(i, length));
        if (glyph == tables.glyphs.end())
            return std::nullopt;
        c.pending_cells.push_back(glyph->second);
        i += length;
    }
    native_text_flush_glyph_pairs(c, space_cell);

    if (c.tokens != entry.controls)
        return std::nullopt;
    if (c.cells > entry.max_cells)
        return std::nullopt;
    if (c.output.size() + 2 > kMaxCompiledTextBytes)
        return std::nullopt;
    if (c.pairs.size() + tables.glyph_pairs.size() > kMaxGlyphPairs)
        return std::nullopt;

    // Every check has passed: only now does the shared pair table grow.
    for (const auto& record : c.pairs) {
        auto [it, added] =
            tables.glyph_pair_index.try_emplace(record.pair, static_cast<std::uint32_t>(tables.glyph_pairs.size()));
        if (added)
            tables.glyph_pairs.push_back(record.pair);
        const auto code = static_cast<std::uint16_t>(kFirstPairCode + it->second);
        c.output[record.offset] = static_cast<std::uint8_t>(code >> 8);
        c.output[record.offset + 1] = static_cast<std::uint8_t>(code & 0xFF);
    }
    // A game text that ends in a zero halfword ends in one after translation too.
    const auto& source = entry.source;
    if (source.size() >= 2 && source[source.size() - 1] == 0 && source[source.size() - 2] == 0) {
        c.output.push_back(0);
        c.output.push_back(0);
    }
    return std::move(c.output);
}

}  // namespace velm::localization
