#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// Identifier → flag, enumerated in the order the identifiers were first set. The saved text
// lists levels and hats in that order, so a save read back and written again is the same text.
// A flag is never removed: setting it false keeps the key.
class FlagMap {
  public:
    using Entry = std::pair<std::string, bool>;

    void Set(std::string_view id, bool flag) {
        const auto found = index_.find(std::string(id));
        if (found != index_.end()) {
            entries_[found->second].second = flag;
            return;
        }
        index_.emplace(std::string(id), entries_.size());
        entries_.emplace_back(std::string(id), flag);
    }
    // The stored flag; false for an identifier never set.
    bool Get(std::string_view id) const {
        const auto found = index_.find(std::string(id));
        return found != index_.end() && entries_[found->second].second;
    }
    bool Contains(std::string_view id) const { return index_.count(std::string(id)) != 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    bool operator==(const FlagMap& other) const { return entries_ == other.entries_; }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace game
