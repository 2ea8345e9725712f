#pragma once
// Shows one set of objects or another by a stored progress value, before the
// scene's first frame: the round scene's tutorial panels only while the
// tutorial is not done, its start button only once it is.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"

namespace ff {

class ProgressSwitch : public Component {
  public:
    static void Describe(TypeBuilder<ProgressSwitch>& type);

    std::string key;  // a progress key, such as "Tutorial"
    int32_t value = 0;
    std::vector<Ref<SceneObject>> activeWhenEqual;      // active while the stored value is `value`
    std::vector<Ref<SceneObject>> activeWhenDifferent;  // active otherwise

    void Apply();

  protected:
    void BeforeFirstFrame() override { Apply(); }
};

}  // namespace ff
