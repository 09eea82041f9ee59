#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

namespace eng {

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

}  // namespace eng
