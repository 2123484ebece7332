#pragma once
// The fixed-depth stacks of the console's state: never empty, pushes past the depth are skipped and
// pops never drop the last entry.

#include <array>
#include <cstddef>

namespace Prism {

template <typename T, std::size_t Depth>
class SaturatingStack {
public:
    T& top() { return entries_[size_ - 1]; }
    const T& top() const { return entries_[size_ - 1]; }
    std::size_t size() const { return size_; }

    bool push() {
        if (size_ >= Depth) {
            return false;
        }
        entries_[size_] = entries_[size_ - 1];
        ++size_;
        return true;
    }
    bool pop() {
        if (size_ <= 1) {
            return false;
        }
        --size_;
        return true;
    }
    void reset(const T& value) {
        size_ = 1;
        entries_[0] = value;
    }

private:
    std::array<T, Depth> entries_{};
    std::size_t size_ = 1;
};

}  // namespace Prism
