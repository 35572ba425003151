// Small builders that every code-built screen shares: placing an object by one anchor, a plain box, a
// label, a screen-space canvas and its event system. They carry no look of their own: each screen
// passes its own colours, sizes and shapes.
#pragma once

#include <string>

#include "ombrix/core/game_object.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace ombrix {

// The object's rect transform with both anchors at anchor, at offset from it and of size.
OMBRIX_API RectTransform* PlaceAt(GameObject* object, Vector2 anchor, Vector2 offset, Vector2 size);

// An image of one colour on object, decoration only unless raycast.
OMBRIX_API Image* AddBox(GameObject* object, Color color, Image::Shape shape, float radius, bool raycast);

// A text on object that never takes taps; it flows downward out of its box rather than being cut.
OMBRIX_API Text* AddLabel(GameObject* object, const std::string& text, int size, Color color, TextAnchor alignment,
                          bool bold, HorizontalWrapMode horizontal);

struct ScreenCanvas {
  Canvas* canvas;
  CanvasScaler* scaler;
};

// Makes object a canvas over the whole screen at sortingOrder, scaled from referenceResolution (matching
// width and height half each) and hit by the pointer.
OMBRIX_API ScreenCanvas AddScreenCanvas(GameObject* object, Vector2 referenceResolution, int sortingOrder = 0);

// Creates the scene's event system unless one already runs.
OMBRIX_API void EnsureEventSystem();

template <class T>
T* GetOrAddComponent(GameObject* object) {
  T* component = object->GetComponent<T>();
  return component ? component : object->AddComponent<T>();
}

}  // namespace ombrix
