// rig_thumbs: draws the wardrobe's item thumbnails and the profile avatars from the doll rig, so
// that they always match the doll as it is drawn.
//
//   rig_thumbs --rig doll.json --catalog data_default.json --art-root assets/art
//              --cameras cameras.json [--looks looks.json] --data DATA_DIR [--stamp FILE]
//
// Every item of the catalog (colour swatches and poses aside) is laid out alone in the rig's setup
// pose from the SVG sources of its pictures, with the context its category's camera asks for (a
// face under eyebrows, legs under socks), framed on the item's drawn bounds so that it fills a set
// share of the cell, rasterised and written as DATA_DIR/Thumbnails/<category>_<item>.png. An item
// with a drawn thumbnail (assets/art/Thumbnails/<key>.svg) is left to the SVG baker. The looks
// file lists outfit strings; each becomes DATA_DIR/Avatars/<n>.png, the head and shoulders on a
// round backdrop.
//
// Exit status 1 with a line naming what is wrong: an unreadable file, an item whose skin draws
// nothing, a picture that cannot be written.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// 2D affine matrix: (x, y) -> (a x + c y + e, b x + d y + f).
struct Mat {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// The product applies n first and then m, so a chain reads from the outermost space inwards:
// parent times local, view times layer. Swapping the arguments moves a turned or scaled part to
// another place.
Mat Mul(const Mat& m, const Mat& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

// Scales first, then turns counter-clockwise in y-up space, then moves. With x 5, y 0, 90 degrees
// and sx 2, the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Mat Trs(double x, double y, double deg, double sx = 1, double sy = 1) {
    const double r = deg * M_PI / 180.0, co = std::cos(r), si = std::sin(r);
    return {co * sx, si * sx, -si * sy, co * sy, x, y};
}

// A world box with y pointing up, so y1 is its top edge. Corners can return it inverted (x1 below
// x0) to say that it holds nothing.
struct Box {
    double x0, y0, x1, y1;
    double W() const { return x1 - x0; }
    double H() const { return y1 - y0; }
};

// One attachment as the rig places it on its bone. A w or h of 0 means that the rig gives no size,
// and Lay then takes it from the picture. The pivot is a share of the size, with py counted from
// the bottom edge.
struct Att {
    std::string path;
    double x = 0, y = 0, rot = 0, sx = 1, sy = 1, w = 0, h = 0, px = 0.5, py = 0.5;
};

// The rig flattened to its setup pose. bone holds indexes into world, and slots and setup run in
// parallel, so an entry added to or dropped from one must be matched in the other.
struct Rig {
    std::vector<Mat> world;                          // setup-pose world matrix per bone
    std::map<std::string, int> bone;                 // name -> index
    std::vector<std::pair<std::string, int>> slots;  // draw order: name, bone
    std::vector<std::string> setup;                  // setup attachment per slot
    // Skin name, then slot name, then attachment name. Lay points into these maps while it merges
    // skins, so they must not change during that call.
    std::map<std::string, std::map<std::string, std::map<std::string, Att>>> skins;
};

struct Picture {
    double w = 0, h = 0;
    std::string body;
};

// One placed picture. Without a tint the picture keeps the colours it was drawn with. A context
// layer is drawn slightly see-through and is left out when an item's bounds are measured.
struct Layer {
    Mat m;  // picture px -> world
    std::string res;
    std::optional<std::array<int, 3>> tint;
    bool context = false;
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "rig_thumbs: FAILED %s\n", what.c_str());
    return 1;
}

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Parses with exceptions off, so a syntax error comes back as a discarded value and ends in err
// like an unreadable file does.
bool ReadJson(const fs::path& p, json& out, std::string& err) {
    std::string text;
    if (!ReadFile(p, text)) {
        err = p.string() + ": cannot read";
        return false;
    }
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        err = p.string() + ": not JSON";
        return false;
    }
    return true;
}

// A missing key, a value of another type or a j that is no object gives def, so optional rig and
// camera fields need no checks at the call.
double Num(const json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Works out each bone's world matrix in one pass, then reads the slots and the skins. The bones
// must be listed with parents before children, as a parent is looked up among the bones already
// read.
bool LoadRig(const json& j, Rig& rig, std::string& err) {
    if (!j.is_object() || !j.contains("bones") || !j["bones"].is_array()) {
        err = "rig: no bones";
        return false;
    }
    for (const auto& b : j["bones"]) {
        const std::string name = Str(b, "name");
        Mat local = Trs(Num(b, "x", 0), Num(b, "y", 0), Num(b, "rotation", 0), Num(b, "scaleX", 1),
                        Num(b, "scaleY", 1));
        const std::string parent = Str(b, "parent");
        auto p = rig.bone.find(parent);
        // A bone whose parent is not found counts as a root, and its local matrix is taken as its
        // world matrix.
        rig.world.push_back(p != rig.bone.end() ? Mul(rig.world[p->second], local) : local);
        rig.bone[name] = static_cast<int>(rig.world.size()) - 1;
    }
    for (const auto& s : j.value("slots", json::array())) {
        auto b = rig.bone.find(Str(s, "bone"));
        // A slot on an unknown bone is dropped before either push, which keeps slots and setup the
        // same length.
        if (b == rig.bone.end()) continue;
        rig.slots.emplace_back(Str(s, "name"), b->second);
        rig.setup.push_back(Str(s, "attachment"));
    }
    for (const auto& sk : j.value("skins", json::array())) {
        auto& skin = rig.skins[Str(sk, "name")];
        if (!sk.contains("attachments") || !sk["attachments"].is_object()) continue;
        for (const auto& [slot, atts] : sk["attachments"].items()) {
            if (!atts.is_object()) continue;
            for (const auto& [name, a] : atts.items()) {
                Att t;
                // The attachment's own name doubles as its picture path when the rig gives no
                // path.
                t.path = a.contains("path") && a["path"].is_string() ? a["path"].get<std::string>()
                                                                     : name;
                t.x = Num(a, "x", 0);
                t.y = Num(a, "y", 0);
                t.rot = Num(a, "rotation", 0);
                t.sx = Num(a, "scaleX", 1);
                t.sy = Num(a, "scaleY", 1);
                t.w = Num(a, "width", 0);
                t.h = Num(a, "height", 0);
                t.px = Num(a, "pivotX", 0.5);
                t.py = Num(a, "pivotY", 0.5);
                skin[slot][name] = t;
            }
        }
    }
    return true;
}

// The SVG sources of the rig's pictures, read once.
class Pictures {
  public:
    explicit Pictures(fs::path root) : root_(std::move(root)) {}

    // Returns the picture's size and the markup inside its svg element, ready to be put in a group
    // of a larger SVG. The pointer stays good as long as this object lives, because map nodes do
    // not move and entries are never erased.
    const Picture* Get(const std::string& res) {
        auto it = cache_.find(res);
        // A failed read is cached as an empty entry, so a missing picture is looked for and
        // reported once, however many items use it.
        if (it != cache_.end()) return it->second ? &*it->second : nullptr;
        std::string text;
        std::optional<Picture> pic;
        if (ReadFile(root_ / (res + ".svg"), text)) {
            const size_t open = text.find("<svg");
            const size_t close = open == std::string::npos ? open : text.find('>', open);
            // The last closing tag is the one wanted: an svg element nested in the drawing has its
            // own, and the body has to run past it.
            const size_t end = text.rfind("</svg>");
            if (close != std::string::npos && end != std::string::npos && end > close) {
                const std::string tag = text.substr(open, close - open);
                Picture p;
                p.w = Attr(tag, "width");
                p.h = Attr(tag, "height");
                p.body = text.substr(close + 1, end - close - 1);
                // A size of 0 covers a missing or unreadable width or height. Lay divides by both,
                // so such a picture must not get through.
                if (p.w > 0 && p.h > 0) pic = p;
            }
        }
        if (!pic) std::fprintf(stderr, "rig_thumbs: no usable picture %s.svg\n", res.c_str());
        auto& slot = cache_[res];
        slot = pic;
        return slot ? &*slot : nullptr;
    }

  private:
    static double Attr(const std::string& tag, const std::string& name) {
        // The leading space keeps " width" from matching inside a name such as stroke-width. atof
        // stops at the first character that is no part of a number, so "120px" gives 120.
        const std::string key = " " + name + "=\"";
        const size_t at = tag.find(key);
        if (at == std::string::npos) return 0;
        return std::atof(tag.c_str() + at + key.size());
    }

    fs::path root_;
    std::map<std::string, std::optional<Picture>> cache_;
};

// Slots the outfit colours (the game's lists): hair upper, hair lower, skin, blush and shading.
const std::set<std::string> kHairUp = {"FrontHair_01", "BackHair_01",        "Pigtail_01_L",
                                       "Pigtail_01_R", "Pigtail_Front_01_R", "Pigtail_Front_01_L"};
const std::set<std::string> kHairDown = {
    "FrontHair_02",  "BackHair_02",  "BackHairFront",      "Pigtail_02_L",      "Pigtail_02_R",
    "FrontHair_02B", "BackHair_02B", "Pigtail_Front_02_R", "Pigtail_Front_02_L"};
const std::set<std::string> kSkinSD = {
    "Blush", "NeckSD", "HAND_Pose01_02_L1", "HAND_Pose01_02_R", "KNEES", "KNEE_L", "KNEE_R"};

// Matches a few slots by full name and the arm parts by prefix. The HAND_ prefix also covers the
// two HAND_ slots listed in kSkinSD, so TintOf has to ask for those first.
bool IsSkinBase(const std::string& slot) {
    static const std::set<std::string> extra = {"HEAD", "TORSO", "LEG_L", "LEG_R"};
    return extra.count(slot) || slot.rfind("SHOULDER_", 0) == 0 || slot.rfind("FOREARM_", 0) == 0 ||
           slot.rfind("HAND_", 0) == 0;
}

// Tints as red, green and blue from 0 to 255. These values hold until ReadPalette finds defaults
// in the catalog.
struct Colours {
    std::array<int, 3> up{92, 58, 44}, down{140, 92, 66}, skin{255, 232, 218}, sd{246, 170, 170};
};

// The order of the tests matters: HAND_Pose01_02_R is in kSkinSD and also passes IsSkinBase, and
// it must get the shading colour. A slot in none of the groups has no tint and is drawn as it is.
std::optional<std::array<int, 3>> TintOf(const std::string& slot, const Colours& c) {
    if (kHairUp.count(slot)) return c.up;
    if (kHairDown.count(slot)) return c.down;
    if (kSkinSD.count(slot)) return c.sd;
    if (IsSkinBase(slot)) return c.skin;
    return std::nullopt;
}

// Layers of `skins` (merged in order, later skins win) in draw order. Slots of the default skin
// are drawn only when `context` names them; they and the layers of `contextSkins` are marked as
// context: drawn, but not framed on.
std::vector<Layer> Lay(const Rig& rig, Pictures& pics, const std::vector<std::string>& skins,
                       const std::set<std::string>& context, const Colours& colours,
                       const std::set<std::string>& contextSkins = {}) {
    // Keyed by slot and attachment name, with the attachment and its context mark as the value. A
    // later skin that fills the same pair replaces both, so an item that takes the place of a
    // default part counts as the item and is framed on.
    std::map<std::pair<std::string, std::string>, std::pair<const Att*, bool>> chosen;
    for (const std::string& name : skins) {
        auto sk = rig.skins.find(name);
        if (sk == rig.skins.end()) continue;
        const bool isDefault = name == "default";
        for (const auto& [slot, atts] : sk->second) {
            if (isDefault && !context.count(slot)) continue;
            for (const auto& [aname, att] : atts)
                chosen[{slot, aname}] = {&att, isDefault || contextSkins.count(name) > 0};
        }
    }
    std::vector<Layer> out;
    // Walking the rig's slots gives the layers the rig's draw order, whatever the order of the
    // skins was.
    for (size_t i = 0; i < rig.slots.size(); ++i) {
        const auto& [slot, bone] = rig.slots[i];
        // Of the attachments a skin offers for a slot, the one with the slot's setup name is
        // drawn. The others belong to other poses of the slot and are passed over.
        auto it = chosen.find({slot, rig.setup[i]});
        if (it == chosen.end()) continue;
        const Att& a = *it->second.first;
        const Picture* p = pics.Get(a.path);
        if (!p) continue;
        // Without a size in the rig, 100 picture pixels make one world unit, so a picture 250 px
        // wide becomes 2.5 units wide.
        const double w = a.w > 0 ? a.w : p->w / 100.0, h = a.h > 0 ? a.h : p->h / 100.0;
        Mat m = Mul(rig.world[bone], Trs(a.x, a.y, a.rot, a.sx, a.sy));
        // Takes picture pixels, with y down from the top left corner, to the attachment's space,
        // with y up from the pivot. A picture of 200 x 100 px drawn 2 x 1 units with a centred
        // pivot has its top left corner at (-1, 0.5) and its bottom right corner at (1, -0.5).
        m = Mul(m, Mat{w / p->w, 0, 0, -h / p->h, -w * a.px, h * (1 - a.py)});
        out.push_back({m, a.path, TintOf(slot, colours), it->second.second});
    }
    return out;
}

std::string Hex(int r, int g, int b) {
    char buf[8];
    // The clamps keep each channel at two digits, so the text is seven characters and fits buf
    // with its closing zero.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", std::clamp(r, 0, 255), std::clamp(g, 0, 255),
                  std::clamp(b, 0, 255));
    return buf;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Multiplies every #rrggbb colour of the picture by the tint, as the slot colour does in game,
// and makes its ids unique within the composed picture.
std::string Prepare(const std::string& body, const std::optional<std::array<int, 3>>& tint,
                    const std::string& tag) {
    // Copies the body in one pass and rewrites what it meets. The tag goes into both the id and
    // the url(#...) that refers to it. Without it, two pictures that both define a gradient "a"
    // would share one of them once they stand in the same SVG.
    std::string out;
    out.reserve(body.size() + 64);
    for (size_t i = 0; i < body.size(); ++i) {
        if (tint && body[i] == '#' && i + 7 <= body.size()) {
            int v[6];
            bool ok = true;
            for (int k = 0; k < 6 && ok; ++k) ok = (v[k] = HexDigit(body[i + 1 + k])) >= 0;
            // A seventh hex digit means a longer value such as #rrggbbaa, which is copied
            // unchanged. The short #rgb form also stays as it is.
            const bool ends = i + 7 == body.size() || HexDigit(body[i + 7]) < 0;
            if (ok && ends) {
                const int r = v[0] * 16 + v[1], g = v[2] * 16 + v[3], b = v[4] * 16 + v[5];
                // White turns into the tint itself and black stays black. With the tint 92, 58,
                // 44, the grey #808080 gives 128 * 92 / 255 = 46, then 29 and 22, written as
                // #2e1d16.
                out += Hex(r * (*tint)[0] / 255, g * (*tint)[1] / 255, b * (*tint)[2] / 255);
                i += 6;
                continue;
            }
        }
        if (body.compare(i, 4, "id=\"") == 0) {
            out += "id=\"" + tag;
            i += 3;
            continue;
        }
        // Matching from the "u" steps over the "#" as well, so an id that looks like six hex
        // digits is not taken for a colour.
        if (body.compare(i, 5, "url(#") == 0) {
            out += "url(#" + tag;
            i += 4;
            continue;
        }
        out += body[i];
    }
    return out;
}

// The layers as one square SVG of `size` px showing the world box `box` (centred, uniform scale),
// drawn after `under` (a backdrop in px) and turned by `turn` (degrees about the box centre).
std::string Compose(const std::vector<Layer>& layers, Pictures& pics, const Box& box, int size,
                    double turn, bool withContext, const std::string& under = "") {
    // Pixels per world unit, set by the longer side so that the whole box fits. A box 2 wide and 4
    // high at 256 px gives k = 64 and is 128 px wide, and ox = 64 centres it.
    const double k = size / std::max(box.W(), box.H());
    const double ox = (size - box.W() * k) / 2, oy = (size - box.H() * k) / 2;
    // The negative scale flips world y to SVG y: the box's top edge y1 lands on oy, and lower
    // points get larger values.
    Mat view{k, 0, 0, -k, ox - box.x0 * k, oy + box.y1 * k};
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // The turn is made in world space before the view is applied, so a positive angle turns the
    // picture counter-clockwise on the screen.
    view = Mul(view, Mul(Trs(cx, cy, turn), Trs(-cx, -cy, 0)));
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 " << size << " " << size << "\">\n"
      << under;
    int n = 0;
    for (const Layer& l : layers) {
        if (l.context && !withContext) continue;
        const Picture* p = pics.Get(l.res);
        if (!p) continue;
        const Mat m = Mul(view, l.m);
        char head[256];
        std::snprintf(head, sizeof head,
                      "<g transform=\"matrix(%.5f %.5f %.5f %.5f %.3f %.3f)\"%s>", m.a, m.b, m.c,
                      m.d, m.e, m.f, l.context ? " opacity=\"0.9\"" : "");
        // The running number gives each drawn layer its own id tag, c0, c1 and so on, so even one
        // picture used by two slots does not clash with itself.
        s << head << Prepare(p->body, l.tint, "c" + std::to_string(n++)) << "</g>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// Returns a surface that the caller must free, or null when the SVG cannot be loaded or converted.
// The conversion fixes the layout at four bytes a pixel, which on a little-endian machine puts
// alpha in the fourth, where AlphaBounds and Avatars look for it.
SDL_Surface* Rasterise(const std::string& svg, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    return rgba;
}

// Bounds of the pixels with some cover, in px; false when nothing is drawn.
bool AlphaBounds(SDL_Surface* s, int& x0, int& y0, int& x1, int& y1) {
    // The bounds start inside out, so the first covered pixel sets all four, and x1 is still -1
    // when there was none. x1 and y1 are the last covered column and row, not one past them.
    x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    const auto* px = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3] > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    SDL_UnlockSurface(s);
    return x1 >= 0;
}

// Boxes the layers by their pictures' corners, transparent margins included. Four corners are
// enough, since an affine matrix turns a rectangle into a parallelogram. With no usable layer the
// box stays inverted, and DrawnBounds tests for that.
Box Corners(const std::vector<Layer>& layers, Pictures& pics, bool items) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Layer& l : layers) {
        if (items && l.context) continue;
        const Picture* p = pics.Get(l.res);
        if (!p) continue;
        for (auto [px, py] : {std::pair{0.0, 0.0}, {p->w, 0.0}, {0.0, p->h}, {p->w, p->h}}) {
            const double x = l.m.a * px + l.m.c * py + l.m.e, y = l.m.b * px + l.m.d * py + l.m.f;
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
    }
    return b;
}

// The world box of what the item layers really draw (turned by `turn` about the box centre).
std::optional<Box> DrawnBounds(const std::vector<Layer>& layers, Pictures& pics, double turn) {
    Box loose = Corners(layers, pics, true);
    if (loose.x1 < loose.x0) return std::nullopt;
    // square around the corners, so the turned picture stays inside
    const double side = std::hypot(loose.W(), loose.H()) * 1.02;
    const double cx = (loose.x0 + loose.x1) / 2, cy = (loose.y0 + loose.y1) / 2;
    // The side is the diagonal of the loose box plus two per cent, so no angle pushes a corner
    // out: corners spanning 3 x 4 units have a diagonal of 5 and get a square of 5.1.
    Box sq{cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2};
    const int n = 512;
    SDL_Surface* s = Rasterise(Compose(layers, pics, sq, n, turn, false), n);
    if (!s) return std::nullopt;
    int x0, y0, x1, y1;
    const bool any = AlphaBounds(s, x0, y0, x1, y1);
    SDL_FreeSurface(s);
    if (!any) return std::nullopt;
    const double k = side / n;
    // Pixel rows count down and world y goes up, so the first row gives the top edge. The + 1
    // takes in the whole of the last pixel. With k = 0.01, rows 100 to 299 span from 1 to 3 units
    // below the top of the square.
    return Box{sq.x0 + x0 * k, sq.y1 - (y1 + 1) * k, sq.x0 + (x1 + 1) * k, sq.y1 - y0 * k};
}

bool Save(SDL_Surface* s, const fs::path& out, std::string& err) {
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // Writing beside the target and then renaming means that a failed write leaves no half picture
    // under the final name. A folder that could not be created shows up as a failure to save here.
    const fs::path tmp = out.string() + ".tmp";
    if (IMG_SavePNG(s, tmp.string().c_str()) != 0) {
        err = out.string() + ": cannot write: " + IMG_GetError();
        return false;
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        err = out.string() + ": cannot write: " + ec.message();
        return false;
    }
    return true;
}

// Reads decimal "r,g,b". With fewer than three numbers def is returned, and the partly filled
// values are not used.
std::array<int, 3> ParseColour(const std::string& text, std::array<int, 3> def) {
    int r, g, b;
    if (std::sscanf(text.c_str(), "%d,%d,%d", &r, &g, &b) == 3) return {r, g, b};
    return def;
}

// Catalog colours by item name: hair colours (first colour), skin colours (base and shading).
struct Palette {
    std::map<std::string, std::array<int, 3>> hair;
    std::map<std::string, std::pair<std::array<int, 3>, std::array<int, 3>>> skin;
    Colours defaults;
};

// Collects the colours by item name and replaces the built-in defaults where the catalog offers
// its own: skin and shading from the item marked as default, the two hair colours from the items
// 00_L and 00_R.
Palette ReadPalette(const json& catalog) {
    Palette p;
    for (const auto& cat : catalog) {
        const std::string name = Str(cat, "categoryName");
        for (const auto& it : cat.value("listItem", json::array())) {
            const auto cols = it.value("colorData", json::array());
            if (cols.empty() || !cols[0].is_string()) continue;
            const std::string item = Str(it, "itemName");
            if (name == "03_HairColor") p.hair[item] = ParseColour(cols[0], {128, 128, 128});
            if (name == "18_SkinColor" && cols.size() > 1 && cols[1].is_string()) {
                p.skin[item] = {ParseColour(cols[0], p.defaults.skin),
                                ParseColour(cols[1], p.defaults.sd)};
                if (it.value("isDefault", false)) {
                    p.defaults.skin = p.skin[item].first;
                    p.defaults.sd = p.skin[item].second;
                }
            }
        }
    }
    if (p.hair.count("00_L")) p.defaults.up = p.hair["00_L"];
    if (p.hair.count("00_R")) p.defaults.down = p.hair["00_R"];
    return p;
}

// For each item, merges the camera settings, lays out the layers, measures what is drawn, sets a
// square frame around it and saves the result. Stops at the first failure with 1; written counts
// the pictures saved up to then.
int Thumbnails(const Rig& rig, Pictures& pics, const json& catalog, const json& cameras,
               const fs::path& artRoot, const fs::path& dataDir, int& written) {
    const Palette palette = ReadPalette(catalog);
    const int size = static_cast<int>(Num(cameras, "size", 256));
    const json cats = cameras.value("categories", json::object());
    const json items = cameras.value("items", json::object());
    for (const auto& cat : catalog) {
        const std::string cname = Str(cat, "categoryName");
        if (cname == "01_Pose" || cname == "03_HairColor" || cname == "18_SkinColor") continue;
        const json cam = cats.value(cname, json::object());
        // Taken from the category's camera, before an item's own entry is merged in, so the items
        // of a category share one set of context slots.
        std::set<std::string> context;
        for (const auto& c : cam.value("context", json::array()))
            if (c.is_string()) context.insert(c.get<std::string>());
        for (const auto& it : cat.value("listItem", json::array())) {
            const std::string item = Str(it, "itemName");
            const std::string skin = cname + "/" + item, key = cname + "_" + item;
            if (fs::exists(artRoot / "Thumbnails" / (key + ".svg"))) continue;  // drawn by hand
            json c = cam;
            // An item's entry, found under "category/item", replaces the category's camera key by
            // key, and keys it leaves out keep the category's values.
            if (items.contains(skin)) c.update(items[skin]);
            // context skins (a hair style under a hat) are drawn whole, marked as context
            std::vector<std::string> skins = {"default"};
            std::set<std::string> under;
            for (const auto& k : c.value("contextSkins", json::array()))
                if (k.is_string())
                    skins.push_back(k.get<std::string>()), under.insert(k.get<std::string>());
            // The item goes last so that its attachments win over those of the default and context
            // skins. It must not be among its own contextSkins: its layers would then count as
            // context and leave nothing to measure.
            skins.push_back(skin);
            const auto layers = Lay(rig, pics, skins, context, palette.defaults, under);
            const double fill = Num(c, "fill", 0.8);
            double turn = 0;
            auto drawn = DrawnBounds(layers, pics, 0);
            if (!drawn) return Fail(skin + ": the skin draws nothing");
            // a tall narrow item (long trousers, a long gown) is turned a little to use the cell
            const double tilt = Num(c, "tilt", 0);
            // The shape is judged on the unturned bounds. With the default of 0.5, an item 1 wide
            // and 3 high is turned, as 1 is less than 1.5, and one 2 wide and 3 high is not. The
            // turn changes the bounds, so they are measured again.
            if (tilt != 0 && drawn->W() < drawn->H() * Num(c, "tiltBelow", 0.5)) {
                turn = tilt;
                drawn = DrawnBounds(layers, pics, turn);
                if (!drawn) return Fail(skin + ": the skin draws nothing");
            }
            Box focus = *drawn;
            // A fixed box in world units (x0, y0, x1, y1) takes the place of the measured one. The
            // measuring above still runs, so an item that draws nothing fails even with a box.
            if (c.contains("box") && c["box"].is_array() && c["box"].size() == 4) {
                focus = {c["box"][0].get<double>(), c["box"][1].get<double>(),
                         c["box"][2].get<double>(), c["box"][3].get<double>()};
            }
            // The longer side of the focus takes up the share fill of the frame: 2 x 1.6 units at
            // 0.8 gives a side of 2.5.
            const double side = std::max(focus.W(), focus.H()) / fill;
            // The shifts are shares of the frame's side and move the frame, not the item: a
            // positive shiftX shows the item further left, a positive shiftY shows it lower.
            const double cx = (focus.x0 + focus.x1) / 2 + Num(c, "shiftX", 0) * side;
            const double cy = (focus.y0 + focus.y1) / 2 + Num(c, "shiftY", 0) * side;
            // the turn is about the centre of the box the bounds were measured in: redo it here
            // about the framed centre by measuring again in the framed box
            Box frame{cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2};
            std::string svg;
            if (turn != 0) {
                // bounds were measured turned about the loose box centre; turn the layers there
                // first, then frame without a further turn
                Box loose = Corners(layers, pics, true);
                const double lx = (loose.x0 + loose.x1) / 2, ly = (loose.y0 + loose.y1) / 2;
                // Must be the centre DrawnBounds turned about, which is that of the item layers'
                // corners. The frame's centre can differ from it through the shifts, a fixed box
                // or uneven margins, so the turn cannot be left to Compose here.
                const Mat r = Mul(Trs(lx, ly, turn), Trs(-lx, -ly, 0));
                auto turned = layers;
                for (Layer& l : turned) l.m = Mul(r, l.m);
                svg = Compose(turned, pics, frame, size, 0, true);
            } else {
                svg = Compose(layers, pics, frame, size, 0, true);
            }
            SDL_Surface* s = Rasterise(svg, size);
            if (!s) return Fail(skin + ": cannot rasterise its thumbnail: " + IMG_GetError());
            std::string err;
            const bool ok = Save(s, dataDir / "Thumbnails" / (key + ".png"), err);
            // Freed before the result is tested, so that the failing return does not leak the
            // surface.
            SDL_FreeSurface(s);
            if (!ok) return Fail(err);
            ++written;
        }
    }
    return 0;
}

// Two separators in a row give an empty part, while a separator at the end adds none and an empty
// text gives no parts.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string part; std::getline(ss, part, sep);) out.push_back(part);
    return out;
}

// Dresses the doll in each look's outfit and draws it over a round gradient, with one fixed frame
// for all looks instead of measured bounds.
int Avatars(const Rig& rig, Pictures& pics, const json& catalog, const json& looks,
            const fs::path& dataDir, int& written) {
    const Palette palette = ReadPalette(catalog);
    const int size = static_cast<int>(Num(looks, "size", 256));
    // World units as x0, y0, x1, y1. The default is a square of 5.4 units, about 47 px a unit at
    // 256 px.
    const json box = looks.value("box", json::array({-2.7, 6.3, 2.7, 11.7}));
    const Box frame{box[0].get<double>(), box[1].get<double>(), box[2].get<double>(),
                    box[3].get<double>()};
    int n = 0;
    for (const auto& look : looks.value("looks", json::array())) {
        // Counted from 1 for each entry, so the file name is the look's place in the list and
        // reordering the looks renames the avatars.
        ++n;
        const std::string outfit = Str(look, "outfit");
        std::vector<std::string> skins = {"default"};
        Colours col = palette.defaults;
        for (const std::string& entry : Split(outfit, ',')) {
            const size_t slash = entry.find('/');
            if (slash == std::string::npos || entry.size() < 3) continue;
            // The first two characters choose the entry's role: 02 to 17 name a skin to wear, 18 a
            // skin colour, 19 the upper and 20 the lower hair colour. Entries with other numbers
            // or unknown colours are skipped, and the defaults stay.
            const int number = std::atoi(entry.substr(0, 2).c_str());
            const std::string item = entry.substr(slash + 1);
            if (number >= 2 && number <= 17) {
                skins.push_back(entry);
            } else if (number == 18 && palette.skin.count(item)) {
                col.skin = palette.skin.at(item).first;
                col.sd = palette.skin.at(item).second;
            } else if (number == 19 && palette.hair.count(item)) {
                col.up = palette.hair.at(item);
            } else if (number == 20 && palette.hair.count(item)) {
                col.down = palette.hair.at(item);
            }
        }
        // Placed right after the default skin, so the pose replaces the default's parts and the
        // outfit's pieces can still replace the pose's.
        skins.insert(skins.begin() + 1, "01_Pose/01");
        // the body of the default skin and the pose's arms, under the head
        std::set<std::string> context;
        // Lay draws a default-skin slot when the context names it, so naming all the slots brings
        // in the whole body.
        for (const auto& [slot, bone] : rig.slots) context.insert(slot);
        const auto layers = Lay(rig, pics, skins, context, col);
        if (layers.empty()) return Fail("avatar " + std::to_string(n) + ": the look draws nothing");
        const std::string a = Str(look, "backdrop").empty() ? "#ffe9f2" : Str(look, "backdrop");
        const std::string b = Str(look, "backdrop2").empty() ? "#ffd3e6" : Str(look, "backdrop2");
        std::ostringstream under;
        const double r = size * 0.47;
        // The backdrop goes into the SVG without passing through Prepare, so its id stays "bg".
        // The layers' ids begin with c and a number and cannot collide with it.
        under << "<defs><linearGradient id=\"bg\" gradientUnits=\"userSpaceOnUse\" x1=\""
              << size * 0.25 << "\" y1=\"0\" x2=\"" << size * 0.75 << "\" y2=\"" << size
              << "\"><stop offset=\"0\" stop-color=\"" << a
              << "\"/><stop offset=\"1\" stop-color=\"" << b << "\"/></linearGradient></defs>"
              << "<circle cx=\"" << size / 2.0 << "\" cy=\"" << size / 2.0 << "\" r=\"" << r
              << "\" fill=\"url(#bg)\"/>";
        SDL_Surface* s = Rasterise(Compose(layers, pics, frame, size, 0, true, under.str()), size);
        if (!s)
            return Fail("avatar " + std::to_string(n) + ": cannot rasterise: " + IMG_GetError());
        // outside the round backdrop nothing shows: the avatar frame is round
        SDL_LockSurface(s);
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // The half pixel measures from the pixel's centre. d is then how far that centre
                // lies outside the circle.
                const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
                const double d = std::sqrt(dx * dx + dy * dy) - r;
                if (d > 0) {
                    Uint8& alpha = px[y * s->pitch + x * 4 + 3];
                    // Fades over one pixel to keep the rim smooth: at d = 0.25 an alpha of 200
                    // becomes 150, and from one pixel out it is 0.
                    alpha = d >= 1 ? 0 : static_cast<Uint8>(alpha * (1 - d));
                }
            }
        SDL_UnlockSurface(s);
        std::string err;
        const bool ok = Save(s, dataDir / "Avatars" / (std::to_string(n) + ".png"), err);
        SDL_FreeSurface(s);
        if (!ok) return Fail(err);
        ++written;
    }
    return 0;
}

}  // namespace

// Checks the options, loads the JSON files and the rig, then draws the thumbnails and, when a
// looks file is given, the avatars. Any failing step ends the run with 1.
int main(int argc, char** argv) {
    std::string rigPath, catalogPath, artRoot, camerasPath, looksPath, dataDir, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--rig")
            rigPath = v;
        else if (a == "--catalog")
            catalogPath = v;
        else if (a == "--art-root")
            artRoot = v;
        else if (a == "--cameras")
            camerasPath = v;
        else if (a == "--looks")
            looksPath = v;
        else if (a == "--data")
            dataDir = v;
        else if (a == "--stamp")
            stamp = v;
        else
            return Fail("unknown option " + a);
    }
    if (rigPath.empty() || catalogPath.empty() || artRoot.empty() || camerasPath.empty() ||
        dataDir.empty())
        return Fail(
            "usage: rig_thumbs --rig R --catalog C --art-root A --cameras J [--looks L] --data D");
    // SDL wants this call when a program does not start through SDL's own main. Nothing here calls
    // SDL_Init, as the work is done on surfaces in memory.
    SDL_SetMainReady();
    json rigJson, catalog, cameras, looks;
    std::string err;
    if (!ReadJson(rigPath, rigJson, err) || !ReadJson(catalogPath, catalog, err) ||
        !ReadJson(camerasPath, cameras, err) ||
        (!looksPath.empty() && !ReadJson(looksPath, looks, err)))
        return Fail(err);
    Rig rig;
    if (!LoadRig(rigJson, rig, err)) return Fail(err);
    // Shared by both passes, so a source that thumbnails and avatars have in common is read from
    // disk once.
    Pictures pics(artRoot);
    int thumbs = 0, avatars = 0;
    if (int rc = Thumbnails(rig, pics, catalog, cameras, artRoot, dataDir, thumbs)) return rc;
    if (!looksPath.empty())
        if (int rc = Avatars(rig, pics, catalog, looks, dataDir, avatars)) return rc;
    // Written after both passes have succeeded, so a failed run does not leave a fresh stamp
    // behind.
    if (!stamp.empty()) {
        std::ofstream out(stamp);
        out << thumbs << " thumbnails, " << avatars << " avatars\n";
    }
    std::printf("rig_thumbs: %d thumbnails, %d avatars drawn from the rig\n", thumbs, avatars);
    return 0;
}
