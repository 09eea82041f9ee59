#pragma once
// A decoded sound, loaded by the asset store ("Sounds/Tap") and played by AudioSource.
#include <string>

struct Mix_Chunk;

namespace eng {

class AudioClip {
  public:
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;            // resource path it was loaded from ("Sounds/Tap")
    float length = 0;            // seconds
    Mix_Chunk* chunk = nullptr;  // mixer data; null when the mixer could not be opened
};

}  // namespace eng
