// A behaviour that writes every callback it receives into a shared log, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/GameObject.h"

namespace tg::test {

using CallLog = std::vector<std::string>;

// Each callback becomes one "id.callback" line in a CallLog that several recorders can share,
// which shows their relative order. Update and FixedUpdate stay silent until recordFrames is set.
// The log must outlive the recorder, since OnDestroy writes too.
class Recorder : public Behaviour {
  public:
    Recorder(CallLog& log, std::string id) : log_(log), id_(std::move(id)) {
        // The line carries the game time of the call.
        Method("Ping", [this] { Note("Ping@" + std::to_string(time())); });
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        if (recordFrames) Note("Update");
    }
    void FixedUpdate() override {
        if (recordFrames) Note("FixedUpdate");
    }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { log_.push_back(id_ + "." + what); }
    bool recordFrames = false;

  private:
    CallLog& log_;
    std::string id_;
};

}  // namespace tg::test
