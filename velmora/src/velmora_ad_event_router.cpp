// The event router: its table of adverts by handle id, the receiver object and its sink on the engine's
// named messages, and the payload parsing (capped, exception-free JSON). Relies on ombrix's scene
// objects, message sinks and safe JSON reader.
#include "velmora_ad_event_router.h"

#include <unordered_map>

#include "ombrix/core/component.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/log_quote.h"
#include "velmora/velmora_ad.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora_ad_activity.h"
#include "velmora_native_event.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

std::unordered_map<std::string, std::weak_ptr<VelmoraAd>>& Ads() {
  static std::unordered_map<std::string, std::weak_ptr<VelmoraAd>> ads;
  return ads;
}
bool receiverInitialized = false;

// The receiver component: the scene's face of the receiver. The native side's "OnNativeEvent" messages
// reach it through the engine's message sink for its name, registered with the object, so delivery
// needs no search of the scene for it.
class VelmoraAdEventReceiver final : public ombrix::Component {
 public:
  static void OnNativeEvent(const std::string& payload) { VelmoraAdEventRouter::HandleNativeEvent(payload); }
};

// Every event reaches its advert through here, so the activity record sees each one as delivered.
void Deliver(VelmoraAd& ad, const VelmoraNativeEvent& nativeEvent) {
  ad_activity::EventDelivered(ad, nativeEvent);
  VelmoraLayerAccess::HandleNativeEvent(ad, nativeEvent);
}

template <class Json, class Read>
auto Field(const Json& object, const char* key, Read read) -> decltype(read(object)) {
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  return read(*it);
}

std::optional<std::string> StringField(const nlohmann::json& object, const char* key) {
  return Field(object, key, [](const nlohmann::json& v) { return ombrix::AsString(v); });
}

// The details object, or none when the payload has none. Absent or mistyped keys keep their defaults.
std::shared_ptr<const VelmoraNativeEventData> ReadData(const nlohmann::json& payload) {
  auto it = payload.find("data");
  if (it == payload.end() || !it->is_object()) return nullptr;
  const auto& data = *it;
  auto asInt32 = [](const nlohmann::json& v) { return ombrix::AsInt32(v); };
  auto asBool = [](const nlohmann::json& v) { return ombrix::AsBool(v); };
  return std::make_shared<const VelmoraNativeEventData>(
      Field(data, "rewardVerify", asBool).value_or(false), Field(data, "rewardAmount", asInt32).value_or(0),
      StringField(data, "rewardName"), Field(data, "code", asInt32).value_or(0), StringField(data, "message"));
}

}  // namespace

void VelmoraAdEventRouter::Register(const std::string& handleId, const std::shared_ptr<VelmoraAd>& ad) {
  if (!ad || handleId.empty()) return;
  EnsureReceiver();
  Ads()[handleId] = ad;
}

void VelmoraAdEventRouter::Unregister(const std::string& handleId) {
  if (!handleId.empty()) Ads().erase(handleId);
}

void VelmoraAdEventRouter::EnsureReceiver() {
  if (receiverInitialized) return;
  if (!VelmoraAdSdk::IsMainThread()) {
    VelmoraAdSdk::DispatchToMainThread([] { EnsureReceiver(); });
    return;
  }
  if (!ombrix::GameObject::Find(CallbackObjectName)) {
    auto* object = ombrix::GameObject::Create(CallbackObjectName);
    object->set_hideFlags(ombrix::HideFlags::HideAndDontSave);
    ombrix::DontDestroyOnLoad(object);
    object->AddComponent<VelmoraAdEventReceiver>();
  }
  ombrix::Engine::RegisterMessageSink(CallbackObjectName, CallbackMethodName, &VelmoraAdEventReceiver::OnNativeEvent);
  receiverInitialized = true;
}

void VelmoraAdEventRouter::HandleNativeEvent(std::string_view payload) {
  if (payload.empty()) return;
  std::string error;
  auto parsed = ombrix::ParseJson(payload, &error);
  if (!parsed) {
    ombrix::Log::Warning("[Velmora] Failed to parse native ad event: " + error + "\n" + ombrix::QuoteForLog(payload));
    return;
  }
  if (!parsed->is_object()) return;
  auto handle = StringField(*parsed, "handle");
  auto eventName = StringField(*parsed, "eventName");
  if (!handle || handle->empty() || !eventName || eventName->empty()) return;

  auto& ads = Ads();
  auto entry = ads.find(*handle);
  if (entry == ads.end()) return;
  std::weak_ptr<VelmoraAd> target = entry->second;
  auto ad = target.lock();
  if (!ad) {
    ads.erase(entry);
    return;
  }
  VelmoraNativeEvent nativeEvent(eventName, StringField(*parsed, "adType"), ReadData(*parsed));
  if (VelmoraAdSdk::IsMainThread()) {
    Deliver(*ad, nativeEvent);
    return;
  }
  // Off the main thread the advert is looked up again on arrival, so the router never keeps it alive.
  ad.reset();
  VelmoraAdSdk::DispatchToMainThread([target = std::move(target), nativeEvent] {
    if (auto live = target.lock()) Deliver(*live, nativeEvent);
  });
}

std::shared_ptr<VelmoraAd> VelmoraAdEventRouter::Find(const std::string& handleId) {
  auto entry = Ads().find(handleId);
  return entry == Ads().end() ? nullptr : entry->second.lock();
}

bool VelmoraAdEventRouter::Routes(const std::string& handleId, const VelmoraAd* ad) {
  auto entry = Ads().find(handleId);
  return entry != Ads().end() && entry->second.lock().get() == ad;
}

std::size_t VelmoraAdEventRouter::EntryCount() { return Ads().size(); }

bool VelmoraAdEventRouter::HasEntry(const std::string& handleId) { return Ads().count(handleId) != 0; }

void VelmoraAdEventRouter::ResetForTesting() {
  Ads().clear();
  ombrix::Engine::RegisterMessageSink(CallbackObjectName, CallbackMethodName, nullptr);
  receiverInitialized = false;
}

}  // namespace velmora
