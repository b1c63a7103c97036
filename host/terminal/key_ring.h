// The newest keys, oldest first, in a fixed ring: a key pushed into a full ring
// pushes the oldest one out, as a keyboard buffer that must never block would.
#pragma once

#include <cstddef>

namespace host {

template <typename Key, size_t N>
class key_ring {
public:
    size_t size() const { return count_; }
    // The i-th oldest key kept (i < size()).
    const Key& operator[](size_t i) const { return keys_[(first_ + i) % N]; }
    void push(const Key& key) {
        if (count_ == N) drop(1);
        keys_[(first_ + count_) % N] = key;
        ++count_;
    }
    // Forgets the n oldest keys (n <= size()).
    void drop(size_t n) {
        first_ = (first_ + n) % N;
        count_ -= n;
    }

private:
    Key keys_[N] = {};
    size_t first_ = 0;
    size_t count_ = 0;
};

}  // namespace host
