#pragma once
// Whether a sanitizer's allocator owns the heap in this build (AddressSanitizer,
// MemorySanitizer or ThreadSanitizer, detected from the compiler). Code that
// pools or tunes memory itself steps aside then, so the sanitizer sees every
// block.

namespace ff {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedHeap = true;
#else
inline constexpr bool kSanitizedHeap = false;
#endif
#else
inline constexpr bool kSanitizedHeap = false;
#endif

}  // namespace ff
