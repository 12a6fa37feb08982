#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Text fields of a web form, in the order they were added, sent as
// application/x-www-form-urlencoded.
class WebForm {
  public:
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // "name=value&..." with everything but letters, digits and -._~ percent-encoded and
    // spaces as '+'.
    std::string Encode() const;
    static std::string EncodeComponent(std::string_view text);

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace eng
