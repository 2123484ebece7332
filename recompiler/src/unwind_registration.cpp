// Telling the host's unwinder about placed code, and taking it back when the code goes.

#include <cstring>
#include <memory>

#include "platform/unwind_tables.h"
#include "recompiler/live_generator.h"
#include "unwind_data.h"

namespace mipsgen {

bool host_unwind_data(std::span<const FrameLayout> frames, std::uint32_t offset, UnwindData& data) {
#if defined(_WIN32)
    data = windows_unwind_data(frames, offset);
    return data.functions.size() == frames.size();
#else
    data = UnwindData{eh_frame_records(frames, offset), {}};
    return true;
#endif
}

// It keeps the pages its data lies on until the unwinder has let go of them.
struct UnwindRegistration {
    explicit UnwindRegistration(std::shared_ptr<const CodePages> pages) : pages(std::move(pages)) {}
    UnwindRegistration(const UnwindRegistration&) = delete;
    UnwindRegistration& operator=(const UnwindRegistration&) = delete;
    ~UnwindRegistration() { platform::remove_unwind_table(handle); }

    std::shared_ptr<const CodePages> pages;
#if defined(_WIN32)
    std::vector<platform::FunctionTableEntry> functions;
#endif
    void* handle = nullptr;
};

bool ExecutableCode::register_unwind_data(std::size_t code_size, std::uint32_t offset, const UnwindData& data) {
    auto registration = std::make_shared<UnwindRegistration>(pages_);
#if defined(_WIN32)
    for (const UnwindData::Function& function : data.functions)
        registration->functions.push_back({function.begin, function.end, function.unwind_info});
    registration->handle =
        platform::add_unwind_table(registration->functions.data(), static_cast<std::uint32_t>(data.functions.size()),
                                   reinterpret_cast<std::uintptr_t>(data_));
#else
    (void)data;
    registration->handle = platform::add_unwind_table(data_ + offset);
#endif
    if (registration->handle == nullptr)
        return false;
    unwind_ = std::move(registration);
    size_ = code_size;
    return true;
}

}  // namespace mipsgen
