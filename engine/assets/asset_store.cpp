#include "engine/assets/asset_store.h"

#include <algorithm>
#include <cctype>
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

AssetStore::Entry* AssetStore::Find(std::string_view path, AssetKind kind) const {
    if (auto n = names_.find(Key(kind, std::string(path))); n != names_.end()) {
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
    const std::string asked = Key(kind, std::string(path));
    // A name loaded before: no file system lookups (screens load their pictures every show).
    if (auto n = names_.find(asked); n != names_.end()) {
        if (auto it = entries_.find(n->second); it != entries_.end()) {
            Own(*it->second);
            return it->second.get();
        }
    }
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
            if (!image::Decode(bytes.data(), bytes.size(), e->pixels) || e->pixels.Empty())
                return fail("cannot be decoded: " + file);
            e->sprite = std::make_unique<Sprite>();
            e->sprite->name = e->name;
            e->sprite->region = {0, 0, static_cast<float>(e->pixels.width),
                                 static_cast<float>(e->pixels.height)};
            ReadSpriteMeta(*e);
            bySprite_[e->sprite.get()] = e.get();
            texturesPending_ = true;
            if (Renderer* r = CurrentRenderer()) MakeTexture(*e, *r);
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
            log::Warn("assets: picture '" + e.name + "' cannot be decoded again: " + e.file);
            return false;
        }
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
    Entry* e = nullptr;
    if (dot_ && sprite == dot_->sprite.get()) {
        e = dot_.get();
    } else if (auto it = bySprite_.find(sprite); it != bySprite_.end()) {
        e = it->second;
    }
    if (!e) return sprite->texture;  // not ours: whatever it carries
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
            if (e->sprite && !e->texture && !e->textureFailed) MakeTexture(*e, *r);
        }
        if (dot_ && !dot_->texture && !dot_->textureFailed) MakeTexture(*dot_, *r);
    }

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

}  // namespace eng
