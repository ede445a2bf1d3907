#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Rgba {
    float r, g, b, a;
};

uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Bilinear sample at image coordinates (x, y) of pixel centres, clamped to the source region so neighbours in
// an atlas never bleed in. Colour is interpolated premultiplied and returned straight.
Rgba Sample(const Image& img, float x, float y, int rx0, int ry0, int rx1, int ry1) {
    x = std::clamp(x, float(rx0), float(rx1));
    y = std::clamp(y, float(ry0), float(ry1));
    int x0 = std::min(int(x), rx1), y0 = std::min(int(y), ry1);
    int x1 = std::min(x0 + 1, rx1), y1 = std::min(y0 + 1, ry1);
    float fx = x - float(x0), fy = y - float(y0);
    const uint8_t* p = img.rgba.data();
    const size_t stride = size_t(img.width) * 4;
    const uint8_t* t[4] = {p + size_t(y0) * stride + size_t(x0) * 4, p + size_t(y0) * stride + size_t(x1) * 4,
                           p + size_t(y1) * stride + size_t(x0) * 4, p + size_t(y1) * stride + size_t(x1) * 4};
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float r = 0, g = 0, b = 0, a = 0;
    for (int k = 0; k < 4; ++k) {
        float wa = w[k] * float(t[k][3]);
        r += wa * float(t[k][0]);
        g += wa * float(t[k][1]);
        b += wa * float(t[k][2]);
        a += wa;
    }
    if (a <= 0.0f) return {0, 0, 0, 0};
    const float inv = 1.0f / (a * 255.0f);
    return {r * inv, g * inv, b * inv, a * (1.0f / 255.0f)};
}

bool FillVisible(const DrawCmd& cmd, float u, float v) {
    float amount = cmd.fillAmount;
    switch (cmd.fill) {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
            return cmd.fillFromEnd ? u >= 1.0f - amount : u < amount;
        case FillMethod::Vertical:
            return cmd.fillFromEnd ? v < amount : v >= 1.0f - amount;
        case FillMethod::Radial360: {
            if (amount >= 1.0f) return true;
            if (amount <= 0.0f) return false;
            // Starts at twelve o'clock and sweeps clockwise (anticlockwise from the end).
            float t = std::atan2(u - 0.5f, 0.5f - v) / (2 * kPi);
            if (t < 0) t += 1.0f;
            return cmd.fillFromEnd ? (1.0f - t) <= amount : t < amount;
        }
    }
    return true;
}

}  // namespace

void SoftwareRenderer::Clear(Image& target, Color c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    uint32_t word = 0;
    std::memcpy(&word, px, 4);
    const size_t n = target.rgba.size() / 4;
    uint8_t* d = target.rgba.data();
    if (n == 0) return;
    // Write one pixel, then double the filled span until the buffer is full.
    std::memcpy(d, &word, 4);
    size_t done = 1;
    while (done < n) {
        size_t chunk = std::min(done, n - done);
        std::memcpy(d + done * 4, d, chunk * 4);
        done += chunk;
    }
}

void SoftwareRenderer::Render(const DrawList& list, Image& target) {
    int w = list.width > 0 ? list.width : target.width;
    int h = list.height > 0 ? list.height : target.height;
    if (w != target.width || h != target.height || target.rgba.size() != size_t(w) * size_t(h) * 4) {
        target.width = std::max(0, w);
        target.height = std::max(0, h);
        target.rgba.assign(size_t(target.width) * size_t(target.height) * 4, 0);
        if (target.id == 0) target.id = NextImageId();
    }
    Clear(target, list.clearColor);
    for (const DrawCmd& cmd : list.cmds) Draw(cmd, target);
    ++target.version;
}

void SoftwareRenderer::Draw(const DrawCmd& cmd, Image& target) {
    const Rect& r = cmd.rect;
    if (!(r.w > 0) || !(r.h > 0) || !(cmd.color.a > 0) || target.width <= 0 || target.height <= 0) return;
    if (cmd.fill != FillMethod::None && !(cmd.fillAmount > 0)) return;
    const Image* img = nullptr;
    int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
    float sx0 = 0, sy0 = 0, sw = 0, sh = 0;
    if (cmd.kind == DrawCmd::Kind::Image) {
        img = cmd.image;
        if (img == nullptr || img->width <= 0 || img->height <= 0 ||
            img->rgba.size() < size_t(img->width) * size_t(img->height) * 4)
            return;
        sx0 = cmd.src.x, sy0 = cmd.src.y, sw = cmd.src.w, sh = cmd.src.h;
        if (!(sw > 0) || !(sh > 0)) sx0 = 0, sy0 = 0, sw = float(img->width), sh = float(img->height);
        rx0 = std::clamp(int(std::floor(sx0)), 0, img->width - 1);
        ry0 = std::clamp(int(std::floor(sy0)), 0, img->height - 1);
        rx1 = std::clamp(int(std::ceil(sx0 + sw)) - 1, rx0, img->width - 1);
        ry1 = std::clamp(int(std::ceil(sy0 + sh)) - 1, ry0, img->height - 1);
    }

    // Screen = pivot + R(theta) * (local - pivot); y grows down, so a positive angle turns clockwise.
    const float theta = cmd.rotationDeg * kPi / 180.0f;
    const bool rotated = std::fabs(std::remainder(cmd.rotationDeg, 360.0f)) > 1e-6f;
    const float cs = rotated ? std::cos(theta) : 1.0f, sn = rotated ? std::sin(theta) : 0.0f;
    const Vec2 pv = cmd.pivot;
    auto toScreen = [&](float x, float y) {
        float dx = x - pv.x, dy = y - pv.y;
        return Vec2{pv.x + dx * cs - dy * sn, pv.y + dx * sn + dy * cs};
    };
    const Vec2 corners[4] = {toScreen(r.x, r.y), toScreen(r.x + r.w, r.y), toScreen(r.x, r.y + r.h),
                             toScreen(r.x + r.w, r.y + r.h)};
    float bx0 = corners[0].x, by0 = corners[0].y, bx1 = bx0, by1 = by0;
    for (const Vec2& c : corners) {
        bx0 = std::min(bx0, c.x), bx1 = std::max(bx1, c.x);
        by0 = std::min(by0, c.y), by1 = std::max(by1, c.y);
    }
    if (cmd.clip) {
        bx0 = std::max(bx0, cmd.clipRect.x), by0 = std::max(by0, cmd.clipRect.y);
        bx1 = std::min(bx1, cmd.clipRect.x + cmd.clipRect.w), by1 = std::min(by1, cmd.clipRect.y + cmd.clipRect.h);
    }
    if (!std::isfinite(bx0) || !std::isfinite(by0) || !std::isfinite(bx1) || !std::isfinite(by1)) return;
    bx0 = std::clamp(bx0, -1.0f, float(target.width) + 1), bx1 = std::clamp(bx1, -1.0f, float(target.width) + 1);
    by0 = std::clamp(by0, -1.0f, float(target.height) + 1), by1 = std::clamp(by1, -1.0f, float(target.height) + 1);
    // Pixels whose centre lies inside the box.
    int px0 = std::max(0, int(std::ceil(bx0 - 0.5f))), py0 = std::max(0, int(std::ceil(by0 - 0.5f)));
    int px1 = std::min(target.width, int(std::ceil(bx1 - 0.5f))), py1 = std::min(target.height, int(std::ceil(by1 - 0.5f)));
    if (px0 >= px1 || py0 >= py1) return;

    const Rgba tint{std::clamp(cmd.color.r, 0.0f, 1.0f), std::clamp(cmd.color.g, 0.0f, 1.0f),
                    std::clamp(cmd.color.b, 0.0f, 1.0f), std::clamp(cmd.color.a, 0.0f, 1.0f)};
    const float invW = 1.0f / r.w, invH = 1.0f / r.h;
    const size_t stride = size_t(target.width) * 4;
    for (int py = py0; py < py1; ++py) {
        uint8_t* row = target.rgba.data() + size_t(py) * stride;
        const float cy = float(py) + 0.5f - pv.y;
        for (int px = px0; px < px1; ++px) {
            const float cx = float(px) + 0.5f - pv.x;
            // Back to the unrotated rectangle: local = pivot + R(-theta) * (screen - pivot).
            const float lx = pv.x + cx * cs + cy * sn, ly = pv.y - cx * sn + cy * cs;
            const float u = (lx - r.x) * invW, v = (ly - r.y) * invH;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (!FillVisible(cmd, u, v)) continue;
            Rgba s{1, 1, 1, 1};
            if (img != nullptr) s = Sample(*img, sx0 + u * sw - 0.5f, sy0 + v * sh - 0.5f, rx0, ry0, rx1, ry1);
            s.r *= tint.r, s.g *= tint.g, s.b *= tint.b, s.a *= tint.a;
            if (cmd.grey) s.r = s.g = s.b = 0.299f * s.r + 0.587f * s.g + 0.114f * s.b;
            if (s.a <= 0.0f) continue;
            uint8_t* d = row + size_t(px) * 4;
            if (s.a >= 1.0f) {
                d[0] = ToByte(s.r), d[1] = ToByte(s.g), d[2] = ToByte(s.b), d[3] = 255;
                continue;
            }
            // Straight alpha "over".
            const float da = float(d[3]) / 255.0f;
            const float keep = da * (1.0f - s.a);
            const float oa = s.a + keep;
            const float inv = 1.0f / oa;
            d[0] = ToByte((s.r * s.a + float(d[0]) / 255.0f * keep) * inv);
            d[1] = ToByte((s.g * s.a + float(d[1]) / 255.0f * keep) * inv);
            d[2] = ToByte((s.b * s.a + float(d[2]) / 255.0f * keep) * inv);
            d[3] = ToByte(oa);
        }
    }
}

}  // namespace eng
