#pragma once
// Code mods' symbol files ("mod_syms.bin") written table by table, for tests of the reader and of
// code-mod loading.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Builds symbol files table by table; counts in the header follow what was added unless forced.
class SymbolFileBuilder {
public:
    struct Section {
        std::uint32_t flags = 3, rom_offset = 0, vram = 0x80800000, size = 0, bss = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> functions;  // offset, size
        std::vector<std::array<std::uint32_t, 4>> relocations;
    };

    std::uint32_t string(const std::string& text) {
        const auto start = static_cast<std::uint32_t>(strings_.size());
        strings_ += text;
        return start;
    }
    SymbolFileBuilder& section(Section s) {
        sections_.push_back(std::move(s));
        return *this;
    }
    SymbolFileBuilder& dependency(const std::string& name) {
        return record(dependencies_, {0, string(name), size(name)});
    }
    SymbolFileBuilder& import(const std::string& name, std::uint32_t dep) {
        return record(imports_, {string(name), size(name), dep});
    }
    SymbolFileBuilder& dependency_event(const std::string& name, std::uint32_t dep) {
        return record(dependency_events_, {string(name), size(name), dep});
    }
    SymbolFileBuilder& export_(std::uint32_t function, const std::string& name) {
        return record(exports_, {function, string(name), size(name)});
    }
    SymbolFileBuilder& callback(std::uint32_t event, std::uint32_t function) {
        return record(callbacks_, {event, function});
    }
    SymbolFileBuilder& event(const std::string& name) { return record(events_, {string(name), size(name)}); }
    SymbolFileBuilder& hook(std::uint32_t function, std::uint32_t vrom, std::uint32_t vram, std::uint32_t flags) {
        return record(hooks_, {function, vrom, vram, flags});
    }
    SymbolFileBuilder& replacement(std::uint32_t function, std::uint32_t vrom, std::uint32_t vram,
                                   std::uint32_t flags) {
        return record(replacements_, {function, vrom, vram, flags});
    }
    SymbolFileBuilder& version(std::uint32_t v) {
        version_ = v;
        return *this;
    }
    SymbolFileBuilder& string_size_override(std::uint32_t size) {
        string_size_override_ = size;
        return *this;
    }

    std::vector<std::uint8_t> build() {
        while (strings_.size() % 4 != 0)
            strings_ += '\0';
        std::vector<std::uint8_t> out = {'N', '6', '4', 'R', 'S', 'Y', 'M', 'S'};
        for (std::uint32_t v :
             {version_, count(sections_), count(dependencies_), count(imports_), count(dependency_events_),
              count(replacements_), count(exports_), count(callbacks_), count(events_), count(hooks_),
              string_size_override_ ? string_size_override_ : count(strings_)}) {
            word(out, v);
        }
        out.insert(out.end(), strings_.begin(), strings_.end());
        for (const Section& s : sections_) {
            for (std::uint32_t v :
                 {s.flags, s.rom_offset, s.vram, s.size, s.bss, count(s.functions), count(s.relocations)}) {
                word(out, v);
            }
            for (const auto& [offset, length] : s.functions) {
                word(out, offset);
                word(out, length);
            }
            for (const auto& r : s.relocations) {
                for (std::uint32_t v : r)
                    word(out, v);
            }
        }
        for (const auto* table : {&dependencies_, &imports_, &dependency_events_, &replacements_, &exports_,
                                  &callbacks_, &events_, &hooks_}) {
            for (const auto& r : *table) {
                for (std::uint32_t v : r)
                    word(out, v);
            }
        }
        return out;
    }

private:
    using Records = std::vector<std::vector<std::uint32_t>>;
    static std::uint32_t size(const std::string& s) { return static_cast<std::uint32_t>(s.size()); }
    template <typename T>
    static std::uint32_t count(const T& c) {
        return static_cast<std::uint32_t>(c.size());
    }
    SymbolFileBuilder& record(Records& table, std::vector<std::uint32_t> fields) {
        table.push_back(std::move(fields));
        return *this;
    }
    static void word(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::uint32_t version_ = 1;
    std::uint32_t string_size_override_ = 0;
    std::string strings_;
    std::vector<Section> sections_;
    Records dependencies_, imports_, dependency_events_, replacements_, exports_, callbacks_, events_, hooks_;
};

}  // namespace test_support
