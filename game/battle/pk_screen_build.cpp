// The versus intro's objects and its registration. The two halves are tall slanted panels that
// meet along a diagonal; each half's badge lives in that half's content container, which the
// closing sweep carries off screen.
#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/ui/image.h"
#include "game/battle/battle_art.h"
#include "game/battle/pk_avatar_item.h"
#include "game/battle/pk_screen.h"
#include "game/core/ui_tree.h"
#include "game/effects/particle_looks.h"
#include "game/effects/triple_vfx_controller.h"
#include "game/screens/ui_kind.h"

namespace pellavine {

namespace {

using battle_art::Picture;

eng::ParticleSystem* Particles(eng::SceneObject* parent, const char* name, uint32_t seed) {
    return ui::Particles(parent, name, seed, true);
}

TripleVFXController* BuildBurst(eng::SceneObject* root) {
    eng::SceneObject* o = ui::Child(root, "VsVfx", {0, 40}, {0, 0});
    o->SetActive(false);
    auto* fx = o->AddComponent<TripleVFXController>();
    eng::Engine* e = eng::Engine::Current();
    // Without a current engine the sprite is null and is passed on as such.
    const eng::Sprite* star =
        e ? e->GetService<eng::AssetStore>().LoadSprite("UI/sparkle") : nullptr;
    eng::ParticleSystem* stars = Particles(o, "Stars", 21);
    particles::SparkleBurst(*stars, star);
    // Set after the preset, so these ranges are the ones that stay.
    stars->startSize = {50, 90};
    stars->startSpeed = {500, 900};
    eng::ParticleSystem* dots = Particles(o, "Dots", 22);
    particles::SparkleBurst(*dots);
    dots->startSize = {16, 30};
    dots->startSpeed = {300, 700};
    dots->startColors = {eng::Color::FromBytes(255, 182, 208), eng::Color::FromBytes(255, 236, 170),
                         eng::Color::FromBytes(214, 190, 255)};
    eng::ParticleSystem* strips = Particles(o, "Confetti", 23);
    particles::Confetti(*strips, 700);
    fx->ps1 = stars;
    fx->ps2 = dots;
    fx->ps3 = strips;
    return fx;
}

// Puts a CanvasGroup on the badge's "Plate" child, so the name plate can fade in at Step3 while
// the picture has been visible since Step2. Without such a child it returns null, and Show and
// Step3 skip that side. The badge itself must not be null.
eng::CanvasGroup* FadingPlate(PKAvatarItem* badge) {
    eng::SceneObject* plate = badge->Owner()->Find("Plate");
    return plate ? plate->AddComponent<eng::CanvasGroup>() : nullptr;
}

}  // namespace

eng::SceneObject* BuildPKScreen(eng::SceneObject& parent) {
    eng::SceneObject* root = parent.CreateChild("PKScreen");
    ui::Stretch(root);
    root->SetActive(false);

    // Later siblings lie in front, the rule LateUpdate also uses, so the order of creation is the
    // layering: halves, light, badges, backdrop, letters, burst.
    eng::Image* leftBG =
        Picture(root, "LeftBG", "HalfLeft", {-1423, -2551}, {1300, 2600}, battle_art::kRose);
    eng::Image* rightBG =
        Picture(root, "RightBG", "HalfRight", {1370, 2570}, {1300, 2600}, battle_art::kLilac);
    // The light and the backdrop need no hiding here: Show runs SetDefault, which sets their alpha
    // to 0, before it activates the root.
    eng::Image* light = Picture(root, "Light", "Flash", {0, 60}, {1400, 1400});

    // Two motions are kept on two objects: Collide moves the badge inside this container, and
    // CloseScreen moves the container. On a single object the sweep would have to know where the
    // badge had stopped.
    eng::SceneObject* leftFinal = ui::Fill(root, "LeftFinal");
    PKAvatarItem* left = BuildAvatarBadge(leftFinal, "LeftAvatar", {-730, 60}, false);
    eng::SceneObject* rightFinal = ui::Fill(root, "RightFinal");
    PKAvatarItem* right = BuildAvatarBadge(rightFinal, "RightAvatar", {730, 60}, false);

    eng::Image* vsBG = Picture(root, "VsBG", "VsBackdrop", {0, 60}, {620, 620});
    eng::Image* v = Picture(root, "V", "LetterV", {-830, 110}, {300, 340}, battle_art::kRose);
    eng::Image* s = Picture(root, "S", "LetterS", {830, 20}, {300, 340}, battle_art::kLilac);
    TripleVFXController* burst = BuildBurst(root);

    // The steps test each reference and pass over a null one silently, so a line forgotten here
    // shows up only as a piece that does not move or fade.
    auto* screen = root->AddComponent<PKScreen>();
    screen->leftBGRect = leftBG->Owner();
    screen->rightBGRect = rightBG->Owner();
    screen->leftAvatar = left;
    screen->rightAvatar = right;
    screen->vsBG = vsBG;
    screen->lightImg = light;
    screen->vRect = v->Owner();
    screen->sRect = s->Owner();
    screen->leftFinal = leftFinal;
    screen->rightFinal = rightFinal;
    screen->leftName = FadingPlate(left);
    screen->rightName = FadingPlate(right);
    screen->vsVfx = burst;
    return root;
}

void RegisterPKScreen(eng::Engine& engine) {
    // Ties the kind to its builder and to the call that shows it. The builder leaves the root
    // inactive; it is Show that activates it, after the reset.
    UIKindRegistry::Register<PKScreen>(engine, UIKind::PKScreen, BuildPKScreen,
                                       [](PKScreen& s, const NoArgs&) { s.Show(); });
}

}  // namespace pellavine
