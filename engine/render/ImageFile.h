#pragma once
// Encoding Images as PNG (screenshots) and JPEG (share cards). JPEG drops alpha.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

// Write to a file; false (and one log line naming the path) on failure.
bool WritePng(const Image& image, const std::string& path);
bool WriteJpeg(const Image& image, const std::string& path, int quality = 90);
// Encode into memory; empty on failure.
std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 90);

}  // namespace eng
