// Signed-distance coverage of rounded rectangles and ellipses, cached by size and visible part.
#include "ombrix/host/shape_cache.h"

#include <algorithm>
#include <cmath>

namespace ombrix {
namespace {

constexpr std::size_t kBudgetBytes = 48u << 20;
constexpr std::size_t kBudgetEntries = 512;  // fading shapes leave one small picture per step
constexpr std::uint64_t kUnusedFrames = 120;

// Distance from the pixel centre (px, py), relative to the shape's centre, to the shape's edge;
// negative inside.
// Only a corner needs the square root: beside an edge the distance is the one coordinate (what hypot
// answers exactly), which keeps a shape's first rasterising, most of a first frame, cheap.
float RoundedRectDistance(float px, float py, float halfW, float halfH, float radius) {
  float qx = std::fabs(px) - (halfW - radius), qy = std::fabs(py) - (halfH - radius);
  float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) : std::max(std::max(qx, qy), 0.f);
  return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Well inside or outside, where the coverage is whole, the distance is only told apart by its side:
// a pixel further than 0.51 from the edge is answered without the square root.
float EllipseDistance(float px, float py, float a, float b) {
  if (a <= 0 || b <= 0) return 1;
  float f = px * px / (a * a) + py * py / (b * b) - 1;
  float gx = 2 * px / (a * a), gy = 2 * py / (b * b);
  const float g2 = gx * gx + gy * gy;
  if (g2 > 1e-10f && f * f > 0.2601f * g2) return f < 0 ? -1.f : 1.f;
  float g = std::hypot(gx, gy);
  return g > 1e-6f ? f / g : -std::min(a, b);
}

void Release(const ShapeCache::Picture& picture) {
  if (picture.texture) SDL_DestroyTexture(picture.texture);
  if (picture.faded) SDL_DestroyTexture(picture.faded);
  SDL_FreeSurface(picture.pixels);
}

}  // namespace

std::size_t ShapeCache::KeyHash::operator()(const Key& key) const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::int32_t v : key) h = (h ^ std::uint32_t(v)) * 0x100000001b3ull;
  return std::size_t(h ^ h >> 29);
}

ShapeCache::~ShapeCache() {
  for (auto& [key, picture] : entries_) Release(picture);
}

ShapeCache::Picture* ShapeCache::Get(const DrawCommand& cmd, SDL_Rect visible, SDL_Rect* place, bool withOpacity) {
  // Whole pixels: the shape's box snapped, then the part of it that can be seen.
  const int x0 = static_cast<int>(std::lround(cmd.rect.x)), y0 = static_cast<int>(std::lround(cmd.rect.y));
  const int w = static_cast<int>(std::lround(cmd.rect.w)), h = static_cast<int>(std::lround(cmd.rect.h));
  SDL_Rect box{x0, y0, w, h}, part;
  if (w <= 0 || h <= 0 || !SDL_IntersectRect(&box, &visible, &part)) return nullptr;
  const bool ellipse = cmd.shape == Image::Shape::Ellipse;
  const float radius = std::clamp(cmd.radius, 0.f, std::min(w, h) / 2.f);
  auto channel = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  // The colour and opacity are baked in: SDL's software blitter has a fast path for per-pixel alpha
  // alone and a slower one once modulation is involved. A fading shape is rasterised again per step.
  const Uint32 rgb = channel(cmd.color.r) << 16 | channel(cmd.color.g) << 8 | channel(cmd.color.b);
  const float opacity = withOpacity ? std::clamp(cmd.color.a, 0.f, 1.f) : 1.f;
  const Key key{std::int32_t(rgb), std::int32_t(channel(opacity)), int(ellipse), w, h,
                static_cast<std::int32_t>(std::lround(radius * 4)), part.x - x0, part.y - y0, part.w, part.h};
  auto [it, inserted] = entries_.try_emplace(key);
  Picture& picture = it->second;
  picture.lastUsed = frame_;
  if (inserted) {
    picture.pixels = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture.pixels) return nullptr;
    auto* pixels = static_cast<Uint32*>(picture.pixels->pixels);
    const int stride = picture.pixels->pitch / 4;
    const float halfW = w / 2.f, halfH = h / 2.f;
    for (int y = 0; y < part.h; ++y)
      for (int x = 0; x < part.w; ++x) {
        float px = float(part.x - x0 + x) + 0.5f - halfW, py = float(part.y - y0 + y) + 0.5f - halfH;
        float d = ellipse ? EllipseDistance(px, py, halfW, halfH) : RoundedRectDistance(px, py, halfW, halfH, radius);
        float coverage = std::clamp(0.5f - d, 0.f, 1.f);
        auto alpha = static_cast<Uint32>(std::lround(coverage * opacity * 255));
        pixels[y * stride + x] = alpha << 24 | rgb;
      }
    picture.runs = PictureRuns(picture.pixels);
    picture.opaque = picture.runs.OpaqueBlock();
    picture.bytes = std::size_t(part.w) * std::size_t(part.h) * 4;
    bytes_ += picture.bytes;
  }
  if (!picture.pixels) return nullptr;
  *place = part;
  return &picture;
}

SDL_Texture* ShapeCache::Texture(SDL_Renderer* renderer, Picture& picture, Uint8 opacity) {
  const bool faded = opacity != 255;
  SDL_Texture*& texture = faded ? picture.faded : picture.texture;
  if (texture && (!faded || picture.fadedOpacity == opacity)) return texture;
  const bool hadTexture = texture != nullptr;
  bool filled = true;
  if (faded) {
    filled = FadedTexture(renderer, picture.pixels, opacity, &texture);
    if (filled) picture.fadedOpacity = opacity;
  } else {
    texture = SDL_CreateTextureFromSurface(renderer, picture.pixels);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // A texture holds as many bytes as the pixels, counted once it exists, even when filling it failed.
  if (!hadTexture && texture) {
    const std::size_t bytes = std::size_t(picture.pixels->w) * std::size_t(picture.pixels->h) * 4;
    bytes_ += bytes;
    picture.bytes += bytes;
  }
  return filled ? texture : nullptr;
}

void ShapeCache::EndFrame() {
  ++frame_;
  if (bytes_ <= kBudgetBytes && entries_.size() <= kBudgetEntries) return;
  std::erase_if(entries_, [this](auto& pair) {
    if (frame_ - pair.second.lastUsed < kUnusedFrames) return false;
    Release(pair.second);
    bytes_ -= pair.second.bytes;
    return true;
  });
}

}  // namespace ombrix
