// The phone's evidence of a full-screen advert on screen when its library tells nothing: the advert is an
// Activity over the app's, so the app goes to the background as it appears and comes back as it leaves.
// Turns those changes (ombrix::Application's background listeners) into the shown advert's cover state.
#pragma once
#include <string>

#include "velmora/velmora_export.h"

namespace velmora::ad_cover_watch {

// A full-screen advert was accepted for showing: the app's next pause and resume are about it. Main thread.
void Shown(const std::string& handleId);
// Forgets the advert and stops listening, as at process start (tests; exported for Velmora::testing).
VELMORA_API void Reset();

}  // namespace velmora::ad_cover_watch
