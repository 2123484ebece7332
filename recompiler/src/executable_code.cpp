#include <utility>

#include "platform/virtual_memory.h"
#include "recompiler/live_generator.h"

namespace mipsgen {
namespace {

constexpr std::size_t kPage = 4096;

}  // namespace

ExecutableCode ExecutableCode::write(std::size_t size, const std::function<void(std::uint8_t*)>& fill) {
    ExecutableCode code;
    const std::size_t mapped = (size + kPage - 1) / kPage * kPage;
    if (mapped == 0)
        return code;
    void* pages = platform::reserve_address_space(mapped);
    if (pages == nullptr)
        return code;
    // Written while only writable, then switched to only executable.
    if (!platform::commit_read_write(pages, mapped)) {
        platform::release_address_space(pages, mapped);
        return code;
    }
    fill(static_cast<std::uint8_t*>(pages));
    if (!platform::protect_read_execute(pages, mapped)) {
        platform::release_address_space(pages, mapped);
        return code;
    }
    code.data_ = static_cast<std::uint8_t*>(pages);
    code.size_ = size;
    code.mapped_ = mapped;
    return code;
}

ExecutableCode::ExecutableCode(ExecutableCode&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

ExecutableCode& ExecutableCode::operator=(ExecutableCode&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

ExecutableCode::~ExecutableCode() { release(); }

void ExecutableCode::release() {
    if (data_ != nullptr)
        platform::release_address_space(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

}  // namespace mipsgen
