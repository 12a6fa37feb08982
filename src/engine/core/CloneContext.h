#pragma once

#include <unordered_map>

#include "engine/core/Object.h"

namespace eng {

// Maps every object and component of a hierarchy being cloned to its copy, so references
// that point inside the copied hierarchy can be pointed at the copies.
class CloneContext {
  public:
    void Map(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of `original`, or null when it lies outside the cloned hierarchy.
    Object* Remap(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    void Reserve(std::size_t n) { map_.reserve(n); }

  private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace eng
