// Font files, faces per style, cached line textures and the font-backed measurer.
#include "ombrix/host/text_cache.h"

#include <filesystem>

namespace ombrix {
namespace {

constexpr std::size_t kCacheSoftLimit = 512;
constexpr std::uint64_t kUnusedFrames = 600;

int FaceKey(FontStyle style, int outline) {
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
  bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
  return int(bold) | int(italic) << 1 | outline << 2;
}

}  // namespace

GameFontFiles GameFontFiles::Find() {
  GameFontFiles files;
  const char* dirs[] = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto-cjk", "/usr/share/fonts/google-noto-cjk"};
  std::error_code ec;
  for (const char* dir : dirs) {
    std::filesystem::path regular = std::filesystem::path(dir) / "NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(regular, ec)) continue;
    files.regular = regular.string();
    std::filesystem::path bold = std::filesystem::path(dir) / "NotoSansCJK-Bold.ttc";
    files.bold = std::filesystem::exists(bold, ec) ? bold.string() : files.regular;
    break;
  }
  return files;
}

std::unique_ptr<FontSet> FontSet::Open(const GameFontFiles& files, std::string* error) {
  if (files.regular.empty()) {
    if (error) *error = "the Noto Sans CJK font is not installed (fonts-noto-cjk)";
    return nullptr;
  }
  std::unique_ptr<FontSet> set(new FontSet());
  set->files_ = files;
  if (!set->Get(FontStyle::Normal, 32, 0)) {
    if (error) *error = "cannot open '" + files.regular + "': " + TTF_GetError();
    return nullptr;
  }
  return set;
}

FontSet::~FontSet() {
  for (auto& [key, face] : faces_)
    if (face.font) TTF_CloseFont(face.font);
}

TTF_Font* FontSet::Get(FontStyle style, int pixelSize, int outline) {
  int key = FaceKey(style, outline);
  Face& face = faces_[key];
  if (!face.font) {
    bool bold = key & 1;
    // The bold file has a real bold face; synthetic bold only when it is missing.
    const std::string& path = bold ? files_.bold : files_.regular;
    face.font = TTF_OpenFontIndex(path.c_str(), pixelSize, files_.faceIndex);
    if (!face.font) return nullptr;
    face.size = pixelSize;
    int styleBits = (key & 2) ? TTF_STYLE_ITALIC : 0;
    if (bold && path == files_.regular) styleBits |= TTF_STYLE_BOLD;
    TTF_SetFontStyle(face.font, styleBits);
    if (outline) TTF_SetFontOutline(face.font, outline);
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
  } else if (face.size != pixelSize) {
    TTF_SetFontSize(face.font, pixelSize);
    face.size = pixelSize;
  }
  return face.font;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

const TextCache::Entry& TextCache::Get(SDL_Renderer* renderer, const std::string& text, int pixelSize,
                                       FontStyle style, int outline) {
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(FaceKey(style, outline)) + '|' + text;
  auto [it, inserted] = entries_.try_emplace(std::move(key));
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (!inserted || text.empty()) return entry;
  TTF_Font* font = fonts_.Get(style, pixelSize, outline);
  if (!font) return entry;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  ++rasterised_;
  return entry;
}

void TextCache::EndFrame() {
  ++frame_;
  if (entries_.size() <= kCacheSoftLimit) return;
  std::erase_if(entries_, [this](auto& pair) {
    if (frame_ - pair.second.lastUsed < kUnusedFrames) return false;
    if (pair.second.texture) SDL_DestroyTexture(pair.second.texture);
    return true;
  });
}

float TtfTextMeasurer::Width(std::string_view text, float fontSize, FontStyle style) {
  if (text.empty()) return 0;
  std::string key = std::to_string(FaceKey(style, 0)) + '|';
  key.append(text);
  auto it = widths_.find(key);
  if (it == widths_.end()) {
    if (widths_.size() >= kMaxWidths) widths_.clear();  // a long-running log keeps adding new words
    int w = 0, h = 0;
    TTF_Font* font = fonts_->Get(style, kReferenceSize, 0);
    if (!font || TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) w = 0;
    it = widths_.emplace(std::move(key), w).first;
  }
  return float(it->second) * fontSize / float(kReferenceSize);
}

float TtfTextMeasurer::LineHeight(float fontSize) {
  TTF_Font* font = fonts_->Get(FontStyle::Normal, kReferenceSize, 0);
  int skip = font ? TTF_FontLineSkip(font) : int(kReferenceSize * 1.2f);
  return float(skip) * fontSize / float(kReferenceSize);
}

}  // namespace ombrix
