// Rasterising drawing commands with SDL's renderer, over a cached background when the list allows.
#include "ombrix/host/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ombrix/core/screen.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c, float alphaScale = 1) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alphaScale)}; }

// A background worth keeping: enough commands, unchanged for this many frames in a row.
constexpr std::size_t kMinimumBackground = 4;
constexpr int kStableFrames = 3;

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
  if (fonts_) cache_ = std::make_unique<TextCache>(*fonts_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

CanvasRenderer::~CanvasRenderer() {
  if (background_) SDL_DestroyTexture(background_);
}

void CanvasRenderer::Clear() {
  SDL_Color page = ToSdl(kPageColor);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, page.r, page.g, page.b, 255);
  SDL_RenderClear(renderer_);
}

void CanvasRenderer::DrawRange(const std::vector<DrawCommand>& commands, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const DrawCommand& cmd = commands[i];
    SetClip(cmd);
    if (cmd.kind == DrawCommand::Kind::Shape) DrawShape(cmd);
    else DrawText(cmd);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool CanvasRenderer::CacheBackground(const DrawList& list, std::size_t count) {
  int w = 0, h = 0;
  if (background_) SDL_QueryTexture(background_, nullptr, nullptr, &w, &h);
  if (!background_ || w != list.width || h != list.height) {
    if (background_) SDL_DestroyTexture(background_);
    background_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, list.width,
                                    list.height);
    if (!background_) return false;
  }
  if (SDL_SetRenderTarget(renderer_, background_) != 0) return false;
  Clear();
  DrawRange(list.commands, 0, count);
  SDL_SetRenderTarget(renderer_, nullptr);
  cached_count_ = count;
  background_width_ = list.width;
  background_height_ = list.height;
  return true;
}

void CanvasRenderer::Draw(const DrawList& list) {
  // How much of the list's start is what it was last frame.
  std::size_t same = 0;
  while (same < list.commands.size() && same < previous_.size() && list.commands[same] == previous_[same]) ++same;
  if (same < cached_count_ || list.width != background_width_ || list.height != background_height_) cached_count_ = 0;
  stable_frames_ = same == stable_prefix_ ? stable_frames_ + 1 : 0;
  stable_prefix_ = same;
  if (background_caching_ && same >= kMinimumBackground && same != cached_count_ &&
      stable_frames_ >= kStableFrames && !CacheBackground(list, same))
    cached_count_ = 0;

  used_background_ = 0;
  if (!background_caching_) cached_count_ = 0;
  if (cached_count_ > 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
    used_background_ = cached_count_;
  } else {
    Clear();
  }
  DrawRange(list.commands, used_background_, list.commands.size());
  previous_ = list.commands;
  if (cache_) cache_->EndFrame();
  shapes_.EndFrame();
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
    // Opaque fills skip blending: much cheaper in the software renderer.
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FRect r{cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Rect visible{0, 0, width, height};
  if (cmd.clip) {
    SDL_Rect clip{static_cast<int>(std::floor(cmd.clip->x)), static_cast<int>(std::floor(cmd.clip->y)),
                  static_cast<int>(std::ceil(cmd.clip->w)), static_cast<int>(std::ceil(cmd.clip->h))};
    SDL_IntersectRect(&visible, &clip, &visible);
  }
  shapes_.Draw(renderer_, cmd, visible);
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
  Font::RegisterOSFont("Noto Sans CJK SC");  // what the platform offers to dynamic fonts
  return true;
}

}  // namespace ombrix
