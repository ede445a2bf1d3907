#include "engine/render/ImageFile.h"

#include <algorithm>
#include <fstream>

#include "engine/base/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {
namespace {

bool Valid(const Image& img) {
    return img.width > 0 && img.height > 0 && img.rgba.size() >= size_t(img.width) * size_t(img.height) * 4;
}

void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool Save(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (bytes.empty()) {
        Log::Error("Image", "cannot encode picture for " + path);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        Log::Error("Image", "cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& img) {
    std::vector<uint8_t> out;
    if (!Valid(img)) return out;
    if (stbi_write_png_to_func(Append, &out, img.width, img.height, 4, img.rgba.data(), img.width * 4) == 0)
        out.clear();
    return out;
}

std::vector<uint8_t> EncodeJpeg(const Image& img, int quality) {
    std::vector<uint8_t> out;
    if (!Valid(img)) return out;
    if (stbi_write_jpg_to_func(Append, &out, img.width, img.height, 4, img.rgba.data(), std::clamp(quality, 1, 100)) == 0)
        out.clear();
    return out;
}

bool WritePng(const Image& img, const std::string& path) { return Save(EncodePng(img), path); }
bool WriteJpeg(const Image& img, const std::string& path, int quality) { return Save(EncodeJpeg(img, quality), path); }

}  // namespace eng
