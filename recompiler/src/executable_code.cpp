#include <algorithm>

#include "platform/virtual_memory.h"
#include "recompiler/live_generator.h"

namespace mipsgen {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kBodyAlignment = 64;

std::size_t whole_pages(std::size_t size) { return (size + kPage - 1) / kPage * kPage; }

}  // namespace

// One mapping: readable and writable until sealed, then readable and executable.
struct CodePages {
    static std::shared_ptr<CodePages> map(std::size_t size) {
        void* base = platform::reserve_address_space(size);
        if (base == nullptr)
            return nullptr;
        if (!platform::commit_read_write(base, size)) {
            platform::release_address_space(base, size);
            return nullptr;
        }
        return std::make_shared<CodePages>(static_cast<std::uint8_t*>(base), size);
    }
    CodePages(std::uint8_t* base, std::size_t size) : base(base), size(size) {}
    CodePages(const CodePages&) = delete;
    CodePages& operator=(const CodePages&) = delete;
    ~CodePages() { platform::release_address_space(base, size); }

    std::uint8_t* const base;
    const std::size_t size;
};

ExecutableCode CodeArena::write(std::size_t size, const std::function<void(std::uint8_t*)>& fill) {
    if (size == 0)
        return {};
    used_ = (used_ + kBodyAlignment - 1) / kBodyAlignment * kBodyAlignment;
    if (unsealed_.empty() || used_ + size > unsealed_.back()->size) {
        std::shared_ptr<CodePages> pages = CodePages::map(whole_pages(std::max(mapping_size_, size)));
        if (!pages)
            return {};
        unsealed_.push_back(std::move(pages));
        used_ = 0;
    }
    std::uint8_t* start = unsealed_.back()->base + used_;
    fill(start);
    used_ += size;
    ExecutableCode code;
    code.pages_ = unsealed_.back();
    code.data_ = start;
    code.size_ = size;
    return code;
}

bool CodeArena::seal() {
    bool sealed = true;
    for (const auto& pages : unsealed_)
        sealed = platform::protect_read_execute(pages->base, pages->size) && sealed;
    unsealed_.clear();
    used_ = 0;
    return sealed;
}

ExecutableCode ExecutableCode::write(std::size_t size, const std::function<void(std::uint8_t*)>& fill) {
    CodeArena own(size);
    ExecutableCode code = own.write(size, fill);
    return own.seal() ? code : ExecutableCode{};
}

}  // namespace mipsgen
