/*
 * Turns a rig's JSON text into a SkeletonData and answers lookups by name afterwards. LoadFile
 * checks the file's size and passes its text to LoadText, which parses it and has a short-lived
 * SkeletonDataReader fill the data's private lists and name maps. Bones, slots, skins and
 * animations are read in that order, because each later part refers to earlier ones by name and
 * stores the index found in those maps. A bad entry costs only itself or a fallback value, while
 * unreadable text or a rig with no bones gives nullptr. Pictures are matched to attachments last,
 * or later through ResolvePictures.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace eng {

using nlohmann::json;

namespace {

// Our rigs nest about 7 deep and the doll's is about 0.1 MB: the common JSON limits fit.
const JsonLimits kRigLimits{};

// Gives 0 to 15 for a hex digit in either case and -1 for any other character, which is how
// ParseColor spots bad text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Reads our JSON into SkeletonData; every bad entry is logged with where it was and skipped.
class SkeletonDataReader {
  public:
    // The reader fills `d` in place and keeps only a reference, so the data must outlive it.
    SkeletonDataReader(SkeletonData& d, std::string source) : d_(d), src_(std::move(source)) {}

    // The suffix is added here, so `what` should name only the place and the problem.
    void Warn(const std::string& what) {
        log::Warn("skeleton " + src_ + ": " + what + " (skipped)");
    }

    // An absent field gives the fallback silently; a field that is present but unusable gives it
    // with a log line.
    float Num(const json& o, const char* key, float fallback, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_number()) {
            Warn(where + ": \"" + key + "\" is not a number");
            return fallback;
        }
        const double v = it->get<double>();
        // Checked while still a double, since narrowing a value beyond the float range is
        // undefined: 1e39 is finite as a double but above the float maximum of about 3.4e38.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            Warn(where + ": \"" + key + "\" is out of range");
            return fallback;
        }
        return static_cast<float>(v);
    }
    // A time or a duration: a number that is 0 or a normal positive float. Denormals are
    // refused too, since dividing by one overflows. False (logged) when absent or bad.
    bool Time(const json& o, const char* key, float& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        // NaN works as the fallback because Num never returns it for an accepted number, so it can
        // only mean that Num refused the value.
        const float v = Num(o, key, std::numeric_limits<float>::quiet_NaN(), where);
        if (std::isnan(v)) return false;  // not a number, or out of range: Num said so
        // Zero needs its own test because isnormal is false for it. The test sees the narrowed
        // float, so 1e-40 is refused as a denormal, while 1e-50 has already become 0 and passes.
        if (!(v == 0 || (v > 0 && std::isnormal(v)))) {
            Warn(where + ": \"" + key + "\" is negative or too small");
            return false;
        }
        // Written only on success: callers rely on `out` keeping its earlier value when the time
        // is refused.
        out = v;
        return true;
    }
    // A text field: absent or null gives `fallback`; another type is logged, and gives it too.
    std::string Str(const json& o, const char* key, const std::string& fallback = "",
                    const std::string& where = "") {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return fallback;
        if (!it->is_string()) {
            Warn((where.empty() ? std::string("an entry") : where) + ": \"" + key +
                 "\" is not a text");
            return fallback;
        }
        return it->get<std::string>();
    }
    // "rrggbb" or "rrggbbaa" hex, or [r, g, b, a] in 0..1.
    bool ParseColor(const json& v, Color& out) {
        // `out` is set only once the whole value has been read, so a failure halfway leaves it as
        // it was.
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s.size() != 6 && s.size() != 8) return false;
            // Alpha starts at 255 so that the six-digit form is opaque.
            int ch[4] = {0, 0, 0, 255};
            for (size_t i = 0; i < s.size() / 2; ++i) {
                int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
                if (hi < 0 || lo < 0) return false;
                // Two digits make one byte: "ff8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 =
                // 128, then 0, with alpha left at 255.
                ch[i] = hi * 16 + lo;
            }
            out = Color::FromBytes(ch[0], ch[1], ch[2], ch[3]);
            return true;
        }
        // Three numbers are accepted as well, and alpha then stays 1.
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return false;
                // A number outside the range is pulled to the nearer end, so 1.5 becomes 1; only
                // an element that is not a number spoils the colour.
                c[i] = std::clamp(v[i].get<float>(), 0.0f, 1.0f);
            }
            out = Color(c[0], c[1], c[2], c[3]);
            return true;
        }
        return false;
    }
    Color ColorField(const json& o, const char* key, Color fallback, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        Color c;
        if (!ParseColor(*it, c)) {
            Warn(where + ": bad colour");
            return fallback;
        }
        return c;
    }
    // A bad curve never costs the key: it is logged and the key becomes linear. For a value that
    // is not text, Str logs it and returns "linear", so there is no second warning.
    CurveType Curve(const json& k, const std::string& where) {
        const std::string c = Str(k, "curve", "linear", where);
        if (c == "stepped") return CurveType::Stepped;
        if (c != "linear") Warn(where + ": unknown curve \"" + c + "\"");
        return CurveType::Linear;
    }

    // Keeps two rules that later steps build on: a bone's index is its position in bones_, and a
    // parent's index is lower than its child's. A skipped bone is missing from the name map, so
    // bones naming it as parent are skipped too.
    void Bones(const json& arr) {
        if (!arr.is_array()) return;
        for (const auto& b : arr) {
            if (!b.is_object()) {
                Warn("a bone that is not an object");
                continue;
            }
            BoneData bd;
            bd.name = Str(b, "name");
            if (bd.name.empty() || d_.boneIndex_.count(bd.name)) {
                Warn("bone without a name or with a repeated name \"" + bd.name + "\"");
                continue;
            }
            // Must come before Str, which would turn a parent of the wrong type into an empty name
            // and so make this bone a root. Null is let through and does mean a root.
            if (auto p = b.find("parent"); p != b.end() && !p->is_string() && !p->is_null()) {
                Warn("bone \"" + bd.name + "\": \"parent\" is not a bone name");
                continue;
            }
            std::string parent = Str(b, "parent");
            // With no parent name, bd.parent keeps its default of -1. A bone naming itself fails
            // the lookup below, as it is not in the map yet.
            if (!parent.empty()) {
                auto it = d_.boneIndex_.find(parent);
                if (it == d_.boneIndex_.end()) {  // parents must come first
                    Warn("bone \"" + bd.name + "\": unknown parent \"" + parent + "\"");
                    continue;
                }
                bd.parent = it->second;
            }
            const std::string where = "bone \"" + bd.name + "\"";
            bd.position = {Num(b, "x", 0, where), Num(b, "y", 0, where)};
            bd.rotation = Num(b, "rotation", 0, where);
            bd.scale = {Num(b, "scaleX", 1, where), Num(b, "scaleY", 1, where)};
            // Counts accepted bones, not entries in the file, so a skipped one leaves no gap: if
            // the third of four is skipped, the fourth gets index 2.
            bd.index = static_cast<int>(d_.bones_.size());
            // The map entry has to be made before the push, which moves the name out of `bd`.
            d_.boneIndex_[bd.name] = bd.index;
            d_.bones_.push_back(std::move(bd));
        }
    }

    // List order becomes draw order, and skipped slots close up without a gap.
    void Slots(const json& arr) {
        if (!arr.is_array()) return;
        for (const auto& s : arr) {
            if (!s.is_object()) {
                Warn("a slot that is not an object");
                continue;
            }
            SlotData sd;
            sd.name = Str(s, "name");
            if (sd.name.empty() || d_.slotIndex_.count(sd.name)) {
                Warn("slot without a name or with a repeated name \"" + sd.name + "\"");
                continue;
            }
            std::string bone = Str(s, "bone");
            // A slot with no bone field arrives here with an empty name. Bones never registers an
            // empty name, so the lookup fails and the slot is skipped.
            auto it = d_.boneIndex_.find(bone);
            if (it == d_.boneIndex_.end()) {
                Warn("slot \"" + sd.name + "\": unknown bone \"" + bone + "\"");
                continue;
            }
            sd.boneIndex = it->second;
            // Kept as a name and not checked, because the skins that would hold the attachment are
            // read after the slots.
            sd.attachmentName = Str(s, "attachment", "", "slot \"" + sd.name + "\"");
            sd.color = ColorField(s, "color", Color::White(), "slot \"" + sd.name + "\"");
            sd.index = static_cast<int>(d_.slots_.size());
            d_.slotIndex_[sd.name] = sd.index;
            d_.slots_.push_back(std::move(sd));
        }
    }

    // In each skin, "attachments" maps a slot name to an object of attachments by name. A skin
    // without that object is still registered, just with no attachments.
    void Skins(const json& arr) {
        if (!arr.is_array()) return;
        for (const auto& s : arr) {
            if (!s.is_object()) {
                Warn("a skin that is not an object");
                continue;
            }
            std::string name = Str(s, "name");
            if (name.empty() || d_.skinIndex_.count(name)) {
                Warn("skin without a name or with a repeated name \"" + name + "\"");
                continue;
            }
            auto skin = std::make_unique<Skin>(name);
            auto att = s.find("attachments");
            if (att != s.end() && att->is_object()) {
                for (auto slotIt = att->begin(); slotIt != att->end(); ++slotIt) {
                    auto idx = d_.slotIndex_.find(slotIt.key());
                    if (idx == d_.slotIndex_.end()) {
                        Warn("skin \"" + name + "\": unknown slot \"" + slotIt.key() + "\"");
                        continue;
                    }
                    if (!slotIt->is_object()) continue;
                    for (auto a = slotIt->begin(); a != slotIt->end(); ++a) {
                        if (!a->is_object()) {
                            Warn("skin \"" + name + "\": attachment \"" + a.key() +
                                 "\" is not an object");
                            continue;
                        }
                        // The skin gets the slot's index and a plain pointer; the Attachment
                        // itself is owned by the data's attachments_ list.
                        skin->SetAttachment(idx->second, a.key(),
                                            ReadAttachment(a.key(), *a, name));
                    }
                }
            }
            d_.skinIndex_[name] = static_cast<int>(d_.skins_.size());
            // Taken before the unique_ptr is moved. The Skin object stays at the same address when
            // the pointer moves or skins_ grows, so defaultSkin_ remains valid. Repeated names
            // were refused above, so this is set at most once.
            if (name == "default") d_.defaultSkin_ = skin.get();
            d_.skins_.push_back(std::move(skin));
        }
    }

    // Creates the attachment in the data's own list and returns a pointer for the skin to hold.
    // The picture is not looked up here; only its path is recorded.
    const Attachment* ReadAttachment(const std::string& key, const json& a,
                                     const std::string& skin) {
        auto at = std::make_unique<Attachment>();
        const std::string where = "skin \"" + skin + "\" attachment \"" + key + "\"";
        at->name = key;
        // Without a path the attachment's own name is used. An explicit empty text stays empty,
        // and ResolvePictures then treats the attachment as a plain rectangle.
        at->path = Str(a, "path", key, where);
        at->offset = {Num(a, "x", 0, where), Num(a, "y", 0, where)};
        at->rotation = Num(a, "rotation", 0, where);
        at->scale = {Num(a, "scaleX", 1, where), Num(a, "scaleY", 1, where)};
        at->size = {Num(a, "width", 0, where), Num(a, "height", 0, where)};
        at->pivot = {Num(a, "pivotX", 0.5f, where), Num(a, "pivotY", 0.5f, where)};
        at->color = ColorField(a, "color", Color::White(), where);
        d_.attachments_.push_back(std::move(at));
        // `at` is null after the move, so the address is read back from the list. The list holds
        // unique_ptrs, so its growth does not move the attachment.
        return d_.attachments_.back().get();
    }

    // Shared by the timelines: it reads the time and checks each key's shape, while `fill` reads
    // the fields of one key type and returns false to drop that key.
    template <class K, class Fill>
    void Keys(const json& arr, std::vector<K>& out, const std::string& where, Fill fill) {
        if (!arr.is_array()) {
            Warn(where + ": keys are not a list");
            return;
        }
        for (const auto& k : arr) {
            if (!k.is_object()) {
                Warn(where + ": a key that is not an object");
                continue;
            }
            K key;
            key.time = 0;
            // A missing time means 0, but a bad one drops the key. Time returns false for both,
            // hence the separate test for presence.
            if (k.contains("time") && !Time(k, "time", key.time, where)) continue;
            if (!fill(k, key)) continue;
            out.push_back(std::move(key));
        }
        // Keys may be listed in any order: times 0.5, 0, 0.2 become 0, 0.2, 0.5. Animations relies
        // on this when it takes back() as the latest key. The stable sort keeps keys of equal time
        // in file order.
        std::stable_sort(out.begin(), out.end(),
                         [](const K& a, const K& b) { return a.time < b.time; });
    }

    // Animations are stored by name in an object, and this json type keeps its keys sorted, so
    // indices follow name order and not file order.
    void Animations(const json& obj) {
        if (!obj.is_object()) return;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (!it->is_object()) {
                Warn("animation \"" + it.key() + "\" is not an object");
                continue;
            }
            Animation anim;
            anim.name = it.key();
            const std::string where = "animation \"" + anim.name + "\"";
            // Latest key time over the bone and slot timelines, used as the duration when the file
            // gives no good one. Bone keys ending at 0.8 and slot keys ending at 1.2 give 1.2.
            float last = 0;
            auto bones = it->find("bones");
            if (bones != it->end() && bones->is_object()) {
                for (auto b = bones->begin(); b != bones->end(); ++b) {
                    auto bi = d_.boneIndex_.find(b.key());
                    if (bi == d_.boneIndex_.end() || !b->is_object()) {
                        Warn(where + ": unknown bone \"" + b.key() + "\"");
                        continue;
                    }
                    BoneTimeline tl;
                    tl.boneIndex = bi->second;
                    const std::string w = where + " bone \"" + b.key() + "\"";
                    if (auto r = b->find("rotate"); r != b->end())
                        Keys(*r, tl.rotate, w, [&](const json& k, FloatKey& key) {
                            key.value = Num(k, "value", 0, w);
                            key.curve = Curve(k, w);
                            return true;
                        });
                    // `dflt` fills in a missing axis with the value that changes nothing, 0 for
                    // translate and 1 for scale, so a scale key with only x = 2 reads as (2, 1).
                    auto vec2 = [&](const char* name, std::vector<Vec2Key>& out, float dflt) {
                        if (auto r = b->find(name); r != b->end())
                            Keys(*r, out, w, [&](const json& k, Vec2Key& key) {
                                key.value = {Num(k, "x", dflt, w), Num(k, "y", dflt, w)};
                                key.curve = Curve(k, w);
                                return true;
                            });
                    };
                    vec2("translate", tl.translate, 0);
                    vec2("scale", tl.scale, 1);
                    // Two loops are needed because rotate holds a different key type from
                    // translate and scale.
                    for (auto* v : {&tl.rotate})
                        if (!v->empty()) last = std::max(last, v->back().time);
                    for (auto* v : {&tl.translate, &tl.scale})
                        if (!v->empty()) last = std::max(last, v->back().time);
                    anim.bones.push_back(std::move(tl));
                }
            }
            auto slots = it->find("slots");
            if (slots != it->end() && slots->is_object()) {
                for (auto s = slots->begin(); s != slots->end(); ++s) {
                    auto si = d_.slotIndex_.find(s.key());
                    if (si == d_.slotIndex_.end() || !s->is_object()) {
                        Warn(where + ": unknown slot \"" + s.key() + "\"");
                        continue;
                    }
                    SlotTimeline tl;
                    tl.slotIndex = si->second;
                    const std::string w = where + " slot \"" + s.key() + "\"";
                    if (auto c = s->find("color"); c != s->end())
                        Keys(*c, tl.color, w, [&](const json& k, ColorKey& key) {
                            auto v = k.find("color");
                            // Unlike a slot's setup colour, which falls back to white, a key with
                            // no readable colour is dropped, so it cannot add a flash of some
                            // default colour.
                            if (v == k.end() || !ParseColor(*v, key.value)) {
                                Warn(w + ": a colour key without a colour");
                                return false;
                            }
                            key.curve = Curve(k, w);
                            return true;
                        });
                    if (auto a = s->find("attachment"); a != s->end())
                        Keys(*a, tl.attachment, w, [&](const json& k, AttachmentKey& key) {
                            // no name (or null) = show nothing
                            key.name = Str(k, "name", "", w);
                            return true;
                        });
                    if (!tl.color.empty()) last = std::max(last, tl.color.back().time);
                    if (!tl.attachment.empty()) last = std::max(last, tl.attachment.back().time);
                    anim.slots.push_back(std::move(tl));
                }
            }
            anim.duration = last;  // kept when the file's duration is bad
            // A good duration in the file wins even when it is shorter than the last key. With
            // `last` at 1.2, a duration of 2 gives 2, while -1 is logged and leaves 1.2.
            if (it->contains("duration")) Time(*it, "duration", anim.duration, where);
            d_.animationIndex_[anim.name] = static_cast<int>(d_.animations_.size());
            d_.animations_.push_back(std::move(anim));
        }
    }

  private:
    // Not owned. The reader is a friend of SkeletonData, which is how it reaches the private lists
    // and maps.
    SkeletonData& d_;
    std::string src_;
};

std::unique_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path,
                                                     const PictureLookup& pictures) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // `ec` has to be tested before the size, because file_size returns the largest possible value
    // on failure and would be reported as a file over the limit.
    if (ec || !in) {
        log::Error("skeleton: cannot open " + path);
        return nullptr;
    }
    // Tested before anything is read, so an oversized file is never brought into memory.
    if (size > kRigLimits.maxBytes) {
        log::Error("skeleton " + path + ": " + std::to_string(size) + " bytes, over the limit of " +
                   std::to_string(kRigLimits.maxBytes) + ", not loaded");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // The path becomes the source name in log lines, and also the rig's name when the JSON gives
    // none.
    return LoadText(ss.str(), pictures, path);
}

std::unique_ptr<SkeletonData> SkeletonData::LoadText(std::string_view text,
                                                     const PictureLookup& pictures,
                                                     const std::string& sourceName) {
    // A repeated name would silently replace the first entry: keep the first, log the rest.
    std::set<std::string> topKeys, animationNames;
    // Collected during parsing and logged afterwards, since the reader that does the logging
    // exists only once the text has parsed.
    std::vector<std::string> repeated;
    bool inAnimations = false;
    // Sees the keys as they are parsed and returns false for a repeat. Only top-level keys and
    // animation names are checked; a name repeated elsewhere passes.
    auto keys = [&](int depth, const std::string& key) {
        if (depth == 1) {
            const bool first = topKeys.insert(key).second;
            // Set again at each top-level key, so depth 2 names count as animation names only
            // inside the first "animations" object.
            inAnimations = first && key == "animations";
            if (!first) repeated.push_back("top-level key \"" + key + "\"");
            return first;
        }
        if (depth == 2 && inAnimations && !animationNames.insert(key).second) {
            repeated.push_back("animation \"" + key + "\"");
            return false;
        }
        return true;
    };
    std::string why;
    std::optional<json> doc = ReadJson(text, sourceName, kRigLimits, &why, /*quiet=*/true, keys);
    // Valid JSON of another kind, such as a list, is refused here too, since the lookups below
    // need an object.
    if (!doc || !doc->is_object()) {
        log::Error("skeleton " + sourceName + ": " + (doc ? "not a JSON object" : why) +
                   ", not loaded");
        return nullptr;
    }
    const json& root = *doc;
    auto data = std::make_unique<SkeletonData>();
    SkeletonDataReader r(*data, sourceName);
    for (const std::string& what : repeated) r.Warn(what + " is repeated");
    try {
        data->name = r.Str(root, "name", sourceName, "header");
        data->pixelsPerUnit = r.Num(root, "pixelsPerUnit", 100, "header");
        // Zero and negative values go back to the default without a log line.
        if (data->pixelsPerUnit <= 0) data->pixelsPerUnit = 100;
        if (auto it = root.find("bones"); it != root.end()) r.Bones(*it);
        // Checked before the rest is read: every slot needs a bone, so without bones nothing could
        // be shown.
        if (data->bones_.empty()) {
            log::Error("skeleton " + sourceName + ": no bones, not loaded");
            return nullptr;
        }
        if (auto it = root.find("slots"); it != root.end()) r.Slots(*it);
        if (auto it = root.find("skins"); it != root.end()) r.Skins(*it);
        if (auto it = root.find("animations"); it != root.end()) r.Animations(*it);
    } catch (const std::exception& e) {  // a value of a type we did not expect
        // The partly filled data is freed on return, so callers never receive half a rig.
        log::Error("skeleton " + sourceName + ": " + e.what() + ", not loaded");
        return nullptr;
    }
    // With no lookup given, the sprites are left unset and nothing is logged as missing.
    if (pictures) data->ResolvePictures(pictures);
    return data;
}

// Counts attachments, not distinct pictures: two attachments sharing one missing path add 2. It
// can be called again, and each call replaces the earlier sprites. An empty lookup clears them and
// counts each attachment that has a path as missing.
int SkeletonData::ResolvePictures(const PictureLookup& pictures) {
    int missing = 0;
    for (auto& a : attachments_) {
        if (a->path.empty()) continue;  // a plain rectangle by design
        a->sprite = pictures ? pictures(a->path) : nullptr;
        if (!a->sprite) {
            ++missing;
            log::Warn("skeleton " + name + ": missing picture \"" + a->path +
                      "\" for attachment \"" + a->name + "\"");
        }
    }
    return missing;
}

namespace {
// Searches by string_view without building a std::string, which works because NameMap's hash and
// comparison are both transparent.
template <class Map>
int IndexIn(const Map& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}
}  // namespace

int SkeletonData::FindBoneIndex(std::string_view n) const {
    return IndexIn(boneIndex_, n);
}
int SkeletonData::FindSlotIndex(std::string_view n) const {
    return IndexIn(slotIndex_, n);
}
const BoneData* SkeletonData::FindBone(std::string_view n) const {
    int i = FindBoneIndex(n);
    // Points into the data's own vector, so the result must not be used after the SkeletonData is
    // gone.
    return i < 0 ? nullptr : &bones_[i];
}
const SlotData* SkeletonData::FindSlot(std::string_view n) const {
    int i = FindSlotIndex(n);
    return i < 0 ? nullptr : &slots_[i];
}
const Skin* SkeletonData::FindSkin(std::string_view n) const {
    int i = IndexIn(skinIndex_, n);
    // skins_ holds unique_ptrs, so this returns the Skin itself and not the address of a list
    // element.
    return i < 0 ? nullptr : skins_[i].get();
}
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    int i = IndexIn(animationIndex_, n);
    return i < 0 ? nullptr : &animations_[i];
}

}  // namespace eng
