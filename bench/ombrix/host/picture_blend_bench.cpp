// The hand-written alpha blend (BlendPicture) beside SDL's blit of the same ARGB picture onto the same
// XRGB screen, in one run: a screen of labels (short strokes, most of each row transparent) and of dense
// pictures (a soft glow, every pixel partly transparent; a panel, opaque but for its edge). Each
// iteration draws the screen both ways; the counters give the microseconds of each and SDL's time over
// ours. The two results are checked bit for bit first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_statistics.h"
#include "ombrix/host/picture_blend.h"
#include "tests/support/sdl_blit_rounding.h"

namespace ombrix {
namespace {

using dreamweave::bench::ThreadMicros;

constexpr int kScreenWidth = 540, kScreenHeight = 960;

Uint32* Row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

// A label's picture: glyph-like strokes of 2 to 4 opaque pixels between edge pixels of partial alpha, in
// the middle rows, with transparent space between the strokes and above and below them.
SDL_Surface* LabelPicture() {
  constexpr int kWidth = 200, kHeight = 28;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kHeight; ++y) {
    Uint32* row = Row(picture, y);
    std::memset(row, 0, kWidth * 4);
    if (y < 5 || y > 22) continue;
    for (int x = (y * 3) % 7; x + 6 < kWidth; x += 9 + (x + y) % 5) {
      const int stroke = 2 + (x + y) % 3;
      row[x] = 0x60FFF4E0;
      for (int i = 1; i <= stroke; ++i) row[x + i] = 0xFFFFF4E0;
      row[x + stroke + 1] = 0xA0FFF4E0;
    }
  }
  return picture;
}

// A dense picture: a soft shadow or glow, every pixel partly transparent.
SDL_Surface* SoftPicture() {
  constexpr int kSide = 256;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      Row(picture, y)[x] = Uint32(1 + (x * 7 + y * 13) % 254) << 24 | Uint32(0x203040 + x * 0x000101 + y * 0x010000);
  return picture;
}

// A dense opaque picture: a panel or a portrait, opaque but for a soft edge two pixels wide.
SDL_Surface* OpaquePicture() {
  constexpr int kSide = 256;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int edge = std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y));
      const Uint32 alpha = edge >= 2 ? 255 : Uint32(80 + 80 * edge);
      Row(picture, y)[x] = alpha << 24 | (Uint32(0x405060 + x * 0x000103 + y * 0x010100) & 0xFFFFFF);
    }
  return picture;
}

SDL_Surface* NewScreen() {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) Row(screen, y)[x] = Uint32(0x1A2B3C + x * 0x100 + y) & 0xFFFFFF;
  return screen;
}

// Places of the picture that tile the screen without running off it.
std::vector<SDL_Point> Places(const SDL_Surface* picture) {
  std::vector<SDL_Point> places;
  for (int y = 0; y + picture->h <= kScreenHeight; y += picture->h + 4)
    for (int x = 0; x + picture->w <= kScreenWidth; x += picture->w + 60) places.push_back({x, y});
  return places;
}

void DrawOurs(SDL_Surface* picture, const PictureRuns& runs, const std::vector<SDL_Point>& places,
              SDL_Surface* screen) {
  for (const SDL_Point& p : places) BlendPicture(picture, runs, {0, 0, picture->w, picture->h}, screen, p.x, p.y);
}

void DrawSdl(SDL_Surface* picture, const std::vector<SDL_Point>& places, SDL_Surface* screen) {
  for (const SDL_Point& p : places) {
    SDL_Rect to{p.x, p.y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, screen, &to);
  }
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(Row(a, y), Row(b, y), std::size_t(a->w) * 4) != 0) return false;
  return true;
}

enum Kind { kLabels, kSoft, kOpaque };
constexpr const char* kKindNames[] = {"labels", "dense soft", "dense opaque"};

// state.range(0): the Kind of pictures on the screen.
void BM_BlendBesideSdlBlit(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  SDL_Surface* picture = kind == kLabels ? LabelPicture() : kind == kSoft ? SoftPicture() : OpaquePicture();
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  const PictureRuns runs(picture);
  const std::vector<SDL_Point> places = Places(picture);
  SDL_Surface* ours = NewScreen();
  SDL_Surface* sdls = NewScreen();
  DrawOurs(picture, runs, places, ours);
  DrawSdl(picture, places, sdls);
  if (dreamweave::testing::SdlBlitRoundsAsOurBlend() && !SamePixels(ours, sdls))
    state.SkipWithError("the blend differs from SDL's blit");
  double oursMicros = 0, sdlMicros = 0;
  for (auto _ : state) {
    double start = ThreadMicros();
    DrawOurs(picture, runs, places, ours);
    oursMicros += ThreadMicros() - start;
    start = ThreadMicros();
    DrawSdl(picture, places, sdls);
    sdlMicros += ThreadMicros() - start;
    benchmark::DoNotOptimize(ours->pixels);
    benchmark::DoNotOptimize(sdls->pixels);
  }
  const double n = double(state.iterations());
  state.counters["ours_us"] = oursMicros / n;
  state.counters["sdl_us"] = sdlMicros / n;
  state.counters["sdl_over_ours"] = sdlMicros / oursMicros;
  state.counters["pictures"] = double(places.size());
  state.SetLabel(kKindNames[kind]);
  SDL_FreeSurface(sdls);
  SDL_FreeSurface(ours);
  SDL_FreeSurface(picture);
}
BENCHMARK(BM_BlendBesideSdlBlit)->Arg(kLabels)->Arg(kSoft)->Arg(kOpaque)->Unit(benchmark::kMicrosecond)->Apply(dreamweave::bench::WithSpread);

}  // namespace
}  // namespace ombrix
