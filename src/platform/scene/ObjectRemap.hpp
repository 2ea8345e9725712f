#pragma once
// The objects of a pristine template copy paired with those of a reused copy
// of the same shape, so a reference into the one can be turned into the same
// reference into the other. A handful of pairs: a plain list does.

#include <utility>
#include <vector>

#include "platform/scene/Object.hpp"

namespace ff {

class ObjectRemap {
  public:
    void Clear() { pairs_.clear(); }
    void Reserve(size_t pairs) { pairs_.reserve(pairs); }
    void Add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }

    // The counterpart of `from`; `from` itself when it is not in the pristine tree.
    Object* Of(Object* from) const {
        for (const auto& [pristine, reused] : pairs_)
            if (pristine == from) return reused;
        return from;
    }

  private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace ff
