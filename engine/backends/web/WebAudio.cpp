#include "engine/backends/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

EM_JS(void, AudioInit, (), {
    if (Module.fmAudio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const ctx = new Context();
    const a = Module.fmAudio = {ctx: ctx, buffers: {}, music: null, musicFile: '', musicLoop: true, paused: false};
    a.musicGain = ctx.createGain();
    a.fxGain = ctx.createGain();
    a.musicGain.connect(ctx.destination);
    a.fxGain.connect(ctx.destination);
    // The file's decoded sound, decoded once; `then` runs when it is there.
    a.load = function(file, then) {
        let entry = a.buffers[file];
        if (!entry) {
            entry = a.buffers[file] = {buffer: null, waiting: []};
            let bytes;
            try { bytes = Module.FS.readFile(file); } catch (e) { console.warn('sound not readable: ' + file); return; }
            ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
                .then((buffer) => { entry.buffer = buffer; entry.waiting.splice(0).forEach((f) => f(buffer)); })
                .catch((e) => console.warn('sound not decoded: ' + file + ': ' + e));
        }
        if (entry.buffer) then(entry.buffer); else entry.waiting.push(then);
    };
    a.startMusic = function() {
        if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
        const file = a.musicFile;
        if (!file) return;
        a.load(file, (buffer) => {
            if (a.musicFile !== file || a.music) return;
            const source = ctx.createBufferSource();
            source.buffer = buffer;
            source.loop = a.musicLoop;
            source.connect(a.musicGain);
            source.start();
            a.music = source;
        });
    };
    // The first touch, click or key lets the page make sound.
    const unlock = () => { if (!a.paused && ctx.state !== 'running') ctx.resume(); };
    ['touchend', 'mousedown', 'keydown'].forEach((type) => addEventListener(type, unlock, {capture: true}));
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) ctx.suspend(); else if (!a.paused) ctx.resume();
    });
});

EM_JS(void, AudioMusic, (const char* file, int loop), {
    const a = Module.fmAudio;
    if (!a) return;
    a.musicFile = UTF8ToString(file);
    a.musicLoop = loop != 0;
    a.startMusic();
});

EM_JS(void, AudioEffect, (const char* file), {
    const a = Module.fmAudio;
    if (!a) return;
    const asked = a.ctx.currentTime;
    a.load(UTF8ToString(file), (buffer) => {
        if (a.ctx.currentTime - asked > 0.25) return;  // too late to belong to what the player did
        const source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.connect(a.fxGain);
        source.start();
    });
});

EM_JS(void, AudioGains, (double music, double effects), {
    const a = Module.fmAudio;
    if (!a) return;
    a.musicGain.gain.value = music;
    a.fxGain.gain.value = effects;
});

EM_JS(void, AudioPause, (int paused), {
    const a = Module.fmAudio;
    if (!a) return;
    a.paused = paused != 0;
    if (a.paused) a.ctx.suspend(); else if (!document.hidden) a.ctx.resume();
});

class WebAudio final : public IAudio {
public:
    WebAudio() {
        AudioInit();
        Apply();
    }
    void PlayMusic(std::string_view path, bool loop) override {
        if (const std::string* file = File(path)) AudioMusic(file->c_str(), loop ? 1 : 0);
    }
    void StopMusic() override { AudioMusic("", 0); }
    void PlayEffect(std::string_view path) override {
        if (const std::string* file = File(path)) AudioEffect(file->c_str());
    }
    void SetMusicVolume(float v) override {
        music_ = std::clamp(v, 0.0f, 1.0f);
        Apply();
    }
    void SetEffectsVolume(float v) override {
        effects_ = std::clamp(v, 0.0f, 1.0f);
        Apply();
    }
    void PauseAll(bool paused) override { AudioPause(paused ? 1 : 0); }

private:
    void Apply() { AudioGains(double(music_ * kMusicMixGain), double(effects_ * kEffectsMixGain)); }
    // The sound file of a resource path, looked up once.
    const std::string* File(std::string_view path) {
        auto it = files_.find(std::string(path));
        if (it == files_.end()) it = files_.emplace(std::string(path), Resources::FindAudio(path).value_or("")).first;
        return it->second.empty() ? nullptr : &it->second;
    }
    std::unordered_map<std::string, std::string> files_;
    float music_ = 1, effects_ = 1;
};

}  // namespace

std::unique_ptr<IAudio> CreateWebAudio() { return std::make_unique<WebAudio>(); }

}  // namespace eng
