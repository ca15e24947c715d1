// Byte strings of the sync protocol: plain ones, and secret ones (tokens, private keys,
// exported keys) whose memory is wiped whenever it is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vqsync {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

void wipe(void* data, std::size_t size);   // not optimised away

// Wipes every buffer it releases, including the old one when a vector grows.
template <class T>
struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept {
        wipe(p, n * sizeof(T));
        std::allocator<T>{}.deallocate(p, n);
    }
    template <class U>
    friend bool operator==(const WipingAllocator&, const WipingAllocator<U>&) { return true; }
};

using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class Out>
Out copyBytes(ByteView bytes) {
    return Out(bytes.begin(), bytes.end());
}

// Equal lengths and equal bytes, in time that depends only on the lengths.
bool constantTimeEquals(ByteView a, ByteView b);

// Cryptographically secure random bytes; fails only when the system generator does.
void fillRandom(std::span<std::uint8_t> out);

}  // namespace vqsync
