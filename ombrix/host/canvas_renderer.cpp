// Rasterising drawing commands with SDL's renderer (geometry for the rounded shapes).
#include "ombrix/host/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ombrix/core/screen.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

constexpr float kPi = 3.14159265f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c, float alphaScale = 1) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alphaScale)}; }

// The outline of a rounded rectangle (radius 0: its corners) or an ellipse, clockwise from the left.
std::vector<SDL_FPoint> ShapeRim(const DrawCommand& cmd) {
  const PixelRect& r = cmd.rect;
  std::vector<SDL_FPoint> points;
  if (cmd.shape == Image::Shape::Ellipse) {
    int segments = std::clamp(static_cast<int>(std::max(r.w, r.h) / 3), 24, 128);
    for (int i = 0; i < segments; ++i) {
      float a = 2 * kPi * float(i) / float(segments);
      points.push_back({r.x + r.w / 2 + std::cos(a) * r.w / 2, r.y + r.h / 2 + std::sin(a) * r.h / 2});
    }
    return points;
  }
  float radius = std::min({cmd.radius, r.w / 2, r.h / 2});
  int steps = std::clamp(static_cast<int>(radius / 2), 3, 16);
  const SDL_FPoint centres[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + radius},
                                 {r.x + r.w - radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= steps; ++i) {
      float a = kPi / 2 * (float(corner) + float(i) / float(steps));
      points.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
    }
  return points;
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
  if (fonts_) cache_ = std::make_unique<TextCache>(*fonts_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void CanvasRenderer::Draw(const DrawList& list) {
  SDL_Color page = ToSdl(kPageColor);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, page.r, page.g, page.b, 255);
  SDL_RenderClear(renderer_);
  for (const auto& cmd : list.commands) {
    SetClip(cmd);
    if (cmd.kind == DrawCommand::Kind::Shape) DrawShape(cmd);
    else DrawText(cmd);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (cache_) cache_->EndFrame();
}

bool CanvasRenderer::DrawIfChanged(bool force) {
  if (!force && drawn_version_ == UiChanges::visualVersion() && drawn_width_ == Screen::width() &&
      drawn_height_ == Screen::height())
    return false;
  Draw(BuildDrawList());
  drawn_version_ = UiChanges::visualVersion();
  drawn_width_ = Screen::width();
  drawn_height_ = Screen::height();
  return true;
}

void CanvasRenderer::SetClip(const DrawCommand& cmd) {
  if (!cmd.clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect clip{static_cast<int>(std::floor(cmd.clip->x)), static_cast<int>(std::floor(cmd.clip->y)),
                static_cast<int>(std::ceil(cmd.clip->w)), static_cast<int>(std::ceil(cmd.clip->h))};
  SDL_RenderSetClipRect(renderer_, &clip);
}

void CanvasRenderer::DrawShape(const DrawCommand& cmd) {
  SDL_Color color = ToSdl(cmd.color);
  if (cmd.shape == Image::Shape::Rectangle || (cmd.shape == Image::Shape::RoundedRectangle && cmd.radius < 1)) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FRect r{cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  // A fan from the centre, then a one-pixel ring fading to transparent for a smooth edge.
  std::vector<SDL_FPoint> rim = ShapeRim(cmd);
  SDL_FPoint centre{cmd.rect.x + cmd.rect.w / 2, cmd.rect.y + cmd.rect.h / 2};
  SDL_Color clear = color;
  clear.a = 0;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(rim.size() * 9);
  const std::size_t n = rim.size();
  auto inset = [&](SDL_FPoint p, float by) {
    float dx = p.x - centre.x, dy = p.y - centre.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.001f) return p;
    return SDL_FPoint{p.x - dx / len * by, p.y - dy / len * by};
  };
  for (std::size_t i = 0; i < n; ++i) {
    SDL_FPoint a = rim[i], b = rim[(i + 1) % n];
    SDL_FPoint ai = inset(a, 0.5f), bi = inset(b, 0.5f);
    SDL_FPoint ao = inset(a, -0.5f), bo = inset(b, -0.5f);
    vertices.push_back({centre, color, {}});
    vertices.push_back({ai, color, {}});
    vertices.push_back({bi, color, {}});
    vertices.push_back({ai, color, {}});
    vertices.push_back({ao, clear, {}});
    vertices.push_back({bi, color, {}});
    vertices.push_back({bi, color, {}});
    vertices.push_back({ao, clear, {}});
    vertices.push_back({bo, clear, {}});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void CanvasRenderer::DrawText(const DrawCommand& cmd) {
  if (!cache_) return;
  int column = static_cast<int>(cmd.alignment) % 3;  // 0 left, 1 centre, 2 right
  for (const auto& line : cmd.lines) {
    if (line.text.empty()) continue;
    auto place = [&](const TextCache::Entry& e, float grow) {
      float x = line.box.x - grow;
      if (column == 1) x = line.box.x + (line.box.w - float(e.width)) / 2;
      if (column == 2) x = line.box.x + line.box.w - float(e.width) + grow;
      float y = line.box.y + (line.box.h - float(e.height)) / 2;
      return SDL_FRect{std::round(x), std::round(y), float(e.width), float(e.height)};
    };
    if (cmd.outline && cmd.outlinePixels > 0) {
      const auto& halo = cache_->Get(renderer_, line.text, cmd.pixelSize, cmd.style, cmd.outlinePixels);
      if (halo.texture) {
        SDL_Color o = ToSdl(*cmd.outline);
        SDL_SetTextureColorMod(halo.texture, o.r, o.g, o.b);
        SDL_SetTextureAlphaMod(halo.texture, o.a);
        SDL_FRect dst = place(halo, float(cmd.outlinePixels));
        SDL_RenderCopyF(renderer_, halo.texture, nullptr, &dst);
      }
    }
    const auto& entry = cache_->Get(renderer_, line.text, cmd.pixelSize, cmd.style, 0);
    if (!entry.texture) continue;
    SDL_Color c = ToSdl(cmd.color);
    SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(entry.texture, c.a);
    SDL_FRect dst = place(entry, 0);
    SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
  }
}

bool InstallFontMeasurer(std::string* error) {
  auto fonts = FontSet::Open(GameFontFiles::Find(), error);
  if (!fonts) return false;
  TextMeasurer::Set(std::make_shared<TtfTextMeasurer>(std::shared_ptr<FontSet>(std::move(fonts))));
  return true;
}

}  // namespace ombrix
