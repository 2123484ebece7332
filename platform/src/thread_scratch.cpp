#include "platform/thread_scratch.h"

#include <cstdlib>

#include <pthread.h>

namespace platform::thread_scratch_detail {

namespace {
// The key's destructor: the ending thread's objects, newest first. One that makes another object
// while it is destroyed puts it on a fresh list, which the key's next round destroys.
void destroy_list(void* first) {
    auto* entry = static_cast<Entry*>(first);
    while (entry != nullptr) {
        Entry* const next = entry->next;
        entry->destroy(entry);
        entry = next;
    }
}

pthread_key_t list_key() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        if (pthread_key_create(&made, destroy_list) != 0) {
            std::abort();
        }
        return made;
    }();
    return key;
}
}  // namespace

void adopt(Entry* entry) {
    const pthread_key_t key = list_key();
    entry->next = static_cast<Entry*>(pthread_getspecific(key));
    if (pthread_setspecific(key, entry) != 0) {
        std::abort();
    }
}

}  // namespace platform::thread_scratch_detail
