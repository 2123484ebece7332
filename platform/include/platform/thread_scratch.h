#pragma once

namespace platform {

namespace thread_scratch_detail {
// One object a thread made for itself, in the list of what that thread's end destroys.
struct Entry {
    Entry* next = nullptr;
    void (*destroy)(Entry*) = nullptr;
};

// Puts `entry` on the calling thread's list. The list is destroyed by a thread-specific key's
// destructor, which runs while the ending thread's storage still exists.
void adopt(Entry* entry);
}  // namespace thread_scratch_detail

// A per-thread object that is safe in every build: declared `thread_local ThreadScratch<T>`, it is
// a lone pointer (trivially destructible, constant-initialised), and the object it reaches lives on
// the heap from the thread's first get() to the thread's end. A `thread_local T` itself is not safe
// when T has a destructor: the Windows build destroys it after its emulated thread-local storage
// was freed, so every thread that ends frees it a second time. The main thread's object is left to
// the process's end. A use costs the thread-local access and one pointer check.
template <typename T>
class ThreadScratch {
public:
    constexpr ThreadScratch() = default;
    ThreadScratch(const ThreadScratch&) = delete;
    ThreadScratch& operator=(const ThreadScratch&) = delete;

    T& get() {
        if (object_ != nullptr) [[likely]] {
            return *object_;
        }
        return make();
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

private:
    struct Holder : thread_scratch_detail::Entry {
        T object{};
    };

    [[gnu::noinline]] T& make() {
        auto* holder = new Holder;
        holder->destroy = [](thread_scratch_detail::Entry* entry) { delete static_cast<Holder*>(entry); };
        thread_scratch_detail::adopt(holder);
        object_ = &holder->object;
        return *object_;
    }

    T* object_ = nullptr;
};

}  // namespace platform
