#pragma once
// Links from the game open in a new browser tab (the page stays where it is). Only http and https.
#include "engine/platform/UrlOpener.h"

namespace eng {

class WebUrlOpener final : public IUrlOpener {
public:
    bool Open(std::string_view url) override;
};

}  // namespace eng
