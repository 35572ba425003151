// Pictures blended straight onto the target against SDL's software copy of the same picture: every
// alpha, source and target value, every opacity, and parts of pictures with runs of every kind must come
// out the same to the bit (the target's unused byte included), with each instruction set the processor has.
#include "ombrix/host/picture_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include "tests/support/sdl_blit_rounding.h"

namespace ombrix {

constexpr const char* kKernelNames[] = {"Best", "Portable", "Sse2", "Avx2"};
void PrintTo(BlendKernel kernel, std::ostream* out) { *out << kKernelNames[static_cast<int>(kernel)]; }

namespace {

SDL_Surface* NewSurface(int w, int h, Uint32 format) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format); }
Uint32& At(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }

// A target's pixels and the same pixels copied onto through SDL's software renderer.
struct Targets {
  Targets(int w, int h) : straight(NewSurface(w, h, SDL_PIXELFORMAT_RGB888)), sdl(NewSurface(w, h, SDL_PIXELFORMAT_RGB888)) {
    renderer = SDL_CreateSoftwareRenderer(sdl);
  }
  ~Targets() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(straight);
  }
  void Fill(Uint32 (*pixel)(int x, int y)) {
    for (int y = 0; y < sdl->h; ++y)
      for (int x = 0; x < sdl->w; ++x) At(straight, x, y) = At(sdl, x, y) = pixel(x, y);
  }
  // SDL's copy of the part from of picture at (x, y), clipped as BlendPicture is asked to be.
  void CopyThroughSdl(SDL_Surface* picture, const SDL_Rect& from, int x, int y) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect to{x, y, from.w, from.h};
    SDL_RenderCopy(renderer, texture, &from, &to);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
  }
  // The first pixel that differs, as "x,y straight sdl", or empty.
  std::string FirstDifference() const {
    for (int y = 0; y < sdl->h; ++y)
      for (int x = 0; x < sdl->w; ++x)
        if (At(straight, x, y) != At(sdl, x, y))
          return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(At(straight, x, y)) + " " +
                 std::to_string(At(sdl, x, y));
    return {};
  }
  SDL_Surface* straight;
  SDL_Surface* sdl;
  SDL_Renderer* renderer;
};

// The picture with its alphas scaled by opacity and rounded: how faded copies were always made.
SDL_Surface* FadedCopy(SDL_Surface* picture, Uint8 opacity) {
  SDL_Surface* out = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < out->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      Uint32& p = At(out, x, y);
      p = ((p >> 24) * opacity + 127) / 255 << 24 | (p & 0xFFFFFF);
    }
  return out;
}

class PictureBlendTest : public ::testing::TestWithParam<BlendKernel> {
 protected:
  void SetUp() override {
    if (!HasBlendKernel(GetParam())) GTEST_SKIP() << "this processor lacks the instruction set";
    if (!dreamweave::testing::SdlBlitRoundsAsOurBlend()) GTEST_SKIP() << "SDL's blitter rounds differently here";
  }
};

TEST_P(PictureBlendTest, EveryAlphaSourceAndTargetValueComesOutAsSdlsCopy) {
  // Each pixel tries three (source, target) channel pairs at its alpha; every alpha meets all 65536.
  constexpr int kPerAlpha = 65536 / 3 + 1, kWidth = 2048, kHeight = (256 * kPerAlpha + kWidth - 1) / kWidth;
  auto pair = [](int i, int channel) { return (i % kPerAlpha * 3 + channel) & 0xFFFF; };
  SDL_Surface* picture = NewSurface(kWidth, kHeight, SDL_PIXELFORMAT_ARGB8888);
  Targets targets(kWidth, kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    Uint32 source = Uint32(std::min(i / kPerAlpha, 255)) << 24, target = Uint32(i % 251) << 24;
    for (int c = 0; c < 3; ++c) {
      source |= Uint32(pair(i, c) >> 8) << (8 * c);
      target |= Uint32(pair(i, c) & 0xFF) << (8 * c);
    }
    At(picture, i % kWidth, i / kWidth) = source;
    At(targets.sdl, i % kWidth, i / kWidth) = At(targets.straight, i % kWidth, i / kWidth) = target;
  }
  const SDL_Rect whole{0, 0, kWidth, kHeight};
  targets.CopyThroughSdl(picture, whole, 0, 0);
  BlendPicture(picture, PictureRuns(picture), whole, targets.straight, 0, 0, 255, GetParam());
  EXPECT_EQ(targets.FirstDifference(), "");
  SDL_FreeSurface(picture);
}

TEST_P(PictureBlendTest, EveryOpacityComesOutAsSdlsCopyOfTheFadedPicture) {
  // Every alpha in a row, over sixteen rows of colours, then rows wholly opaque (runs faded as one), on a
  // target of changing colours.
  constexpr int kRows = 20;
  SDL_Surface* picture = NewSurface(256, kRows, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < 256; ++x)
      At(picture, x, y) = Uint32(y < 16 ? x : 255) << 24 | (Uint32(y * 0x0F1D2B + x * 0x030507) & 0xFFFFFF);
  const PictureRuns runs(picture);
  const SDL_Rect whole{0, 0, 256, kRows};
  for (int opacity = 0; opacity < 256; ++opacity) {
    Targets targets(256, kRows);
    targets.Fill([](int x, int y) { return Uint32(x) * 0x01020304u + Uint32(y) * 0x00405060u; });
    SDL_Surface* faded = FadedCopy(picture, Uint8(opacity));
    targets.CopyThroughSdl(faded, whole, 0, 0);
    SDL_FreeSurface(faded);
    BlendPicture(picture, runs, whole, targets.straight, 0, 0, Uint8(opacity), GetParam());
    ASSERT_EQ(targets.FirstDifference(), "") << "opacity " << opacity;
  }
  SDL_FreeSurface(picture);
}

TEST_P(PictureBlendTest, PartsOfAPictureWithRunsOfEveryKindComeOutAsSdlsCopy) {
  // Rows of long and short opaque runs, long and short gaps and edges, in an odd width; the parts are
  // narrower and wider than each kernel's four or eight pixels.
  constexpr int kWidth = 61, kHeight = 7;
  SDL_Surface* picture = NewSurface(kWidth, kHeight, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int band = (x + 3 * y) % 20;
      const Uint32 alpha = band < 9 ? 255 : band < 12 ? Uint32(40 * (band - 8) + y) : band < 14 ? 255 : 0;
      At(picture, x, y) = alpha << 24 | (Uint32(x * 0x010305 + y * 0x302010) & 0xFFFFFF);
    }
  const PictureRuns runs(picture);
  const struct {
    SDL_Rect from;
    int x, y;
  } parts[] = {
      {{0, 0, kWidth, kHeight}, 5, 3},  // whole
      {{7, 2, 13, 4}, 0, 0},             // cut on every side
      {{0, 0, 3, kHeight}, 40, 1},       // narrower than four
      {{58, 0, 3, 2}, 70, 9},            // the last columns
      {{11, 1, 1, 1}, 2, 2},             // one pixel
      {{20, 0, 9, 3}, 30, 4},            // between eight and sixteen
  };
  for (Uint8 opacity : {Uint8(255), Uint8(130), Uint8(1)})
    for (const auto& part : parts) {
      SCOPED_TRACE(::testing::Message() << "opacity " << int(opacity) << " part at " << part.from.x << "," << part.from.y);
      Targets targets(80, 16);
      targets.Fill([](int x, int y) { return 0xA0000000u + Uint32(x) * 0x050301u + Uint32(y) * 0x0A0B0Cu; });
      SDL_Surface* faded = FadedCopy(picture, opacity);
      targets.CopyThroughSdl(faded, part.from, part.x, part.y);
      SDL_FreeSurface(faded);
      BlendPicture(picture, runs, part.from, targets.straight, part.x, part.y, opacity, GetParam());
      EXPECT_EQ(targets.FirstDifference(), "");
    }
  SDL_FreeSurface(picture);
}

std::string KernelName(const ::testing::TestParamInfo<BlendKernel>& info) {
  return kKernelNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kernels, PictureBlendTest,
                         ::testing::Values(BlendKernel::Best, BlendKernel::Portable, BlendKernel::Sse2, BlendKernel::Avx2),
                         KernelName);

// The opaque block hides what lies under it, so every pixel in it must be opaque; and it should be
// most of what a convex shape can offer.
TEST(PictureRunsTest, TheOpaqueBlockHoldsOnlyOpaquePixels) {
  constexpr int kSize = 64;
  const struct {
    const char* what;
    Uint32 (*alpha)(float dx, float dy);  // dx, dy: from the centre, in pixels
    int leastArea;
  } pictures[] = {
      {"an ellipse with a soft edge",
       [](float dx, float dy) { return Uint32(std::clamp(255 * (30.f - std::hypot(dx, dy * 1.4f)), 0.f, 255.f)); },
       int(0.5 * 2 * 30 * 2 * 30 / 1.4 / 2)},
      {"a ring", [](float dx, float dy) { return std::abs(std::hypot(dx, dy) - 22) < 8 ? 255u : 0u; }, 8 * 8},
      {"opaque only in a row too short to be a run", [](float dx, float dy) { return dy == 0.5f && dx < 3 && dx > -3 ? 255u : 0u; }, 0},
      {"nothing opaque", [](float, float) { return 200u; }, 0},
  };
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.what);
    SDL_Surface* pixels = NewSurface(kSize, kSize, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) At(pixels, x, y) = picture.alpha(x + 0.5f - kSize / 2, y + 0.5f - kSize / 2) << 24 | 0x336699;
    const SDL_Rect block = PictureRuns(pixels).OpaqueBlock();
    if (picture.leastArea > 0) {
      EXPECT_GE(block.w * block.h, picture.leastArea);
    } else {
      EXPECT_EQ(block.w * block.h, 0);
    }
    for (int y = block.y; y < block.y + block.h; ++y)
      for (int x = block.x; x < block.x + block.w; ++x) ASSERT_EQ(At(pixels, x, y) >> 24, 255u) << x << "," << y;
    SDL_FreeSurface(pixels);
  }
}

TEST(PictureBlendTargetTest, OnlyXrgbTargetsAreBlendedOnto) {
  for (auto [format, expected] : {std::pair{SDL_PIXELFORMAT_RGB888, true}, {SDL_PIXELFORMAT_ARGB8888, false},
                                  {SDL_PIXELFORMAT_ABGR8888, false}, {SDL_PIXELFORMAT_RGB565, false}}) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, SDL_BITSPERPIXEL(format), format);
    EXPECT_EQ(CanBlendOnto(surface), expected) << SDL_GetPixelFormatName(format);
    SDL_FreeSurface(surface);
  }
  EXPECT_FALSE(CanBlendOnto(nullptr));
}

}  // namespace
}  // namespace ombrix
