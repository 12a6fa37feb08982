#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

// A slice-line, marker or pre-slicing-line template that lacks what drawing needs (a line
// renderer, a sprite renderer, a SliceLineInfo with both materials). `templateFile()` is
// the asset file ("templates/slicing/SliceLine.json"), `field()` what is missing or wrong
// ("SliceLineInfo.sliceLineMaterials"); the message names both.
class SliceLineTemplateError : public std::runtime_error {
  public:
    SliceLineTemplateError(const std::string& message, std::string templateFile, std::string field)
        : std::runtime_error(message), templateFile_(std::move(templateFile)), field_(std::move(field)) {}

    const std::string& templateFile() const { return templateFile_; }
    const std::string& field() const { return field_; }

  private:
    std::string templateFile_;
    std::string field_;
};

}  // namespace game
