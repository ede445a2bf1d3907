#pragma once
// Draws a DrawList through an SDL_Renderer (the accelerated one in the window; SDL's own software renderer in
// tests) so that the picture matches the software rasteriser within rounding:
// - pictures become textures cached by Image::id, uploaded again when Image::version changes and dropped after
//   kEvictFrames frames without use; a picture without an id gets a texture for that frame only;
// - every picture is one textured quad (SDL_RenderGeometry): rotation around the pivot, fractional source
//   regions and the horizontal and vertical fills (source and destination cropped alike) all come out exact;
// - textures hold premultiplied colour and blend with "one, one minus source alpha" where the renderer allows
//   a custom blend mode, so bilinear edges do not darken (as in the rasteriser); otherwise straight alpha with
//   SDL's BLEND;
// - the tint is the vertex colour; the grey look draws a cached greyscale copy of the texture;
// - clip rects become SDL_RenderSetClipRect over the pixels whose centres lie inside, as the rasteriser does;
// - what a quad cannot show (radial fills, grey with a coloured tint, pictures larger than the renderer's
//   texture limit) is drawn by the software rasteriser into a small picture of that command's box and shown 1:1.
// A frame equal to the last one (same commands, same picture versions) is neither drawn nor presented.
//
// Which presenter the window uses is set by FINMERRY_RENDERER:
//   software  always the rasteriser into the window surface;
//   gpu       this presenter whatever the device runs on (the rasteriser when it cannot be made);
//   auto      (unset, empty or anything else) the rasteriser unless there is a real GPU: on Linux a DRM render
//             node (/dev/dri/renderD*) must exist, SDL must give an accelerated renderer not named "software",
//             and when it draws through GL the GL renderer string must not name a software rasteriser
//             (llvmpipe, softpipe, swrast). On a machine without a GPU the rasteriser costs far less CPU.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

enum class RendererSetting : uint8_t { Auto, Software, Gpu };

// FINMERRY_RENDERER's value (null when unset) as a setting; anything unknown is Auto.
RendererSetting ParseRendererSetting(const char* value);
// True when a GL renderer string names a software rasteriser.
bool IsSoftwareRasteriser(std::string_view glRenderer);
// True when the machine has a GPU that an accelerated renderer could use (on Linux: a DRM render node;
// elsewhere we cannot tell cheaply, so true).
bool HasGpuDevice();

class SdlGpuPresenter {
public:
    static constexpr uint64_t kEvictFrames = 600;  // about ten seconds at 60 frames per second

    // Null (with the reason in `error`) when SDL cannot make a renderer with these SDL_RendererFlags.
    static std::unique_ptr<SdlGpuPresenter> Create(SDL_Window* window, uint32_t rendererFlags, std::string* error);
    ~SdlGpuPresenter();
    SdlGpuPresenter(const SdlGpuPresenter&) = delete;
    SdlGpuPresenter& operator=(const SdlGpuPresenter&) = delete;

    // Draws the list into the back buffer and presents it; a frame equal to the last costs a comparison.
    void Present(const DrawList& list);
    // Draws the list into the back buffer without presenting (tests read it back with ReadPixels).
    void Draw(const DrawList& list);
    // The back buffer as RGBA (alpha forced opaque). False when the renderer cannot read back.
    bool ReadPixels(Image& out);
    // The next Present draws and presents even if the list did not change (window exposed or resized).
    void Invalidate() { diff_.Reset(); }

    // SDL's renderer name ("opengl", ...), the GL renderer string when it draws through GL (else empty),
    // and whether SDL calls it accelerated.
    const std::string& Name() const { return name_; }
    const std::string& GlRenderer() const { return glRenderer_; }
    bool Accelerated() const { return accelerated_; }
    bool Premultiplied() const { return premultiplied_; }
    size_t CachedTextures() const { return cache_.size(); }

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        SDL_Texture* grey = nullptr;  // made on first grey use, dropped on re-upload
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    explicit SdlGpuPresenter(SDL_Renderer* renderer);
    void DrawCmdQuad(const DrawCmd& cmd, int width, int height);
    void DrawFallback(const DrawCmd& cmd, int width, int height);
    SDL_Texture* TextureFor(const Image& img, bool grey);
    SDL_Texture* Upload(const Image& img, bool grey, SDL_Texture* reuse);
    void SetClip(const DrawCmd& cmd, int width, int height);
    void Evict();
    void DropFrameTextures();

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<uint64_t, Entry> cache_;
    std::vector<SDL_Texture*> frameTextures_;  // pictures without an id, freed next frame
    std::vector<uint8_t> staging_;             // premultiplied or grey pixels on their way to a texture
    Image scratch_;                            // fallback commands drawn by the rasteriser
    SDL_Texture* scratchTex_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    FrameDiff diff_;
    uint64_t frame_ = 0;
    int maxTexW_ = 0, maxTexH_ = 0;
    bool premultiplied_ = false;
    bool accelerated_ = false;
    bool clipOn_ = false;
    std::string name_;
    std::string glRenderer_;
};

}  // namespace eng
