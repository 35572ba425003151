// The platform SDK's core: initialisation with the core options and the additional modules' option
// sets, reported once to every initialisation listener. Answered by the simulated service on the game
// clock (see simulated_service.h). Relies on the engine's main-thread context.
#pragma once
#include <cstdint>
#include <string>

#include "gameplatform/platform_options.h"

namespace gameplatform {

/// Initialisation error codes the SDK reports through IInitListener::OnInitFail.
struct InitErrorCode {
  static constexpr std::int32_t INVALID_PARAMETER = 1000;  ///< client id or token empty or with blanks
  static constexpr std::int32_t APP_MISMATCH = 1001;       ///< app info differs from the developer console's
  static constexpr std::int32_t INTERNAL_ERROR = 1003;     ///< a module of the SDK is missing or broken
};

/// Receives the outcome of PlatformSdk::Init. Called on the main thread, at the start of a frame.
class IInitListener {
 public:
  virtual ~IInitListener() = default;
  virtual void OnInitSuccess() = 0;
  virtual void OnInitFail(std::int32_t errorCode, const std::string& errorMsg) = 0;
};

/// The SDK's core module. Main thread only; needs a running engine (Engine::Current()).
class PlatformSdk {
 public:
  PlatformSdk() = delete;

  /// Adds a listener (once; adding it again changes nothing). Not owned: remove it before it goes.
  static void AddInitListener(IInitListener* listener);
  /// After this the listener is never called again, even for an outcome already on its way.
  static void RemoveInitListener(IInitListener* listener);

  /// Starts the initialisation; asynchronous. Every listener registered when the outcome arrives gets
  /// exactly one OnInitSuccess or OnInitFail, never inside this call. While one initialisation is
  /// under way a second call is ignored (a warning entry). Modules whose option set is in `modules`
  /// are enabled by a success.
  static void Init(const CoreOptions& core, const ModuleOptionsList& modules);

  /// The last initialisation succeeded.
  static bool IsInitialized();
  /// An initialisation is under way.
  static bool IsInitializing();
};

}  // namespace gameplatform
