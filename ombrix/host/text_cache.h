// Text through SDL2_ttf with the game's face (the Simplified Chinese face of Noto Sans CJK): each line
// is rasterised once per look (text, size, style, colours, outline) into one texture with the outline
// and the fill already composed, so a label costs one copy a frame however it is drawn. Also the text
// measurer the UI layout uses when the font is there. Main thread; the textures belong to one SDL
// renderer.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/host/picture_blend.h"
#include "ombrix/ui/text_layout.h"

namespace ombrix {

// The font files of the game's face, regular and bold; empty paths when not installed.
struct OMBRIX_API GameFontFiles {
  std::string regular, bold;
  int faceIndex = 2;  // 0 JP, 1 KR, 2 SC, 3 TC in the collection
  static GameFontFiles Find();
};

// One open face per style; sizes are switched on the face as needed.
class OMBRIX_API FontSet {
 public:
  // Null with the reason when the files cannot be opened. Needs TTF_Init.
  static std::unique_ptr<FontSet> Open(const GameFontFiles& files, std::string* error);
  ~FontSet();
  // The face for a style at a pixel size, with an outline width (0: none).
  TTF_Font* Get(FontStyle style, int pixelSize, int outline);

 private:
  FontSet() = default;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  GameFontFiles files_;
  std::unordered_map<int, Face> faces_;  // key: bold | italic << 1 | outline << 2
};

// How a line looks. Colours are 0xAARRGGBB; their alphas are shares of the strongest of the two, so
// that a label fading as a whole keeps its picture and only the copy's opacity changes.
struct TextLook {
  int pixelSize = 0;
  FontStyle style = FontStyle::Normal;
  int outline = 0;  // pixels around the glyphs; 0: none
  Uint32 fill = 0xFFFFFFFF;
  Uint32 halo = 0;
  friend bool operator==(const TextLook&, const TextLook&) = default;
};

class OMBRIX_API TextCache {
 public:
  explicit TextCache(FontSet& fonts) : fonts_(fonts) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the line's whole picture, by which it is aligned
    SDL_Rect inked{};           // the part of it with any ink, which is all the texture holds
    std::uint64_t lastUsed = 0;
    SDL_Surface* picture = nullptr;  // the texture's pixels, kept to make faded copies from
    PictureRuns runs;                // and to blend straight onto a target
    SDL_Texture* faded = nullptr;    // the picture at fadedOpacity
    Uint8 fadedOpacity = 255;
  };
  // The picture of one line in its look (outline included: it is outline pixels larger on every
  // side than the fill); null texture for an empty line or a font failure.
  Entry& Get(SDL_Renderer* renderer, const std::string& text, const TextLook& look);
  // The entry's picture with its opacity scaled, for a plain copy: SDL's software copy with an opacity
  // of its own is several times slower than one with per-pixel alpha alone. Made again whenever the
  // opacity differs from the last one asked for this entry (a fading label asks once a frame).
  SDL_Texture* Faded(SDL_Renderer* renderer, Entry& entry, Uint8 opacity);
  // Drops pictures unused for a while once the cache has grown; called once per drawn frame.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }
  std::uint64_t rasterisedCount() const { return rasterised_; }

 private:
  // A line in its look. Looked up several times a frame for each label that moves, so the lookup
  // hashes the text and the look as they are instead of formatting a key string.
  struct Key {
    std::string text;
    TextLook look;
  };
  struct KeyView {
    std::string_view text;
    const TextLook& look;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& key) const;
    std::size_t operator()(const Key& key) const { return (*this)(KeyView{key.text, key.look}); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& key) { return {key.text, key.look}; }
    static KeyView View(const KeyView& key) { return key; }
    bool operator()(const auto& a, const auto& b) const {
      return View(a).text == View(b).text && View(a).look == View(b).look;
    }
  };

  FontSet& fonts_;
  std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterised_ = 0;
};

// Measures with the real face at a reference size, scaled linearly, with widths cached per text.
class OMBRIX_API TtfTextMeasurer final : public ITextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  float Width(std::string_view text, float fontSize, FontStyle style) override;
  float LineHeight(float fontSize) override;

 private:
  static constexpr int kReferenceSize = 100;
  static constexpr std::size_t kMaxWidths = 20000;
  std::shared_ptr<FontSet> fonts_;
  std::unordered_map<std::string, int> widths_;
};

}  // namespace ombrix
