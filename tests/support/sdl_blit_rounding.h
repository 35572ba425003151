// Whether SDL's software blitter blends a picture onto a target to the same bit as BlendPicture. On
// x86-64 it does, and the tests hold it to that; SDL's arm64 blitter rounds some pixels one step the
// other way, so there the renderer's own full redraws stand in for SDL's as the reference.
#pragma once
#include <SDL.h>

#include <cstring>

#include "ombrix/host/picture_blend.h"

namespace dreamweave::testing {

inline bool SdlBlitRoundsAsOurBlend() {
#if defined(__x86_64__)
  return true;
#else
  static const bool same = [] {
    // Every alpha over a dark, a middle and a light target, in colours whose channels differ.
    constexpr int kWidth = 256, kHeight = 3;
    constexpr Uint32 kTargets[kHeight] = {0x102030, 0x7F8081, 0xF0E0D0};
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    auto at = [](SDL_Surface* s, int x, int y) -> Uint32& { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        at(picture, x, y) = Uint32(x) << 24 | (Uint32(0xC05A17 + x * 0x010305) & 0xFFFFFF);
        at(ours, x, y) = at(sdls, x, y) = kTargets[y];
      }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    ombrix::BlendPicture(picture, ombrix::PictureRuns(picture), whole, ours, 0, 0);
    bool equal = true;
    for (int y = 0; y < kHeight; ++y)
      equal = equal && std::memcmp(&at(ours, 0, y), &at(sdls, 0, y), kWidth * 4) == 0;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdls);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(picture);
    return equal;
  }();
  return same;
#endif
}

}  // namespace dreamweave::testing
