#pragma once
// The game's particle looks, set on an engine particle system before it plays. Sizes and speeds
// are logical px (px per second); colours are the game's palette.
//
//   eng::ParticleSystem* ps = o->AddComponent<eng::ParticleSystem>();
//   particles::SparkleBurst(*ps, assets.LoadSprite("UI/sparkle"));
#include "engine/core/math.h"
#include "engine/particles/particle_system.h"

namespace pellavine::particles {

// Falling snow over an area (logical px), looping and prewarmed; put the emitter at the area's
// top edge.
void Snow(eng::ParticleSystem& ps, eng::Vec2 area);
// A one-shot ring of twinkling sparkles (tap feedback, stars); pass a star sprite or none.
void SparkleBurst(eng::ParticleSystem& ps, const eng::Sprite* sprite = nullptr);
// A one-shot shower of paper strips shot upwards across `width` that flutter down.
void Confetti(eng::ParticleSystem& ps, float width);
// A one-shot spray of coins that jump out and fall; pass the coin sprite.
void CoinBurst(eng::ParticleSystem& ps, const eng::Sprite* coin);

}  // namespace pellavine::particles
