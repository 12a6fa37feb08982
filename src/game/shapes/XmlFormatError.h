#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A present attribute whose text is not a value of the type asked for (a number that does
// not parse, a boolean that is neither true nor false). Readers of a particular file catch
// it and rethrow with the file's name and the record it belongs to.
class XmlFormatError : public std::invalid_argument {
  public:
    XmlFormatError(const std::string& message, std::string attributeName, std::string value)
        : std::invalid_argument(message),
          attributeName_(std::move(attributeName)),
          value_(std::move(value)) {}

    const std::string& attributeName() const { return attributeName_; }
    const std::string& value() const { return value_; }

  private:
    std::string attributeName_;
    std::string value_;
};

}  // namespace game
