/*
 * Puts together the components that a screen built in code needs, on objects its caller has
 * already created. The box, label and canvas builders add theirs without looking for one that is
 * there, so each is meant to be called once per object. The event system alone is created here,
 * and only when none is current. No state is kept between calls; the returned pointers let the
 * caller adjust what was built.
 */
#include "ombrix/ui/ui_builders.h"

#include "ombrix/ui/event_system.h"

namespace ombrix {

RectTransform* PlaceAt(GameObject* object, Vector2 anchor, Vector2 offset, Vector2 size) {
  auto* rect = EnsureRectTransform(object);
  rect->set_anchorMin(anchor);
  // Equal minimum and maximum anchors leave no span to stretch over, so the size delta set below
  // is the whole size.
  rect->set_anchorMax(anchor);
  rect->set_anchoredPosition(offset);
  rect->set_sizeDelta(size);
  return rect;
}

Image* AddBox(GameObject* object, Color color, Image::Shape shape, float radius, bool raycast) {
  auto* image = object->AddComponent<Image>();
  image->set_shape(shape);
  image->set_cornerRadius(radius);
  image->set_color(color);
  image->set_raycastTarget(raycast);
  return image;
}

Text* AddLabel(GameObject* object, const std::string& text, int size, Color color, TextAnchor alignment, bool bold,
               HorizontalWrapMode horizontal) {
  auto* label = object->AddComponent<Text>();
  label->set_text(text);
  label->set_fontSize(size);
  label->set_color(color);
  label->set_alignment(alignment);
  label->set_fontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  label->set_horizontalOverflow(horizontal);
  label->set_verticalOverflow(VerticalWrapMode::Overflow);
  label->set_raycastTarget(false);
  return label;
}

ScreenCanvas AddScreenCanvas(GameObject* object, Vector2 referenceResolution, int sortingOrder) {
  auto* canvas = object->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = object->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = referenceResolution;
  scaler->matchWidthOrHeight = 0.5f;
  object->AddComponent<GraphicRaycaster>();
  return {canvas, scaler};
}

void EnsureEventSystem() {
  // This check lets every screen call the function without a second event system appearing.
  if (EventSystem::current()) return;
  GameObject* object = GameObject::Create("EventSystem");
  object->AddComponent<EventSystem>();
  object->AddComponent<StandaloneInputModule>();
}

}  // namespace ombrix
