#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// A file the game reads (a catalogue, a level, a template, a sound definition) that cannot be
// used as written. Besides the message it says where the fault is, so that a level designer
// can go straight to it:
// - `fileName()`: the asset file ("Xml/shapes.xml", "templates/slicing/SliceLine.json"), or
//   "" when the reader does not know the file (an attribute read on its own, an editor-set
//   field of an object that may come from a scene or a template);
// - `record()`: the entry of that file ("VertShape 'Square'", "FractionObjectTemplate
//   ID=\"4_denom\"", "GameObject 'IceBlock'"), or "" for the file as a whole;
// - `field()`: the value in that entry ("vert 2 attribute x", "soundFXPrefab");
// - `value()`: the offending text when there is one, cut to an excerpt (see Excerpt).
// Where the game has a fixed message for the fault the message is that text as it stands;
// otherwise it names the place itself. A lookup that finds nothing (an unknown shape, profile
// or template) names the catalogue it searched as its file.
class DataError : public std::runtime_error {
  public:
    // The most of a bad value an error quotes: a broken file can hold megabytes in one
    // attribute, and a log line or a designer needs only its start.
    static constexpr std::size_t MAX_QUOTED_CHARS = 200;

    DataError(const std::string& message, std::string fileName, std::string record, std::string field,
              std::string_view value = {})
        : std::runtime_error(message),
          fileName_(std::move(fileName)),
          record_(std::move(record)),
          field_(std::move(field)),
          value_(Excerpt(value)) {}

    // `text` as it stands when it is short, else its first MAX_QUOTED_CHARS characters
    // followed by "... (N bytes)". Used for every piece of file content put in a message.
    static std::string Excerpt(std::string_view text) {
        if (text.size() <= MAX_QUOTED_CHARS) return std::string(text);
        return std::string(text.substr(0, MAX_QUOTED_CHARS)) + "... (" + std::to_string(text.size()) +
               " bytes)";
    }

    const std::string& fileName() const { return fileName_; }
    const std::string& record() const { return record_; }
    const std::string& field() const { return field_; }
    const std::string& value() const { return value_; }

  private:
    std::string fileName_;
    std::string record_;
    std::string field_;
    std::string value_;
};

}  // namespace game
