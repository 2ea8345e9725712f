#pragma once
// The name shown for a character.

#include <string>

#include "platform/scene/Component.hpp"

namespace ff {

class NameComponent : public Component {
  public:
    static void Describe(TypeBuilder<NameComponent>& type);
    const std::string& GetName() const { return characterName; }

  private:
    std::string characterName;
};

}  // namespace ff
