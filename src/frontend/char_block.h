// Sixteen source characters at a time, for the scanners' inner loops: where a name or
// a run of blanks ends is found from a bit mask of one block instead of a test and a
// branch for every character. The source buffer's slack makes a load at any point up
// to Limit safe; the caller ignores what lies past Limit.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tuko {

constexpr unsigned CharBlockSize = 16;

#if defined(__SSE2__)

inline __m128i LoadBlock(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Bytes from lo to hi; the sign flip makes the signed compares of SSE2 unsigned ones.
inline __m128i InRange(__m128i v, uint8_t lo, uint8_t hi) {
  const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(char(lo)));
  const __m128i flip = _mm_set1_epi8(char(0x80));
  return _mm_cmplt_epi8(_mm_xor_si128(shifted, flip),
                        _mm_set1_epi8(char(0x80 + (hi - lo) + 1)));
}

// Bit i is set when p[i] is a letter, a digit or "_".
inline unsigned NameCharMask(const uint8_t* p) {
  const __m128i v = LoadBlock(p);
  const __m128i letter = InRange(_mm_and_si128(v, _mm_set1_epi8(char(0xDF))), 'A', 'Z');
  const __m128i digit = InRange(v, '0', '9');
  const __m128i low = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
  return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), low)));
}

// Bit i is set when p[i] is a blank or control character other than CR.
inline unsigned BlankMask(const uint8_t* p) {
  const __m128i v = LoadBlock(p);
  const __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(32)), v);
  const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
  return unsigned(_mm_movemask_epi8(_mm_andnot_si128(cr, blank)));
}

// The first n characters of the blocks at a and b are the same.
inline bool SameStart(const char* a, const char* b, unsigned n) {
  const __m128i equal = _mm_cmpeq_epi8(LoadBlock(reinterpret_cast<const uint8_t*>(a)),
                                       LoadBlock(reinterpret_cast<const uint8_t*>(b)));
  const unsigned wanted = (1u << n) - 1;
  return (unsigned(_mm_movemask_epi8(equal)) & wanted) == wanted;
}

// The sixteen characters at p, a to z made upper case, into out.
inline void StoreUpper(const uint8_t* p, char* out) {
  const __m128i v = LoadBlock(p);
  const __m128i lower = InRange(v, 'a', 'z');
  const __m128i upper = _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(32)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), upper);
}

#else

inline bool IsNameChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_';
}

inline unsigned NameCharMask(const uint8_t* p) {
  unsigned mask = 0;
  for (unsigned i = 0; i < CharBlockSize; ++i) mask |= unsigned(IsNameChar(p[i])) << i;
  return mask;
}

inline unsigned BlankMask(const uint8_t* p) {
  unsigned mask = 0;
  for (unsigned i = 0; i < CharBlockSize; ++i)
    mask |= unsigned(p[i] <= 32 && p[i] != '\r') << i;
  return mask;
}

inline bool SameStart(const char* a, const char* b, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

inline void StoreUpper(const uint8_t* p, char* out) {
  for (unsigned i = 0; i < CharBlockSize; ++i)
    out[i] = char(p[i] >= 'a' && p[i] <= 'z' ? p[i] - 32 : p[i]);
}

#endif

// How many characters of the block a mask marks before the first it does not mark;
// CharBlockSize when it marks them all.
inline unsigned LeadingRun(unsigned mask) {
  return unsigned(__builtin_ctz(~mask | (1u << CharBlockSize)));
}

}  // namespace tuko
