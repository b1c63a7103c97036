// What compiled code calls on its own: block copies and fills, and the registration
// of static destructors, which a program ended by DOS never runs.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* to, const void* from, size_t n) {
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return to;
}

void* memmove(void* to, const void* from, size_t n) {
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    if (d <= s || d >= s + n) return memcpy(to, from, n);
    // Backwards, from the last byte.
    d += n - 1;
    s += n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return to;
}

void* memset(void* to, int value, size_t n) {
    char* d = static_cast<char*>(to);
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
    return to;
}

int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void* __dso_handle = nullptr;

}

// 64-bit shifts, which code optimised for size calls rather than inlines.
extern "C" {

long long __ashldi3(long long value, int shift) {
    unsigned long long v = static_cast<unsigned long long>(value);
    uint32_t low = uint32_t(v), high = uint32_t(v >> 32);
    if (shift >= 32) return static_cast<long long>(static_cast<unsigned long long>(low << (shift - 32)) << 32);
    if (shift == 0) return value;
    high = (high << shift) | (low >> (32 - shift));
    low <<= shift;
    return static_cast<long long>(static_cast<unsigned long long>(high) << 32 | low);
}

unsigned long long __lshrdi3(unsigned long long value, int shift) {
    uint32_t low = uint32_t(value), high = uint32_t(value >> 32);
    if (shift >= 32) return high >> (shift - 32);
    if (shift == 0) return value;
    low = (low >> shift) | (high << (32 - shift));
    high >>= shift;
    return static_cast<unsigned long long>(high) << 32 | low;
}

}
