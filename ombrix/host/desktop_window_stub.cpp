// Builds without a desktop window answer none, and the program falls back to the headless host.
#include "ombrix/host/host_session.h"

namespace ombrix {

std::unique_ptr<IHostWindow> CreateDesktopWindow(const HostOptions&, std::string* error) {
  if (error) *error = "this build has no desktop window";
  return nullptr;
}

}  // namespace ombrix
