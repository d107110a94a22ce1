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

struct CharBlock {
  __m128i v;
};

inline CharBlock LoadBlock(const void* p) {
  return {_mm_loadu_si128(static_cast<const __m128i*>(p))};
}
inline void StoreBlock(CharBlock block, void* out) {
  _mm_storeu_si128(static_cast<__m128i*>(out), block.v);
}

// Bytes from lo to hi; the sign flip makes the signed compares of SSE2 unsigned ones.
inline __m128i InRange(__m128i v, uint8_t lo, uint8_t hi) {
  const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(char(lo)));
  const __m128i flip = _mm_set1_epi8(char(0x80));
  return _mm_cmplt_epi8(_mm_xor_si128(shifted, flip),
                        _mm_set1_epi8(char(0x80 + (hi - lo) + 1)));
}

inline unsigned Mask(__m128i v) { return unsigned(_mm_movemask_epi8(v)); }

// Bit i is set when p[i] is a letter, a digit or "_".
inline unsigned NameCharMask(const uint8_t* p) {
  const __m128i v = LoadBlock(p).v;
  const __m128i letter = InRange(_mm_and_si128(v, _mm_set1_epi8(char(0xDF))), 'A', 'Z');
  const __m128i digit = InRange(v, '0', '9');
  const __m128i low = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
  return Mask(_mm_or_si128(_mm_or_si128(letter, digit), low));
}

// Bit i is set when p[i] is one of the characters given.
template <typename... Chars>
inline unsigned CharMask(const uint8_t* p, Chars... chars) {
  const __m128i v = LoadBlock(p).v;
  __m128i any = _mm_setzero_si128();
  ((any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(chars))))), ...);
  return Mask(any);
}

// Bit i is set when p[i] is a blank or control character other than CR.
inline unsigned BlankMask(const uint8_t* p) {
  const __m128i v = LoadBlock(p).v;
  const __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(32)), v);
  const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
  return Mask(_mm_andnot_si128(cr, blank));
}

// The first n characters of two blocks are the same.
inline bool SameStart(CharBlock a, CharBlock b, unsigned n) {
  const unsigned wanted = (1u << n) - 1;
  return (Mask(_mm_cmpeq_epi8(a.v, b.v)) & wanted) == wanted;
}

// The sixteen characters at p, a to z made upper case.
inline CharBlock UpperBlock(const uint8_t* p) {
  const __m128i v = LoadBlock(p).v;
  const __m128i lower = InRange(v, 'a', 'z');
  return {_mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(32)))};
}

// A name as a block: its first character, then the fifteen characters at p, a to z
// made upper case. Made in a register, so a lookup that follows need not read back
// what was just stored.
inline CharBlock UpperName(uint8_t first, const uint8_t* p) {
  return {_mm_or_si128(_mm_slli_si128(UpperBlock(p).v, 1), _mm_cvtsi32_si128(first))};
}

// The first eight characters, the first in the low byte.
inline uint64_t LowEight(CharBlock block) { return uint64_t(_mm_cvtsi128_si64(block.v)); }

#else

struct CharBlock {
  uint8_t b[CharBlockSize];
};

inline CharBlock LoadBlock(const void* p) {
  CharBlock block;
  for (unsigned i = 0; i < CharBlockSize; ++i) block.b[i] = static_cast<const uint8_t*>(p)[i];
  return block;
}
inline void StoreBlock(CharBlock block, void* out) {
  for (unsigned i = 0; i < CharBlockSize; ++i) static_cast<uint8_t*>(out)[i] = block.b[i];
}

inline bool IsNameChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_';
}

inline unsigned NameCharMask(const uint8_t* p) {
  unsigned mask = 0;
  for (unsigned i = 0; i < CharBlockSize; ++i) mask |= unsigned(IsNameChar(p[i])) << i;
  return mask;
}

template <typename... Chars>
inline unsigned CharMask(const uint8_t* p, Chars... chars) {
  unsigned mask = 0;
  for (unsigned i = 0; i < CharBlockSize; ++i)
    mask |= unsigned(((p[i] == uint8_t(chars)) || ...)) << i;
  return mask;
}

inline unsigned BlankMask(const uint8_t* p) {
  unsigned mask = 0;
  for (unsigned i = 0; i < CharBlockSize; ++i)
    mask |= unsigned(p[i] <= 32 && p[i] != '\r') << i;
  return mask;
}

inline bool SameStart(CharBlock a, CharBlock b, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    if (a.b[i] != b.b[i]) return false;
  return true;
}

inline CharBlock UpperBlock(const uint8_t* p) {
  CharBlock block;
  for (unsigned i = 0; i < CharBlockSize; ++i)
    block.b[i] = uint8_t(p[i] >= 'a' && p[i] <= 'z' ? p[i] - 32 : p[i]);
  return block;
}

inline CharBlock UpperName(uint8_t first, const uint8_t* p) {
  CharBlock block;
  block.b[0] = first;
  for (unsigned i = 1; i < CharBlockSize; ++i)
    block.b[i] = uint8_t(p[i - 1] >= 'a' && p[i - 1] <= 'z' ? p[i - 1] - 32 : p[i - 1]);
  return block;
}

inline uint64_t LowEight(CharBlock block) {
  uint64_t v = 0;
  for (unsigned i = 0; i < 8; ++i) v |= uint64_t(block.b[i]) << 8 * i;
  return v;
}

#endif

// How many characters of the block a mask marks before the first it does not mark;
// CharBlockSize when it marks them all.
inline unsigned LeadingRun(unsigned mask) {
  return unsigned(__builtin_ctz(~mask | (1u << CharBlockSize)));
}

}  // namespace tuko
