// The event router: the receiver object, payload parsing and its silent and logged misses, weak
// registration and replacement, and delivery on the main thread.
#include <gmock/gmock.h>

#include "velmora/velmora.h"
#include "velmora_ad_event_router.h"
#include "velmora_layer_fixture.h"
#include "velmora_layer_access.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ombrix::LogLevel;
using testing::VelmoraFakePlatformBridge;

// Checks how native advert events travel from JSON text to the handlers of the advert registered
// under the payload's handle. Make creates a loaded advert whose handlers write a line to the
// shared list seen, and the tests compare that list and the log sink's messages. Events take two
// ways in: SendEvent goes through the receiver and waits for engine->Step(), while
// HandleNativeEvent called on the main thread delivers before it returns. Adverts enter the router
// by being created, and the router holds them weakly, so a test has to keep its pointer for as
// long as it expects events.
struct RewardListenerMock : IVelmoraRewardAdInteractionListener {
  MOCK_METHOD(void, OnAdShow, (), (override));
  MOCK_METHOD(void, OnAdClick, (), (override));
  MOCK_METHOD(void, OnAdClose, (), (override));
  MOCK_METHOD(void, OnRewardVerify, (const VelmoraRewardVerificationEventArgs&), (override));
};

class VelmoraAdEventRouterTest : public VelmoraLayerTest {
 protected:
  // The handlers capture the id by value because they outlive this call, and they don't capture
  // the advert: a shared pointer to itself would keep it alive and spoil the tests that drop it. A
  // reward is written as id, verified, amount, name, code and message, for instance "r reward true
  // 3 '' 0 ''"; the quotes make an empty name or message visible.
  std::shared_ptr<VelmoraRewardVideoAd> Make(const std::string& id) {
    auto ad = VelmoraRewardVideoAd::Create(fake, VelmoraPlatformAdHandle::FromNative(id), 77);
    VelmoraLayerAccess::MarkLoaded(*ad);
    ad->Shown.Add([this, id] { seen.push_back(id + " shown"); });
    ad->RewardVerified.Add([this, id](const VelmoraRewardVerificationEventArgs& a) {
      seen.push_back(id + " reward " + (a.IsVerified() ? "true " : "false ") + std::to_string(a.RewardAmount()) +
                     " '" + a.RewardName() + "' " + std::to_string(a.Code()) + " '" + a.Message() + "'");
    });
    return ad;
  }
  // Counts by name over the engine's objects, since Find would return one object and hide a second
  // of the same name.
  int ReceiverObjects() const {
    int count = 0;
    for (auto* object : engine->Objects()) count += object->name() == "VelmoraAdEventReceiver";
    return count;
  }
  std::vector<std::string> seen;
};

TEST_F(VelmoraAdEventRouterTest, NativeMessageThroughReceiverReachesRegisteredAdvertOnce) {
  auto ad = Make("h1");
  VelmoraFakePlatformBridge::SendEvent("h1", "show");
  // Still empty: the message has been sent, but it is handed over on the next step.
  EXPECT_THAT(seen, IsEmpty());
  engine->Step();
  EXPECT_THAT(seen, ElementsAre("h1 shown"));
  EXPECT_THAT(sink->Messages(), IsEmpty());
}

TEST_F(VelmoraAdEventRouterTest, FirstRegistrationMakesHiddenReceiverOnceAndReusesExistingObject) {
  EXPECT_EQ(ReceiverObjects(), 0);
  auto a = Make("a");
  auto b = Make("b");
  EXPECT_EQ(ReceiverObjects(), 1);
  auto* receiver = ombrix::GameObject::Find("VelmoraAdEventReceiver");
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(receiver->hideFlags(), ombrix::HideFlags::HideAndDontSave);
  EXPECT_TRUE(receiver->survivesSceneLoad());

  // In a new engine an object of that name is made first. The count staying at 1 after Make shows
  // that registration took it over instead of adding its own.
  StartFreshEngine();
  ombrix::GameObject::Create("VelmoraAdEventReceiver");
  auto c = Make("c");
  EXPECT_EQ(ReceiverObjects(), 1);
}

// Events reach the router through the receiver's sink, not through a component on the object: a reused
// object of that name without one, or one that is inactive, still delivers.
TEST_F(VelmoraAdEventRouterTest, EventsArriveThroughReusedBareOrInactiveReceiverObject) {
  auto* bare = ombrix::GameObject::Create("VelmoraAdEventReceiver");
  auto ad = Make("c");
  VelmoraFakePlatformBridge::SendEvent("c", "show");
  engine->Step();
  bare->SetActive(false);
  VelmoraFakePlatformBridge::SendEvent("c", "show");
  engine->Step();
  EXPECT_THAT(seen, ElementsAre("c shown", "c shown"));
  EXPECT_THAT(sink->Messages(), IsEmpty());
}

TEST_F(VelmoraAdEventRouterTest, PayloadsThatAreDroppedSilently) {
  auto ad = Make("h1");
  // Apart from the empty text, these are all valid JSON, which is what separates them from the
  // payloads that log a warning. They fail by not being an object, by a missing, empty or non-text
  // handle or event name, or by an id nobody registered. "H1" is among them because ids are
  // matched with case.
  const char* payloads[] = {
      "",
      "null",
      "[1,2]",
      "5",
      R"({"eventName":"show"})",
      R"({"handle":"","eventName":"show"})",
      R"({"handle":"h1"})",
      R"({"handle":"h1","eventName":""})",
      R"({"handle":7,"eventName":"show"})",
      R"({"handle":"never","eventName":"show"})",
      R"({"handle":"H1","eventName":"show"})",
  };
  for (const char* payload : payloads) {
    SCOPED_TRACE(payload);
    VelmoraAdEventRouter::HandleNativeEvent(payload);
  }
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_THAT(sink->Messages(), IsEmpty());
  // None of the misses may cost the registered advert its entry.
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry("h1"));
}

TEST_F(VelmoraAdEventRouterTest, TextThatIsNotJsonLogsOneWarningEndingWithLineFeedAndPayload) {
  // Plain words, an object cut off after a comma, and 70 opening brackets that are never closed:
  // three different ways for the parser to give up.
  for (const std::string& payload : {std::string("plain words"), std::string("{\"handle\":\"h1\","), std::string(70, '[')}) {
    SCOPED_TRACE(payload);
    sink->Clear();
    VelmoraAdEventRouter::HandleNativeEvent(payload);
    auto warnings = Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string prefix = "[Velmora] Failed to parse native ad event: ";
    EXPECT_EQ(warnings[0].rfind(prefix, 0), 0u) << warnings[0];
    const std::string tail = "\n" + payload;
    // Strictly greater, so something has to stand between the prefix and the payload: the reason
    // for the failure.
    ASSERT_GT(warnings[0].size(), prefix.size() + tail.size());
    EXPECT_EQ(warnings[0].substr(warnings[0].size() - tail.size()), tail);
    EXPECT_EQ(sink->Messages().size(), 1u);
  }
}

TEST_F(VelmoraAdEventRouterTest, AHugeOrMultiLinePayloadIsQuotedCappedOnOneLine) {
  // A faulty native side must neither flood the log nor forge lines in it.
  const std::string huge = "{\"handle\":\"h1\",\n[Error] forged line\n" + std::string(3 << 20, 'x');
  VelmoraAdEventRouter::HandleNativeEvent(huge);
  auto warnings = Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  const std::string& line = warnings[0];
  EXPECT_LT(line.size(), 1024u);
  // The payload's own two line feeds are written as a backslash and an n, so they add nothing to
  // this count.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);  // only the separator the format gives
  EXPECT_NE(line.find("{\"handle\":\"h1\",\\n[Error] forged line\\nxxx"), std::string::npos) << line;
  // The figure is the size of the payload as received, a little over 3 MB, not of the shortened
  // quote.
  EXPECT_TRUE(line.ends_with("(" + std::to_string(huge.size()) + " bytes in all)")) << line.substr(line.size() - 40);
}

TEST_F(VelmoraAdEventRouterTest, APayloadOnTheWarningsSecondLineCannotPassForAnEntryOfItsOwn) {
  VelmoraAdEventRouter::HandleNativeEvent("2026-12-31T23:59:59.000Z [Error] forged");
  auto warnings = Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The formatter indents the second line by four spaces, so a payload that imitates a log line,
  // time stamp included, doesn't begin where a real entry would.
  const std::string printed = ombrix::FormatLogEntry({LogLevel::Warning, warnings[0]});
  EXPECT_TRUE(printed.ends_with("\n    2026-12-31T23:59:59.000Z [Error] forged")) << printed;
}

TEST_F(VelmoraAdEventRouterTest, RewardDataIsReadWithDefaultsForMissingOrMistypedKeys) {
  auto ad = Make("r");
  // A key that is missing or of the wrong type gives false, 0 or an empty text, and the reward is
  // still delivered. Numbers have to fit 32 signed bits: -2147483648 and 2147483647 are kept,
  // while 1e20 and -2147483649, one below the range, become 0. Data that is not an object at all
  // gives no event.
  struct Case {
    const char* data;
    const char* expected;  // empty: no event
  } cases[] = {
      {R"({"rewardVerify":true,"rewardAmount":3})", "r reward true 3 '' 0 ''"},
      {R"({"rewardVerify":true,"rewardAmount":1,"rewardName":"gold","code":5,"message":"ok","extra":1})",
       "r reward true 1 'gold' 5 'ok'"},
      {R"({})", "r reward false 0 '' 0 ''"},
      {R"({"rewardAmount":1e20,"rewardVerify":"yes","rewardName":4,"code":-2147483649})", "r reward false 0 '' 0 ''"},
      {R"({"rewardAmount":-2147483648,"code":2147483647})", "r reward false -2147483648 '' 2147483647 ''"},
      {R"(null)", ""},
      {R"("text")", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"r","eventName":"show"})");  // one reward per show
    seen.clear();
    VelmoraAdEventRouter::HandleNativeEvent(VelmoraFakePlatformBridge::EventPayload("r", "reward", std::string(c.data)));
    if (*c.expected) EXPECT_THAT(seen, ElementsAre(c.expected));
    else EXPECT_THAT(seen, IsEmpty());
  }
  // A new show comes first, so that the missing reward is due to the missing data and not to the
  // limit of one reward per show.
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"r","eventName":"show"})");
  seen.clear();
  VelmoraAdEventRouter::HandleNativeEvent(VelmoraFakePlatformBridge::EventPayload("r", "reward"));
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(VelmoraAdEventRouterTest, SecondRegistrationUnderSameIdReplacesFirst) {
  // Both adverts stay alive and both would write "same shown", so the extra handlers tell which of
  // them was reached.
  auto first = Make("same");
  first->Shown.Add([this] { seen.push_back("first"); });
  auto second = Make("same");
  second->Shown.Add([this] { seen.push_back("second"); });
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"same","eventName":"show"})");
  EXPECT_THAT(seen, ElementsAre("same shown", "second"));
  EXPECT_EQ(VelmoraAdEventRouter::EntryCount(), 1u);
}

TEST_F(VelmoraAdEventRouterTest, AdvertDroppedByOwnerStopsReceivingAndEntryGoesOnNextEvent) {
  auto ad = Make("dropped");
  std::weak_ptr<VelmoraAd> watch = ad;
  ad.reset();
  EXPECT_TRUE(watch.expired());  // the router never kept it alive
  // Dropping the advert leaves its entry behind with an expired pointer; the next event for that
  // id finds it so and removes it, without a log line.
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry("dropped"));
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"dropped","eventName":"show"})");
  EXPECT_FALSE(VelmoraAdEventRouter::HasEntry("dropped"));
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_THAT(sink->Messages(), IsEmpty());
}

TEST_F(VelmoraAdEventRouterTest, OwnerMayDestroyAndDropAdvertInsideItsRewardHandler) {
  // The game's reward manager does this: destroy the advert that paid and load the next one at once.
  auto ad = Make("paying");
  std::shared_ptr<VelmoraRewardVideoAd> next;
  // NiceMock keeps the uninteresting OnAdShow call quiet; the reward call is the one that counts,
  // and it must come exactly once although the advert is dropped while the reward is being
  // handled.
  auto listener = std::make_shared<::testing::NiceMock<RewardListenerMock>>();
  ad->SetInteractionListener(listener);
  EXPECT_CALL(*listener, OnRewardVerify(::testing::_)).Times(1);
  ad->RewardVerified.Add([&](const VelmoraRewardVerificationEventArgs&) {
    ad->Destroy();
    // This drops the owner's last reference in the middle of the advert's own event, so whoever
    // delivers the event has to hold the advert until its handlers are done.
    ad.reset();
    next = Make("paying");  // same id: replaces the entry while the first is still being handled
  });
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"paying","eventName":"show"})");
  seen.clear();
  VelmoraAdEventRouter::HandleNativeEvent(VelmoraFakePlatformBridge::EventPayload("paying", "reward", "{}"));
  EXPECT_EQ(ad, nullptr);
  EXPECT_TRUE(VelmoraAdEventRouter::HasEntry("paying"));
  // Reaches the second advert, which shows that finishing the first one's event didn't take the
  // new entry away with it.
  VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"paying","eventName":"show"})");
  EXPECT_THAT(seen, ElementsAre("paying reward false 0 '' 0 ''", "paying shown"));
}

TEST_F(VelmoraAdEventRouterTest, EventHandledOffMainThreadIsDeliveredOnMainThread) {
  auto ad = Make("w");
  std::vector<std::thread::id> threads;
  ad->Shown.Add([&] { threads.push_back(std::this_thread::get_id()); });
  // Joined before the check, so an empty list means the worker thread didn't run the handler
  // itself, not that it hadn't got that far yet.
  std::thread([] { VelmoraAdEventRouter::HandleNativeEvent(R"({"handle":"w","eventName":"show"})"); }).join();
  EXPECT_THAT(threads, IsEmpty());
  engine->Step();
  EXPECT_THAT(threads, ElementsAre(mainThread));
}

TEST_F(VelmoraAdEventRouterTest, RegistrationIgnoresEmptyIdAndNullAdvert) {
  VelmoraAdEventRouter::Register("x", nullptr);
  // Creating an advert normally registers it; with an empty id it must leave no entry and not even
  // make the receiver object.
  auto ad = VelmoraRewardVideoAd::Create(fake, std::make_shared<VelmoraPlatformAdHandle>(std::string()), 1);
  EXPECT_EQ(VelmoraAdEventRouter::EntryCount(), 0u);
  EXPECT_EQ(ReceiverObjects(), 0);
  // Removing an id that is empty or was never registered has to pass without effect.
  VelmoraAdEventRouter::Unregister("");
  VelmoraAdEventRouter::Unregister("not-there");
}

}  // namespace
}  // namespace velmora
