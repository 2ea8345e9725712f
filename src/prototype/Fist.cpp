/*
 * Registers the component, exposing its identifier as a field and its setter as an operation.
 */
#include "prototype/Fist.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void Fist::Describe(TypeBuilder<Fist>& type) {
    type.Field("identificator", &Fist::identificator);
    type.Operation("SetIdentificator", &Fist::SetIdentificator);
}
FF_REGISTER_COMPONENT(Fist)

}  // namespace ff
