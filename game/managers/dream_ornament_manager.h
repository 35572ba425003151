// The rules of the three dream ornaments (Attack, SelfDmg, Crit): their levels, which live only in the
// save record, and the upgrade attempt that costs one dream coin and can fail from level 20 on.
// A scene component; main thread. Relies on SaveManager and the engine's shared random source.
#pragma once
#include <cstdint>
#include <string>

#include "ombrix/core/component.h"

namespace dreamweave {

class DreamOrnamentManager : public ombrix::Component {
 public:
  enum class OrnamentType : std::int32_t { Attack = 0, SelfDmg = 1, Crit = 2 };

  static constexpr std::int64_t UPGRADE_COST = 1;
  static constexpr std::int32_t MAX_LEVEL = 100;
  static constexpr std::int32_t SAFE_LEVEL = 20;  // below it every attempt succeeds
  static constexpr float SUCCESS_RATE = 0.7f;
  static constexpr int MIN_DROP = 5;
  static constexpr int MAX_DROP = 10;

  // The registered instance (the last one whose Init ran), or null.
  static DreamOrnamentManager* Instance() { return instance_; }

  void Init();
  // The ornament's level; 0 for a value outside the enumeration or without a save record.
  std::int32_t GetLevel(OrnamentType type) const;
  // There is a coin to spend and the ornament is below the top level.
  bool CanUpgrade(OrnamentType type) const;
  // One attempt; true on success. tipMsg gets the message to show, in the player's language. Writes the
  // file unless refused.
  bool DoUpgrade(OrnamentType type, std::string& tipMsg);

 protected:
  void OnDestroy() override;

 private:
  // Stores newLv clamped to 0..MAX_LEVEL; an unknown type changes nothing. Does not save.
  void SetLevel(OrnamentType type, std::int32_t newLv);

  static inline DreamOrnamentManager* instance_ = nullptr;
};

}  // namespace dreamweave
