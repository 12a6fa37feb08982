#pragma once

#include <string>
#include <vector>

#include "engine/platform/IUrlOpener.h"

namespace testsupport {

// Records the pages the game asks to open instead of opening them (install it with
// eng::Application::SetUrlOpener).
class UrlRecorder : public eng::IUrlOpener {
  public:
    explicit UrlRecorder(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string>& opened_;
};

}  // namespace testsupport
