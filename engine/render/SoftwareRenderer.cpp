#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Fixed point for colour and alpha: 1.0 is kOne. Source pixels are carried premultiplied.
constexpr uint32_t kOne = 1u << 16;

uint32_t ToFixed(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 65536.0f + 0.5f); }

inline uint32_t Byte(uint32_t fixed) {
    const uint32_t b = (fixed * 255u + 32768u) >> 16;
    return b > 255u ? 255u : b;
}

// Byte value as a fixed-point fraction, rounded.
struct ByteToFixedTable {
    uint32_t v[256];
    constexpr ByteToFixedTable() : v() {
        for (uint32_t i = 0; i < 256; ++i) v[i] = (i * kOne + 127u) / 255u;
    }
};
constexpr ByteToFixedTable kByteToFixed;

struct Src {
    uint32_t r, g, b, a;  // premultiplied, 1.0 = kOne
};

// The command's tint, premultiplied, and the grey look.
struct Tint {
    uint32_t r, g, b, a;
    bool identity;  // opaque white: leaves the source as it is
    bool grey;
};

[[gnu::always_inline]] inline void ApplyTint(Src& s, const Tint& t) {
    if (!t.identity) {
        s.r = uint32_t((uint64_t(s.r) * t.r + 32768u) >> 16);
        s.g = uint32_t((uint64_t(s.g) * t.g + 32768u) >> 16);
        s.b = uint32_t((uint64_t(s.b) * t.b + 32768u) >> 16);
        s.a = uint32_t((uint64_t(s.a) * t.a + 32768u) >> 16);
    }
    if (t.grey) {
        // 0.299, 0.587 and 0.114 in 16 bits; they add up to exactly 1.
        const uint64_t l = 19595u * uint64_t(s.r) + 38470u * uint64_t(s.g) + 7471u * uint64_t(s.b);
        s.r = s.g = s.b = uint32_t((l + 32768u) >> 16);
    }
}

// Bilinear blend of four texels with 8-bit weights fx, fy (0..256). False when all four are fully transparent.
// Colour is interpolated premultiplied, so transparent texels never darken an edge.
[[gnu::always_inline]] inline bool Bilinear(const uint8_t* t00, const uint8_t* t01, const uint8_t* t10, const uint8_t* t11, uint32_t fx,
                     uint32_t fy, Src& s) {
    const uint32_t a00 = t00[3], a01 = t01[3], a10 = t10[3], a11 = t11[3];
    if ((a00 | a01 | a10 | a11) == 0) return false;
    const uint32_t w00 = (256 - fx) * (256 - fy), w01 = fx * (256 - fy), w10 = (256 - fx) * fy, w11 = fx * fy;
    if ((a00 & a01 & a10 & a11) == 255) {
        // Opaque: weights add up to 65536, so the sum / 255 is the fraction in 16 bits.
        s.r = (w00 * t00[0] + w01 * t01[0] + w10 * t10[0] + w11 * t11[0] + 127u) / 255u;
        s.g = (w00 * t00[1] + w01 * t01[1] + w10 * t10[1] + w11 * t11[1] + 127u) / 255u;
        s.b = (w00 * t00[2] + w01 * t01[2] + w10 * t10[2] + w11 * t11[2] + 127u) / 255u;
        s.a = kOne;
        return true;
    }
    const uint32_t aw00 = w00 * a00, aw01 = w01 * a01, aw10 = w10 * a10, aw11 = w11 * a11;
    s.a = (aw00 + aw01 + aw10 + aw11 + 127u) / 255u;
    auto channel = [&](int c) {
        const uint64_t sum = uint64_t(aw00) * t00[c] + uint64_t(aw01) * t01[c] + uint64_t(aw10) * t10[c] +
                             uint64_t(aw11) * t11[c];
        return uint32_t((sum + 32512u) / 65025u);
    };
    s.r = channel(0), s.g = channel(1), s.b = channel(2);
    return true;
}

// One texel, no filtering (1:1 copies).
[[gnu::always_inline]] inline bool Texel(const uint8_t* t, Src& s) {
    const uint32_t a = t[3];
    if (a == 0) return false;
    if (a == 255) {
        s = {kByteToFixed.v[t[0]], kByteToFixed.v[t[1]], kByteToFixed.v[t[2]], kOne};
        return true;
    }
    s.a = kByteToFixed.v[a];
    s.r = uint32_t((uint64_t(t[0]) * a * kOne + 32512u) / 65025u);
    s.g = uint32_t((uint64_t(t[1]) * a * kOne + 32512u) / 65025u);
    s.b = uint32_t((uint64_t(t[2]) * a * kOne + 32512u) / 65025u);
    return true;
}

// Straight-alpha "over" of a premultiplied source onto a target pixel (s.a > 0).
template <bool Bgra>
[[gnu::always_inline]] inline void Over(uint8_t* d, const Src& s) {
    constexpr int R = Bgra ? 2 : 0, B = Bgra ? 0 : 2;
    if (s.a >= kOne) {
        d[R] = uint8_t(Byte(s.r)), d[1] = uint8_t(Byte(s.g)), d[B] = uint8_t(Byte(s.b)), d[3] = 255;
        return;
    }
    const uint32_t inv = kOne - s.a;
    if (d[3] == 255) {  // opaque target: the result stays opaque and needs no division
        d[R] = uint8_t(std::min(255u, (s.r * 255u + d[R] * inv + 32768u) >> 16));
        d[1] = uint8_t(std::min(255u, (s.g * 255u + d[1] * inv + 32768u) >> 16));
        d[B] = uint8_t(std::min(255u, (s.b * 255u + d[B] * inv + 32768u) >> 16));
        return;
    }
    // Translucent target. Alpha in units of 1/(255 * 65536) keeps the result exact to the last level.
    const uint64_t keep = uint64_t(d[3]) * inv;
    const uint64_t oa = uint64_t(s.a) * 255u + keep;
    const uint64_t half = oa / 2;
    auto mix = [&](uint32_t sc, uint8_t dc) {
        return uint8_t(std::min<uint64_t>(255u, (uint64_t(sc) * 65025u + dc * keep + half) / oa));
    };
    d[R] = mix(s.r, d[R]), d[1] = mix(s.g, d[1]), d[B] = mix(s.b, d[B]);
    d[3] = uint8_t(std::min<uint64_t>(255u, (oa + 32768u) >> 16));
}

// Packed-pixel helpers for opaque texels: two channels per 32-bit multiply, 8-bit weights (0..256).
[[gnu::always_inline]] inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t rb = ((((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f + 0x800080u) >> 8) & 0xFF00FFu);
    const uint32_t ga = ((((a >> 8) & 0xFF00FFu) * (256 - f) + ((b >> 8) & 0xFF00FFu) * f + 0x800080u) & 0xFF00FF00u);
    return rb | ga;
}

[[gnu::always_inline]] inline uint32_t SwapRedBlue(uint32_t w) {
    return (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
}

[[gnu::always_inline]] inline uint32_t Load(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

inline void FillSpan(uint8_t* d, uint32_t word, int n) {
    for (int i = 0; i < n; ++i) std::memcpy(d + size_t(i) * 4, &word, 4);
}

uint32_t PackWord(uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool bgra) {
    const uint8_t px[4] = {bgra ? b : r, g, bgra ? r : b, a};
    uint32_t word = 0;
    std::memcpy(&word, px, 4);
    return word;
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

// Everything about a command that does not depend on the pixel.
struct Prepared {
    PixelRect box;
    const Image* img = nullptr;
    int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;  // source region, clamped to the image, inclusive
    float sx0 = 0, sy0 = 0, sw = 0, sh = 0;
    bool rotated = false;
    float cs = 1, sn = 0;
};

bool Prepare(const DrawCmd& cmd, int width, int height, Prepared& p) {
    const Rect& r = cmd.rect;
    if (!(r.w > 0) || !(r.h > 0) || !(cmd.color.a > 0) || width <= 0 || height <= 0) return false;
    if (cmd.fill != FillMethod::None && !(cmd.fillAmount > 0)) return false;
    if (cmd.kind == DrawCmd::Kind::Image) {
        const Image* img = cmd.image;
        if (img == nullptr || img->width <= 0 || img->height <= 0 ||
            img->rgba.size() < size_t(img->width) * size_t(img->height) * 4)
            return false;
        p.img = img;
        p.sx0 = cmd.src.x, p.sy0 = cmd.src.y, p.sw = cmd.src.w, p.sh = cmd.src.h;
        if (!(p.sw > 0) || !(p.sh > 0)) p.sx0 = 0, p.sy0 = 0, p.sw = float(img->width), p.sh = float(img->height);
        p.rx0 = std::clamp(int(std::floor(p.sx0)), 0, img->width - 1);
        p.ry0 = std::clamp(int(std::floor(p.sy0)), 0, img->height - 1);
        p.rx1 = std::clamp(int(std::ceil(p.sx0 + p.sw)) - 1, p.rx0, img->width - 1);
        p.ry1 = std::clamp(int(std::ceil(p.sy0 + p.sh)) - 1, p.ry0, img->height - 1);
    }

    // Screen = pivot + R(theta) * (local - pivot); y grows down, so a positive angle turns clockwise.
    const float theta = cmd.rotationDeg * kPi / 180.0f;
    p.rotated = std::fabs(std::remainder(cmd.rotationDeg, 360.0f)) > 1e-6f;
    p.cs = p.rotated ? std::cos(theta) : 1.0f, p.sn = p.rotated ? std::sin(theta) : 0.0f;
    const Vec2 pv = cmd.pivot;
    auto toScreen = [&](float x, float y) {
        float dx = x - pv.x, dy = y - pv.y;
        return Vec2{pv.x + dx * p.cs - dy * p.sn, pv.y + dx * p.sn + dy * p.cs};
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
    if (!std::isfinite(bx0) || !std::isfinite(by0) || !std::isfinite(bx1) || !std::isfinite(by1)) return false;
    bx0 = std::clamp(bx0, -1.0f, float(width) + 1), bx1 = std::clamp(bx1, -1.0f, float(width) + 1);
    by0 = std::clamp(by0, -1.0f, float(height) + 1), by1 = std::clamp(by1, -1.0f, float(height) + 1);
    // Pixels whose centre lies inside the box.
    p.box.x0 = std::max(0, int(std::ceil(bx0 - 0.5f)));
    p.box.y0 = std::max(0, int(std::ceil(by0 - 0.5f)));
    p.box.x1 = std::min(width, int(std::ceil(bx1 - 0.5f)));
    p.box.y1 = std::min(height, int(std::ceil(by1 - 0.5f)));
    return !p.box.Empty();
}

// Source coordinate of a pixel centre along one axis, split into the two texel offsets and an 8-bit weight.
struct Step {
    uint32_t o0, o1;  // texel index (x) or row index (y)
    uint32_t f;       // 0..256
};

[[gnu::always_inline]] inline Step SourceStep(float s, int lo, int hi) {
    s = std::clamp(s, float(lo), float(hi));
    const int i0 = std::min(int(s), hi), i1 = std::min(i0 + 1, hi);
    const float f = s - float(i0);
    return {uint32_t(i0), uint32_t(i1), uint32_t(f * 256.0f + 0.5f)};
}

thread_local std::vector<Step> tColumns;

// Unrotated commands without a radial fill: coverage is a product of a column range and a row range, and the
// source position of each column is the same on every row.
template <bool Bgra>
void DrawAxisAligned(const DrawCmd& cmd, const Prepared& p, const PixelRect& box, const Tint& tint,
                     const RenderTarget& t) {
    const Rect& r = cmd.rect;
    const Vec2 pv = cmd.pivot;
    const float invW = 1.0f / r.w, invH = 1.0f / r.h;
    // Same arithmetic as the rotated path with an identity turn, so coverage matches it exactly.
    auto colU = [&](int px) { return (pv.x + (float(px) + 0.5f - pv.x) - r.x) * invW; };
    auto rowV = [&](int py) { return (pv.y + (float(py) + 0.5f - pv.y) - r.y) * invH; };
    auto colOk = [&](float u) {
        return u >= 0 && u < 1 && (cmd.fill != FillMethod::Horizontal || FillVisible(cmd, u, 0));
    };
    auto rowOk = [&](float v) {
        return v >= 0 && v < 1 && (cmd.fill != FillMethod::Vertical || FillVisible(cmd, 0, v));
    };
    // u and v grow with the pixel index, so the covered columns (and rows) are one run.
    int c0 = box.x0;
    while (c0 < box.x1 && !colOk(colU(c0))) ++c0;
    int c1 = c0;
    while (c1 < box.x1 && colOk(colU(c1))) ++c1;
    int r0 = box.y0;
    while (r0 < box.y1 && !rowOk(rowV(r0))) ++r0;
    int r1 = r0;
    while (r1 < box.y1 && rowOk(rowV(r1))) ++r1;
    if (c0 >= c1 || r0 >= r1) return;
    const int n = c1 - c0;

    if (p.img == nullptr) {
        Src s{kOne, kOne, kOne, kOne};
        ApplyTint(s, tint);
        if (s.a == 0) return;
        if (s.a >= kOne) {
            const uint32_t word = PackWord(uint8_t(Byte(s.r)), uint8_t(Byte(s.g)), uint8_t(Byte(s.b)), 255, Bgra);
            for (int py = r0; py < r1; ++py) FillSpan(t.pixels + size_t(py) * t.stride + size_t(c0) * 4, word, n);
            return;
        }
        for (int py = r0; py < r1; ++py) {
            uint8_t* d = t.pixels + size_t(py) * t.stride + size_t(c0) * 4;
            for (int i = 0; i < n; ++i, d += 4) Over<Bgra>(d, s);
        }
        return;
    }

    const Image& img = *p.img;
    const uint8_t* base = img.rgba.data();
    const size_t sstride = size_t(img.width) * 4;
    tColumns.resize(size_t(n));
    bool columnsExact = true;
    for (int i = 0; i < n; ++i) {
        Step st = SourceStep(p.sx0 + colU(c0 + i) * p.sw - 0.5f, p.rx0, p.rx1);
        if (st.f >= 256) st = {st.o1, st.o1, 0};
        if (st.f == 0) st.o1 = st.o0;
        columnsExact = columnsExact && st.f == 0;
        st.o0 *= 4, st.o1 *= 4;
        tColumns[size_t(i)] = st;
    }
    const Step* cols = tColumns.data();
    // Opaque texels under a white tint are copied, or faded into an opaque target when the tint is translucent.
    enum class Fast { None, Copy, Fade } fast = Fast::None;
    uint32_t fade = 256;
    if (!tint.grey && tint.r == tint.a && tint.g == tint.a && tint.b == tint.a) {
        fade = (tint.a * 256u + 32768u) >> 16;
        fast = fade >= 256 ? Fast::Copy : Fast::Fade;
    }
    for (int py = r0; py < r1; ++py) {
        Step rs = SourceStep(p.sy0 + rowV(py) * p.sh - 0.5f, p.ry0, p.ry1);
        if (rs.f >= 256) rs = {rs.o1, rs.o1, 0};
        const uint8_t* row0 = base + size_t(rs.o0) * sstride;
        const uint8_t* row1 = base + size_t(rs.o1) * sstride;
        uint8_t* d = t.pixels + size_t(py) * t.stride + size_t(c0) * 4;
        Src s;
        if (columnsExact && rs.f == 0) {
            for (int i = 0; i < n; ++i, d += 4) {
                const uint8_t* tx = row0 + cols[i].o0;
                if (fast != Fast::None && tx[3] == 255) {
                    const uint32_t w = Bgra ? SwapRedBlue(Load(tx)) : Load(tx);
                    if (fast == Fast::Copy) {
                        std::memcpy(d, &w, 4);
                        continue;
                    }
                    if (d[3] == 255) {
                        const uint32_t out = Lerp(Load(d), w, fade);
                        std::memcpy(d, &out, 4);
                        continue;
                    }
                }
                if (!Texel(tx, s)) continue;
                ApplyTint(s, tint);
                if (s.a != 0) Over<Bgra>(d, s);
            }
        } else {
            const uint32_t fy = rs.f;
            for (int i = 0; i < n; ++i, d += 4) {
                const Step& c = cols[i];
                const uint8_t *t00 = row0 + c.o0, *t01 = row0 + c.o1, *t10 = row1 + c.o0, *t11 = row1 + c.o1;
                if (fast != Fast::None) {
                    const uint32_t p00 = Load(t00), p01 = Load(t01), p10 = Load(t10), p11 = Load(t11);
                    if ((p00 & p01 & p10 & p11) >= 0xFF000000u) {
                        uint32_t w = Lerp(Lerp(p00, p01, c.f), Lerp(p10, p11, c.f), fy);
                        if (Bgra) w = SwapRedBlue(w);
                        if (fast == Fast::Copy) {
                            std::memcpy(d, &w, 4);
                            continue;
                        }
                        if (d[3] == 255) {
                            const uint32_t out = Lerp(Load(d), w, fade);
                            std::memcpy(d, &out, 4);
                            continue;
                        }
                    }
                }
                if (!Bilinear(t00, t01, t10, t11, c.f, fy, s)) continue;
                ApplyTint(s, tint);
                if (s.a != 0) Over<Bgra>(d, s);
            }
        }
    }
}

// Narrows [lo, hi) to the pixels where a + k * px may fall in [0, 1), with a pixel to spare each side; the exact
// per-pixel test still decides.
inline void NarrowSpan(float a, float k, int& lo, int& hi) {
    if (!(std::fabs(k) > 1e-6f)) return;
    float p0 = (0.0f - a) / k, p1 = (1.0f - a) / k;
    if (p0 > p1) std::swap(p0, p1);
    if (!(p1 - p0 < 1e7f)) return;
    lo = std::max(lo, int(std::floor(p0)) - 1);
    hi = std::min(hi, int(std::ceil(p1)) + 2);
}

// Any command: maps every pixel centre back into the unrotated rectangle.
template <bool Bgra>
void DrawGeneral(const DrawCmd& cmd, const Prepared& p, const PixelRect& box, const Tint& tint,
                 const RenderTarget& t) {
    const Rect& r = cmd.rect;
    const Vec2 pv = cmd.pivot;
    const float cs = p.cs, sn = p.sn;
    const float invW = 1.0f / r.w, invH = 1.0f / r.h;
    const uint8_t* base = p.img ? p.img->rgba.data() : nullptr;
    const size_t sstride = p.img ? size_t(p.img->width) * 4 : 0;
    const bool plainFill = cmd.fill == FillMethod::None;
    const bool fastCopy = tint.identity && !tint.grey;
    Src plain{kOne, kOne, kOne, kOne};
    ApplyTint(plain, tint);
    if (plain.a == 0) return;
    for (int py = box.y0; py < box.y1; ++py) {
        uint8_t* row = t.pixels + size_t(py) * t.stride;
        const float cy = float(py) + 0.5f - pv.y;
        const float cySn = cy * sn, cyCs = cy * cs;
        int x0 = box.x0, x1 = box.x1;
        {
            // u and v are affine in px along the row.
            const float cx0 = 0.5f - pv.x;
            const float u0 = (pv.x + cx0 * cs + cySn - r.x) * invW, v0 = (pv.y - cx0 * sn + cyCs - r.y) * invH;
            NarrowSpan(u0, cs * invW, x0, x1);
            NarrowSpan(v0, -sn * invH, x0, x1);
        }
        for (int px = x0; px < x1; ++px) {
            const float cx = float(px) + 0.5f - pv.x;
            // Back to the unrotated rectangle: local = pivot + R(-theta) * (screen - pivot).
            const float lx = pv.x + cx * cs + cySn, ly = pv.y - cx * sn + cyCs;
            const float u = (lx - r.x) * invW, v = (ly - r.y) * invH;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (!plainFill && !FillVisible(cmd, u, v)) continue;
            uint8_t* d = row + size_t(px) * 4;
            Src s = plain;
            if (base != nullptr) {
                const Step xs = SourceStep(p.sx0 + u * p.sw - 0.5f, p.rx0, p.rx1);
                const Step ys = SourceStep(p.sy0 + v * p.sh - 0.5f, p.ry0, p.ry1);
                const uint8_t* row0 = base + size_t(ys.o0) * sstride;
                const uint8_t* row1 = base + size_t(ys.o1) * sstride;
                const uint8_t *t00 = row0 + size_t(xs.o0) * 4, *t01 = row0 + size_t(xs.o1) * 4;
                const uint8_t *t10 = row1 + size_t(xs.o0) * 4, *t11 = row1 + size_t(xs.o1) * 4;
                if (fastCopy) {
                    const uint32_t p00 = Load(t00), p01 = Load(t01), p10 = Load(t10), p11 = Load(t11);
                    if ((p00 & p01 & p10 & p11) >= 0xFF000000u) {
                        uint32_t w = Lerp(Lerp(p00, p01, xs.f), Lerp(p10, p11, xs.f), ys.f);
                        if (Bgra) w = SwapRedBlue(w);
                        std::memcpy(d, &w, 4);
                        continue;
                    }
                }
                if (!Bilinear(t00, t01, t10, t11, xs.f, ys.f, s)) continue;
                ApplyTint(s, tint);
                if (s.a == 0) continue;
            }
            Over<Bgra>(d, s);
        }
    }
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

RenderTarget RenderTarget::Of(Image& img) {
    const bool ok = img.width > 0 && img.height > 0 && img.rgba.size() >= size_t(img.width) * size_t(img.height) * 4;
    if (!ok) return {};
    return {img.rgba.data(), img.width, img.height, size_t(img.width) * 4, false};
}

void SoftwareRenderer::Clear(const RenderTarget& t, Color c, const PixelRect& limit) {
    const PixelRect box = limit.Intersect({0, 0, t.width, t.height});
    if (t.pixels == nullptr || box.Empty()) return;
    const uint32_t word = PackWord(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), t.bgra);
    const size_t bytes = size_t(box.x1 - box.x0) * 4;
    uint8_t* first = t.pixels + size_t(box.y0) * t.stride + size_t(box.x0) * 4;
    FillSpan(first, word, box.x1 - box.x0);
    for (int y = box.y0 + 1; y < box.y1; ++y) std::memcpy(t.pixels + size_t(y) * t.stride + size_t(box.x0) * 4, first, bytes);
}

void SoftwareRenderer::Clear(Image& target, Color c) {
    Clear(RenderTarget::Of(target), c, {0, 0, target.width, target.height});
}

namespace {

// What a prepared command may touch: its box, trimmed to the ink of a picture with clear margins. A pixel
// samples the two texels either side of its source coordinate s (clamped to the region), so it draws nothing
// while both lie outside the ink; the limits below keep one texel and one pixel more than that.
PixelRect InkBounds(const DrawCmd& cmd, const Prepared& p) {
    if (cmd.kind != DrawCmd::Kind::Image || p.rotated) return p.box;
    const Image::Box ink = p.img->Ink();
    if (ink.x1 <= ink.x0) return {};
    const Rect& r = cmd.rect;
    PixelRect box = p.box;
    // Screen x (or y) of source coordinate `s` (texel edges), and the pixels whose centre lies past it.
    auto screenX = [&](float sx) { return r.x + r.w * (sx - p.sx0) / p.sw; };
    auto screenY = [&](float sy) { return r.y + r.h * (sy - p.sy0) / p.sh; };
    auto from = [](float edge) { return int(std::ceil(edge - 0.5f)) - 1; };
    auto upTo = [](float edge) { return int(std::ceil(edge - 0.5f)) + 1; };
    if (ink.x0 > p.rx0) box.x0 = std::max(box.x0, from(screenX(float(ink.x0) - 1.5f)));
    if (ink.x1 - 1 < p.rx1) box.x1 = std::min(box.x1, upTo(screenX(float(ink.x1) + 1.5f)));
    if (ink.y0 > p.ry0) box.y0 = std::max(box.y0, from(screenY(float(ink.y0) - 1.5f)));
    if (ink.y1 - 1 < p.ry1) box.y1 = std::min(box.y1, upTo(screenY(float(ink.y1) + 1.5f)));
    return box.Empty() ? PixelRect{} : box;
}

// What a prepared command paints fully opaque. An opaque source pixel replaces the target's whatever it held
// (see Over), so the box comes out the same as if everything before had been drawn.
PixelRect OpaqueOf(const DrawCmd& cmd, const Prepared& p) {
    if (!(cmd.color.a >= 1.0f) || p.rotated) return {};
    if (cmd.fill != FillMethod::None && !(cmd.fillAmount >= 1.0f)) return {};
    if (cmd.kind == DrawCmd::Kind::Image && !p.img->Opaque()) return {};
    return p.box;
}

}  // namespace

PixelRect SoftwareRenderer::Bounds(const DrawCmd& cmd, int width, int height) {
    Prepared p;
    return Prepare(cmd, width, height, p) ? InkBounds(cmd, p) : PixelRect{};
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
    RenderRegion(list, RenderTarget::Of(target), {0, 0, target.width, target.height});
    ++target.version;
}

void SoftwareRenderer::Draw(const DrawCmd& cmd, Image& target) {
    Draw(cmd, RenderTarget::Of(target), {0, 0, target.width, target.height});
}

void SoftwareRenderer::Draw(const DrawCmd& cmd, const RenderTarget& target, const PixelRect& limit) {
    if (target.pixels == nullptr) return;
    Prepared p;
    if (!Prepare(cmd, target.width, target.height, p)) return;
    const PixelRect box = p.box.Intersect(limit);
    if (box.Empty()) return;

    Tint tint;
    const uint32_t ta = ToFixed(cmd.color.a);
    auto premul = [&](float c) { return uint32_t((uint64_t(ToFixed(c)) * ta + 32768u) >> 16); };
    tint.r = premul(cmd.color.r), tint.g = premul(cmd.color.g), tint.b = premul(cmd.color.b), tint.a = ta;
    tint.identity = tint.r == kOne && tint.g == kOne && tint.b == kOne && tint.a == kOne;
    tint.grey = cmd.grey;
    if (ta == 0) return;

    const bool axis = !p.rotated && cmd.fill != FillMethod::Radial360;
    if (target.bgra) {
        axis ? DrawAxisAligned<true>(cmd, p, box, tint, target) : DrawGeneral<true>(cmd, p, box, tint, target);
    } else {
        axis ? DrawAxisAligned<false>(cmd, p, box, tint, target) : DrawGeneral<false>(cmd, p, box, tint, target);
    }
}

PixelRect SoftwareRenderer::OpaqueBox(const DrawCmd& cmd, int width, int height) {
    Prepared p;
    return Prepare(cmd, width, height, p) ? OpaqueOf(cmd, p) : PixelRect{};
}

namespace {
bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return !outer.Empty() && outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}
int64_t Area(const PixelRect& r) { return r.Empty() ? 0 : int64_t(r.x1 - r.x0) * int64_t(r.y1 - r.y0); }
}  // namespace

void SoftwareRenderer::RenderRegion(const DrawList& list, const RenderTarget& target, const PixelRect& region) {
    const PixelRect box = region.Intersect({0, 0, target.width, target.height});
    if (target.pixels == nullptr || box.Empty()) return;
    size_t first = list.cmds.size();
    while (first > 0 && !Contains(OpaqueBox(list.cmds[first - 1], target.width, target.height), box)) --first;
    if (first == 0) {
        Clear(target, list.clearColor, box);
    } else {
        --first;  // the cover itself paints every pixel of the box
    }
    for (size_t i = first; i < list.cmds.size(); ++i) Draw(list.cmds[i], target, box);
}

bool FrameDiff::Same(const Entry& e, const DrawCmd& c) {
    const DrawCmd& o = e.cmd;
    auto rect = [](const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    auto color = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (o.kind != c.kind || !rect(o.rect, c.rect) || !color(o.color, c.color) || o.rotationDeg != c.rotationDeg ||
        o.pivot.x != c.pivot.x || o.pivot.y != c.pivot.y || o.fill != c.fill || o.grey != c.grey || o.clip != c.clip)
        return false;
    if (o.fill != FillMethod::None && (o.fillAmount != c.fillAmount || o.fillFromEnd != c.fillFromEnd)) return false;
    if (o.clip && !rect(o.clipRect, c.clipRect)) return false;
    if (c.kind != DrawCmd::Kind::Image) return true;
    if ((o.image == nullptr) != (c.image == nullptr) || !rect(o.src, c.src)) return false;
    if (c.image == nullptr) return true;
    // The old command's picture may be gone: only its remembered id and version are compared.
    return c.image->id != 0 && e.imageId == c.image->id && e.imageVersion == c.image->version;
}

FrameDiff::FrameDiff() { boxes_.reserve(kMaxBoxes + 1); }

bool FrameDiff::Hidden(const PixelRect& box, size_t from) const {
    for (size_t j = from; j < next_.size(); ++j)
        if (Contains(next_[j].opaque, box)) return true;
    return false;
}

void FrameDiff::Add(const PixelRect& box) {
    if (box.Empty()) return;
    // Two boxes become one when the box around both is hardly bigger than the two (redrawing a box costs a
    // pass over the list, so a few stray pixels are cheaper than another box).
    constexpr int64_t kSlack = 64 * 64;
    PixelRect b = box;
    for (size_t k = 0; k < boxes_.size();) {
        const PixelRect u = b.Union(boxes_[k]);
        if (Area(u) <= Area(b) + Area(boxes_[k]) + kSlack) {
            b = u;
            boxes_[k] = boxes_.back();
            boxes_.pop_back();
            k = 0;  // the grown box may now reach one already looked at
        } else {
            ++k;
        }
    }
    if (boxes_.size() < kMaxBoxes) {
        boxes_.push_back(b);
        return;
    }
    // Full: grow the box that grows least.
    size_t best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (size_t k = 0; k < boxes_.size(); ++k) {
        const int64_t growth = Area(b.Union(boxes_[k])) - Area(boxes_[k]);
        if (growth < bestGrowth) bestGrowth = growth, best = k;
    }
    boxes_[best] = boxes_[best].Union(b);
}

PixelRect FrameDiff::Update(const DrawList& list, int width, int height) {
    const std::vector<DrawCmd>& cmds = list.cmds;
    next_.resize(cmds.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        Entry& e = next_[i];
        e.cmd = cmds[i];
        e.imageId = cmds[i].image ? cmds[i].image->id : 0;
        e.imageVersion = cmds[i].image ? cmds[i].image->version : 0;
        Prepared p;
        const bool drawn = Prepare(cmds[i], width, height, p);  // once for both boxes
        e.bounds = drawn ? InkBounds(cmds[i], p) : PixelRect{};
        e.opaque = drawn ? OpaqueOf(cmds[i], p) : PixelRect{};
    }
    const PixelRect all{0, 0, std::max(0, width), std::max(0, height)};
    const Color& c = list.clearColor;
    const bool full = !valid_ || width != width_ || height != height_ || c.r != clear_.r || c.g != clear_.g ||
                      c.b != clear_.b || c.a != clear_.a;
    boxes_.clear();
    if (full) {
        if (!all.Empty()) boxes_.push_back(all);
    } else {
        // Old and new commands are matched in order: what matches draws the same, so a pixel outside the
        // bounds of every unmatched command (old or new) is painted by the same commands in the same order and
        // stays as it is. Matching skips over a few added or removed commands (a label that comes or goes
        // must not make everything after it look changed).
        // An unmatched command's pixels are left out when a later opaque command of this frame covers them:
        // a cover that matched covered them last frame too, and one that did not is itself redrawn.
        const size_t n0 = last_.size(), n1 = cmds.size();
        size_t head = 0;
        while (head < n0 && head < n1 && Same(last_[head], cmds[head])) ++head;
        size_t tail = 0;
        while (tail < n0 - head && tail < n1 - head && Same(last_[n0 - 1 - tail], cmds[n1 - 1 - tail])) ++tail;
        auto add = [&](const PixelRect& bounds, size_t coversFrom) {
            const PixelRect b = bounds.Intersect(all);
            if (!b.Empty() && !Hidden(b, coversFrom)) Add(b);
        };
        constexpr size_t kLookAhead = 16;
        const size_t end0 = n0 - tail, end1 = n1 - tail;
        size_t i = head, j = head;
        while (i < end0 || j < end1) {
            if (i < end0 && j < end1 && Same(last_[i], cmds[j])) {
                ++i, ++j;
                continue;
            }
            size_t gone = 0, added = 0;  // old commands to drop, or new ones to take, before the lists meet again
            for (size_t k = 1; k <= kLookAhead && gone == 0 && added == 0; ++k) {
                if (j < end1 && i + k < end0 && Same(last_[i + k], cmds[j])) gone = k;
                else if (i < end0 && j + k < end1 && Same(last_[i], cmds[j + k])) added = k;
            }
            if (gone > 0) {
                for (; gone > 0; --gone, ++i) add(last_[i].bounds, j);
            } else if (added > 0) {
                for (; added > 0; --added, ++j) add(next_[j].bounds, j + 1);
            } else {
                // Changed in place (or one list ran out): both the old and the new pixels.
                if (i < end0) add(last_[i].bounds, j < end1 ? j + 1 : end1), ++i;
                if (j < end1) add(next_[j].bounds, j + 1), ++j;
            }
        }
    }
    PixelRect dirty;
    for (const PixelRect& b : boxes_) dirty = dirty.Union(b);
    last_.swap(next_);
    clear_ = c;
    width_ = width, height_ = height;
    valid_ = true;
    return dirty;
}

}  // namespace eng
