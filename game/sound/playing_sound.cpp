/*
 * Drives one pooled voice through its AudioSource. The object's active flag doubles as the busy
 * mark: Init sets it, while StopPlaying and Update clear it, which lets SoundManager::FreeVoice
 * hand the voice out again.
 */
#include "game/sound/playing_sound.h"

#include "engine/core/scene_object.h"

namespace pellavine {

void PlayingSound::Awake() {
    // A source assigned beforehand is kept; otherwise one on the same object is reused before a
    // new one is added.
    if (!audioSource) {
        auto* src = GetComponent<eng::AudioSource>();
        audioSource = src ? src : Owner()->AddComponent<eng::AudioSource>();
    }
}

void PlayingSound::Init(const std::string& soundId, eng::AudioClip* audioClip, bool isLoop,
                        float clipVolume, float delayTime) {
    Owner()->SetName(soundId);
    Owner()->SetActive(true);
    eng::AudioSource* src = audioSource.Get();
    if (!src) return;
    src->clip = audioClip;
    src->loop = isLoop;
    src->volume = clipVolume;
    if (delayTime > 0) {
        src->PlayDelayed(delayTime);
    } else {
        src->Play();
    }
}

void PlayingSound::StopPlaying() {
    if (eng::AudioSource* src = audioSource.Get()) src->Stop();
    Owner()->SetActive(false);
}

void PlayingSound::Update() {
    eng::AudioSource* src = audioSource.Get();
    if (src && src->clip && !src->IsPlaying()) Owner()->SetActive(false);
}

}  // namespace pellavine
