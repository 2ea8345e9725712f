#pragma once
// How each field type is copied from a pristine template copy into a reused
// one (see SpawnPool): values as they are, references into the pristine tree
// turned into the same references into the reused tree. A copy into fresh
// members allocates only what the value itself needs (a long string, a list).
// Copy returns false for what cannot be carried over faithfully: scene
// bindings, whose fixed arguments may name objects of the pristine tree.

#include <map>
#include <type_traits>
#include <vector>

#include "platform/data/Codecs.hpp"
#include "platform/scene/ObjectRemap.hpp"

namespace ff {

namespace codec {
bool CopyRecord(void* to, const void* from, const TypeInfo* type, const ObjectRemap& remap);
}

template <typename T>
struct FieldCopy {
    static bool Copy(T& to, const T& from, const ObjectRemap&) {
        to = from;
        return true;
    }
};

template <typename T>
struct FieldCopy<Ref<T>> {
    static bool Copy(Ref<T>& to, const Ref<T>& from, const ObjectRemap& remap) {
        T* target = from.Get();
        if (!target) {
            to = from;  // unset, or a target already gone: stays so
            return true;
        }
        Object* same = remap.Of(static_cast<Object*>(target));
        to = Ref<T>(static_cast<T*>(same));
        return true;
    }
};

template <>
struct FieldCopy<NodeRef> {
    static bool Copy(NodeRef& to, const NodeRef& from, const ObjectRemap& remap) {
        SceneObject* object = from.Object();
        if (!object) {
            to = from;
            return true;
        }
        to = &static_cast<SceneObject*>(remap.Of(object))->GetNode();
        return true;
    }
};

template <typename U>
struct FieldCopy<std::vector<U>> {
    static bool Copy(std::vector<U>& to, const std::vector<U>& from, const ObjectRemap& remap) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            if (!FieldCopy<U>::Copy(to[i], from[i], remap)) return false;
        return true;
    }
};

template <typename K, typename V>
struct FieldCopy<std::map<K, V>> {
    static bool Copy(std::map<K, V>& to, const std::map<K, V>& from, const ObjectRemap& remap) {
        to.clear();
        for (const auto& [key, value] : from)
            if (!FieldCopy<V>::Copy(to[key], value, remap)) return false;
        return true;
    }
};

template <DescribedRecord R>
struct FieldCopy<R> {
    static bool Copy(R& to, const R& from, const ObjectRemap& remap) {
        return codec::CopyRecord(&to, &from, codec::TypeOf(typeid(R)), remap);
    }
};

template <>
struct FieldCopy<BoundEvent> {
    static bool Copy(BoundEvent& to, const BoundEvent& from, const ObjectRemap&) {
        if (!from.Bindings().empty()) return false;
        to = BoundEvent{};
        return true;
    }
};

}  // namespace ff
