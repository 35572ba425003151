// Routes native advert events, sent as JSON text to the hidden receiver object "VelmoraAdEventReceiver",
// to the advert registered under the event's handle id. Holds adverts only weakly.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/velmora_export.h"

namespace velmora {

class VelmoraAd;

// All static. The table and the receiver flag have no lock: every user runs on the main thread (adverts
// are made in load callbacks, destroyed by the game, and the engine delivers messages there).
class VelmoraAdEventRouter final {
 public:
  static constexpr const char* CallbackObjectName = "VelmoraAdEventReceiver";
  // The receiver's one method, as the native side names it in every event message.
  static constexpr const char* CallbackMethodName = "OnNativeEvent";

  // Nothing for a null advert or an empty id; otherwise makes sure the receiver exists (its object, and
  // its sink on the engine's messages, made once) and (re)places the id's entry with a weak reference to `ad`.
  static void Register(const std::string& handleId, const std::shared_ptr<VelmoraAd>& ad);
  // Removes the id's entry, if any.
  static void Unregister(const std::string& handleId);
  // Parses one event payload and hands it to its advert on the main thread. Malformed text logs one
  // warning; every other miss is silent.
  static void HandleNativeEvent(std::string_view payload);

  // The live advert registered under `handleId`, or null.
  static std::shared_ptr<VelmoraAd> Find(const std::string& handleId);
  // Whether events for `handleId` reach `ad` (false once it is destroyed or another advert took the id).
  static bool Routes(const std::string& handleId, const VelmoraAd* ad);

  // For tests: how many entries the table holds, and whether `handleId` has one.
  static std::size_t EntryCount();
  static bool HasEntry(const std::string& handleId);
  // For tests: forgets every entry and the receiver, as at process start. Exported for Velmora::testing,
  // a library of the package of its own.
  VELMORA_API static void ResetForTesting();

 private:
  static void EnsureReceiver();
};

}  // namespace velmora
