#pragma once
// One voice of the sound pool. Free while its object is inactive; busy while active, and then
// its object carries the name of the sound it plays (the sound's id). A busy voice whose clip
// has ended frees itself in its next update.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace pellavine {

class PlayingSound : public eng::Component {
  public:
    eng::Ref<eng::AudioSource> audioSource;

    void Awake() override;
    // Names the voice, sets the clip, loop and volume (0..1), activates it and starts playing
    // after `delayTime` seconds (at once when <= 0).
    void Init(const std::string& soundId, eng::AudioClip* audioClip, bool isLoop, float clipVolume,
              float delayTime);
    void StopPlaying();  // stops and frees the voice at once
    void Update() override;
};

}  // namespace pellavine
