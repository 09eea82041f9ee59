/*
 * Generates a few pictures in memory and builds one demo screen out of them. The rounded panel,
 * circle and star are distance functions that Shape samples at pixel centres; the heart and the
 * gradient fill their buffers themselves. BuildDemoScene first adds a DemoScene component to the
 * root and makes its five sprites, because the cards, buttons and rows created after that take
 * their pictures from it. Once the screen is up, the list calls back into the same component for
 * its rows, and the button's handler counts taps in it.
 */
#include "game/dev/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/ui_tree.h"
#include "game/effects/particle_looks.h"

namespace pellavine {

namespace {

using eng::Color;
using eng::SceneObject;
using eng::Vec2;

// Palette: soft pastels with a deep plum for text.
constexpr Color kPlum = Color::FromBytes(74, 42, 84);
constexpr Color kRose = Color::FromBytes(240, 128, 160);
constexpr Color kPeach = Color::FromBytes(255, 196, 160);
constexpr Color kMint = Color::FromBytes(150, 214, 190);
constexpr Color kLilac = Color::FromBytes(190, 160, 230);
constexpr Color kCream = Color::FromBytes(255, 248, 244);
constexpr Color kGold = Color::FromBytes(255, 206, 92);

// Turns a signed distance (negative inside) into coverage over a ramp as wide as edge, centred on
// the outline. With edge 1, d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
float Smooth(float edge, float d) {
    return std::clamp(0.5f - d / edge, 0.0f, 1.0f);
}

// White shapes with soft edges; the images tint them.
eng::Pixels Shape(int w, int h, const std::function<float(float, float)>& sdf) {
    eng::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half-pixel offset samples the centre of the pixel, so a shape symmetric about
            // size / 2 comes out symmetric in the picture.
            const float a = Smooth(1.0f, sdf(x + 0.5f, y + 0.5f));
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(a * 255 + 0.5f);
        }
    }
    return p;
}

eng::Pixels RoundedRect(int size, float radius) {
    return Shape(size, size, [=](float x, float y) {
        // qx and qy measure from an inner square whose half side is hx - radius. For size 96 and
        // radius 40 that is 48 - 40 = 8, so the middle of the left side (x = 0) has qx = 48 - 8 =
        // 40.
        const float hx = size * 0.5f, qx = std::fabs(x - hx) - (hx - radius),
                    qy = std::fabs(y - hx) - (hx - radius);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // Outside the inner square the root gives the distance to it; inside, the min term takes
        // over and stays negative. Taking off radius puts zero on the rounded outline: 40 - 40 = 0
        // at the middle of a side.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

eng::Pixels Circle(int size) {
    return Shape(size, size, [=](float x, float y) {
        const float c = size * 0.5f;
        // The radius is one pixel short of half the size (63 for 128), which leaves room for the
        // soft edge before the picture's border cuts it.
        return std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) - (c - 1);
    });
}

eng::Pixels Star(int size) {
    return Shape(size, size, [=](float x, float y) {
        // Distance to a five-pointed star, in pixels (approximate: polar profile).
        const float c = size * 0.5f, dx = x - c, dy = c - y;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The arguments are swapped from the usual order, so the angle is zero straight up and
        // grows clockwise; dy was flipped above because rows count downwards.
        const float ang = std::atan2(dx, dy);
        const float seg = 2 * eng::kPi / 5;
        // fmod keeps the sign of its first argument, and ang can be as low as -pi, or -2.5
        // segments. Adding ten whole segments makes it positive without changing the remainder.
        const float t = std::fabs(std::fmod(ang + 10 * seg, seg) - seg / 2) /
                        (seg / 2);  // 0 at a point, 1 between
        const float outer = c - 2, inner = outer * 0.46f;
        // The outline's radius falls from outer at t = 0 to inner at t = 1, by a mix of a straight
        // and a squared term that draws the sides slightly inwards. For size 160, outer is 78 and
        // inner 35.88; at t = 0.5 the factor is 0.25 * 0.35 + 0.5 * 0.65 = 0.4125, so the radius
        // is about 53.3.
        const float edge =
            inner + (outer - inner) * (1 - t) * (1 - t) * 0.35f + (outer - inner) * (1 - t) * 0.65f;
        return r - edge;
    });
}

eng::Pixels Heart(int size) {
    // Implicit heart (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, antialiased by 4 x 4 samples a pixel.
    eng::Pixels p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size) * size * 4);
    const float s = size * 0.34f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float u = (x + (sx + 0.5f) / 4 - size * 0.5f) / s;
                    // Flipped so that v grows upwards, as the formula expects. The origin sits at
                    // 0.56 of the height, a little below the middle.
                    const float v = (size * 0.56f - (y + (sy + 0.5f) / 4)) / s;
                    const float a = u * u + v * v - 1;
                    // The comparison is evaluated before the addition, so each sample adds 1 or 0.
                    inside += a * a * a - u * u * v * v * v <= 0;
                }
            }
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = px[1] = px[2] = 255;
            // Sixteen hits give exactly 255, and eight give 127. The product stays in int until
            // the division, so nothing overflows the byte.
            px[3] = static_cast<uint8_t>(inside * 255 / 16);
        }
    }
    return p;
}

eng::Pixels Gradient(Color top, Color bottom) {
    eng::Pixels p;
    p.width = 4;
    p.height = 256;
    p.rgba.resize(4 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        // Dividing by 255, not 256, makes row 0 exactly top and row 255 exactly bottom. The colour
        // depends on y alone, so four columns are enough to stretch over any width.
        Color c = eng::Lerp(top, bottom, y / 255.0f);
        for (int x = 0; x < 4; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 4 + x) * 4];
            px[0] = static_cast<uint8_t>(c.r * 255);
            px[1] = static_cast<uint8_t>(c.g * 255);
            px[2] = static_cast<uint8_t>(c.b * 255);
            px[3] = 255;
        }
    }
    return p;
}

// Owns the demo's generated pictures and runs its bits of life.
class DemoScene : public eng::Component, public eng::RecyclingListDataSource {
  public:
    // Owns the textures that the sprites below point to by raw pointer, so those sprites are good
    // only while this component lives. Growing the vector moves the unique_ptrs, not the textures,
    // and earlier sprites stay valid.
    std::vector<std::unique_ptr<eng::Texture>> textures;
    eng::Sprite panel, circle, star, heart, gradient;
    eng::Ref<eng::Text> count;
    int taps = 0;

    // Uploads p and returns a sprite covering all of it, with the same border on its four sides.
    // Without a renderer the sprite has only its name and no texture, and callers use it in the
    // same way.
    eng::Sprite Make(eng::Renderer* r, const eng::Pixels& p, const char* name, float border = 0) {
        eng::Sprite s;
        s.name = name;
        if (!r) return s;
        textures.push_back(r->CreateTexture(p));
        s.texture = textures.back().get();
        s.region = {0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
        for (float& b : s.border) b = border;
        return s;
    }

    // --- the 1,000-row list ---
    int RowCount() override { return kDemoRowCount; }
    float RowSize(int) override { return 104; }
    // Fills a recycled row, or a new one when none is free. A recycled row still shows its former
    // index, so whatever depends on the index must be set here and not in MakeRow. Index 5, for
    // example, gets the pink background, the mint icon (5 % 4 = 1) and the text "Row 6". The paths
    // given to Find must match the names MakeRow uses.
    SceneObject* ViewForRow(eng::RecyclingList& list, int index) override {
        SceneObject* row = list.DequeueView();
        if (!row) row = MakeRow(list.Content());
        static const Color kIcons[4] = {kRose, kMint, kLilac, kPeach};
        auto* bg = row->Find("Card")->GetComponent<eng::Image>();
        bg->color = index % 2 == 0 ? kCream : Color::FromBytes(252, 236, 242);
        row->Find("Card/Icon")->GetComponent<eng::Image>()->color = kIcons[index % 4];
        auto* label = row->Find("Card/Label")->GetComponent<eng::Text>();
        char buf[32];
        std::snprintf(buf, sizeof buf, "Row %d", index + 1);
        label->text.assign(buf);
        return row;
    }

    // Builds the parts that are the same for every row; ViewForRow sets the background, icon
    // colour and text afterwards. The sprites panel and circle must have been made by then.
    SceneObject* MakeRow(SceneObject* content) {
        SceneObject* row = content->CreateChild("Row");
        SceneObject* card = row->CreateChild("Card");
        card->transform.anchorMin = {0, 0};
        card->transform.anchorMax = {1, 1};
        // With anchors at the parent's corners, a negative size is an inset: the card is 24
        // narrower and 12 lower than its row, or 92 high in a row of 104.
        card->transform.sizeDelta = {-24, -12};
        auto* img = card->AddComponent<eng::Image>();
        img->SetSprite(panel);
        img->type = eng::Image::Type::Sliced;
        img->borderScale = 0.5f;
        SceneObject* icon = card->CreateChild("Icon");
        icon->transform.anchorMin = icon->transform.anchorMax = {0, 0.5f};
        icon->transform.anchoredPosition = {56, 0};
        icon->transform.sizeDelta = {52, 52};
        icon->AddComponent<eng::Image>()->SetSprite(circle);
        SceneObject* label = card->CreateChild("Label");
        label->transform.anchorMin = {0, 0};
        label->transform.anchorMax = {1, 1};
        // Keeps the text clear of the icon. With a centred pivot, 130 less width and a shift of 55
        // leave 65 + 55 = 120 free on the left and 65 - 55 = 10 on the right.
        label->transform.sizeDelta = {-130, 0};
        label->transform.anchoredPosition = {55, 0};
        auto* t = label->AddComponent<eng::Text>();
        t->fontSize = 40;
        t->hAlign = eng::Text::HAlign::Left;
        t->color = kPlum;
        return row;
    }
};

eng::Image* AddImage(SceneObject* o, const eng::Sprite& s, Color c, bool sliced = false) {
    auto* img = o->AddComponent<eng::Image>();
    img->SetSprite(s);
    img->color = c;
    if (sliced) img->type = eng::Image::Type::Sliced;
    return img;
}

eng::Text* AddText(SceneObject* o, const std::string& s, int size, Color c) {
    auto* t = o->AddComponent<eng::Text>();
    t->SetText(s);
    t->fontSize = size;
    t->color = c;
    return t;
}

// A card with a soft shadow under it.
SceneObject* Card(DemoScene* d, SceneObject* parent, const char* name, Vec2 pos, Vec2 size,
                  Color c) {
    // The shadow is a sibling made before the card, not its child, so a layout group on the card
    // does not arrange it. Only the card is returned: code that moves or hides it later has to
    // deal with the shadow too.
    SceneObject* shadow =
        ui::Child(parent, (std::string(name) + "Shadow").c_str(), pos + Vec2{0, -10}, size);
    AddImage(shadow, d->panel, Color(0.29f, 0.16f, 0.33f, 0.12f), true)->raycastTarget = false;
    SceneObject* card = ui::Child(parent, name, pos, size);
    AddImage(card, d->panel, c, true);
    return card;
}

}  // namespace

void BuildDemoScene(eng::Engine& engine) {
    // May be null; Make then returns sprites without textures, and the rest of the build runs
    // unchanged.
    eng::Renderer* r = engine.GetService<eng::DrawSystem>().GetRenderer();

    SceneObject* root = engine.CreateObject("Demo");
    auto* demo = root->AddComponent<DemoScene>();
    // The border of 44 is wider than the corner radius of 40, so slicing keeps the round corners
    // whole and stretches only the 96 - 88 = 8 pixels in the middle.
    demo->panel = demo->Make(r, RoundedRect(96, 40), "Panel", 44);
    demo->circle = demo->Make(r, Circle(128), "Circle");
    demo->star = demo->Make(r, Star(160), "Star");
    demo->heart = demo->Make(r, Heart(160), "Heart");
    demo->gradient = demo->Make(
        r, Gradient(Color::FromBytes(255, 226, 236), Color::FromBytes(214, 206, 250)), "Sky");

    // Background: stretched over the whole logical screen.
    SceneObject* bg = root->CreateChild("Background");
    bg->transform.anchorMin = {0, 0};
    bg->transform.anchorMax = {1, 1};
    bg->transform.sizeDelta = {0, 0};
    AddImage(bg, demo->gradient, Color::White())->raycastTarget = false;

    // Snow falling over the whole screen, behind everything else.
    SceneObject* snow = ui::Child(root, "Snow", {0, 960}, {0, 0});
    auto* flakes = snow->AddComponent<eng::ParticleSystem>();
    particles::Snow(*flakes, {1080, 1920});
    flakes->raycastTarget = false;
    flakes->seed = 7;  // fixed: the same snow in every run
    flakes->Play();

    // Title.
    SceneObject* title = ui::Child(root, "Title", {40, 800}, {700, 130});
    AddText(title, "Pellavine", 110, kPlum);
    SceneObject* sub = ui::Child(root, "Subtitle", {40, 710}, {700, 60});
    AddText(sub, "engine demo", 44, kRose)->upperCase = true;
    SceneObject* star = ui::Child(root, "Star", {-360, 780}, {120, 120});
    AddImage(star, demo->star, kGold)->raycastTarget = false;
    // Tweened: the star floats up and down and sways; the heart in the row beats.
    auto& tweens = engine.GetService<eng::TweenSystem>();
    // Goes from 780 to 810 and back, 2.4 seconds for the round trip, against 1.8 for the sway
    // below, so the combined motion repeats only every 7.2 seconds.
    tweens.AnchorPosY(star, 810, 1.2f)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
    tweens.RotateZ(star, 14, 0.9f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);

    // A row of shapes in a horizontal layout group.
    SceneObject* shapes = Card(demo, root, "Shapes", {0, 540}, {920, 200}, kCream);
    // Five shapes of 130 and four gaps of 40 take 810 of the 840 units that the side padding
    // leaves in the 920-wide card. The group places the shapes, which is why they are created
    // without a position.
    auto* row = shapes->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 40;
    row->padding = {40, 40, 30, 30};
    row->childAlignment = {0.5f, 0.5f};
    const eng::Sprite* pics[5] = {&demo->circle, &demo->heart, &demo->star, &demo->panel,
                                  &demo->circle};
    const Color tints[5] = {kRose, kRose, kGold, kMint, kLilac};
    for (int i = 0; i < 5; ++i) {
        SceneObject* s = ui::Child(shapes, ("Shape" + std::to_string(i)).c_str(), {}, {130, 130});
        // Shape 3 is the panel: it is sliced and may stretch, while the others keep their
        // proportions.
        AddImage(s, *pics[i], tints[i], i == 3)->preserveAspect = i != 3;
        if (i == 1) {
            tweens.Scale(s, 1.15f, 0.45f)
                .SetEase(eng::Ease::InOutSine)
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
    }

    // The button, a root of its own so that its path is "DemoButton".
    SceneObject* button = engine.CreateObject("DemoButton");
    // As a root of its own the button needs its own canvas, which keeps the button's 440 x 150
    // size instead of fitting the screen.
    auto* bc = button->AddComponent<eng::Canvas>();
    bc->fitToScreen = false;
    bc->sortOrder = 10;
    button->transform.anchoredPosition = {-220, 330};
    button->transform.sizeDelta = {440, 150};
    // Made by hand because Card would put the button under the demo's root; it has the same drop
    // of 10 (330 to 320).
    SceneObject* bshadow = ui::Child(root, "DemoButtonShadow", {-220, 320}, {440, 150});
    AddImage(bshadow, demo->panel, Color(0.29f, 0.16f, 0.33f, 0.15f), true)->raycastTarget = false;
    AddImage(button, demo->panel, kRose, true);
    auto* btn = button->AddComponent<eng::Button>();
    SceneObject* blabel = ui::Child(button, "Label", {0, 22}, {400, 60});
    AddText(blabel, "Tap me", 52, Color::White())->upperCase = true;
    SceneObject* bcount = ui::Child(button, "Count", {0, -36}, {400, 44});
    auto* countText = AddText(bcount, "Taps: 0", 36, Color(1, 1, 1, 0.9f));
    demo->count = countText;
    // Sparkles burst from the button at every tap.
    SceneObject* sparkleObj = ui::Child(button, "Sparkles", {0, 0}, {0, 0});
    sparkleObj->SetActive(false);  // set up before it is enabled: it must not play yet
    auto* sparkles = sparkleObj->AddComponent<eng::ParticleSystem>();
    particles::SparkleBurst(*sparkles, &demo->star);
    sparkles->playOnAwake = false;
    sparkles->seed = 11;
    sparkleObj->SetActive(true);
    sparkles->raycastTarget = false;
    eng::Ref<DemoScene> demoRef(demo);
    eng::Ref<eng::ParticleSystem> sparkleRef(sparkles);
    // The handler holds Refs and tests each one at the tap, since the button is a separate root
    // and the demo's objects may be gone before it. The two tests are independent: the sparkles
    // play even when there is no count to update.
    btn->onClick.Add([demoRef, sparkleRef] {
        if (DemoScene* d = demoRef.Get()) {
            ++d->taps;
            if (eng::Text* t = d->count.Get()) t->SetText("Taps: " + std::to_string(d->taps));
        }
        if (eng::ParticleSystem* p = sparkleRef.Get()) p->Play();
    });

    // Slider and input field on a card at the right of the button.
    SceneObject* controls = Card(demo, root, "Controls", {240, 330}, {440, 150}, kCream);
    SceneObject* sliderObj = ui::Child(controls, "Slider", {0, 34}, {360, 36});
    AddImage(sliderObj, demo->panel, Color::FromBytes(236, 222, 240), true)->borderScale = 0.4f;
    auto* slider = sliderObj->AddComponent<eng::Slider>();
    SceneObject* fill = sliderObj->CreateChild("Fill");
    fill->transform.sizeDelta = {0, 0};
    AddImage(fill, demo->panel, kMint, true)->borderScale = 0.4f;
    // Fill and handle let touches through, so that they reach the slider's own image.
    fill->GetComponent<eng::Image>()->raycastTarget = false;
    SceneObject* handle = sliderObj->CreateChild("Handle");
    // Wide as a size, but added to the track's height if the handle is stretched over it: 36 + 16
    // = 52, a square for the circle.
    handle->transform.sizeDelta = {52, 16};
    AddImage(handle, demo->circle, Color::White())->preserveAspect = true;
    handle->GetComponent<eng::Image>()->raycastTarget = false;
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Set after fillRect and handleRect, so both parts are known when the value arrives.
    slider->SetValueWithoutNotify(0.65f);

    SceneObject* field = ui::Child(controls, "NameField", {0, -34}, {360, 56});
    AddImage(field, demo->panel, Color::White(), true)->borderScale = 0.5f;
    auto* input = field->AddComponent<eng::InputField>();
    input->characterLimit = 12;
    SceneObject* ftext = ui::Child(field, "Text", {0, 0}, {320, 50});
    auto* ft = AddText(ftext, "", 34, kPlum);
    ft->hAlign = eng::Text::HAlign::Left;
    // Same place, size, font size and alignment as the typed text, so the first letter appears
    // where the hint began.
    SceneObject* ph = ui::Child(field, "Placeholder", {0, 0}, {320, 50});
    auto* pht = AddText(ph, "Your name", 34, Color(kPlum.r, kPlum.g, kPlum.b, 0.4f));
    pht->hAlign = eng::Text::HAlign::Left;
    input->textComponent = ft;
    input->placeholder = ph;

    // The 1,000-row recycling list on a card.
    SceneObject* listCard =
        Card(demo, root, "ListCard", {0, -390}, {920, 1080}, Color(1, 1, 1, 0.55f));
    SceneObject* heading = ui::Child(listCard, "Heading", {0, 490}, {860, 70});
    AddText(heading, "1,000 rows, recycled", 44, kPlum);
    eng::ScrollView* sv = eng::ScrollView::Create(listCard, "List", true);
    // The list spans y from 440 down to -520 inside the card, which leaves the heading (455 to
    // 525) clear above it and 20 units below.
    sv->Owner()->transform.anchoredPosition = {0, -40};
    sv->Owner()->transform.sizeDelta = {880, 960};
    auto* list = sv->Owner()->AddComponent<eng::RecyclingList>();
    // Comes last because the list may ask for rows from here on, and those need the demo's
    // sprites. The list and its source hang under the same root.
    list->SetDataSource(demo);
}

}  // namespace pellavine
