// Graphic colours and image settings; every change marks the picture for redrawing.
#include "ombrix/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/ui_changes.h"

namespace ombrix {

void Graphic::set_color(Color c) { SetIfChanged(color_, c, false); }
void Graphic::set_raycastTarget(bool on) {
  // The version moves only on a real flip, so setting the same value again does not disturb
  // whoever watches it.
  if (SetIfChanged(raycast_target_, on, false)) ++raycast_target_version_;
}
void Graphic::set_tint(Color c) { SetIfChanged(tint_, c, false); }
// Channels multiply separately: a white tint changes nothing, and alpha 0.5 under a tint alpha of
// 0.5 draws at 0.25.
Color Graphic::drawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}
RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
void Graphic::OnEnable() { UiChanges::MarkLayout(); }
void Graphic::OnDisable() { UiChanges::MarkLayout(); }

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

void Image::set_sprite(std::shared_ptr<Sprite> s) {
  // Compares pointers, so setting the same sprite again after editing its fields marks nothing.
  if (sprite_ == s) return;
  sprite_ = std::move(s);
  UiChanges::MarkVisual();
}
void Image::set_type(Type t) { SetIfChanged(type_, t, false); }
void Image::set_fillAmount(float amount) {
  // NaN is caught first because clamp would let it through, and a stored NaN never equals itself,
  // so it would look changed at every set.
  float clamped = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
  SetIfChanged(fill_amount_, clamped, false);
}
float Image::preferredWidth() const {
  // A pixelsPerUnit of zero or less prefers nothing, which also keeps the division below valid.
  if (!sprite_ || type_ == Type::Sliced || sprite_->pixelsPerUnit <= 0) return 0;
  // A sprite 64 pixels wide at 32 pixels per unit prefers 200 canvas units.
  return sprite_->rect.width * 100.f / sprite_->pixelsPerUnit;
}
float Image::preferredHeight() const {
  if (!sprite_ || type_ == Type::Sliced || sprite_->pixelsPerUnit <= 0) return 0;
  return sprite_->rect.height * 100.f / sprite_->pixelsPerUnit;
}
void Image::set_shape(Shape s) { SetIfChanged(shape_, s, false); }
void Image::set_cornerRadius(float r) { SetIfChanged(corner_radius_, r, false); }

}  // namespace ombrix
