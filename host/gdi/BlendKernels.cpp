// Source-over row kernels: the scalar reference and its SSE2 and AVX2 versions. The vector
// versions compute each channel in a 16-bit lane with the same rounding as the scalar one,
// (x * a + 128 + ((x * a + 128) >> 8)) >> 8, or, for a constant alpha under AVX2, with one
// rounding multiply whose factor is chosen to give the same result for every byte value; they
// saturate the sum while packing back to bytes, so all three give the same bits. AVX2 is
// compiled for the few functions marked with its target attribute only and chosen when the
// processor reports it.
#include "host/gdi/BlendKernels.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KX_BLEND_X86 1
#endif

namespace vcl {
namespace {

// ---- scalar ----------------------------------------------------------------------------------

// The four bytes of a pixel in 16-bit lanes (0x00AA00GG00RR00BB), so one multiplication
// scales all of them, and back.
inline std::uint64_t Spread(std::uint32_t v) {
  return (std::uint64_t(v & 0xFF00FF00u) << 24) | (v & 0x00FF00FFu);
}
inline std::uint32_t Pack(std::uint64_t x) {
  return std::uint32_t(x & 0x00FF00FFu) | std::uint32_t((x >> 24) & 0xFF00FF00u);
}
constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;

// Each lane times a (0..255) divided by 255, rounded to nearest: exact for products up to
// 255 * 255 via (x + 128 + ((x + 128) >> 8)) >> 8.
inline std::uint64_t ScaleSpread(std::uint64_t x, std::uint32_t a) {
  x = x * a + 0x0080008000800080ull;
  return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Source over destination for a premultiplied source (spread); lane sums saturate at 255.
inline std::uint32_t Over(std::uint64_t s, std::uint32_t d) {
  std::uint64_t sum = s + ScaleSpread(Spread(d), 255 - std::uint32_t(s >> 48));
  std::uint64_t over = sum & 0x0100010001000100ull;
  return Pack((sum | (over - (over >> 8))) & kLanes);
}

template <bool PerPixel, bool Constant>
void ScalarRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t sca) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t px = s[i];
    if constexpr (!PerPixel) px |= 0xFF000000u;
    if constexpr (!Constant) {
      if (px >= 0xFF000000u) {
        d[i] = px;
        continue;
      }
    }
    std::uint64_t sp = Spread(px);
    if constexpr (Constant) sp = ScaleSpread(sp, sca);
    if (sp != 0) d[i] = Over(sp, d[i]);
  }
}

void ScalarColorize(std::uint32_t* row, int n, std::uint32_t rgb) {
  const std::uint32_t c[4] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 255};
  for (int i = 0; i < n; ++i) {
    std::uint32_t a = (row[i] >> 16) & 0xFF, out = 0;
    for (int k = 0; k < 4; ++k) out |= ((c[k] * a + 127) / 255) << (8 * k);
    row[i] = out;
  }
}

// The multiplier k for which (x * k + 16384) >> 15, the rounding multiply of 16-bit lanes,
// equals round(x * a / 255) for every x in 0..255: the lowest k in the range every x allows
// (the range is never empty, which the table's construction checks at compile time).
constexpr std::array<std::int16_t, 256> MakeConstantScales() {
  std::array<std::int16_t, 256> k{};
  for (std::uint32_t a = 0; a < 256; ++a) {
    std::int64_t lo = 0, hi = 32767;
    for (std::int64_t x = 1; x < 256; ++x) {
      const std::int64_t r = (2 * x * a + 255) / 510;  // round(x * a / 255), never halfway
      lo = std::max(lo, (r * 32768 - 16384 + x - 1) / x);
      hi = std::min(hi, ((r + 1) * 32768 - 16385) / x);
    }
    if (lo > hi) throw "no rounding multiplier for this alpha";
    k[a] = std::int16_t(lo);
  }
  return k;
}
constexpr std::array<std::int16_t, 256> kConstantScales = MakeConstantScales();

[[maybe_unused]] inline std::int16_t ConstantScale(std::uint32_t a) { return kConstantScales[a & 0xFF]; }

using RowFn = void (*)(std::uint32_t*, const std::uint32_t*, int, std::uint32_t);

using ColorizeFn = void (*)(std::uint32_t*, int, std::uint32_t);

struct KernelSet {
  RowFn PerPixel, PerPixelConstant, Opaque, OpaqueConstant;
  ColorizeFn Colorize;
};

constexpr KernelSet kScalar{ScalarRow<true, false>, ScalarRow<true, true>, ScalarRow<false, false>,
                            ScalarRow<false, true>, ScalarColorize};

#ifdef KX_BLEND_X86
// ---- SSE2 (the x86-64 baseline) -------------------------------------------------------------

// round(x * a / 255) in 16-bit lanes: t = x * a + 128, then (t + (t >> 8)) >> 8, which for
// t < 65536 is the high half of t * 257.
inline __m128i Scale16(__m128i x, __m128i a) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Four pixels of source (already made opaque as the mode says) over four of d. The sum of the
// source and the scaled destination saturates at 255 per byte, as the scalar lanes do.
// An opaque source scaled by a constant alpha has that alpha (round(255 * a / 255) is a), so
// its inverse is the same for every pixel: `inv16` (255 - a in every lane), used when
// SameInverse.
template <bool Constant, bool SameInverse = false>
inline __m128i Over4(__m128i src, __m128i dst, __m128i sca, __m128i inv16 = __m128i{}) {
  const __m128i zero = _mm_setzero_si128();
  if constexpr (Constant) {
    __m128i slo = Scale16(_mm_unpacklo_epi8(src, zero), sca);
    __m128i shi = Scale16(_mm_unpackhi_epi8(src, zero), sca);
    src = _mm_packus_epi16(slo, shi);
  }
  __m128i ilo = inv16, ihi = inv16;
  if constexpr (!SameInverse) {
    // 255 - alpha of each pixel, spread over its four lanes.
    __m128i inv = _mm_srli_epi32(_mm_xor_si128(src, _mm_set1_epi32(-1)), 24);
    inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    ilo = _mm_shuffle_epi32(inv, 0x50);
    ihi = _mm_shuffle_epi32(inv, 0xFA);
  }
  __m128i dlo = Scale16(_mm_unpacklo_epi8(dst, zero), ilo);
  __m128i dhi = Scale16(_mm_unpackhi_epi8(dst, zero), ihi);
  return _mm_adds_epu8(src, _mm_packus_epi16(dlo, dhi));
}

// A per-pixel source under a constant alpha, scaled where it lies: the even bytes of each
// pixel (blue, red) and the odd ones (green, alpha) each sit in the 16-bit lanes of their own
// register (a mask and a shift instead of unpacking), the scaled alpha is copied over both
// lanes of its pixel's words for the destination's share, and the scaled halves are merged
// back into bytes for the saturating sum. Same rounding and the same bits as Over4<true>.
inline __m128i OverScaled4(__m128i src, __m128i dst, __m128i sca) {
  const __m128i lanes = _mm_set1_epi16(255);
  __m128i se = Scale16(_mm_and_si128(src, lanes), sca);
  __m128i so = Scale16(_mm_srli_epi16(src, 8), sca);
  __m128i inv = _mm_sub_epi16(lanes, _mm_shufflehi_epi16(_mm_shufflelo_epi16(so, 0xF5), 0xF5));
  __m128i de = Scale16(_mm_and_si128(dst, lanes), inv);
  __m128i dd = Scale16(_mm_srli_epi16(dst, 8), inv);
  return _mm_adds_epu8(_mm_or_si128(se, _mm_slli_epi16(so, 8)), _mm_or_si128(de, _mm_slli_epi16(dd, 8)));
}

template <bool PerPixel, bool Constant>
void Sse2Row(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t sca) {
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  const __m128i a16 = _mm_set1_epi16(short(sca));
  const __m128i inv16 = _mm_set1_epi16(short(255 - sca));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if constexpr (!PerPixel) src = _mm_or_si128(src, alpha);
    if constexpr (PerPixel) {
      // Fully transparent run: nothing to do.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;
    }
    if constexpr (!Constant) {
      // Opaque run: the source replaces the destination.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alpha), alpha)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
        continue;
      }
    }
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i out;
    if constexpr (PerPixel && Constant) out = OverScaled4(src, dst, a16);
    else out = Over4<Constant, !PerPixel && Constant>(src, dst, a16, inv16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  ScalarRow<PerPixel, Constant>(d + i, s + i, n - i, sca);
}

// floor(y / 255) for y < 65536 is (y * 0x8081) >> 23: the high half of the product, >> 7.
inline __m128i Div255(__m128i y) { return _mm_srli_epi16(_mm_mulhi_epu16(y, _mm_set1_epi16(short(0x8081))), 7); }

// Each pixel's red byte, spread over its four 16-bit lanes.
inline __m128i RedLanes(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xAA), 0xAA); }

void Sse2Colorize(std::uint32_t* row, int n, std::uint32_t rgb) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(rgb | 0xFF000000u)), zero);
  const __m128i half = _mm_set1_epi16(127);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    __m128i lo = RedLanes(_mm_unpacklo_epi8(px, zero)), hi = RedLanes(_mm_unpackhi_epi8(px, zero));
    lo = Div255(_mm_add_epi16(_mm_mullo_epi16(lo, c), half));
    hi = Div255(_mm_add_epi16(_mm_mullo_epi16(hi, c), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
  }
  ScalarColorize(row + i, n - i, rgb);
}

constexpr KernelSet kSse2{Sse2Row<true, false>, Sse2Row<true, true>, Sse2Row<false, false>,
                          Sse2Row<false, true>, Sse2Colorize};

// ---- AVX2 (run-time choice) -----------------------------------------------------------------

#define KX_AVX2 __attribute__((target("avx2")))

KX_AVX2 inline __m256i Scale16x(__m256i x, __m256i a) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Eight pixels of a per-pixel source over d. Unpacking and packing both work within 128-bit
// halves, so the pixel order is kept; the inverted alpha is spread over each pixel's lanes by
// one byte shuffle per half.
KX_AVX2 inline __m256i Over8(__m256i src, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i loMask = _mm256_setr_epi8(3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128,
                                          3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128);
  const __m256i hiMask = _mm256_setr_epi8(11, -128, 11, -128, 11, -128, 11, -128, 15, -128, 15, -128, 15, -128, 15, -128,
                                          11, -128, 11, -128, 11, -128, 11, -128, 15, -128, 15, -128, 15, -128, 15, -128);
  __m256i inv = _mm256_xor_si256(src, _mm256_set1_epi32(-1));
  __m256i dlo = Scale16x(_mm256_unpacklo_epi8(dst, zero), _mm256_shuffle_epi8(inv, loMask));
  __m256i dhi = Scale16x(_mm256_unpackhi_epi8(dst, zero), _mm256_shuffle_epi8(inv, hiMask));
  return _mm256_adds_epu8(src, _mm256_packus_epi16(dlo, dhi));
}

// The multiplier of _mm256_mulhrs_epi16 that scales by a constant alpha in one instruction:
// (x * k + 16384) >> 15 equals round(x * a / 255) for every x in 0..255 (see ConstantScale).
KX_AVX2 inline __m256i ConstantScaler(std::uint32_t a) { return _mm256_set1_epi16(short(ConstantScale(a))); }

// Eight pixels of a per-pixel source under a constant alpha. The even bytes of each pixel
// (blue, red) and the odd ones (green, alpha) each sit in the 16-bit lanes of their own
// register (a mask and a shift instead of unpacking). The source is scaled by the constant in
// one rounding multiply per register (`k`, see ConstantScaler); the scaled alpha, copied over
// both lanes of its pixel's words, gives the destination's share. The sums are saturated and
// put back in byte order by one pack and one byte shuffle. Same bits as the scalar version.
KX_AVX2 inline __m256i OverScaled8(__m256i src, __m256i dst, __m256i k) {
  const __m256i lanes = _mm256_set1_epi16(255);
  // The scaled alpha (the low byte of each pixel's second word of the odd bytes) into both
  // lanes of its pixel's words.
  const __m256i alphaLanes = _mm256_setr_epi8(2, -128, 2, -128, 6, -128, 6, -128, 10, -128, 10, -128, 14, -128, 14, -128,
                                              2, -128, 2, -128, 6, -128, 6, -128, 10, -128, 10, -128, 14, -128, 14, -128);
  // After packing, each 128-bit half holds the eight even bytes and then the eight odd ones.
  const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,
                                              0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  __m256i se = _mm256_mulhrs_epi16(_mm256_and_si256(src, lanes), k);
  __m256i so = _mm256_mulhrs_epi16(_mm256_srli_epi16(src, 8), k);
  __m256i inv = _mm256_sub_epi16(lanes, _mm256_shuffle_epi8(so, alphaLanes));
  __m256i e = _mm256_add_epi16(se, Scale16x(_mm256_and_si256(dst, lanes), inv));
  __m256i o = _mm256_add_epi16(so, Scale16x(_mm256_srli_epi16(dst, 8), inv));
  return _mm256_shuffle_epi8(_mm256_packus_epi16(e, o), interleave);
}

// An opaque source under a constant alpha: the source's share and the destination's are both
// constant, so each is one rounding multiply (`ks` for the alpha, `kd` for 255 minus it).
KX_AVX2 inline __m256i OverConstant8(__m256i src, __m256i dst, __m256i ks, __m256i kd) {
  const __m256i lanes = _mm256_set1_epi16(255);
  const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,
                                              0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  __m256i e = _mm256_add_epi16(_mm256_mulhrs_epi16(_mm256_and_si256(src, lanes), ks),
                               _mm256_mulhrs_epi16(_mm256_and_si256(dst, lanes), kd));
  __m256i o = _mm256_add_epi16(_mm256_mulhrs_epi16(_mm256_srli_epi16(src, 8), ks),
                               _mm256_mulhrs_epi16(_mm256_srli_epi16(dst, 8), kd));
  return _mm256_shuffle_epi8(_mm256_packus_epi16(e, o), interleave);
}

// Eight pixels blended as the mode says (the source already made opaque for the Opaque modes).
template <bool PerPixel, bool Constant>
KX_AVX2 inline __m256i Blend8(__m256i src, __m256i dst, __m256i ks, __m256i kd) {
  if constexpr (!Constant) return Over8(src, dst);
  else if constexpr (PerPixel) return OverScaled8(src, dst, ks);
  else return OverConstant8(src, dst, ks, kd);
}

template <bool PerPixel, bool Constant>
KX_AVX2 void Avx2Row(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t sca) {
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i ks = ConstantScaler(sca), kd = ConstantScaler(255 - sca);
  int i = 0;
  if constexpr (Constant) {
    // Four blocks at a time: their chains are independent and interleave. A transparent run
    // (all four blocks) is skipped; under a constant alpha no source replaces the destination.
    for (; i + 32 <= n; i += 32) {
      __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8));
      __m256i s2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
      __m256i s3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 24));
      if constexpr (PerPixel) {
        __m256i any = _mm256_or_si256(_mm256_or_si256(s0, s1), _mm256_or_si256(s2, s3));
        if (_mm256_testz_si256(any, any)) continue;
      } else {
        s0 = _mm256_or_si256(s0, alpha);
        s1 = _mm256_or_si256(s1, alpha);
        s2 = _mm256_or_si256(s2, alpha);
        s3 = _mm256_or_si256(s3, alpha);
      }
      __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 8));
      __m256i d2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 16));
      __m256i d3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 24));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Blend8<PerPixel, Constant>(s0, d0, ks, kd));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), Blend8<PerPixel, Constant>(s1, d1, ks, kd));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), Blend8<PerPixel, Constant>(s2, d2, ks, kd));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 24), Blend8<PerPixel, Constant>(s3, d3, ks, kd));
    }
  }
  for (; i + 8 <= n; i += 8) {
    __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if constexpr (!PerPixel) src = _mm256_or_si256(src, alpha);
    if constexpr (PerPixel) {
      if (_mm256_testz_si256(src, src)) continue;
    }
    if constexpr (!Constant) {
      // All eight alpha bytes full: the source replaces the destination.
      if (_mm256_testc_si256(src, alpha)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
        continue;
      }
    }
    __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Blend8<PerPixel, Constant>(src, dst, ks, kd));
  }
  Sse2Row<PerPixel, Constant>(d + i, s + i, n - i, sca);
}

KX_AVX2 inline __m256i RedLanesx(__m256i v) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xAA), 0xAA);
}
KX_AVX2 inline __m256i Div255x(__m256i magic, __m256i y) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(y, magic), 7);
}

KX_AVX2 void Avx2Colorize(std::uint32_t* row, int n, std::uint32_t rgb) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(rgb | 0xFF000000u)), zero);
  const __m256i half = _mm256_set1_epi16(127);
  const __m256i magic = _mm256_set1_epi16(short(0x8081));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
    __m256i lo = RedLanesx(_mm256_unpacklo_epi8(px, zero)), hi = RedLanesx(_mm256_unpackhi_epi8(px, zero));
    lo = Div255x(magic, _mm256_add_epi16(_mm256_mullo_epi16(lo, c), half));
    hi = Div255x(magic, _mm256_add_epi16(_mm256_mullo_epi16(hi, c), half));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(lo, hi));
  }
  Sse2Colorize(row + i, n - i, rgb);
}

constexpr KernelSet kAvx2{Avx2Row<true, false>, Avx2Row<true, true>, Avx2Row<false, false>,
                          Avx2Row<false, true>, Avx2Colorize};

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

const KernelSet& Kernels(TBlendIsa isa) {
#ifdef KX_BLEND_X86
  if (isa == TBlendIsa::Avx2 && HasAvx2()) return kAvx2;
  if (isa != TBlendIsa::Scalar) return kSse2;
#else
  (void)isa;
#endif
  return kScalar;
}

void Run(const KernelSet& k, std::uint32_t* d, const std::uint32_t* s, int n, TBlendMode mode,
         std::uint32_t sca) {
  if (n <= 0) return;
  switch (mode) {
    case TBlendMode::PerPixel: return k.PerPixel(d, s, n, 255);
    case TBlendMode::Opaque: return k.Opaque(d, s, n, 255);
    case TBlendMode::PerPixelConstant:
    case TBlendMode::OpaqueConstant:
      sca &= 0xFFu;
      if (sca == 0) return;  // a fully transparent source changes nothing
      if (sca == 255) return Run(k, d, s, n, mode == TBlendMode::PerPixelConstant ? TBlendMode::PerPixel
                                                                                 : TBlendMode::Opaque, 255);
      return (mode == TBlendMode::PerPixelConstant ? k.PerPixelConstant : k.OpaqueConstant)(d, s, n, sca);
  }
}

}  // namespace

TBlendIsa BestBlendIsa() {
#ifdef KX_BLEND_X86
  return HasAvx2() ? TBlendIsa::Avx2 : TBlendIsa::Sse2;
#else
  return TBlendIsa::Scalar;
#endif
}

void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, TBlendMode mode, std::uint32_t constAlpha) {
  static const KernelSet& best = Kernels(BestBlendIsa());
  Run(best, d, s, n, mode, constAlpha);
}

void BlendRowWith(TBlendIsa isa, std::uint32_t* d, const std::uint32_t* s, int n, TBlendMode mode,
                  std::uint32_t constAlpha) {
  Run(Kernels(isa), d, s, n, mode, constAlpha);
}

void ColorizeRow(std::uint32_t* row, int n, std::uint32_t rgb) {
  static const KernelSet& best = Kernels(BestBlendIsa());
  if (n > 0) best.Colorize(row, n, rgb & 0xFFFFFFu);
}

void ColorizeRowWith(TBlendIsa isa, std::uint32_t* row, int n, std::uint32_t rgb) {
  if (n > 0) Kernels(isa).Colorize(row, n, rgb & 0xFFFFFFu);
}

}  // namespace vcl
