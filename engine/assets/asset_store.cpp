#include "engine/assets/asset_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"

#ifndef PV_DEFAULT_DATA_DIR
#define PV_DEFAULT_DATA_DIR "data"
#endif

namespace fs = std::filesystem;

namespace eng {

namespace {

const std::vector<std::string>& Extensions(AssetKind kind) {
    static const std::vector<std::string> sprite{".png", ".jpg", ".jpeg"};
    static const std::vector<std::string> text{".txt", ".json", ".bytes", ".csv"};
    static const std::vector<std::string> audio{".wav", ".ogg", ".mp3", ".flac"};
    switch (kind) {
        case AssetKind::Sprite:
            return sprite;
        case AssetKind::Text:
            return text;
        case AssetKind::Audio:
            return audio;
    }
    return sprite;
}

const char* KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite:
            return "picture";
        case AssetKind::Text:
            return "text";
        case AssetKind::Audio:
            return "sound";
    }
    return "asset";
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "a//b/./c" -> "a/b/c"; empty when the path is unsafe (absolute, "..", backslashes, NUL).
std::string Normalise(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return {};
    std::string out;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view seg = path.substr(i, j - i);
        if (seg == "..") return {};
        if (!seg.empty() && seg != ".") {
            if (!out.empty()) out += '/';
            out += seg;
        }
        i = j + 1;
    }
    return out;
}

// The extension of the last segment if it is one the store knows ("" otherwise).
std::string KnownExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = Lower(path.substr(dot));
    for (AssetKind k : {AssetKind::Sprite, AssetKind::Text, AssetKind::Audio}) {
        for (auto& e : Extensions(k)) {
            if (e == ext) return path.substr(dot);
        }
    }
    return {};
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Walks `rel` below `root` matching each segment without regard to letter case.
std::string FindIgnoringCase(const fs::path& root, const std::string& rel) {
    fs::path cur = root;
    size_t i = 0;
    while (i < rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        const std::string want = Lower(rel.substr(i, j - i));
        const bool last = j == rel.size();
        std::error_code ec;
        fs::path found;
        for (const auto& e : fs::directory_iterator(cur, ec)) {
            if (Lower(e.path().filename().string()) != want) continue;
            if (last ? e.is_regular_file(ec) : e.is_directory(ec)) {
                found = e.path();
                break;
            }
        }
        if (found.empty()) return {};
        cur = found;
        i = j + 1;
    }
    return cur.string();
}

bool ReadBytes(const std::string& file, std::string& out) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > AssetStore::kMaxFileBytes) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

constexpr int kLiveGap = 2;  // pixels between two pictures on a live page

// The cell a picture takes on a live page: its whole size and the gap around it.
int64_t CellArea(const Sprite& s) {
    return (static_cast<int64_t>(s.region.w) + 2 * kLiveGap) *
           (static_cast<int64_t>(s.region.h) + 2 * kLiveGap);
}

// The most a pack entry of a w x h picture may take: twice its raw rows (a PNG is never near that
// large) and room for the chunks around them. Anything larger is refused unread.
uint64_t MaxEntryBytes(int w, int h) {
    return 2 * (uint64_t{4} * (w + 2) + 1) * (h + 2) + (64u << 10);
}

// Texture wrappers whose renderer was destroyed before they were: the renderer freed what they
// wrap, so running their destructors would free it twice. Kept (a few bytes each) for the run.
std::vector<Texture*>& Orphans() {
    static auto* orphans = new std::vector<Texture*>();
    return *orphans;
}

}  // namespace

// --- AssetRequest ---

AssetRequest::~AssetRequest() {
    if (store_) store_->Forget(this);
}

// --- AssetStore ---

AssetStore::AssetStore(Engine& engine)
    // Made first so that they outlive the store: clips and textures are freed while the mixer
    // and the renderer still exist.
    : engine_(engine),
      audio_(engine.GetService<AudioSystem>()),
      draw_(engine.GetService<DrawSystem>()),
      root_(DefaultDataRoot()) {
    hook_ = engine_.AddPhaseHook(
        Phase::Input, [this] { FrameStart(); }, -100);
    releaseHook_ = draw_.AddRendererReleaseHook([this] { DropTextures(); });
}

AssetStore::~AssetStore() {
    engine_.RemovePhaseHook(hook_);
    draw_.RemoveRendererReleaseHook(releaseHook_);
    for (auto* r : pending_) r->store_ = nullptr;
    pending_.clear();
    ownedRequests_.clear();
    // Textures of a renderer that is already gone died with it: let go of them unfreed.
    if (texRenderer_ && texRenderer_ != CurrentRenderer()) ForgetTextures(/*destroy=*/false);
    for (auto& [k, e] : entries_) {
        if (e->clip) audio_.ForgetClip(e->clip.get());
    }
}

std::string AssetStore::DefaultDataRoot() {
    const char* env = std::getenv("PELLAVINE_ASSETS_DIR");
    if (env && *env) return env;
    return PV_DEFAULT_DATA_DIR;
}

void AssetStore::SetDataRoot(std::string dir) {
    root_ = dir.empty() ? DefaultDataRoot() : std::move(dir);
    names_.clear();  // names resolve against the new folder from now on
    missingWarned_.clear();
}

std::string AssetStore::Resolve(std::string_view path, AssetKind kind) const {
    const std::string rel = Normalise(path);
    if (rel.empty()) return {};
    const fs::path root(root_);
    std::vector<std::string> candidates;
    const std::string ext = KnownExtension(rel);
    const std::string stem = rel.substr(0, rel.size() - ext.size());
    if (!ext.empty()) candidates.push_back(rel);
    for (const auto& e : Extensions(kind)) {
        if (Lower(e) != Lower(ext)) candidates.push_back(stem + e);
    }
    if (kind == AssetKind::Text && ext.empty()) candidates.push_back(rel);
    for (const auto& c : candidates) {
        if (IsFile(root / c)) return (root / c).string();
    }
    for (const auto& c : candidates) {
        std::string found = FindIgnoringCase(root, c);
        if (found.empty()) continue;
        std::string said(path);
        if (std::find(caseWarned_.begin(), caseWarned_.end(), said) == caseWarned_.end()) {
            caseWarned_.push_back(said);
            log::Warn("assets: '" + said + "' found as '" + found + "' (letter case differs)");
        }
        return found;
    }
    return {};
}

std::string AssetStore::Key(AssetKind kind, const std::string& file) {
    return std::to_string(static_cast<int>(kind)) + "|" + file;
}

const std::string& AssetStore::AskedKey(AssetKind kind, std::string_view path) const {
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, static_cast<int>(kind)).ptr;
    askedKey_.assign(number, end).append("|").append(path);
    return askedKey_;
}

bool AssetStore::Exists(std::string_view path, AssetKind kind) const {
    if (names_.count(AskedKey(kind, path))) return true;
    return !Resolve(path, kind).empty();
}

AssetStore::Entry* AssetStore::Find(std::string_view path, AssetKind kind) const {
    if (auto n = names_.find(AskedKey(kind, path)); n != names_.end()) {
        auto it = entries_.find(n->second);
        if (it != entries_.end()) return it->second.get();
    }
    const std::string file = Resolve(path, kind);
    if (file.empty()) return nullptr;
    auto it = entries_.find(Key(kind, file));
    return it == entries_.end() ? nullptr : it->second.get();
}

void AssetStore::Own(Entry& e) {
    const uint64_t owner = owners_.empty() ? 0 : owners_.back();
    if (std::find(e.owners.begin(), e.owners.end(), owner) == e.owners.end())
        e.owners.push_back(owner);
}

AssetStore::Entry* AssetStore::Load(std::string_view path, AssetKind kind, std::string* error) {
    // A name loaded before: no file system lookups (screens load their pictures every show),
    // and no allocation (a sound played again and again).
    if (auto n = names_.find(AskedKey(kind, path)); n != names_.end()) {
        if (auto it = entries_.find(n->second); it != entries_.end()) {
            Own(*it->second);
            return it->second.get();
        }
    }
    const std::string asked = Key(kind, std::string(path));
    auto fail = [&](const std::string& why, bool once = false) -> Entry* {
        const std::string line =
            std::string("assets: ") + KindName(kind) + " '" + std::string(path) + "' " + why;
        // A missing file asked for every frame says so once, not sixty times a second.
        if (!once || missingWarned_.insert(asked).second) log::Warn(line);
        if (error) *error = line;
        return nullptr;
    };
    if (Normalise(path).empty()) return fail("refused: not a relative path inside the data folder");
    const std::string file = Resolve(path, kind);
    if (file.empty()) return fail("is missing (not under " + root_ + ")", true);
    const std::string key = Key(kind, file);
    if (auto it = entries_.find(key); it != entries_.end()) {
        names_[asked] = key;
        Own(*it->second);
        return it->second.get();
    }
    std::string bytes;
    if (std::error_code ec; fs::file_size(file, ec) > kMaxFileBytes && !ec)
        return fail("is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB: " + file);
    if (!ReadBytes(file, bytes)) return fail("cannot be read: " + file);

    auto e = std::make_unique<Entry>();
    e->kind = kind;
    e->file = file;
    e->name = std::string(path);
    switch (kind) {
        case AssetKind::Sprite: {
            int w = 0, h = 0;
            if (decodeOnDraw_) {
                // Only the header now: the size, and the same limits the decoder holds to.
                image::Header head;
                std::string why;
                if (!image::ReadHeader(bytes.data(), bytes.size(), head, &why))
                    return fail("cannot be decoded (" + why + "): " + file);
                if (head.width <= 0 || head.height <= 0 || head.width > image::kMaxSide ||
                    head.height > image::kMaxSide ||
                    int64_t{head.width} * head.height > image::kMaxPixels)
                    return fail("is too large to decode: " + file);
                w = head.width;
                h = head.height;
                e->deferred = true;
            } else {
                if (!image::Decode(bytes.data(), bytes.size(), e->pixels) || e->pixels.Empty())
                    return fail("cannot be decoded: " + file);
                ++decodes_;
                decodedBytes_ += e->pixels.rgba.size();
                w = e->pixels.width;
                h = e->pixels.height;
            }
            e->sprite = std::make_unique<Sprite>();
            e->sprite->name = e->name;
            e->sprite->region = {0, 0, static_cast<float>(w), static_cast<float>(h)};
            ReadSpriteMeta(*e);
            bySprite_[e->sprite.get()] = e.get();
            if (!e->deferred) {
                texturesPending_ = true;
                if (Renderer* r = CurrentRenderer()) MakeTexture(*e, *r);
            }
            break;
        }
        case AssetKind::Text:
            if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
            e->text = std::move(bytes);
            break;
        case AssetKind::Audio:
            e->clip = audio_.DecodeClip(e->name, std::move(bytes));
            if (!e->clip) return fail("cannot be decoded: " + file);
            break;
    }
    Own(*e);
    Entry* raw = e.get();
    entries_.emplace(key, std::move(e));
    names_[asked] = key;
    missingWarned_.erase(asked);
    return raw;
}

// "<picture>.meta", written by the baker: 9-slice borders and pivot.
void AssetStore::ReadSpriteMeta(Entry& e) {
    std::string text;
    if (!ReadBytes(e.file + ".meta", text)) return;
    std::string why;
    std::optional<nlohmann::json> doc =
        ReadJson(text, e.file + ".meta", {.maxBytes = 1u << 16, .maxDepth = 4}, &why, true);
    try {
        if (!doc) throw std::runtime_error(why);
        const nlohmann::json& j = *doc;
        if (j.contains("border")) {
            for (int i = 0; i < 4; ++i) e.sprite->border[i] = j["border"].at(i).get<float>();
        }
        if (j.contains("pivot")) {
            e.sprite->pivot = {j["pivot"].at(0).get<float>(), j["pivot"].at(1).get<float>()};
        }
    } catch (const std::exception& ex) {
        log::Warn("assets: settings of picture '" + e.name + "' are broken (" + ex.what() +
                  "); using none");
        e.sprite->pivot = {0.5f, 0.5f};
        for (float& b : e.sprite->border) b = 0;
    }
}

const Sprite* AssetStore::LoadSprite(std::string_view path) {
    if (!regionByName_.empty()) {
        std::string rel = Normalise(path);
        rel.resize(rel.size() - KnownExtension(rel).size());
        if (auto it = regionByName_.find(rel); it != regionByName_.end()) return it->second;
    }
    Entry* e = Load(path, AssetKind::Sprite, nullptr);
    return e ? e->sprite.get() : nullptr;
}

const std::string* AssetStore::LoadText(std::string_view path) {
    Entry* e = Load(path, AssetKind::Text, nullptr);
    return e ? &e->text : nullptr;
}

std::optional<nlohmann::json> AssetStore::LoadJson(std::string_view path) {
    const std::string* text = LoadText(path);
    if (!text) return std::nullopt;
    std::string why;
    std::optional<nlohmann::json> doc = ReadJson(*text, path, {}, &why, /*quiet=*/true);
    if (!doc) log::Warn("assets: '" + std::string(path) + "' is not valid JSON: " + why);
    return doc;
}

AudioClip* AssetStore::LoadAudioClip(std::string_view path) {
    Entry* e = Load(path, AssetKind::Audio, nullptr);
    return e ? e->clip.get() : nullptr;
}

bool AssetStore::IsLoaded(std::string_view path, AssetKind kind) const {
    return Find(path, kind) != nullptr;
}

// --- release ---

void AssetStore::Free(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Entry& e = *it->second;
    if (e.sprite) bySprite_.erase(e.sprite.get());
    if (e.clip) audio_.ForgetClip(e.clip.get());
    std::erase_if(names_, [&](const auto& n) { return n.second == key; });
    entries_.erase(it);
}

bool AssetStore::Release(std::string_view path, AssetKind kind) {
    Entry* e = Find(path, kind);
    if (!e) return false;
    std::erase(e->owners, uint64_t{0});
    if (e->owners.empty()) Free(Key(kind, e->file));
    return true;
}

void AssetStore::ReleaseAll() {
    std::vector<std::string> keys;
    for (auto& [k, e] : entries_) keys.push_back(k);
    for (auto& k : keys) Free(k);
    freeLater_.clear();
    const bool destroy = texRenderer_ == nullptr || texRenderer_ == CurrentRenderer();
    while (!live_.empty()) DropLivePage(live_.back().get(), destroy);
}

void AssetStore::ReleaseOwner(uint64_t owner) {
    if (owner == 0) return;
    for (auto& [k, e] : entries_) {
        if (std::erase(e->owners, owner) > 0 && e->owners.empty()) freeLater_.push_back(k);
    }
}

// --- pictures ---

Renderer* AssetStore::CurrentRenderer() const {
    return draw_.GetRenderer();
}

bool AssetStore::MakeTexture(Entry& e, Renderer& r) {
    if (e.texture) return true;
    if (e.pixels.Empty()) {  // dropped with an earlier texture: decode again
        std::string bytes;
        if (!ReadBytes(e.file, bytes) || !image::Decode(bytes.data(), bytes.size(), e.pixels)) {
            // Not tried again until the renderer changes: one line, not one a frame.
            e.textureFailed = true;
            log::Warn("assets: picture '" + e.name + "' cannot be decoded: " + e.file);
            return false;
        }
        ++decodes_;
        decodedBytes_ += e.pixels.rgba.size();
    }
    e.texture = r.CreateTexture(e.pixels);
    if (!e.texture) {
        // Not tried again until the renderer changes: one line, not one a frame.
        e.textureFailed = true;
        log::Warn("assets: no texture for picture '" + e.name + "'");
        return false;
    }
    e.sprite->texture = e.texture.get();
    if (&e != dot_.get()) e.pixels = Pixels{};  // the texture holds them now
    texRenderer_ = &r;
    return true;
}

void AssetStore::ForgetTextures(bool destroy) {
    auto forget = [&](Entry& e) {
        e.textureFailed = false;
        if (!e.texture) return;
        if (destroy)
            e.texture.reset();
        else
            Orphans().push_back(e.texture.release());
        e.sprite->texture = nullptr;
    };
    for (auto& [k, e] : entries_) forget(*e);
    if (dot_) forget(*dot_);
    while (!live_.empty()) DropLivePage(live_.back().get(), destroy);
    for (auto& a : atlases_) {
        for (auto& g : a->regions) g->failed = g->pack == nullptr;  // no pack: nothing to retry
    }
    texRenderer_ = nullptr;
    texturesPending_ = true;
}

void AssetStore::DropTextures() {
    // Only textures of the live renderer can be freed; any others died with theirs.
    ForgetTextures(/*destroy=*/texRenderer_ == nullptr || texRenderer_ == CurrentRenderer());
}

const Pixels* AssetStore::PixelsOf(const Sprite* sprite) const {
    if (dot_ && sprite == dot_->sprite.get()) return &dot_->pixels;
    auto it = bySprite_.find(sprite);
    if (it == bySprite_.end() || it->second->pixels.Empty()) return nullptr;
    return &it->second->pixels;
}

Texture* AssetStore::TextureFor(const Sprite* sprite, Renderer& renderer) {
    if (!sprite) return nullptr;
    if (regionOf_.count(sprite)) return DrawnTexture(sprite, renderer);
    Entry* e = nullptr;
    if (dot_ && sprite == dot_->sprite.get()) {
        e = dot_.get();
    } else if (auto it = bySprite_.find(sprite); it != bySprite_.end()) {
        e = it->second;
    }
    if (!e) return sprite->texture;  // not ours: whatever it carries
    e->lastUse = std::max(e->lastUse, engine_.GetTime().frameCount);
    if (texRenderer_ && texRenderer_ != &renderer) {
        // The scene drawer's renderer changed (its old one is gone, and its textures with it),
        // or someone draws with another renderer while the current one lives.
        ForgetTextures(/*destroy=*/texRenderer_ == CurrentRenderer());
    }
    if (e->textureFailed) return nullptr;
    if (!MakeTexture(*e, renderer)) return nullptr;
    return e->texture.get();
}

const Sprite* AssetStore::DotSprite() {
    if (dot_) return dot_->sprite.get();
    constexpr int kSize = 64;
    dot_ = std::make_unique<Entry>();
    dot_->kind = AssetKind::Sprite;
    dot_->name = "<dot>";
    Pixels& p = dot_->pixels;
    p.width = p.height = kSize;
    p.rgba.assign(kSize * kSize * 4, 255);
    const float c = kSize * 0.5f, radius = c - 1.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // 1.5 px of soft edge, so small dots stay round when scaled down
            const float a = std::clamp((radius - d) / 1.5f, 0.0f, 1.0f);
            p.rgba[(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    dot_->sprite = std::make_unique<Sprite>();
    dot_->sprite->name = dot_->name;
    dot_->sprite->region = {0, 0, kSize, kSize};
    if (Renderer* r = CurrentRenderer()) MakeTexture(*dot_, *r);
    return dot_->sprite.get();
}

// --- frame start: frees, textures, requests ---

void AssetStore::FrameStart() {
    // Assets whose last prefab instance went in an earlier frame (that instance has been
    // destroyed by now, so nothing draws them).
    if (!freeLater_.empty()) {
        auto keys = std::move(freeLater_);
        freeLater_.clear();
        for (auto& k : keys) {
            auto it = entries_.find(k);
            if (it != entries_.end() && it->second->owners.empty()) Free(k);
        }
    }
    Renderer* r = CurrentRenderer();
    // The renderer was replaced: its textures were destroyed with it.
    if (texRenderer_ && r != texRenderer_) ForgetTextures(/*destroy=*/false);
    if (r && texturesPending_) {
        texturesPending_ = false;
        for (auto& [k, e] : entries_) {
            if (e->sprite && !e->deferred && !e->texture && !e->textureFailed) MakeTexture(*e, *r);
        }
        if (dot_ && !dot_->texture && !dot_->textureFailed) MakeTexture(*dot_, *r);
    }
    if (r && !wanted_.empty()) RealizeWanted(*r);  // prefetched a frame ago

    const int64_t frame = engine_.GetTime().frameCount;
    std::vector<AssetRequest*> ready;
    for (auto* q : pending_) {
        if (!q->done_ && q->readyFrame_ <= frame) ready.push_back(q);
    }
    for (size_t i = 0; i < ready.size(); ++i) {
        AssetRequest* q = ready[i];
        if (!q) continue;  // cancelled by an earlier completion
        std::erase(pending_, q);
        q->store_ = nullptr;  // done: nothing left to cancel
        scratch_ = &ready;
        Complete(*q);
        scratch_ = nullptr;
    }
}

void AssetStore::Complete(AssetRequest& q) {
    std::string error;
    Entry* e = Load(q.path, q.kind, &error);
    q.done_ = true;
    if (!e) {
        q.error = error.empty() ? "load failed" : error;
    } else {
        q.sprite = e->sprite.get();
        q.text = e->kind == AssetKind::Text ? &e->text : nullptr;
        q.clip = e->clip.get();
    }
    if (q.onDone_) {
        auto done = std::move(q.onDone_);
        try {
            done(q);
        } catch (const std::exception& ex) {
            log::Error("assets: completion of '" + q.path + "' failed: " + ex.what());
        }
        // Store-owned: finished with it.
        auto it = std::find_if(ownedRequests_.begin(), ownedRequests_.end(),
                               [&](const auto& p) { return p.get() == &q; });
        if (it != ownedRequests_.end()) ownedRequests_.erase(it);
    }
}

void AssetStore::Forget(AssetRequest* r) {
    std::erase(pending_, r);
    if (scratch_) {
        for (auto*& q : *scratch_) {
            if (q == r) q = nullptr;
        }
    }
}

std::unique_ptr<AssetRequest> AssetStore::LoadAsync(AssetKind kind, std::string_view path) {
    std::unique_ptr<AssetRequest> r(new AssetRequest(this, kind, std::string(path)));
    r->readyFrame_ = engine_.GetTime().frameCount + 1;
    pending_.push_back(r.get());
    return r;
}

void AssetStore::LoadAsync(AssetKind kind, std::string_view path,
                           std::function<void(AssetRequest&)> done) {
    auto r = LoadAsync(kind, path);
    r->onDone_ = done ? std::move(done) : [](AssetRequest&) {};
    ownedRequests_.push_back(std::move(r));
}

// --- atlases ---

bool AssetStore::AddAtlas(std::string_view path) {
    for (const auto& a : atlases_) {
        if (a->name == path) return true;
    }
    const std::string file = Resolve(path, AssetKind::Text);
    auto refuse = [&](const std::string& why) {
        log::Warn("assets: atlas '" + std::string(path) + "' " + why + "; its pictures load alone");
        return false;
    };
    if (file.empty()) return refuse("is missing (not under " + root_ + ")");
    std::string text;
    constexpr uintmax_t kMaxAtlasBytes = 4u << 20;
    std::error_code ec;
    if (fs::file_size(file, ec) > kMaxAtlasBytes || ec) return refuse("is unreadable or too large");
    if (!ReadBytes(file, text)) return refuse("cannot be read");
    std::string why;
    std::optional<nlohmann::json> doc =
        ReadJson(text, file, {.maxBytes = kMaxAtlasBytes, .maxDepth = 8}, &why, true);
    if (!doc || !doc->is_object()) return refuse("is not a JSON object (" + why + ")");
    auto atlas = std::make_unique<Atlas>();
    atlas->name = std::string(path);
    auto whole = [](const nlohmann::json& j, const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        const auto v = it->get<int64_t>();
        if (v < 0 || v > image::kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    const nlohmann::json& pj = (*doc)["pack"];
    auto pack = std::make_unique<Pack>();
    if (pj.is_object() && pj.contains("file") && pj["file"].is_string())
        pack->name = pj["file"].get<std::string>();
    auto bytes = pj.is_object() ? pj.find("bytes") : pj.end();
    if (pack->name.empty() || bytes == pj.end() || !bytes->is_number_unsigned())
        return refuse("has no pack file and size");
    const std::string packRel = Normalise(pack->name);
    pack->file = packRel.empty() ? std::string() : (fs::path(root_) / packRel).string();
    pack->bytes = bytes->get<uint64_t>();
    const uintmax_t onDisk = pack->file.empty() ? 0 : fs::file_size(pack->file, ec);
    if (pack->file.empty() || ec) {
        log::Warn("assets: atlas pack '" + pack->name + "' is missing: its pictures are missing");
        pack.reset();
    } else if (onDisk != pack->bytes) {
        log::Warn("assets: atlas pack '" + pack->name + "' is " + std::to_string(onDisk) +
                  " bytes, not the " + std::to_string(pack->bytes) +
                  " its atlas says: its pictures are missing");
        pack.reset();
    }
    const nlohmann::json& regions = (*doc)["regions"];
    if (!regions.is_object()) return refuse("has no regions");
    auto entry = [](const nlohmann::json& j, const char* key, uint64_t& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_unsigned()) return false;
        out = it->get<uint64_t>();
        return true;
    };
    int skipped = 0;
    for (const auto& [name, rj] : regions.items()) {
        int w = 0, h = 0, ox = 0, oy = 0, fw = 0, fh = 0;
        uint64_t at = 0, size = 0;
        const bool ok = rj.is_object() && entry(rj, "at", at) && entry(rj, "bytes", size) &&
                        whole(rj, "w", w) && whole(rj, "h", h) && whole(rj, "offsetX", ox) &&
                        whole(rj, "offsetY", oy) && whole(rj, "width", fw) &&
                        whole(rj, "height", fh) && w > 0 && h > 0 && ox + w <= fw && oy + h <= fh &&
                        fw + 2 * kLiveGap <= kLivePageSide && fh + 2 * kLiveGap <= kLivePageSide &&
                        size > 0 && size <= MaxEntryBytes(w, h) && (!pack || at <= pack->bytes) &&
                        (!pack || size <= pack->bytes - at);
        const std::string rel = Normalise(name);
        if (!ok || rel.empty()) {
            ++skipped;
            continue;
        }
        auto sprite = std::make_unique<Sprite>();
        sprite->name = rel;
        // The whole picture's size: on a live page it keeps its untrimmed place (see Place).
        sprite->region = {0, 0, static_cast<float>(fw), static_cast<float>(fh)};
        auto region = std::make_unique<Region>();
        region->sprite = sprite.get();
        region->pack = pack.get();
        region->at = at;
        region->bytes = size;
        region->w = w;
        region->h = h;
        region->offsetX = ox;
        region->offsetY = oy;
        region->failed = !pack;
        regionOf_[sprite.get()] = region.get();
        regionByName_[rel] = sprite.get();
        atlas->sprites.push_back(std::move(sprite));
        atlas->regions.push_back(std::move(region));
    }
    atlas->pack = std::move(pack);
    if (skipped > 0) {
        log::Warn("assets: atlas '" + atlas->name + "': " + std::to_string(skipped) +
                  " region(s) out of the pack, larger than a live page or without a size, "
                  "skipped");
    }
    atlases_.push_back(std::move(atlas));
    return true;
}

void AssetStore::Want(const Sprite* sprite) {
    auto it = regionOf_.find(sprite);
    if (it == regionOf_.end()) return;
    Region& region = *it->second;
    region.lastUse = std::max(region.lastUse, engine_.GetTime().frameCount);
    if (!region.live && !region.wanted && !region.failed) {
        region.wanted = true;
        wanted_.push_back(&region);
    }
}

Texture* AssetStore::PictureTexture(const Sprite* sprite, Renderer& renderer) {
    auto it = bySprite_.find(sprite);
    if (it == bySprite_.end()) return nullptr;
    Entry& e = *it->second;
    if (e.texture && texRenderer_ == &renderer) {
        e.lastUse = std::max(e.lastUse, engine_.GetTime().frameCount);
        return e.texture.get();
    }
    return TextureFor(sprite, renderer);
}

bool AssetStore::IsDecodedOnDraw(const Sprite* sprite) const {
    auto it = bySprite_.find(sprite);
    return it != bySprite_.end() && it->second->deferred;
}

Texture* AssetStore::DrawnTexture(const Sprite* sprite, Renderer& renderer) {
    auto it = regionOf_.find(sprite);
    if (it == regionOf_.end()) {
        if (sprite->texture) return sprite->texture;
        return PictureTexture(sprite, renderer);
    }
    Region& region = *it->second;
    region.lastUse = std::max(region.lastUse, engine_.GetTime().frameCount);
    if (region.live && texRenderer_ == &renderer) return region.live->texture.get();
    Want(sprite);
    RealizeWanted(renderer);
    return region.live ? region.live->texture.get() : nullptr;
}

void AssetStore::Prefetch(const Sprite* sprite) {
    Want(sprite);
    // Wanted next frame too: not released before it is drawn.
    if (auto it = regionOf_.find(sprite); it != regionOf_.end())
        it->second->lastUse = std::max(it->second->lastUse, engine_.GetTime().frameCount + 1);
}

void AssetStore::RealizeWanted(Renderer& r) {
    if (wanted_.empty()) return;
    if (texRenderer_ && texRenderer_ != &r) {
        // Drawn with another renderer than the one that made the live pages: start again.
        ForgetTextures(/*destroy=*/texRenderer_ == CurrentRenderer());
        for (auto& a : atlases_) {
            for (auto& g : a->regions) {
                if (g->lastUse >= engine_.GetTime().frameCount && !g->wanted) {
                    g->wanted = true;
                    wanted_.push_back(g.get());
                }
            }
        }
    }
    // Each wanted picture is read alone from its pack and decoded straight into the cell it
    // fills on a live page. A live page that goes on the way puts its pictures of this frame
    // back in the queue: one more round places them.
    std::ifstream in;
    const Pack* open = nullptr;
    for (int round = 0; round < 2 && !wanted_.empty(); ++round) {
        std::vector<Region*> todo;
        todo.swap(wanted_);
        // The cells this round still has to place: a live page that has room for them once its
        // unused pictures are off is packed again rather than joined by a second one.
        int64_t pending = 0;
        for (const Region* g : todo) {
            if (!g->live && !g->failed) pending += CellArea(*g->sprite);
        }
        for (Region* g : todo) {
            Region& region = *g;
            region.wanted = false;
            if (region.live || region.failed) continue;
            const int64_t cellArea = CellArea(*region.sprite);
            auto refuse = [&](const std::string& why) {
                // Not tried again until the renderer changes: one line, not one a frame.
                region.failed = true;
                log::Warn("assets: atlas picture '" + region.sprite->name + "' " + why +
                          ": it is missing");
            };
            if (open != region.pack) {
                in.close();
                in.clear();
                in.open(region.pack->file, std::ios::binary);
                open = region.pack;
            }
            entryBytes_.resize(region.bytes);
            in.seekg(static_cast<std::streamoff>(region.at));
            in.read(entryBytes_.data(), static_cast<std::streamsize>(region.bytes));
            image::Header head;
            std::string why;
            Pixels cell;
            if (!in) {
                in.clear();
                refuse("cannot be read from " + region.pack->file);
            } else if (!image::ReadHeader(entryBytes_.data(), entryBytes_.size(), head, &why)) {
                refuse("is not a picture (" + why + ")");
            } else if (head.width != region.w + 2 || head.height != region.h + 2) {
                refuse("is " + std::to_string(head.width) + "x" + std::to_string(head.height) +
                       ", not the " + std::to_string(region.w + 2) + "x" +
                       std::to_string(region.h + 2) + " its atlas says");
            } else if (!image::Decode(entryBytes_.data(), entryBytes_.size(), cell,
                                      kLivePageSide)) {
                refuse("cannot be decoded");
            } else {
                ++decodes_;
                decodedBytes_ += cell.rgba.size();
                Place(region, cell, r, pending);
            }
            pending -= cellArea;
        }
    }
}

AssetStore::LivePage* AssetStore::FindSpace(int w, int h, int& outX, int& outY) {
    for (auto& lp : live_) {
        const std::vector<int>& top = lp->skyline;
        int x0 = -1, y0 = kLivePageSide;
        for (int x = 0; x + w <= kLivePageSide; ++x) {
            if (x > 0 && top[x] == top[x - 1]) continue;  // only where a step begins
            int y = 0;
            for (int i = x; i < x + w && y < y0; ++i) y = std::max(y, top[i]);
            if (y + h <= kLivePageSide && y < y0) {
                y0 = y;
                x0 = x;
            }
        }
        if (x0 < 0) continue;
        outX = x0;
        outY = y0;
        return lp.get();
    }
    return nullptr;
}

// Before a new live page is made: what no doll asked for in this frame comes off, and live
// pages left empty or mostly holes go; pictures of this frame on them are asked for again. So
// does a page whose pictures still in use and the `pendingArea` still to come fit on one page
// with room to spare: an outfit changed at once (the loading screen's doll dressed for home)
// ends on one page packed again, not on the old page and a second one.
void AssetStore::Reclaim(int64_t pendingArea) {
    const int64_t frame = engine_.GetTime().frameCount;
    for (auto& a : atlases_) {
        for (auto& g : a->regions) {
            if (g->live && g->lastUse < frame) TakeOff(*g);
        }
    }
    constexpr int64_t kRepackArea = int64_t{kLivePageSide} * kLivePageSide * 3 / 4;
    for (size_t i = live_.size(); i-- > 0;) {
        LivePage* p = live_[i].get();
        if (p->placed == 0 || p->usedArea * 2 < p->allocatedArea ||
            p->usedArea + pendingArea <= kRepackArea)
            DropLivePage(p, true);
    }
}

// The picture keeps the place of its whole, untrimmed self on the live page (transparent where
// it was trimmed), and its drawn part the ring of pixels around it that its pack entry holds
// (transparent, or its own edge repeated). So it is drawn with the very rect and sampling it
// had as a picture alone.
bool AssetStore::Place(Region& region, const Pixels& part, Renderer& r, int64_t pendingArea) {
    Sprite& sprite = *region.sprite;
    const int fw = static_cast<int>(sprite.region.w), fh = static_cast<int>(sprite.region.h);
    const int w = fw + 2 * kLiveGap, h = fh + 2 * kLiveGap;  // the cell it takes
    if (w > kLivePageSide || h > kLivePageSide) return false;
    int cellX = 0, cellY = 0;
    LivePage* target = FindSpace(w, h, cellX, cellY);
    if (!target) {
        Reclaim(pendingArea);
        target = FindSpace(w, h, cellX, cellY);
    }
    if (!target) {  // a new live page
        auto lp = std::make_unique<LivePage>();
        lp->texture = r.CreateClearTexture(kLivePageSide, kLivePageSide);
        if (!lp->texture) {
            log::Warn("assets: no texture for a page of the doll's pictures");
            return false;
        }
        lp->skyline.assign(kLivePageSide, 0);
        live_.push_back(std::move(lp));
        texRenderer_ = &r;
        target = FindSpace(w, h, cellX, cellY);
        if (!target) return false;
    }
    const int picX = cellX + kLiveGap, picY = cellY + kLiveGap;
    if (!r.UpdateTextureRect(*target->texture, picX + region.offsetX - 1, picY + region.offsetY - 1,
                             part)) {
        log::Warn("assets: the renderer cannot take the doll's picture '" + sprite.name + "'");
        return false;
    }
    for (int i = cellX; i < cellX + w; ++i) target->skyline[i] = cellY + h;
    region.live = target;
    sprite.region.x = static_cast<float>(picX);
    sprite.region.y = static_cast<float>(picY);
    sprite.texture = target->texture.get();
    ++target->placed;
    target->usedArea += static_cast<int64_t>(w) * h;
    target->allocatedArea += static_cast<int64_t>(w) * h;
    return true;
}

void AssetStore::TakeOff(Region& region) {
    if (!region.live) return;
    const Rect& whole = region.sprite->region;
    --region.live->placed;
    region.live->usedArea -=
        static_cast<int64_t>(whole.w + 2 * kLiveGap) * (whole.h + 2 * kLiveGap);
    region.live = nullptr;
    region.sprite->texture = nullptr;
}

void AssetStore::DropLivePage(LivePage* page, bool destroy) {
    const int64_t frame = engine_.GetTime().frameCount;
    for (auto& a : atlases_) {
        for (auto& g : a->regions) {
            if (g->live != page) continue;
            TakeOff(*g);
            if (g->lastUse >= frame && !g->wanted && !g->failed) {  // still asked for
                g->wanted = true;
                wanted_.push_back(g.get());
            }
        }
    }
    auto it =
        std::find_if(live_.begin(), live_.end(), [page](const auto& p) { return p.get() == page; });
    if (it == live_.end()) return;
    if (!destroy && (*it)->texture) Orphans().push_back((*it)->texture.release());
    live_.erase(it);
}

int AssetStore::ReleaseUnusedPictures() {
    const bool destroy = texRenderer_ == nullptr || texRenderer_ == CurrentRenderer();
    const int64_t frame = engine_.GetTime().frameCount;
    int freed = 0;
    for (auto& a : atlases_) {
        for (auto& g : a->regions) {
            if (g->live && g->lastUse < frame - 1) {
                TakeOff(*g);
                ++freed;
            }
        }
    }
    // Pictures decoded on draw that nothing drew lately go back to being only a size.
    for (auto& [k, e] : entries_) {
        if (!e->deferred || !e->texture || e->lastUse >= frame - 1) continue;
        DropDecodedTexture(*e, destroy);
        ++freed;
    }
    // A live page mostly of holes goes whole; what is still drawn on it comes back on the next
    // draw, packed tight again.
    for (size_t i = live_.size(); i-- > 0;) {
        LivePage* p = live_[i].get();
        if (p->placed == 0 || p->usedArea * 2 < p->allocatedArea) DropLivePage(p, destroy);
    }
    return freed;
}

bool AssetStore::ReleasePicture(const Sprite* sprite) {
    auto it = bySprite_.find(sprite);
    if (it == bySprite_.end()) return false;
    Entry& e = *it->second;
    if (!e.deferred || !e.texture) return false;
    DropDecodedTexture(e, texRenderer_ == nullptr || texRenderer_ == CurrentRenderer());
    return true;
}

// A picture decoded on draw goes back to being only a size; `destroy`: its renderer is the
// current one (else the texture waits among the orphans for its own renderer to go).
void AssetStore::DropDecodedTexture(Entry& e, bool destroy) {
    if (destroy)
        e.texture.reset();
    else
        Orphans().push_back(e.texture.release());
    e.sprite->texture = nullptr;
}

bool AssetStore::IsResident(const Sprite* sprite) const {
    auto it = regionOf_.find(sprite);
    return it != regionOf_.end() && it->second->live != nullptr;
}

AssetStore::PictureMemory AssetStore::Memory() const {
    PictureMemory m;
    auto count = [&m](const Texture* t, const Pixels& px) {
        if (t) {
            ++m.textures;
            m.textureBytes += static_cast<size_t>(t->width) * t->height * 4;
        }
        if (!px.rgba.empty()) {
            ++m.cpuCopies;
            m.cpuBytes += px.rgba.size();
        }
    };
    for (const auto& [k, e] : entries_) {
        if (e->sprite) count(e->texture.get(), e->pixels);
    }
    if (dot_) count(dot_->texture.get(), dot_->pixels);
    for (const auto& l : live_) count(l->texture.get(), Pixels{});
    m.decodes = decodes_;
    m.decodedBytes = decodedBytes_;
    return m;
}

}  // namespace eng
