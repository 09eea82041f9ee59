// The sound decoder the asset store uses for every clip (WAV, or Ogg Vorbis decoded whole or
// streamed), through the real mixer (on SDL's dummy audio driver) when it opens. A streamed clip
// is also started, so the mixer's music decoder reads its first packets.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvfuzz::QuietLog();
    static eng::ManualClock clock;
    static eng::Engine* engine = [] {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        return new eng::Engine(&clock);  // kept for the run: the mixer stays open
    }();
    auto& audio = engine->GetService<eng::AudioSystem>();
    if (auto clip = audio.DecodeClip("fuzz", data, size)) {
        if (!(clip->length >= 0) || clip->length > eng::kMaxClipSeconds + 1) __builtin_trap();
        if (clip->Streamed()) {
            // Halted straight away: the clip goes at the end of this call.
            if (Mix_PlayMusic(clip->music, 0) == 0) Mix_HaltMusic();
            if (clip->HeldBytes() != size) __builtin_trap();  // the file, never its samples
        }
    }
    return 0;
}
