#pragma once
// The doll's little reactions: wordless, voice-like chirps made from a buzzy source shaped by
// three moving formant filters ("Yay!", "Wow!", "Hehe!", ...).

#include "tools/sounds/synth.h"

namespace snd {

int VoiceCount();           // reactions are numbered 1..VoiceCount()
Buffer RenderVoice(int n);  // empty for an unknown number

}  // namespace snd
