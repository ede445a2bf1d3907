#include "engine/backends/sdl/SdlGpuPresenter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Pixels whose centres lie inside [a, b).
int CentreFloor(float a) { return int(std::ceil(a - 0.5f)); }

bool Neutral(const Color& c) { return c.r == c.g && c.g == c.b; }

float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// The part of the destination (and the matching part of the source) that a horizontal or vertical fill shows.
void CropForFill(const DrawCmd& cmd, Rect& dst, Rect& src) {
    const float f = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
    if (cmd.fill == FillMethod::Horizontal) {
        if (cmd.fillFromEnd) {
            dst.x += dst.w * (1 - f);
            src.x += src.w * (1 - f);
        }
        dst.w *= f;
        src.w *= f;
    } else if (cmd.fill == FillMethod::Vertical) {
        if (!cmd.fillFromEnd) {  // from the bottom
            dst.y += dst.h * (1 - f);
            src.y += src.h * (1 - f);
        }
        dst.h *= f;
        src.h *= f;
    }
}

constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

RendererSetting ParseRendererSetting(const char* value) {
    if (value == nullptr) return RendererSetting::Auto;
    std::string v(value);
    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (v == "software") return RendererSetting::Software;
    if (v == "gpu") return RendererSetting::Gpu;
    return RendererSetting::Auto;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string s(glRenderer);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

bool HasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

std::unique_ptr<SdlGpuPresenter> SdlGpuPresenter::Create(SDL_Window* window, uint32_t rendererFlags, std::string* error) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, rendererFlags);
    if (r == nullptr) {
        if (error != nullptr) *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlGpuPresenter>(new SdlGpuPresenter(r));
}

SdlGpuPresenter::SdlGpuPresenter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        name_ = info.name != nullptr ? info.name : "";
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0 && name_ != "software";
        maxTexW_ = info.max_texture_width, maxTexH_ = info.max_texture_height;
    }
    if (maxTexW_ <= 0) maxTexW_ = 1 << 14;
    if (maxTexH_ <= 0) maxTexH_ = 1 << 14;
    if (name_.rfind("opengl", 0) == 0) {
        // The renderer's context is current on this thread right after it is made.
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString != nullptr) {
            const GLubyte* s = getString(GL_RENDERER);
            if (s != nullptr) glRenderer_ = reinterpret_cast<const char*>(s);
        }
    }
    SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (probe != nullptr) {
        premultiplied_ = SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0;
        SDL_DestroyTexture(probe);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlGpuPresenter::~SdlGpuPresenter() {
    for (auto& [id, e] : cache_) {
        SDL_DestroyTexture(e.tex);
        if (e.grey != nullptr) SDL_DestroyTexture(e.grey);
    }
    DropFrameTextures();
    if (scratchTex_ != nullptr) SDL_DestroyTexture(scratchTex_);
    SDL_DestroyRenderer(renderer_);
}

void SdlGpuPresenter::DropFrameTextures() {
    for (SDL_Texture* t : frameTextures_) SDL_DestroyTexture(t);
    frameTextures_.clear();
}

SDL_Texture* SdlGpuPresenter::Upload(const Image& img, bool grey, SDL_Texture* reuse) {
    SDL_Texture* tex = reuse;
    if (tex == nullptr) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (tex == nullptr) return nullptr;
        SDL_SetTextureBlendMode(tex, premultiplied_ ? PremultipliedBlend() : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    const uint8_t* pixels = img.rgba.data();
    if (premultiplied_ || grey) {
        staging_.resize(img.rgba.size());
        const size_t n = size_t(img.width) * size_t(img.height);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* s = &img.rgba[i * 4];
            uint8_t* d = &staging_[i * 4];
            const uint32_t a = s[3];
            uint32_t r = s[0], g = s[1], b = s[2];
            if (premultiplied_) {
                r = (r * a + 127) / 255, g = (g * a + 127) / 255, b = (b * a + 127) / 255;
            }
            if (grey) {
                // 0.299, 0.587 and 0.114 in 16 bits, as the rasteriser weighs them.
                const uint32_t l = (19595u * r + 38470u * g + 7471u * b + 32768u) >> 16;
                r = g = b = l;
            }
            d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = uint8_t(a);
        }
        pixels = staging_.data();
    }
    SDL_UpdateTexture(tex, nullptr, pixels, img.width * 4);
    return tex;
}

SDL_Texture* SdlGpuPresenter::TextureFor(const Image& img, bool grey) {
    if (img.id == 0) {
        SDL_Texture* t = Upload(img, grey, nullptr);
        if (t != nullptr) frameTextures_.push_back(t);
        return t;
    }
    auto [it, added] = cache_.try_emplace(img.id);
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!added && (e.width != img.width || e.height != img.height)) {
        SDL_DestroyTexture(e.tex);
        if (e.grey != nullptr) SDL_DestroyTexture(e.grey);
        e.tex = e.grey = nullptr;
        added = true;
    }
    if (added || e.version != img.version) {
        e.tex = Upload(img, false, e.tex);
        if (e.grey != nullptr) {
            SDL_DestroyTexture(e.grey);
            e.grey = nullptr;
        }
        e.version = img.version, e.width = img.width, e.height = img.height;
    }
    if (e.tex == nullptr) {
        cache_.erase(it);
        return nullptr;
    }
    if (!grey) return e.tex;
    if (e.grey == nullptr) e.grey = Upload(img, true, nullptr);
    return e.grey;
}

void SdlGpuPresenter::SetClip(const DrawCmd& cmd, int width, int height) {
    if (!cmd.clip) {
        if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    const Rect& c = cmd.clipRect;
    const int x0 = std::clamp(CentreFloor(c.x), 0, width), y0 = std::clamp(CentreFloor(c.y), 0, height);
    const int x1 = std::clamp(CentreFloor(c.x + c.w), 0, width), y1 = std::clamp(CentreFloor(c.y + c.h), 0, height);
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
    clipOn_ = true;
}

void SdlGpuPresenter::DrawFallback(const DrawCmd& cmd, int width, int height) {
    const PixelRect box = SoftwareRenderer::Bounds(cmd, width, height);
    if (box.Empty()) return;
    const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    if (scratch_.width != bw || scratch_.height != bh) {
        scratch_.width = bw, scratch_.height = bh;
        scratch_.rgba.resize(size_t(bw) * size_t(bh) * 4);
    }
    std::fill(scratch_.rgba.begin(), scratch_.rgba.end(), uint8_t(0));
    DrawCmd local = cmd;
    const float dx = float(box.x0), dy = float(box.y0);
    local.rect.x -= dx, local.rect.y -= dy;
    local.pivot.x -= dx, local.pivot.y -= dy;
    local.clipRect.x -= dx, local.clipRect.y -= dy;
    SoftwareRenderer::Draw(local, scratch_);

    if (scratchTex_ == nullptr || scratchW_ < bw || scratchH_ < bh) {
        if (scratchTex_ != nullptr) SDL_DestroyTexture(scratchTex_);
        scratchW_ = std::max(scratchW_, bw), scratchH_ = std::max(scratchH_, bh);
        scratchTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, scratchW_, scratchH_);
        if (scratchTex_ == nullptr) return;
        SDL_SetTextureBlendMode(scratchTex_, premultiplied_ ? PremultipliedBlend() : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(scratchTex_, SDL_ScaleModeNearest);
    }
    const uint8_t* pixels = scratch_.rgba.data();
    if (premultiplied_) {
        staging_.resize(scratch_.rgba.size());
        for (size_t i = 0; i < scratch_.rgba.size(); i += 4) {
            const uint32_t a = scratch_.rgba[i + 3];
            for (int k = 0; k < 3; ++k) staging_[i + k] = uint8_t((scratch_.rgba[i + k] * a + 127) / 255);
            staging_[i + 3] = uint8_t(a);
        }
        pixels = staging_.data();
    }
    const SDL_Rect part{0, 0, bw, bh};
    SDL_UpdateTexture(scratchTex_, &part, pixels, bw * 4);
    const SDL_Rect dst{box.x0, box.y0, bw, bh};
    SDL_RenderCopy(renderer_, scratchTex_, &part, &dst);
}

void SdlGpuPresenter::DrawCmdQuad(const DrawCmd& cmd, int width, int height) {
    if (!(cmd.rect.w > 0) || !(cmd.rect.h > 0) || !(cmd.color.a > 0)) return;
    if (cmd.fill != FillMethod::None && !(cmd.fillAmount > 0)) return;
    const bool isImage = cmd.kind == DrawCmd::Kind::Image;
    const Image* img = cmd.image;
    if (isImage && (img == nullptr || img->width <= 0 || img->height <= 0 ||
                    img->rgba.size() < size_t(img->width) * size_t(img->height) * 4))
        return;
    if (cmd.clip && SoftwareRenderer::Bounds(cmd, width, height).Empty()) return;
    const bool tooBig = isImage && (img->width > maxTexW_ || img->height > maxTexH_);
    if (cmd.fill == FillMethod::Radial360 || (cmd.grey && isImage && !Neutral(cmd.color)) || tooBig) {
        SetClip(DrawCmd{}, width, height);
        DrawFallback(cmd, width, height);
        return;
    }
    SetClip(cmd, width, height);

    Rect dst = cmd.rect;
    Rect src = cmd.src;
    if (isImage && (!(src.w > 0) || !(src.h > 0))) src = {0, 0, float(img->width), float(img->height)};
    CropForFill(cmd, dst, src);
    if (!(dst.w > 0) || !(dst.h > 0)) return;

    Color c = cmd.color;
    if (cmd.grey && !isImage) c.r = c.g = c.b = Luma(c.r, c.g, c.b);
    const bool rotated = std::fabs(std::remainder(cmd.rotationDeg, 360.0f)) > 1e-6f;
    if (!isImage && !rotated) {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        const SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }

    SDL_Texture* tex = nullptr;
    if (isImage) {
        tex = TextureFor(*img, cmd.grey);
        if (tex == nullptr) return;
    }
    // Textured quads carry the tint premultiplied when the texture is; a plain rectangle uses straight colour
    // with the renderer's BLEND mode.
    SDL_Color vc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    if (isImage && premultiplied_) vc = {Byte(c.r * c.a), Byte(c.g * c.a), Byte(c.b * c.a), Byte(c.a)};
    const float theta = cmd.rotationDeg * kPi / 180.0f;
    const float cs = rotated ? std::cos(theta) : 1.0f, sn = rotated ? std::sin(theta) : 0.0f;
    const Vec2 pv = cmd.pivot;
    auto corner = [&](float x, float y, float u, float v) {
        const float ddx = x - pv.x, ddy = y - pv.y;
        SDL_Vertex vert{};
        vert.position = {pv.x + ddx * cs - ddy * sn, pv.y + ddx * sn + ddy * cs};
        vert.color = vc;
        vert.tex_coord = {u, v};
        return vert;
    };
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (isImage) {
        u0 = src.x / float(img->width), u1 = (src.x + src.w) / float(img->width);
        v0 = src.y / float(img->height), v1 = (src.y + src.h) / float(img->height);
    }
    const SDL_Vertex verts[4] = {corner(dst.x, dst.y, u0, v0), corner(dst.x + dst.w, dst.y, u1, v0),
                                 corner(dst.x, dst.y + dst.h, u0, v1), corner(dst.x + dst.w, dst.y + dst.h, u1, v1)};
    SDL_RenderGeometry(renderer_, tex, verts, 4, kQuadIndices, 6);
}

void SdlGpuPresenter::Evict() {
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kEvictFrames) {
            SDL_DestroyTexture(it->second.tex);
            if (it->second.grey != nullptr) SDL_DestroyTexture(it->second.grey);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlGpuPresenter::Draw(const DrawList& list) {
    ++frame_;
    DropFrameTextures();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    const Color& cc = list.clearColor;
    SDL_SetRenderDrawColor(renderer_, Byte(cc.r), Byte(cc.g), Byte(cc.b), 255);
    SDL_RenderClear(renderer_);
    for (const DrawCmd& cmd : list.cmds) DrawCmdQuad(cmd, w, h);
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    Evict();
}

void SdlGpuPresenter::Present(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (diff_.Update(list, w, h).Empty()) return;  // the window still shows this picture
    Draw(list);
    SDL_RenderPresent(renderer_);
}

bool SdlGpuPresenter::ReadPixels(Image& out) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    out.width = w, out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) return false;
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace eng
