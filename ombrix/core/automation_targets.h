// What automation can reach beyond raw input: the UI layer answers "click", "type" and "dump-ui",
// the renderer answers "screenshot", and the program's debugging controls answer "debug NAME". Each returns an error text, or none on success. Unset hooks make
// the command fail with a clear message. Main thread.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API AutomationTargets {
 public:
  using Result = std::optional<std::string>;  // error text; none means done
  using ClickHandler = std::function<Result(const std::string& name)>;
  using TypeHandler = std::function<Result(const std::string& name, const std::string& text)>;
  using ScreenshotHandler = std::function<Result(const std::string& path)>;
  using DumpUiHandler = std::function<Result(const std::string& path)>;

  static void SetClickHandler(ClickHandler handler) { click_ = std::move(handler); }
  static void SetTypeHandler(TypeHandler handler) { type_ = std::move(handler); }
  static void SetScreenshotHandler(ScreenshotHandler handler) { screenshot_ = std::move(handler); }
  static void SetDumpUiHandler(DumpUiHandler handler) { dump_ui_ = std::move(handler); }

  static Result Click(const std::string& name) {
    return click_ ? click_(name) : Result("no UI layer is running to click '" + name + "'");
  }
  static Result Type(const std::string& name, const std::string& text) {
    return type_ ? type_(name, text) : Result("no UI layer is running to type into '" + name + "'");
  }
  // Debugging controls by name ("save-info"). Registered before a script is read, so that a script
  // naming one that does not exist fails before it runs; an empty handler removes the name.
  using DebugHandler = std::function<Result()>;
  static void SetDebugCommand(const std::string& name, DebugHandler handler) {
    if (handler) debug_[name] = std::move(handler);
    else debug_.erase(name);
  }
  static bool HasDebugCommand(const std::string& name) { return debug_.count(name) != 0; }
  // The registered names, comma-separated ("none" when there are none).
  static std::string DebugCommandNames() {
    std::string names;
    for (const auto& entry : debug_) names += (names.empty() ? "" : ", ") + entry.first;
    return names.empty() ? "none" : names;
  }
  static Result Debug(const std::string& name) {
    auto it = debug_.find(name);
    return it != debug_.end() ? it->second() : Result("no debug command '" + name + "'");
  }

  static Result Screenshot(const std::string& path) {
    return screenshot_ ? screenshot_(path) : Result("screenshots need the rendering host, which this run does not have");
  }
  // "dump-ui FILE": the screen's UI objects as JSON.
  static Result DumpUi(const std::string& path) {
    return dump_ui_ ? dump_ui_(path) : Result("no UI layer is running to dump to '" + path + "'");
  }

 private:
  static inline ClickHandler click_;
  static inline TypeHandler type_;
  static inline ScreenshotHandler screenshot_;
  static inline DumpUiHandler dump_ui_;
  static inline std::map<std::string, DebugHandler> debug_;
};

}  // namespace ombrix
