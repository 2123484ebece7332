#include "qemu_fixture.h"

#include <fstream>
#include <iterator>

namespace velm_test {
namespace {

constexpr char kMagic[8] = {'V', 'E', 'L', 'M', 'Q', 'E', 'M', 'U'};

void put_word(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(word >> shift));
}

void put_bytes(std::vector<uint8_t>& out, const void* data, std::size_t size) {
    put_word(out, static_cast<uint32_t>(size));
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Reads little-endian words and sized byte strings, each checked against what is left.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool word(uint32_t& value) {
        if (bytes_.size() - at_ < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t{bytes_[at_ + i]} << (8 * i);
        at_ += 4;
        return true;
    }
    template <typename Bytes>
    bool sized(Bytes& out) {
        uint32_t size = 0;
        if (!word(size) || bytes_.size() - at_ < size)
            return false;
        out.assign(bytes_.begin() + at_, bytes_.begin() + at_ + size);
        at_ += size;
        return true;
    }
    bool skip_magic() {
        if (bytes_.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), bytes_.begin()))
            return false;
        at_ = sizeof kMagic;
        return true;
    }
    bool at_end() const { return at_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

bool write_qemu_fixture(const std::filesystem::path& path, const QemuFixture& fixture) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put_word(out, fixture.program.base_vram);
    put_bytes(out, fixture.program.image.data(), fixture.program.image.size());
    put_word(out, static_cast<uint32_t>(fixture.program.functions.size()));
    for (const auto& [name, symbol] : fixture.program.functions) {
        put_bytes(out, name.data(), name.size());
        put_word(out, symbol.vram);
        put_word(out, symbol.size);
    }
    put_word(out, static_cast<uint32_t>(fixture.program.objects.size()));
    for (const auto& [name, address] : fixture.program.objects) {
        put_bytes(out, name.data(), name.size());
        put_word(out, address);
    }
    put_bytes(out, fixture.qemu_output.data(), fixture.qemu_output.size());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool read_qemu_fixture(const std::filesystem::path& path, QemuFixture& fixture, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path.string();
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Reader in(bytes);
    fixture = QemuFixture{};
    uint32_t count = 0;
    error = path.string() + " is damaged";
    if (!in.skip_magic() || !in.word(fixture.program.base_vram) || !in.sized(fixture.program.image) || !in.word(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        MipsProgram::Symbol symbol;
        if (!in.sized(name) || !in.word(symbol.vram) || !in.word(symbol.size))
            return false;
        fixture.program.functions[name] = symbol;
    }
    if (!in.word(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        uint32_t address = 0;
        if (!in.sized(name) || !in.word(address))
            return false;
        fixture.program.objects[name] = address;
    }
    if (!in.sized(fixture.qemu_output) || !in.at_end())
        return false;
    error.clear();
    return true;
}

}  // namespace velm_test
