// A behaviour that records its lifecycle calls, shared by the core tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"

namespace ombrix::testing {

// Collects lifecycle calls as "tag.Callback" strings, in the order they happen. Several Recorder
// components can share one CallLog, which puts their calls into a single sequence for a test to
// take and compare.
struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class Recorder : public Component {
 public:
  Recorder(CallLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void Awake() override { log_->Add(tag_, "Awake"); }
  void OnEnable() override { log_->Add(tag_, "OnEnable"); }
  void Start() override { log_->Add(tag_, "Start"); }
  void Update() override {
    log_->Add(tag_, "Update");
    // The entry is added first, so anything the hook causes is logged after it, and a hook that
    // throws still leaves its "Update" behind.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_->Add(tag_, "LateUpdate"); }
  void OnDisable() override { log_->Add(tag_, "OnDisable"); }
  void OnDestroy() override { log_->Add(tag_, "OnDestroy"); }

 private:
  // Not owned; it must outlive the component, whose OnDisable and OnDestroy still write to it.
  CallLog* log_;
  std::string tag_;
};

}  // namespace ombrix::testing
