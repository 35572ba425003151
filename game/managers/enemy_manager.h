// Holder of the one enemy: registers itself and activates the enemy object. A scene component whose
// enemy reference the scene builder sets. Main thread.
#pragma once
#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"

namespace dreamweave {

class EnemyManager : public ombrix::Component {
 public:
  // The registered instance (the last one whose Init ran), or null.
  static inline EnemyManager* instance = nullptr;

  ombrix::GameObject* enemy = nullptr;  // carries the EnemyController

  void Init();
  void TestEnemyInit();

 protected:
  void OnDestroy() override;
};

}  // namespace dreamweave
