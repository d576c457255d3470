/*
 * Forwards writes to the inner store and calls the hook once they have succeeded, using depth_ to
 * hold it back while a batch is open.
 */
#include "platform/store/CommitHookStore.h"

namespace engine {

template <class Write>
void CommitHookStore::Committing(Write&& write) {
    // An exception here skips the hook.
    write();
    if (depth_ == 0 && committed_) committed_();
}

void CommitHookStore::SetInt(std::string_view key, int32_t value) {
    Committing([&] { inner_->SetInt(key, value); });
}

void CommitHookStore::SetString(std::string_view key, std::string_view value) {
    Committing([&] { inner_->SetString(key, value); });
}

void CommitHookStore::DeleteKey(std::string_view key) {
    Committing([&] { inner_->DeleteKey(key); });
}

void CommitHookStore::DeleteAll() {
    Committing([&] { inner_->DeleteAll(); });
}

void CommitHookStore::Batch(const std::function<void()>& fn) {
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        // Lowers the depth on an exception too; otherwise later writes would never be announced.
        ~Depth() { --d; }
    };
    {
        // This scope ends before the test below, so the outermost batch sees 0 there and a nested
        // one at least 1.
        Depth open(depth_);
        inner_->Batch(fn);
    }
    if (depth_ == 0 && committed_) committed_();
}

}  // namespace engine
