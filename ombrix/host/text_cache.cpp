// Font files, faces per style, cached line textures and the font-backed measurer.
#include "ombrix/host/text_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace ombrix {
namespace {

// Nothing is dropped at or below this many entries, however old. Above it only stale entries go,
// so a busy scene can stay over the limit.
constexpr std::size_t kCacheSoftLimit = 512;
// Age in EndFrame calls: an entry last used at frame 100 can go once the counter reaches 700.
constexpr std::uint64_t kUnusedFrames = 600;

// Packs style and outline into one int: bold and italic with outline 3 gives 1 | 2 | 12 = 15. The
// pixel size is left out, so all sizes of a style share one face.
int FaceKey(FontStyle style, int outline) {
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
  bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
  return int(bold) | int(italic) << 1 | outline << 2;
}

}  // namespace

GameFontFiles GameFontFiles::Find() {
  GameFontFiles files;
  const char* dirs[] = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto-cjk", "/usr/share/fonts/google-noto-cjk"};
  // Passing an error code keeps exists() from throwing on an unreadable directory; it then counts
  // as not found.
  std::error_code ec;
  for (const char* dir : dirs) {
    std::filesystem::path regular = std::filesystem::path(dir) / "NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(regular, ec)) continue;
    files.regular = regular.string();
    std::filesystem::path bold = std::filesystem::path(dir) / "NotoSansCJK-Bold.ttc";
    // The regular path stands in for a missing bold file, and FontSet::Get compares the two paths
    // to decide on synthetic bold.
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
  // Opening one face now shows up a bad file here rather than at the first label. The face stays
  // in the set for later use.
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

// The set owns the returned face. A later call with the same style and outline but another size
// resizes that same face, so use it before asking again.
TTF_Font* FontSet::Get(FontStyle style, int pixelSize, int outline) {
  int key = FaceKey(style, outline);
  Face& face = faces_[key];
  if (!face.font) {
    bool bold = key & 1;
    // The bold file has a real bold face; synthetic bold only when it is missing.
    const std::string& path = bold ? files_.bold : files_.regular;
    face.font = TTF_OpenFontIndex(path.c_str(), pixelSize, files_.faceIndex);
    // The slot stays with a null font, so the next call tries to open the file again.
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

namespace {

void Release(const TextCache::Entry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.faded) SDL_DestroyTexture(entry.faded);
  SDL_FreeSurface(entry.picture);
}

}  // namespace

TextCache::~TextCache() {
  // Must run while the renderer still exists, because SDL destroys a renderer's textures along
  // with it.
  for (auto& [key, entry] : entries_) Release(entry);
}

namespace {

float AlphaOf(Uint32 argb) { return float(argb >> 24) / 255.f; }

// Straight-alpha "over" of the fill (coverage fa) on the halo (coverage ha), one channel.
Uint32 Over(Uint32 fill, float fa, Uint32 halo, float ha, int shift, float outAlpha) {
  // Dividing by the combined alpha gives back a straight colour, so outAlpha must be above 0. Fill
  // 255 at coverage 0.5 over an opaque halo of 0 gives 127.5, stored as 128.
  float f = float((fill >> shift) & 0xFF), h = float((halo >> shift) & 0xFF);
  return static_cast<Uint32>(std::lround((f * fa + h * ha * (1 - fa)) / outAlpha)) << shift;
}

// The line in its colours: the halo mask (or none) with the fill mask over it, offset to its middle.
SDL_Surface* Compose(SDL_Surface* fillMask, SDL_Surface* haloMask, const TextLook& look) {
  SDL_Surface* base = haloMask ? haloMask : fillMask;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, base->w, base->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // With a halo mask 104 wide and a fill mask 100 wide, dx is 2. The fill lookup then falls
  // outside its mask at the margins, where coverage returns 0.
  const int dx = (base->w - fillMask->w) / 2, dy = (base->h - fillMask->h) / 2;
  auto coverage = [](SDL_Surface* mask, int x, int y) {
    if (x < 0 || y < 0 || x >= mask->w || y >= mask->h) return 0.f;
    return float(static_cast<const Uint32*>(mask->pixels)[y * mask->pitch / 4 + x] >> 24) / 255.f;
  };
  const float fillAlpha = AlphaOf(look.fill), haloAlpha = AlphaOf(look.halo);
  auto* pixels = static_cast<Uint32*>(out->pixels);
  for (int y = 0; y < out->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      float fa = coverage(fillMask, x - dx, y - dy) * fillAlpha;
      float ha = haloMask ? coverage(haloMask, x, y) * haloAlpha : 0.f;
      float a = fa + ha * (1 - fa);
      Uint32 pixel = 0;
      // A wholly transparent pixel stays 0, which avoids dividing by zero in Over.
      if (a > 0)
        pixel = static_cast<Uint32>(std::lround(a * 255)) << 24 | Over(look.fill, fa, look.halo, ha, 16, a) |
                Over(look.fill, fa, look.halo, ha, 8, a) | Over(look.fill, fa, look.halo, ha, 0, a);
      pixels[y * out->pitch / 4 + x] = pixel;
    }
  return out;
}

// The smallest part of the picture holding every pixel that is not fully transparent (a line's
// picture is as tall as the face's line, mostly empty above and below the glyphs): copying less is
// faster, and a moving label damages less. Null when the picture is blank.
SDL_Surface* CropToInk(SDL_Surface* picture, SDL_Rect* inked) {
  int x0 = picture->w, y0 = picture->h, x1 = -1, y1 = -1;
  for (int y = 0; y < picture->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  // x1 is still -1 when no pixel had any alpha, as for a line of spaces. Otherwise both ends are
  // inclusive: ink in columns 3 to 7 is 5 wide.
  if (x1 < 0) return nullptr;
  *inked = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, inked->w, inked->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Copied row by row because the two surfaces may have different pitches.
  for (int y = 0; y < inked->h; ++y)
    std::memcpy(static_cast<Uint8*>(out->pixels) + y * out->pitch,
                static_cast<const Uint8*>(picture->pixels) + (y + y0) * picture->pitch + x0 * 4,
                std::size_t(inked->w) * 4);
  return out;
}

// A line's coverage in one face, white; null on a font failure.
SDL_Surface* RenderMask(FontSet& fonts, const std::string& text, const TextLook& look, int outline) {
  TTF_Font* font = fonts.Get(look.style, look.pixelSize, outline);
  return font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
}

}  // namespace

std::size_t TextCache::KeyHash::operator()(const KeyView& key) const {
  std::size_t h = std::hash<std::string_view>{}(key.text);
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  // The casts to 32 bits keep a negative outline from spreading its sign bits over the size in the
  // upper half.
  mix(std::uint64_t(std::uint32_t(key.look.pixelSize)) << 32 | std::uint32_t(key.look.outline));
  mix(std::uint64_t(key.look.fill) << 32 | key.look.halo);
  mix(std::uint64_t(key.look.style));
  return h;
}

TextCache::Entry& TextCache::Get(SDL_Renderer* renderer, const std::string& text, const TextLook& look) {
  TextLook keyLook = look;
  if (keyLook.outline <= 0) keyLook.halo = 0;  // no halo is drawn, whatever its colour
  auto it = entries_.find(KeyView{text, keyLook});
  const bool inserted = it == entries_.end();
  // The text is copied only here, on a miss. References to map entries survive rehashing, so the
  // returned Entry stays valid until EndFrame drops it.
  if (inserted) it = entries_.emplace(Key{text, keyLook}, Entry{}).first;
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  // A failed or blank line is also found here next time, with its null texture, and is not
  // rendered again while its entry lives.
  if (!inserted || text.empty()) return entry;
  SDL_Surface* fill = RenderMask(fonts_, text, look, 0);
  SDL_Surface* halo = look.outline > 0 ? RenderMask(fonts_, text, look, look.outline) : nullptr;
  // When an outline is wanted but its mask failed, nothing is composed, rather than caching the
  // line without its halo.
  SDL_Surface* composed = fill && (halo || look.outline <= 0) ? Compose(fill, halo, look) : nullptr;
  SDL_Surface* picture = composed ? CropToInk(composed, &entry.inked) : nullptr;
  if (picture) {
    entry.texture = SDL_CreateTextureFromSurface(renderer, picture);
    // The size before cropping, so alignment does not depend on which glyphs the line holds.
    entry.width = composed->w;
    entry.height = composed->h;
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.picture = picture;
    entry.runs = PictureRuns(picture);
    ++rasterised_;
  }
  // The masks and the composed surface are temporary; the cropped picture now belongs to the
  // entry, and Release frees it.
  SDL_FreeSurface(composed);
  SDL_FreeSurface(halo);
  SDL_FreeSurface(fill);
  return entry;
}

SDL_Texture* TextCache::Faded(SDL_Renderer* renderer, Entry& entry, Uint8 opacity) {
  if (!entry.picture) return nullptr;
  // The texture is tested too, since fadedOpacity starts at 255 before any faded copy exists.
  if (entry.faded && entry.fadedOpacity == opacity) return entry.faded;
  if (!FadedTexture(renderer, entry.picture, opacity, &entry.faded)) return nullptr;
  entry.fadedOpacity = opacity;
  return entry.faded;
}

void TextCache::EndFrame() {
  ++frame_;
  if (entries_.size() <= kCacheSoftLimit) return;
  // Erasing destroys the textures, so no Entry reference or texture pointer should be kept across
  // this call.
  std::erase_if(entries_, [this](auto& pair) {
    if (frame_ - pair.second.lastUsed < kUnusedFrames) return false;
    Release(pair.second);
    return true;
  });
}

// Each text is measured once at size 100 and scaled: 240 pixels there gives 38.4 at font size 16.
float TtfTextMeasurer::Width(std::string_view text, float fontSize, FontStyle style) {
  if (text.empty()) return 0;
  std::string key = std::to_string(FaceKey(style, 0)) + '|';
  key.append(text);
  auto it = widths_.find(key);
  if (it == widths_.end()) {
    if (widths_.size() >= kMaxWidths) widths_.clear();  // a long-running log keeps adding new words
    int w = 0, h = 0;
    TTF_Font* font = fonts_->Get(style, kReferenceSize, 0);
    // A failed measurement is cached as width 0. The string copy supplies the terminating null
    // that a string_view may lack.
    if (!font || TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) w = 0;
    it = widths_.emplace(std::move(key), w).first;
  }
  return float(it->second) * fontSize / float(kReferenceSize);
}

float TtfTextMeasurer::LineHeight(float fontSize) {
  TTF_Font* font = fonts_->Get(FontStyle::Normal, kReferenceSize, 0);
  // Without a face the line skip is taken as 120, giving 24 at font size 20.
  int skip = font ? TTF_FontLineSkip(font) : int(kReferenceSize * 1.2f);
  return float(skip) * fontSize / float(kReferenceSize);
}

}  // namespace ombrix
