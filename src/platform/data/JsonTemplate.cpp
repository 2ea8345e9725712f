/*
 * Brings a used object tree back to the state of a pristine one, so that it can serve again as a
 * copy. ResetCopy first checks that the component types can be remade, then restores the tree,
 * pairs its objects and components with the pristine ones, and finally copies the fields. The
 * pairing is what lets a copied reference point into the used tree.
 */
#include "platform/data/JsonTemplate.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/ObjectRemap.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

namespace {

// Every component of the tree is of a registered type that can be made anew.
bool AllRemakable(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        const TypeInfo* type = TypeRegistry::Instance().Find(typeid(component));
        if (!type || !type->remakeComponent) return false;
    }
    for (const auto& child : object.Children())
        if (!AllRemakable(*child)) return false;
    return true;
}

// Matches by position, so both trees must already have the same shape and component order.
void Pair(const SceneObject& pristine, SceneObject& used, ObjectRemap& remap) {
    remap.Add(&pristine, &used);
    for (size_t i = 0; i < used.Components().size(); ++i)
        remap.Add(pristine.Components()[i].get(), used.Components()[i].get());
    for (size_t i = 0; i < used.Children().size(); ++i)
        Pair(*pristine.Children()[i], *used.Children()[i], remap);
}

bool CopyFields(const SceneObject& pristine, SceneObject& used, const ObjectRemap& remap) {
    for (size_t i = 0; i < used.Components().size(); ++i) {
        Component& to = *used.Components()[i];
        const TypeInfo* type = TypeRegistry::Instance().Find(typeid(to));
        // Relies on AllRemakable having passed: the looked-up type is used without a null test.
        if (!type->CopyFields(&to, pristine.Components()[i].get(), remap)) return false;
    }
    for (size_t i = 0; i < used.Children().size(); ++i)
        if (!CopyFields(*pristine.Children()[i], *used.Children()[i], remap)) return false;
    return true;
}

}  // namespace

bool JsonTemplate::ResetCopy(SceneObject& used, const SceneObject& pristine, ObjectRemap& scratch) const {
    // Refusing here leaves `used` untouched; a false from CopyFields comes after it has been
    // changed.
    if (!AllRemakable(pristine)) return false;
    used.RestoreFrom(pristine,
                     [](Component& c) { TypeRegistry::Instance().Find(typeid(c))->remakeComponent(c); });
    scratch.Clear();
    // The whole tree is paired before copying, since a field may refer to an object further on.
    Pair(pristine, used, scratch);
    return CopyFields(pristine, used, scratch);
}

}  // namespace ff
