// Walks the enabled canvases for "dump-ui": the same screen rectangles and raycast the event system
// uses, so what the dump says a tap would hit is what a tap hits.
#include "ombrix/ui/ui_dump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ombrix/core/scene_manager.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace ombrix {
namespace {

// What the object reads as: its own text, a field's typed text, else a control's first shown label.
std::string ShownText(GameObject* object, bool control) {
  if (auto* text = object->GetComponent<Text>(); text && text->isActiveAndEnabled()) return text->text();
  if (auto* field = object->GetComponent<InputField>(); field && !field->text().empty()) return field->text();
  if (!control) return {};
  for (auto* child : object->children())
    if (child->activeInHierarchy())
      if (auto shown = ShownText(child, true); !shown.empty()) return shown;
  return {};
}

// A tap at the centre lands on another raycast target above the object: not the object or its parts,
// and not a parent it is drawn on (a button under its own label).
bool IsCovered(const GameObject* object, Rect rect) {
  const auto hits = EventSystem::RaycastAll({rect.x + rect.width / 2, rect.y + rect.height / 2});
  if (hits.empty()) return false;
  const GameObject* top = hits.front()->gameObject();
  return !top->IsWithin(object) && !object->IsWithin(top);
}

void Collect(GameObject* object, const std::string& parentPath, nlohmann::json& objects) {
  if (!object->activeInHierarchy()) return;
  const std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
  auto* graphic = object->GetComponent<Graphic>();
  auto* control = object->GetComponent<Selectable>();
  const bool shown = (graphic && graphic->isActiveAndEnabled()) || (control && control->isActiveAndEnabled());
  if (auto rect = shown ? ScreenRectOf(object) : std::nullopt) {
    const float top = float(Screen::height()) - (rect->y + rect->height);
    objects.push_back({{"name", object->name()},
                       {"path", path},
                       {"text", ShownText(object, control != nullptr)},
                       {"rect", {std::lround(rect->x), std::lround(top), std::lround(rect->width),
                                 std::lround(rect->height)}},
                       {"interactable", control && control->IsInteractable()},
                       {"covered", IsCovered(object, *rect)}});
    if (auto* text = object->GetComponent<Text>(); text && text->isActiveAndEnabled())
      objects.back()["overflows"] = text->Overflows();
  }
  for (auto* child : object->children()) Collect(child, path, objects);
}

}  // namespace

nlohmann::json DumpUi() {
  Canvas::UpdateCanvasesIfChanged();
  nlohmann::json objects = nlohmann::json::array();
  for (Canvas* canvas : std::vector<Canvas*>(Canvas::AllCanvases())) Collect(canvas->gameObject(), {}, objects);
  return {{"scene", SceneManager::activeSceneName()}, {"objects", std::move(objects)}};
}

std::optional<std::string> WriteUiDump(const std::string& path) {
  const std::string text = DumpUi().dump(2) + "\n";
  const std::string temporary = path + ".tmp";
  auto failed = [&](const std::string& why) {
    std::remove(temporary.c_str());
    return "cannot write '" + path + "': " + why;
  };
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return failed(std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) return failed(std::strerror(written ? errno : writeError));
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) return failed(ec.message());
  return std::nullopt;
}

}  // namespace ombrix
