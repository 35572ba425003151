// The enemy looks by stage and the view that swaps them after a kill; the figure's parts are the ones
// the battle display's enemy builder names.
#include "game/battle/enemy_look.h"

#include "game/managers/save_manager.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/graphic.h"

namespace dreamweave {
namespace {

using ombrix::Image;

// Order matters: EnemyLookForStage cycles through the first kOrdinaryLooks rows by index and takes
// the boss from row 3, so a new ordinary look needs both numbers changed.
constexpr EnemyLook kLooks[] = {
    {EnemyKind::Horned, {0.56f, 0.22f, 0.50f, 1}, {0.70f, 0.36f, 0.62f, 1}, {0.93f, 0.86f, 0.70f, 1},
     {0.30f, 0.08f, 0.26f, 1}, true, true, false},
    {EnemyKind::Slime, {0.22f, 0.62f, 0.38f, 1}, {0.42f, 0.80f, 0.52f, 1}, {0, 0, 0, 0}, {0.08f, 0.30f, 0.16f, 1},
     true, false, false},
    {EnemyKind::Golem, {0.40f, 0.46f, 0.56f, 1}, {0.56f, 0.62f, 0.70f, 1}, {0.78f, 0.62f, 0.30f, 1},
     {0.16f, 0.20f, 0.26f, 1}, false, true, false},
    {EnemyKind::Boss, {0.72f, 0.12f, 0.14f, 1}, {0.90f, 0.34f, 0.22f, 1}, {0.18f, 0.12f, 0.14f, 1},
     {0.30f, 0.04f, 0.06f, 1}, false, true, true},
};
constexpr int kOrdinaryLooks = 3;
constexpr int kStagesPerLook = 3;
constexpr int kBossEvery = 10;
constexpr float kBlockCorner = 110;

// A part the figure lacks is skipped, but one that is found must carry an Image.
void Recolour(ombrix::GameObject* figure, const char* part, ombrix::Color color) {
  if (ombrix::GameObject* child = figure->FindChild(part)) child->GetComponent<Image>()->set_color(color);
}

void Show(ombrix::GameObject* figure, const char* part, bool on) {
  if (ombrix::GameObject* child = figure->FindChild(part)) child->SetActive(on);
}

}  // namespace

const EnemyLook& EnemyLookForStage(std::int32_t stage) {
  // Tested before the cycle, which still counts boss stages: stage 10 would otherwise be Horned,
  // as 11 and 12 are.
  if (stage > 0 && stage % kBossEvery == 0) return kLooks[3];
  // Stage 7 gives 6 / 3 = 2, the Golem; stage 11 gives 10 / 3 = 3, which wraps to 0. Stages at or
  // below 0 take the first look.
  const int index = stage > 0 ? ((stage - 1) / kStagesPerLook) % kOrdinaryLooks : 0;
  return kLooks[index];
}

void ApplyEnemyLook(ombrix::GameObject* figure, const EnemyLook& look) {
  Recolour(figure, "Body", look.body);
  Recolour(figure, "Belly", look.belly);
  if (ombrix::GameObject* body = figure->FindChild("Body")) {
    auto* image = body->GetComponent<Image>();
    image->set_shape(look.roundBody ? Image::Shape::Ellipse : Image::Shape::RoundedRectangle);
    image->set_cornerRadius(look.roundBody ? 0 : kBlockCorner);
  }
  // The same figure is reused for each look, so horns are switched off as well as on.
  for (const char* part : {"HornL", "HornR"}) {
    Recolour(figure, part, look.horns);
    Show(figure, part, look.hasHorns);
  }
  for (const char* part : {"BrowL", "BrowR"}) Recolour(figure, part, look.brow);
  Show(figure, "Crown", look.crowned);
}

void EnemyLookView::Update() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  const std::int32_t stage = save->saveData().enemyLevel;
  const std::int64_t hp = save->saveData().enemyHp;
  const bool first = stage_ < 0;
  // Hits only lower health, so a rise means a refill; this catches kills on the last stage, where
  // the number stays the same. Another kill during the wait restarts it.
  if (!first && (stage != stage_ || hp > hp_)) remaining_ = kSwapDelay;
  stage_ = stage;
  hp_ = hp;
  if (!first && remaining_ > 0) {
    remaining_ -= ombrix::Time::deltaTime();
    if (remaining_ > 0) return;
    remaining_ = 0;
  }
  const EnemyLook& look = EnemyLookForStage(stage);
  // The first frame must paint regardless, since shown_ starts as Horned and would match stage 1.
  if (first || look.kind != shown_) ApplyEnemyLook(gameObject(), look);
  shown_ = look.kind;
}

}  // namespace dreamweave
