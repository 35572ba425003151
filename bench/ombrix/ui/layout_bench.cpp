// Layout of a 200-element tree (sections of wrapped texts and boxes inside a vertical page, as the
// demo screen builds) and the drawing list of the same tree.
#include <benchmark/benchmark.h>

#include "ombrix/core/engine.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/draw_list.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace {

using namespace ombrix;

struct Tree {
  RectTransform* root = nullptr;
  std::vector<Text*> texts;
};

// 1 page + 19 sections of (group, title, 4 texts, 4 boxes) + 9 spare boxes = 200 elements.
Tree BuildTree() {
  Tree tree;
  auto* canvas = CreateUiObject("Canvas", nullptr);
  canvas->AddComponent<Canvas>();
  auto* page = CreateUiObject("Page", canvas);
  tree.root = page->GetComponent<RectTransform>();
  tree.root->set_anchorMin({0, 1});
  tree.root->set_anchorMax({1, 1});
  tree.root->set_pivot({0.5f, 1});
  auto* column = page->AddComponent<VerticalLayoutGroup>();
  column->set_padding({36, 36, 48, 72});
  column->set_spacing(32);
  column->SetChildControl(true, true);
  column->SetChildForceExpand(true, false);
  page->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  int count = 1;
  for (int s = 0; s < 19; ++s) {
    auto* section = CreateUiObject("Section", page);
    section->AddComponent<Image>();
    auto* group = section->AddComponent<VerticalLayoutGroup>();
    group->set_padding({28, 28, 28, 28});
    group->set_spacing(18);
    group->SetChildControl(true, true);
    group->SetChildForceExpand(true, false);
    ++count;
    for (int i = 0; i < 5; ++i) {
      auto* label = CreateUiObject("Text", section);
      auto* text = label->AddComponent<Text>();
      text->set_fontSize(i == 0 ? 46 : 30);
      text->set_text(i == 0 ? "激励视频广告" : "广告位 ID and a longer line of words that wraps in the section");
      label->AddComponent<LayoutElement>()->set_minHeight(42);
      tree.texts.push_back(text);
      ++count;
    }
    for (int i = 0; i < 4; ++i) {
      auto* box = CreateUiObject("Box", section);
      box->AddComponent<Image>();
      box->AddComponent<LayoutElement>()->set_minHeight(80);
      ++count;
    }
  }
  while (count < 200) {
    CreateUiObject("Spare", page)->AddComponent<LayoutElement>()->set_minHeight(10);
    ++count;
  }
  Canvas::ForceUpdateCanvases();
  return tree;
}

// A full rebuild of a tree whose texts are already measured (a dirty frame's layout).
void BM_LayoutTree200(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  Engine engine;
  Tree tree = BuildTree();
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(tree.root);
  state.counters["height"] = tree.root->worldRect().height;
}
BENCHMARK(BM_LayoutTree200)->Unit(benchmark::kMicrosecond);

// The same with one text changed before each rebuild (a log line appended, a label updated).
void BM_LayoutTree200OneTextChanged(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  Engine engine;
  Tree tree = BuildTree();
  int n = 0;
  for (auto _ : state) {
    tree.texts[5]->set_text("更新 " + std::to_string(n++));
    LayoutRebuilder::ForceRebuildLayoutImmediate(tree.root);
  }
}
BENCHMARK(BM_LayoutTree200OneTextChanged)->Unit(benchmark::kMicrosecond);

void BM_DrawListTree200(benchmark::State& state) {
  Screen::SetSize(1080, 1920);
  Engine engine;
  BuildTree();
  std::size_t commands = 0;
  for (auto _ : state) commands = BuildDrawList().commands.size();
  state.counters["commands"] = double(commands);
}
BENCHMARK(BM_DrawListTree200)->Unit(benchmark::kMicrosecond);

}  // namespace
