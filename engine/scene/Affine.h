#pragma once
// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty). y grows downwards, so a positive
// rotation turns clockwise on screen.
#include <cmath>

#include "engine/base/Math.h"

namespace eng {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Translate(t) * Rotate(deg) * Scale(s), the usual node transform.
    static Affine Trs(Vec2 t, float deg, Vec2 s) {
        if (deg == 0) return {s.x, 0, 0, s.y, t.x, t.y};
        const float r = deg * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Affine Inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    float RotationDeg() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    Vec2 ScaleXY() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

inline Rect Intersect(const Rect& p, const Rect& q) {
    const float x0 = std::fmax(p.x, q.x), y0 = std::fmax(p.y, q.y);
    const float x1 = std::fmin(p.x + p.w, q.x + q.w), y1 = std::fmin(p.y + p.h, q.y + q.h);
    return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}

}  // namespace eng
