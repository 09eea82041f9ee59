#pragma once
// Every sound of the game, by clip name ("Sounds/" + name), from a fixed pool of voices, and
// the background track that fits the screen on show ("BGM", or "BattleBGM" during a battle).
// The sound and music switches of the player data are read at every play.
//
//   SoundManager::Instance()->PlaySound("Tap");
//   SoundManager::Instance()->CheckAndPlayBackgroundMusic();
//
// A play that cannot happen (switch off, every voice busy, no such clip) returns 0 and does
// nothing else.
#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace pellavine {

class PlayingSound;

class SoundManager : public QSingleton<SoundManager> {
  public:
    eng::Ref<eng::SceneObject> poolTrans;  // its children are the voices
    bool isFirst = true;                   // until the first return from pause

    void Awake() override;
    void Start() override;  // the general track
    void OnApplicationPause(bool paused) override;

    // Seconds of the clip started, or 0. delayTime <= 0 starts at once (callers pass -1).
    float PlaySound(const std::string& soundName, bool isLoop = false, float clipVolume = 1,
                    float delayTime = -1);
    float PlayMusic(const std::string& soundName);  // looped, volume 1, no delay
    void PlayBGM() { PlayMusic("BGM"); }
    void PlayBattleBGM() { PlayMusic("BattleBGM"); }

    void StopSound(const std::string& soundId);              // every busy voice of that name
    void StopAllSound(const std::string& exceptionId = "");  // "" stops everything
    bool CheckPlayingSound(const std::string& soundId) const;
    eng::AudioSource* GetAudioSourceById(const std::string& soundId) const;

    // "BattleBGM" while a battle screen is on show, else "BGM"; nothing while music is off.
    void CheckAndPlayBackgroundMusic();
    // Whether a battle screen is up (battle music instead of the home tune); wired by the
    // start-up, since the sound knows nothing of the screens. Unset: never.
    std::function<bool()> isBattleShowing;

    // A manager with `voices` free voices under `parent` (the main scene's sound object).
    static SoundManager* Create(eng::SceneObject& parent, int voices);

  private:
    float Play(const std::string& name, bool isLoop, float volume, float delay);
    PlayingSound* FreeVoice() const;
    eng::Routine AfterResume();
};

}  // namespace pellavine
