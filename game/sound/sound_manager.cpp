/*
 * Plays sounds and music by name through a fixed pool of voices, built by Create as children of
 * one object. Play takes an inactive voice, loads the clip and starts it; the stop and lookup
 * methods then find active voices by object name. No separate list of playing sounds is kept, so
 * the names and active flags in the pool are the whole state. Background music is chosen between
 * two tracks and started afresh after a resume.
 */
#include "game/sound/sound_manager.h"

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/data/data_base_manager.h"
#include "game/sound/playing_sound.h"

namespace pellavine {

namespace {

// Counts as off when there is no data manager or the stored status is anything but 1; MusicOn
// follows the same rule.
bool SoundsOn() {
    DataBaseManager* db = DataBaseManager::Instance();
    return db && db->GetSoundStatus() == 1;
}

bool MusicOn() {
    DataBaseManager* db = DataBaseManager::Instance();
    return db && db->GetMusicStatus() == 1;
}

}  // namespace

void SoundManager::Awake() {
    QSingleton::Awake();
    isFirst = true;
}

void SoundManager::Start() {
    PlayBGM();
}

SoundManager* SoundManager::Create(eng::SceneObject& parent, int voices) {
    eng::SceneObject* obj = parent.CreateChild("SoundManager");
    eng::SceneObject* pool = obj->CreateChild("Pool");
    for (int i = 0; i < voices; ++i) {
        eng::SceneObject* v = pool->CreateChild("Voice");
        // Added before PlayingSound, so that the voice's Awake finds this source and does not add
        // a second one.
        auto* src = v->AddComponent<eng::AudioSource>();
        v->AddComponent<PlayingSound>()->audioSource = src;
        v->SetActive(false);
    }
    auto* sm = obj->AddComponent<SoundManager>();
    sm->poolTrans = pool;
    return sm;
}

// Returns the first inactive child in pool order that is not about to be destroyed. With every
// voice busy it returns null and the new sound is dropped; a playing one is never cut off to make
// room.
PlayingSound* SoundManager::FreeVoice() const {
    eng::SceneObject* pool = poolTrans.Get();
    if (!pool) return nullptr;
    for (const auto& child : pool->Children()) {
        if (child->ActiveSelf() || child->IsDestroyRequested()) continue;
        if (auto* voice = child->GetComponent<PlayingSound>()) return voice;
    }
    return nullptr;
}

// Returns the clip's length in seconds, or 0 when nothing was started. The delay is not included:
// a 2 second clip with a delay of 0.5 returns 2, though it ends after 2.5.
float SoundManager::Play(const std::string& name, bool isLoop, float volume, float delay) {
    PlayingSound* voice = FreeVoice();
    if (!voice) return 0;
    eng::Engine* e = eng::Engine::Current();
    if (!e) return 0;
    auto& assets = e->GetService<eng::AssetStore>();
    // Put together where the last one was: the scoring screen plays a clip every few frames.
    thread_local std::string path;
    path.assign("Sounds/").append(name);
    // A missing clip is a quiet no-op: ask first, so the store does not log it.
    if (!assets.Exists(path, eng::AssetKind::Audio)) return 0;
    eng::AudioClip* clip = assets.LoadAudioClip(path);
    if (!clip) return 0;
    voice->Owner()->SetName(name);
    voice->Init(name, clip, isLoop, volume, delay);
    return clip->length;
}

float SoundManager::PlaySound(const std::string& soundName, bool isLoop, float clipVolume,
                              float delayTime) {
    if (!SoundsOn()) return 0;
    return Play(soundName, isLoop, clipVolume, delayTime);
}

float SoundManager::PlayMusic(const std::string& soundName) {
    if (!MusicOn()) return 0;
    // A delay of -1 is not above 0, so Init starts the track at once. It loops, and so holds its
    // voice until it is stopped.
    return Play(soundName, true, 1, -1);
}

// Goes through the whole pool without stopping at the first match, because the same sound may be
// playing in several voices.
void SoundManager::StopSound(const std::string& soundId) {
    eng::SceneObject* pool = poolTrans.Get();
    if (!pool) return;
    for (const auto& child : pool->Children()) {
        if (!child->ActiveSelf() || child->Name() != soundId) continue;
        if (auto* voice = child->GetComponent<PlayingSound>()) voice->StopPlaying();
    }
}

void SoundManager::StopAllSound(const std::string& exceptionId) {
    eng::SceneObject* pool = poolTrans.Get();
    if (!pool) return;
    for (const auto& child : pool->Children()) {
        if (!child->ActiveSelf() || child->Name() == exceptionId) continue;
        if (auto* voice = child->GetComponent<PlayingSound>()) voice->StopPlaying();
    }
}

bool SoundManager::CheckPlayingSound(const std::string& soundId) const {
    return GetAudioSourceById(soundId) != nullptr;
}

// When several voices play the same sound, the first in pool order is the one returned.
eng::AudioSource* SoundManager::GetAudioSourceById(const std::string& soundId) const {
    eng::SceneObject* pool = poolTrans.Get();
    if (!pool) return nullptr;
    for (const auto& child : pool->Children()) {
        if (!child->ActiveSelf() || child->Name() != soundId) continue;
        if (auto* voice = child->GetComponent<PlayingSound>()) return voice->audioSource.Get();
    }
    return nullptr;
}

void SoundManager::CheckAndPlayBackgroundMusic() {
    if (!MusicOn()) {
        StopSound("BGM");
        StopSound("BattleBGM");
        return;
    }
    // With isBattleShowing unset, the normal track is chosen.
    const bool battle = isBattleShowing && isBattleShowing();
    const char* stop = battle ? "BGM" : "BattleBGM";
    const char* play = battle ? "BattleBGM" : "BGM";
    // Stopping comes first because it frees that voice at once, so the new track can use it even
    // when the pool was full. During a battle this stops "BGM" and starts "BattleBGM" unless it is
    // already playing, so repeated calls do not restart the music.
    StopSound(stop);
    if (!CheckPlayingSound(play)) PlayMusic(play);
}

void SoundManager::OnApplicationPause(bool paused) {
    if (paused) return;
    StartRoutine(AfterResume());
}

// The first resume after Awake only clears isFirst and leaves the sounds alone; from the second
// on, the pool is silenced and the music chosen again. Since StopAllSound runs before the check,
// the track is no longer found playing and starts anew.
eng::Routine SoundManager::AfterResume() {
    co_await eng::NextFrame();
    if (isFirst) {
        isFirst = false;
        co_return;
    }
    StopAllSound("");
    CheckAndPlayBackgroundMusic();
}

}  // namespace pellavine
