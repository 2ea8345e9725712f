#pragma once
// A component that writes each lifecycle call it gets into a shared journal,
// for tests of call order.

#include <string>
#include <vector>

#include "platform/scene/SceneObject.hpp"

namespace ff::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
  public:
    Journal* journal = nullptr;
    std::string label;
    bool recordFrames = true;

    void Say(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }

  protected:
    void WhenCreated() override { Say("created"); }
    void WhenActive() override { Say("active"); }
    void BeforeFirstFrame() override { Say("first"); }
    void EveryFrame() override {
        if (recordFrames) Say("frame");
    }
    void AfterFrame() override {
        if (recordFrames) Say("after");
    }
    void WhenInactive() override { Say("inactive"); }
    void WhenDestroyed() override { Say("destroyed"); }
};

}  // namespace ff::test
