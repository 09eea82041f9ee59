#pragma once
// Short sound effects: each starts and ends at silence.

#include "tools/sounds/synth.h"

namespace snd {

Buffer RenderTap();
Buffer RenderRandom();
Buffer RenderWaiting();
Buffer RenderGrading();
Buffer RenderWinner();
Buffer RenderWin();
Buffer RenderLose();
Buffer RenderCollect();
Buffer RenderHeartProgress();
Buffer RenderCameraHalf(bool upper);

}  // namespace snd
