#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A library asset (shapes, jagged-edge profiles) that cannot be loaded as written.
// `fileName()` is the asset file ("Xml/shapes.xml"), `field()` the place in it that is
// wrong, for example "VertShape 'Square' vert 2 attribute x". Where the game has a fixed
// message for the fault (duplicate IDs) the message is that text as it stands and the file
// and field are carried alongside; otherwise the message names them itself.
class LibraryDataError : public std::runtime_error {
  public:
    LibraryDataError(const std::string& message, std::string fileName, std::string field)
        : std::runtime_error(message), fileName_(std::move(fileName)), field_(std::move(field)) {}

    const std::string& fileName() const { return fileName_; }
    const std::string& field() const { return field_; }

  private:
    std::string fileName_;
    std::string field_;
};

}  // namespace game
