#pragma once
// The game's short sound effects and its music loop, through the engine's audio. The switches are stored
// as "muted" flags: "SOUND" = 1 means effects off, "MUSIC" = 1 means music off (absent = on). While the
// app is in the background nothing plays and the music is paused.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

// The looping music player: plays from start-up and is muted (volume 0) rather than stopped.
struct MusicSource {
    std::string clip;
    bool mute = false;
    bool playing = false;
};

class SoundManager : public eng::Component {
public:
    static inline SoundManager* instance = nullptr;
    static constexpr const char* kSoundKey = "SOUND";
    static constexpr const char* kMusicKey = "MUSIC";

    bool isSound = true;
    bool isMusic = true;
    bool isPaused = false;
    MusicSource musicSource{"Audio/music"};

    std::string clickBox = "Audio/box";
    std::string clickPrize = "Audio/prize";
    std::string clickSpawnBox = "Audio/click";
    std::string clickCollectCoin = "Audio/coin";
    std::string newBox = "Audio/chest";
    std::string rocket = "Audio/rocket";
    std::string crazyTitle = "Audio/crazy_title";

    void TurnSound(bool noChange);
    void TurnMusic(bool noChange);
    // Plays the clip once at the given volume, unless paused, sound is off or the clip does not exist.
    // Answers whether it played.
    bool PlaySingle(std::string_view clip, float vol);
    void PlayClickBox() { PlaySingle(clickBox, 1); }
    void PlayClickPrize() { PlaySingle(clickPrize, 0.7f); }
    void PlayClickSpawnBox() { PlaySingle(clickBox, 0.8f); }
    void PlayClickCollectCoin() { PlaySingle(clickCollectCoin, 1); }
    void PlayNewBox() { PlaySingle(newBox, 1); }
    void PlayRocket() { PlaySingle(rocket, 1); }
    void PlayCrazyTitle() { PlaySingle(crazyTitle, 1); }
    void ChangeMusicState(bool paused);
    // The board's and the chest button's effects by name: "box" a house out of a chest (landing or
    // opened), "prize" merges and prize boxes, "coin" a house's payout, "chest" a tap on the chest
    // button; any other name plays "Audio/" + name. Nothing plays without a sound manager.
    static void PlayBoardEffect(std::string_view name);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void ApplyMusic();
    bool started_ = false;
};
