#pragma once
// Marks a prototype fist's trigger volume with the identifier of the
// fighter it belongs to, so that fighter's own hurt zones ignore it.

#include <string>
#include <string_view>

#include "platform/scene/Component.hpp"

namespace ff {

class Fist : public Component {
  public:
    static void Describe(TypeBuilder<Fist>& type);

    const std::string& Identificator() const { return identificator; }
    void SetIdentificator(std::string_view id) { identificator = id; }

  private:
    std::string identificator;
};

}  // namespace ff
