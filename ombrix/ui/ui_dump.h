// The screen's UI as data, for automation's "dump-ui FILE": every active object that shows something or
// takes input, with its text as shown, its rectangle in screen pixels from the top-left corner (as "tap"
// and screenshots count) and whether a tap at its centre would land on something else. Main thread.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// {"scene": NAME, "objects": [{"name", "path", "text", "rect": [x, y, w, h], "interactable", "covered"}]},
// objects in drawing order (canvases bottom first, then the hierarchy). A text object adds "overflows":
// its text at the size it is drawn is wider or taller than its rect (it spills out or loses lines).
// Brings the layout up to date first.
OMBRIX_API nlohmann::json DumpUi();

// Writes DumpUi() to path whole or not at all (written beside and renamed); the error text, or none.
OMBRIX_API std::optional<std::string> WriteUiDump(const std::string& path);

}  // namespace ombrix
