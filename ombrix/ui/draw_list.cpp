// Walks the canvases in drawing order, applying group opacity, clipping masks and scales.
#include "ombrix/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/rect_transform.h"

namespace ombrix {
namespace {

struct Walker {
  DrawList& out;
  float scale;
  float screenHeight;

  PixelRect ToPixels(Rect r) const {
    return {r.x * scale, screenHeight - (r.y + r.height) * scale, r.width * scale, r.height * scale};
  }

  UiScaling scaling;  // of the object being visited
  std::size_t used = 0;  // commands of this list so far; the slots after them are an earlier list's

  // The next command, in a slot of the earlier list when there is one: a text's lines keep their
  // storage, so that drawing the same texts again allocates nothing.
  DrawCommand& NextCommand(DrawCommand::Kind kind) {
    if (used == out.commands.size()) out.commands.emplace_back();
    DrawCommand& cmd = out.commands[used++];
    auto lines = std::move(cmd.lines);
    cmd = DrawCommand{};
    cmd.kind = kind;
    if (kind == DrawCommand::Kind::Text) cmd.lines = std::move(lines);
    return cmd;
  }

  void AddImage(const Image& image, Rect world, float alpha, const std::optional<PixelRect>& clip) {
    Color c = image.drawColor();
    c.a *= alpha;
    if (c.a <= 0.f) return;
    if (image.type() == Image::Type::Filled) {
      world.width *= image.fillAmount();
      if (world.width <= 0) return;
    }
    DrawCommand& cmd = NextCommand(DrawCommand::Kind::Shape);
    cmd.rect = ToPixels(scaling.Apply(world));
    cmd.color = c;
    cmd.clip = clip;
    cmd.shape = image.shape();
    cmd.radius = image.cornerRadius() * scale * std::min(std::fabs(scaling.sx), std::fabs(scaling.sy));
    cmd.source = image.gameObject();
  }

  void AddText(const Text& text, Rect world, float alpha, const std::optional<PixelRect>& clip) {
    Color c = text.drawColor();
    c.a *= alpha;
    if (c.a <= 0.f || text.text().empty()) return;
    const TextBlock& block = text.DrawnLayout();
    if (block.lines.empty()) return;
    DrawCommand& cmd = NextCommand(DrawCommand::Kind::Text);
    cmd.rect = ToPixels(scaling.Apply(world));
    cmd.color = c;
    cmd.clip = clip;
    const float textScale = scale * std::fabs(scaling.sy);
    cmd.pixelSize = std::max(1, static_cast<int>(std::lround(float(text.ResolvedFontSize()) * textScale)));
    cmd.style = text.fontStyle();
    cmd.alignment = text.alignment();
    cmd.source = text.gameObject();
    if (auto* outline = text.GetComponent<Outline>(); outline && outline->enabled()) {
      Color o = outline->effectColor;
      o.a *= alpha;
      cmd.outline = o;
      cmd.outlinePixels = std::max(1, static_cast<int>(std::lround(outline->effectDistance * textScale)));
    }
    int row = static_cast<int>(text.alignment()) / 3;  // 0 upper, 1 middle, 2 lower
    float blockHeight = block.height();
    float top = world.y + world.height;  // canvas units, y up
    if (row == 1) top = world.y + world.height / 2 + blockHeight / 2;
    if (row == 2) top = world.y + blockHeight;
    cmd.lines.resize(block.lines.size());
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      Rect line{world.x, top - block.lineHeight * float(i + 1), world.width, block.lineHeight};
      cmd.lines[i].text = block.lines[i].text;
      cmd.lines[i].box = ToPixels(scaling.Apply(line));
    }
  }

  void AddCaret(const InputField& field, float alpha, const std::optional<PixelRect>& clip) {
    const Text* text = field.textComponent();
    if (!text || !field.caretVisible()) return;
    Rect world = text->GetComponent<RectTransform>()->worldRect();
    const TextBlock& block = text->DrawnLayout();
    float width = block.lines.empty() ? 0.f : block.lines.back().width;
    float lineHeight = block.lineHeight > 0 ? block.lineHeight : float(text->fontSize()) * 1.2f;
    float x = world.x + std::min(width, world.width);
    Rect caret{x, world.y + (world.height - lineHeight) / 2, std::max(2.f, float(text->fontSize()) / 14), lineHeight};
    DrawCommand& cmd = NextCommand(DrawCommand::Kind::Shape);
    cmd.rect = ToPixels(scaling.Then(*text->GetComponent<RectTransform>()).Apply(caret));
    cmd.color = text->drawColor();
    cmd.color.a *= alpha;
    cmd.clip = clip;
    cmd.source = field.gameObject();
  }

  // parentWorld: the parent's world rect, known when the walk came down from it.
  void Visit(GameObject* object, float alpha, std::optional<PixelRect> clip, UiScaling inherited,
             const std::optional<Rect>& parentWorld) {
    if (!object->activeInHierarchy()) return;
    if (auto* group = object->GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (alpha <= 0.f) return;
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) return;
    const Rect world = parentWorld ? rect->WorldRectWithin(*parentWorld) : rect->worldRect();
    scaling = inherited.Then(*rect);
    const UiScaling own = scaling;
    if (auto* image = object->GetComponent<Image>(); image && image->isActiveAndEnabled())
      AddImage(*image, world, alpha, clip);
    if (auto* text = object->GetComponent<Text>(); text && text->isActiveAndEnabled())
      AddText(*text, world, alpha, clip);
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      PixelRect area = ToPixels(own.Apply(world));
      if (clip) {
        float x0 = std::max(area.x, clip->x), y0 = std::max(area.y, clip->y);
        float x1 = std::min(area.x + area.w, clip->x + clip->w), y1 = std::min(area.y + area.h, clip->y + clip->h);
        area = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
      }
      clip = area;
    }
    for (auto* child : object->children()) Visit(child, alpha, clip, own, world);
    scaling = own;
    if (auto* field = object->GetComponent<InputField>(); field && field->isActiveAndEnabled())
      AddCaret(*field, alpha, clip);
  }
};

}  // namespace

DrawList BuildDrawList() {
  DrawList list;
  BuildDrawList(list);
  return list;
}

void BuildDrawList(DrawList& list) {
  list.width = Screen::width();
  list.height = Screen::height();
  std::size_t used = 0;
  for (auto* canvas : Canvas::AllCanvases()) {
    Walker walker{list, canvas->scaleFactor(), float(list.height), UiScaling{}, used};
    // A letterboxed canvas draws nothing on its bars, whatever overflows its edges.
    std::optional<PixelRect> clip;
    if (auto area = canvas->letterboxArea())
      clip = PixelRect{area->x, float(list.height) - (area->y + area->height), area->width, area->height};
    walker.Visit(canvas->gameObject(), 1.f, clip, UiScaling{}, std::nullopt);
    used = walker.used;
  }
  list.commands.resize(used);
}

}  // namespace ombrix
