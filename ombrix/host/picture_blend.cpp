// Per channel out = (s * a >> 8) + (d * (255 - a) >> 8), with the target's unused byte blended as if the
// picture's were 255, a fully transparent pixel leaving the target and an opaque one replacing it (its
// alpha byte, 255, included). This is the rounding SDL's blitter uses (checked over every alpha, source
// and target value by the tests), not the exact division.
#include "ombrix/host/picture_blend.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define OMBRIX_BLEND_AVX2 1
#endif

namespace ombrix {
namespace {

constexpr Uint32 kOpaqueByte = 0xFF000000;

// Opaque runs shorter than this are blended with their neighbours, and transparent gaps shorter than
// this too: a run costs more than a few pixels blended four at a time.
constexpr int kShortestRun = 8;

// alpha * opacity / 255, rounded to nearest: the exact quotient of x = alpha * opacity + 127 by 255 is
// (y + (y >> 8)) >> 8 with y = x + 1, for every x this can be.
Uint32 Faded(Uint32 alpha, Uint32 opacity) {
  const Uint32 y = alpha * opacity + 128;
  return (y + (y >> 8)) >> 8;
}

Uint32 BlendOne(Uint32 s, Uint32 d, Uint32 opacity) {
  const Uint32 a = Faded(s >> 24, opacity);
  if (a == 0) return d;
  s |= kOpaqueByte;
  if (a == 255) return s;
  // Two channels a multiply, each in 16 bits of its own (255 * 255 fits; the sum of the halves stays
  // below 256, so no lane carries into the next).
  constexpr Uint32 kEven = 0x00FF00FF;
  auto part = [](Uint32 v, Uint32 weight) {
    return ((v & kEven) * weight >> 8 & kEven) | ((v >> 8 & kEven) * weight & ~kEven);
  };
  return part(s, a) + part(d, 255 - a);
}

void BlendSpanPortable(const Uint32* in, Uint32* out, int count, Uint8 opacity) {
  for (int i = 0; i < count; ++i) out[i] = BlendOne(in[i], out[i], opacity);
}
// The portable blend of a span of opaque pixels or not: the same per pixel.
void BlendRunPortable(const Uint32* in, Uint32* out, int count, Uint8 opacity, bool) {
  BlendSpanPortable(in, out, count, opacity);
}

// Where a span's alphas come from: each pixel's own, each pixel's faded by the opacity, or the opacity
// alone (a run of opaque pixels faded, opacity below 255).
enum class Alpha { Own, Faded, Uniform };

#if defined(__SSE2__)
// Four pixels in SSE2's 16-bit lanes, two pixels a half. A byte unpacked into the high half of its lane
// is the value times 256, so one high multiply gives value * alpha >> 8.
template <Alpha kAlpha>
__attribute__((always_inline)) inline __m128i BlendFour(const Uint32* in, const Uint32* out, __m128i opacity) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i s = _mm_or_si128(raw, _mm_set1_epi32(static_cast<int>(kOpaqueByte)));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  auto half = [&](__m128i source, __m128i target, __m128i channels) {
    if constexpr (kAlpha == Alpha::Uniform)
      return _mm_add_epi16(_mm_mulhi_epu16(source, opacity), _mm_mulhi_epu16(target, _mm_sub_epi16(full, opacity)));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF);  // each pixel's alpha, 4 times
    if constexpr (kAlpha == Alpha::Faded) {  // alpha * opacity / 255 rounded, as the scalar Faded below
      const __m128i y = _mm_add_epi16(_mm_mullo_epi16(a, opacity), _mm_set1_epi16(128));
      a = _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
    }
    __m128i out = _mm_add_epi16(_mm_mulhi_epu16(source, a), _mm_mulhi_epu16(target, _mm_sub_epi16(full, a)));
    if constexpr (kAlpha == Alpha::Own) {  // a faded alpha is never 255
      const __m128i whole = _mm_cmpeq_epi16(a, full);
      out = _mm_or_si128(_mm_andnot_si128(whole, out), _mm_and_si128(whole, _mm_srli_epi16(source, 8)));
    }
    const __m128i none = _mm_cmpeq_epi16(a, zero);
    return _mm_or_si128(_mm_andnot_si128(none, out), _mm_and_si128(none, _mm_srli_epi16(target, 8)));
  };
  const __m128i low = half(_mm_unpacklo_epi8(zero, s), _mm_unpacklo_epi8(zero, d), _mm_unpacklo_epi8(raw, zero));
  const __m128i high = half(_mm_unpackhi_epi8(zero, s), _mm_unpackhi_epi8(zero, d), _mm_unpackhi_epi8(raw, zero));
  return _mm_packus_epi16(low, high);
}

// Four at a time; the last four are worked out from the target as it was before the others are
// stored, so that they may overlap the block before them. Fewer than four go one at a time.
template <Alpha kAlpha>
void BlendSpan(const Uint32* in, Uint32* out, int count, Uint8 alpha) {
  if (count < 4) return BlendSpanPortable(in, out, count, alpha);
  const __m128i opacity = _mm_set1_epi16(alpha);
  const __m128i last = BlendFour<kAlpha>(in + count - 4, out + count - 4, opacity);
  for (int i = 0; i + 4 < count; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), BlendFour<kAlpha>(in + i, out + i, opacity));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 4), last);
}

void BlendSpanSse2(const Uint32* in, Uint32* out, int count, Uint8 opacity, bool opaque) {
  if (opacity == 255) BlendSpan<Alpha::Own>(in, out, count, opacity);
  else if (opaque) BlendSpan<Alpha::Uniform>(in, out, count, opacity);
  else BlendSpan<Alpha::Faded>(in, out, count, opacity);
}

// Runs are short (a glyph's stroke): four at a time in place of a call to memcpy, overlapping at the end.
void CopySpan(const Uint32* in, Uint32* out, int count) {
  if (count < 4) {
    for (int i = 0; i < count; ++i) out[i] = in[i];
    return;
  }
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + count - 4));
  for (int i = 0; i + 4 < count; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 4), last);
}
#else
void CopySpan(const Uint32* in, Uint32* out, int count) { std::memcpy(out, in, std::size_t(count) * 4); }
#endif

#if defined(OMBRIX_BLEND_AVX2)
#define OMBRIX_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Two pixels a 128-bit half, as BlendFour's half.
template <Alpha kAlpha>
OMBRIX_AVX2 __m256i BlendHalvesAvx2(__m256i source, __m256i target, __m256i channels, __m256i opacity) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  if constexpr (kAlpha == Alpha::Uniform)
    return _mm256_add_epi16(_mm256_mulhi_epu16(source, opacity),
                            _mm256_mulhi_epu16(target, _mm256_sub_epi16(full, opacity)));
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0xFF), 0xFF);
  if constexpr (kAlpha == Alpha::Faded) {
    const __m256i y = _mm256_add_epi16(_mm256_mullo_epi16(a, opacity), _mm256_set1_epi16(128));
    a = _mm256_srli_epi16(_mm256_add_epi16(y, _mm256_srli_epi16(y, 8)), 8);
  }
  __m256i out = _mm256_add_epi16(_mm256_mulhi_epu16(source, a), _mm256_mulhi_epu16(target, _mm256_sub_epi16(full, a)));
  if constexpr (kAlpha == Alpha::Own) {
    const __m256i whole = _mm256_cmpeq_epi16(a, full);
    out = _mm256_or_si256(_mm256_andnot_si256(whole, out), _mm256_and_si256(whole, _mm256_srli_epi16(source, 8)));
  }
  const __m256i none = _mm256_cmpeq_epi16(a, zero);
  return _mm256_or_si256(_mm256_andnot_si256(none, out), _mm256_and_si256(none, _mm256_srli_epi16(target, 8)));
}

// BlendFour's arithmetic on eight pixels: AVX2 unpacks and packs within each 128-bit half, so the
// halves hold pixels 0-3 and 4-7 throughout and come out in order.
template <Alpha kAlpha>
OMBRIX_AVX2 __m256i BlendEight(const Uint32* in, const Uint32* out, __m256i opacity) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i s = _mm256_or_si256(raw, _mm256_set1_epi32(static_cast<int>(kOpaqueByte)));
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
  const __m256i low = BlendHalvesAvx2<kAlpha>(_mm256_unpacklo_epi8(zero, s), _mm256_unpacklo_epi8(zero, d),
                                               _mm256_unpacklo_epi8(raw, zero), opacity);
  const __m256i high = BlendHalvesAvx2<kAlpha>(_mm256_unpackhi_epi8(zero, s), _mm256_unpackhi_epi8(zero, d),
                                                _mm256_unpackhi_epi8(raw, zero), opacity);
  return _mm256_packus_epi16(low, high);
}

// Eight at a time, the last eight overlapping as in the four-wide span; fewer than eight go four wide.
template <Alpha kAlpha>
__attribute__((target("avx2"))) void BlendEightAtATime(const Uint32* in, Uint32* out, int count, Uint8 alpha) {
  if (count < 8) return BlendSpan<kAlpha>(in, out, count, alpha);
  const __m256i opacity = _mm256_set1_epi16(alpha);
  const __m256i last = BlendEight<kAlpha>(in + count - 8, out + count - 8, opacity);
  for (int i = 0; i + 8 < count; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), BlendEight<kAlpha>(in + i, out + i, opacity));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count - 8), last);
}
#undef OMBRIX_AVX2

void BlendSpanAvx2(const Uint32* in, Uint32* out, int count, Uint8 opacity, bool opaque) {
  if (opacity == 255) BlendEightAtATime<Alpha::Own>(in, out, count, opacity);
  else if (opaque) BlendEightAtATime<Alpha::Uniform>(in, out, count, opacity);
  else BlendEightAtATime<Alpha::Faded>(in, out, count, opacity);
}
#endif

// Blends count pixels at opacity; opaque: all of them have alpha 255.
using SpanBlender = void (*)(const Uint32*, Uint32*, int, Uint8, bool);

SpanBlender SpanBlenderFor(BlendKernel kernel) {
  switch (kernel) {
#if defined(__SSE2__)
    case BlendKernel::Sse2: return BlendSpanSse2;
#endif
#if defined(OMBRIX_BLEND_AVX2)
    case BlendKernel::Avx2: return __builtin_cpu_supports("avx2") ? BlendSpanAvx2 : nullptr;
#endif
    case BlendKernel::Portable: return BlendRunPortable;
    default: return nullptr;
  }
}

// The widest the processor runs, found once.
SpanBlender BestSpanBlender() {
  static const SpanBlender best = [] {
    for (BlendKernel kernel : {BlendKernel::Avx2, BlendKernel::Sse2})
      if (SpanBlender blender = SpanBlenderFor(kernel)) return blender;
    return SpanBlender{BlendRunPortable};
  }();
  return best;
}

}  // namespace

bool HasBlendKernel(BlendKernel kernel) { return kernel == BlendKernel::Best || SpanBlenderFor(kernel); }

bool CanBlendOnto(const SDL_Surface* target) {
  return target && target->format->format == SDL_PIXELFORMAT_RGB888 && target->pixels;
}

PictureRuns::PictureRuns(const SDL_Surface* picture) {
  rows_.reserve(std::size_t(picture->h) + 1);
  for (int y = 0; y < picture->h; ++y) {
    rows_.push_back(std::uint32_t(runs_.size()));
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
    int blendFrom = -1, blendTo = -1;  // the blended run being gathered, from ink to ink
    auto closeBlend = [&] {
      if (blendFrom >= 0) runs_.push_back({blendFrom, blendTo - blendFrom, false});
      blendFrom = -1;
    };
    for (int x = 0; x < picture->w;) {
      const Uint32 alpha = row[x] >> 24;
      int next = x + 1;
      while (next < picture->w && (alpha == 0 || alpha == 255) && (row[next] >> 24) == alpha) ++next;
      const bool longEnough = next - x >= kShortestRun;
      if (alpha == 255 && longEnough) {
        closeBlend();
        runs_.push_back({x, next - x, true});
        NoteOpaque(row + x, next - x);
      } else if (alpha == 0) {
        if (longEnough) closeBlend();
      } else {
        if (blendFrom < 0) blendFrom = x;
        blendTo = next;
      }
      x = next;
    }
    closeBlend();
  }
  rows_.push_back(std::uint32_t(runs_.size()));
}

// Grown row by row from the row with the longest opaque run, towards the neighbour that narrows it
// least, keeping the largest rectangle met: the whole block for the convex shapes pictured here.
SDL_Rect PictureRuns::OpaqueBlock() const {
  struct Span {
    int from = 0, to = 0;
    int width() const { return to - from; }
    Span operator&(Span o) const { return {std::max(from, o.from), std::min(to, o.to)}; }
  };
  const int rows = int(rows_.size()) - 1;
  std::vector<Span> longest(std::size_t(std::max(rows, 0)));  // each row's longest opaque run
  int widest = 0;
  for (int y = 0; y < rows; ++y) {
    Span& row = longest[std::size_t(y)];
    for (const Run* run = begin(y); run != end(y); ++run)
      if (run->opaque && run->length > row.width()) row = {run->start, run->start + run->length};
    if (row.width() > longest[std::size_t(widest)].width()) widest = y;
  }
  if (rows == 0 || longest[std::size_t(widest)].width() == 0) return {};
  int top = widest, bottom = widest + 1;
  Span span = longest[std::size_t(widest)];
  SDL_Rect best{span.from, top, span.width(), 1};
  while (true) {
    const Span up = top > 0 ? span & longest[std::size_t(top - 1)] : Span{};
    const Span down = bottom < rows ? span & longest[std::size_t(bottom)] : Span{};
    if (up.width() <= 0 && down.width() <= 0) break;
    if (up.width() >= down.width()) {
      span = up;
      --top;
    } else {
      span = down;
      ++bottom;
    }
    if (std::int64_t(span.width()) * (bottom - top) > std::int64_t(best.w) * best.h)
      best = {span.from, top, span.width(), bottom - top};
  }
  return best;
}

SDL_Texture* FadedTexture(SDL_Renderer* renderer, const SDL_Surface* picture, Uint8 opacity, SDL_Texture** faded) {
  if (!*faded) {
    *faded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h);
    if (!*faded) return nullptr;
    SDL_SetTextureBlendMode(*faded, SDL_BLENDMODE_BLEND);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(*faded, nullptr, &pixels, &pitch) != 0) return nullptr;
  // A pulsing label is faded again on most frames: one table of the 256 faded alphas keeps the
  // per-pixel work to a lookup.
  std::array<Uint32, 256> alphas{};
  for (Uint32 a = 0; a < 256; ++a) alphas[a] = Faded(a, opacity) << 24;
  for (int y = 0; y < picture->h; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
    for (int x = 0; x < picture->w; ++x) out[x] = alphas[in[x] >> 24] | (in[x] & 0xFFFFFF);
  }
  SDL_UnlockTexture(*faded);
  return *faded;
}

void PictureRuns::NoteOpaque(const Uint32* pixels, int count) {
  if (!any_opaque_) opaque_pixel_ = pixels[0];
  any_opaque_ = true;
  one_opaque_pixel_ = one_opaque_pixel_ && std::all_of(pixels, pixels + count, [this](Uint32 p) { return p == opaque_pixel_; });
}

void BlendPicture(const SDL_Surface* picture, const PictureRuns& runs, const SDL_Rect& from, SDL_Surface* target,
                  int x, int y, Uint8 opacity, BlendKernel kernel) {
  const SpanBlender blend = kernel == BlendKernel::Best ? BestSpanBlender() : SpanBlenderFor(kernel);
  if (!blend || opacity == 0) return;
  const int right = from.x + from.w;
  for (int row = 0; row < from.h; ++row) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                     (from.y + row) * picture->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (y + row) * target->pitch) + x - from.x;
    for (const auto* run = runs.begin(from.y + row); run != runs.end(from.y + row); ++run) {
      const int start = std::max(run->start, from.x), stop = std::min(run->start + run->length, right);
      if (start >= stop) continue;
      if (run->opaque && opacity == 255 && runs.oneOpaquePixel()) std::fill_n(out + start, stop - start, runs.opaquePixel());
      else if (run->opaque && opacity == 255) CopySpan(in + start, out + start, stop - start);
      else blend(in + start, out + start, stop - start, opacity, run->opaque);
    }
  }
}

}  // namespace ombrix
