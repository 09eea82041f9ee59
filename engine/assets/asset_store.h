#pragma once
// The game's read-only resources, loaded by path (an engine service).
//
//   auto& assets = engine.GetService<eng::AssetStore>();
//   const eng::Sprite* avatar = assets.LoadSprite("Avatars/3");          // data/Avatars/3.png
//   const eng::Sprite* tab = assets.LoadSprite("TabIcons/02_Hair.png");  // extension allowed
//   const std::string* list = assets.LoadText("Outfits/defaultItems");
//   std::optional<nlohmann::json> cfg = assets.LoadJson("RemoteConfig/RemoteConfigData");
//   eng::AudioClip* tap = assets.LoadAudioClip("Sounds/Tap");
//   auto req = assets.LoadAsync(eng::AssetKind::Sprite, "Avatars/5");    // done on a later frame
//
// Paths are relative to the data root, '/'-separated, with or without an extension. A path
// without one tries the kind's extensions in order (pictures: .png .jpg .jpeg; texts: .txt .json
// .bytes .csv, then the bare name; audio: .wav .ogg .mp3 .flac, though only WAV and Ogg Vorbis
// decode). A path with an extension that is not there tries the same stem with the kind's other
// extensions. If nothing matches, a match that differs only in letter case is taken with a
// warning (phones' file systems differ). Absolute paths and ".." are refused. Pictures are PNG or
// JPEG, decoded by content, so a JPEG named ".png" loads (image_codec.h has the size limits). A
// picture's 9-slice borders and pivot come from the baker's "<file>.meta" beside it. Every failure
// logs one line naming the path and returns null: nothing throws (a file that stays missing is
// logged on its first miss only). Files are bounded before they are read (kMaxFileBytes) and JSON
// goes through eng::ReadJson (include <nlohmann/json.hpp> to use LoadJson's result).
//
// Lifetime: loaded assets stay cached until released. Release(path) frees at once, so the
// caller must be sure nothing still draws or plays it. Assets loaded while a prefab that owns
// its assets builds are held by that instance instead (see PrefabRegistry) and freed a frame
// after its release, when no other holder is left. Textures are made through the DrawSystem's
// renderer when there is one (at load, or at the start of the first frame that has a renderer);
// decoding needs no renderer. With SetDecodeOnDraw (the game's way) a picture is decoded when
// first drawn instead, and atlas pictures (AddAtlas) always are.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace eng {

class AudioSystem;
class DrawSystem;
class AssetStore;

enum class AssetKind { Sprite, Text, Audio };

// One asynchronous load. Owned by the caller; destroying it before it is done cancels it.
class AssetRequest {
  public:
    ~AssetRequest();
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;

    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && error.empty(); }
    bool Failed() const { return done_ && !error.empty(); }

    AssetKind kind;
    std::string path;
    std::string error;               // set when the load failed
    const Sprite* sprite = nullptr;  // results, by kind
    const std::string* text = nullptr;
    AudioClip* clip = nullptr;

  private:
    friend class AssetStore;
    AssetRequest(AssetStore* store, AssetKind k, std::string p)
        : kind(k), path(std::move(p)), store_(store) {}
    AssetStore* store_;
    int64_t readyFrame_ = 0;
    bool done_ = false;
    std::function<void(AssetRequest&)> onDone_;
};

class AssetStore final : public Service {
  public:
    explicit AssetStore(Engine& engine);
    ~AssetStore() override;

    // Larger files are refused unread: none of ours comes near.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;

    // PELLAVINE_ASSETS_DIR when set, else the build's data folder (PV_DEFAULT_DATA_DIR).
    static std::string DefaultDataRoot();
    // The launcher sets this from --assets-dir. Cached assets stay as they are.
    void SetDataRoot(std::string dir);
    const std::string& DataRoot() const { return root_; }

    // Full file path of a resource, or empty when there is none (no log line).
    std::string Resolve(std::string_view path, AssetKind kind) const;
    // A name loaded before is known without asking the file system (nor the heap).
    bool Exists(std::string_view path, AssetKind kind) const;

    // --- loading now ---
    const Sprite* LoadSprite(std::string_view path);
    const std::string* LoadText(std::string_view path);
    std::optional<nlohmann::json> LoadJson(std::string_view path);  // parsed from the cached text
    AudioClip* LoadAudioClip(std::string_view path);

    // --- loading on a later frame (the next frame's start) ---
    std::unique_ptr<AssetRequest> LoadAsync(AssetKind kind, std::string_view path);
    // The store keeps the request; `done` runs on the later frame (also on failure).
    void LoadAsync(AssetKind kind, std::string_view path, std::function<void(AssetRequest&)> done);
    size_t PendingRequests() const { return pending_.size(); }

    // --- release ---
    // Drops the cache's own hold; frees the asset now unless a live prefab instance owns it.
    bool Release(std::string_view path, AssetKind kind);
    void ReleaseAll();  // everything, owners or not
    bool IsLoaded(std::string_view path, AssetKind kind) const;
    size_t LoadedCount() const { return entries_.size(); }

    // --- pictures ---
    // On: a picture loaded from now on reads only its header (size, limits) and is decoded when
    // first drawn (Image, particles, skeletons ask through PictureTexture / TextureFor), its CPU
    // copy freed once its texture exists. Off (the default): decoded at load. The game turns it
    // on; a picture that then fails to decode is logged once and draws nothing.
    void SetDecodeOnDraw(bool on) { decodeOnDraw_ = on; }
    bool IsDecodedOnDraw(const Sprite* sprite) const;  // one of ours, loaded with the above on
    // The texture of a sprite of this store, made now if it has to be; null for a sprite that is
    // not (or no longer) ours, without reading it.
    Texture* PictureTexture(const Sprite* sprite, Renderer& renderer);
    // Decoded pixels of a loaded sprite while it has no texture (tests, snapshots); else null.
    const Pixels* PixelsOf(const Sprite* sprite) const;
    // The sprite's texture for drawing with `renderer`, made on first use. Null if it cannot.
    Texture* TextureFor(const Sprite* sprite, Renderer& renderer);
    // A soft white round dot (64 px), for particles and plain shapes.
    const Sprite* DotSprite();
    // Frees every texture (call before the renderer goes); sprites keep working and get new
    // textures from the next renderer. DrawSystem::SetRenderer calls it through a release hook
    // before it destroys the old renderer.
    void DropTextures();

    // --- atlases: the doll's pictures, decoded when something draws them ---
    // Reads an atlas description (docs/skeleton-format.md, "Atlas") and makes a sprite for each
    // region without decoding anything; from then on LoadSprite of a region's name returns that
    // sprite (its size is known, its texture is null until it is drawn). Pictures asked for
    // (Want, a draw, Prefetch) are read alone from the atlas's pack, each its own small PNG,
    // decoded and copied onto a live page, a 2048 px texture of the pictures in use, so a doll
    // draws from one or two textures and decodes only what it wears. A pack that is missing or
    // of another size than described, and an entry out of the pack, of another size or corrupt,
    // are refused with one log line: those pictures draw nothing, as a missing picture does.
    // Adding the same description again does nothing. False (logged) when it is missing or
    // broken.
    static constexpr int kLivePageSide = 2048;
    bool AddAtlas(std::string_view path);
    // Marks an atlas sprite as used in this frame; one not on a live page yet is put there by the
    // next RealizeWanted (or DrawnTexture). Does nothing for other sprites.
    void Want(const Sprite* sprite);
    // Puts every wanted picture on a live page, each decoded from its pack entry.
    void RealizeWanted(Renderer& renderer);
    // What to draw `sprite` with now: an atlas sprite's live page (put there now if it has to
    // be, and counted as used); any other sprite's own texture.
    Texture* DrawnTexture(const Sprite* sprite, Renderer& renderer);
    // Asks for an atlas sprite at the next frame's start (the dress-up grid, a frame ahead).
    void Prefetch(const Sprite* sprite);
    // Takes off the live pages every atlas picture not drawn in the last frame or this one, nor
    // prefetched, and frees the live pages left empty or less than half used; frees the textures
    // of pictures decoded on draw that were not drawn then either. What is drawn again later is
    // decoded again. Returns how many pictures went.
    int ReleaseUnusedPictures();
    // Frees now the texture of one picture decoded when drawn (SetDecodeOnDraw), for a picture
    // drawn once into another and not again (the stage's still layers): it goes back to being
    // only a size and is decoded again if it is drawn again. False, and nothing done, for any
    // other sprite or one without a texture.
    bool ReleasePicture(const Sprite* sprite);
    bool IsResident(const Sprite* sprite) const;  // an atlas sprite on a live page now
    size_t LivePages() const { return live_.size(); }

    // What pictures cost now, and what decoding has cost since the store was made.
    struct PictureMemory {
        size_t textures = 0, textureBytes = 0;  // textures held now (4 bytes a pixel)
        size_t cpuCopies = 0, cpuBytes = 0;     // decoded pixels still held on the CPU
        size_t decodes = 0, decodedBytes = 0;   // pictures and pages decoded so far
    };
    PictureMemory Memory() const;

    // --- owners (used by PrefabRegistry) ---
    uint64_t NewOwner() { return ++lastOwner_; }
    void PushOwner(uint64_t owner) { owners_.push_back(owner); }
    void PopOwner() {
        if (!owners_.empty()) owners_.pop_back();
    }
    // The owner lets go of its assets; those left without owners go at the next frame's start.
    void ReleaseOwner(uint64_t owner);

  private:
    friend class AssetRequest;
    struct Entry {
        AssetKind kind;
        std::string file;              // resolved path
        std::string name;              // path as first asked
        std::vector<uint64_t> owners;  // 0: the cache itself
        // Pictures
        std::unique_ptr<Sprite> sprite;
        Pixels pixels;
        std::unique_ptr<Texture> texture;
        bool textureFailed = false;  // the renderer refused it; not retried until it changes
        bool deferred = false;       // decoded when first drawn (SetDecodeOnDraw)
        int64_t lastUse = -1;        // the last frame that asked for its texture
        // Texts
        std::string text;
        // Audio
        std::unique_ptr<AudioClip> clip;
    };
    struct Pack {          // the pictures of a built atlas, one PNG stream each: read one at a time
        std::string name;  // resource path of the pack file
        std::string file;  // resolved path
        uintmax_t bytes = 0;
    };
    struct LivePage;
    struct Region {
        Sprite* sprite = nullptr;  // its region moves to where it sits on its live page
        Pack* pack = nullptr;
        uint64_t at = 0, bytes = 0;    // its PNG in the pack: the kept part and a one-pixel ring
        int w = 0, h = 0;              // the kept part
        int offsetX = 0, offsetY = 0;  // where that part lies in the whole picture
        LivePage* live = nullptr;
        int64_t lastUse = -1;  // the last frame that drew it (or the one a prefetch wants it in)
        bool wanted = false;   // in wanted_
        bool failed = false;   // refused or undecodable: not tried again until the renderer changes
    };
    struct LivePage {
        std::unique_ptr<Texture> texture;
        std::vector<int> skyline;  // lowest free row of each column
        int placed = 0;
        int64_t usedArea = 0, allocatedArea = 0;
    };
    struct Atlas {
        std::string name;
        std::unique_ptr<Pack> pack;
        std::vector<std::unique_ptr<Sprite>> sprites;
        std::vector<std::unique_ptr<Region>> regions;
    };
    bool Place(Region& region, const Pixels& part, Renderer& r, int64_t pendingArea);
    LivePage* FindSpace(int w, int h, int& x, int& y);
    void Reclaim(int64_t pendingArea);
    void TakeOff(Region& region);
    void DropDecodedTexture(Entry& e, bool destroy);
    void DropLivePage(LivePage* page, bool destroy);
    Entry* Load(std::string_view path, AssetKind kind, std::string* error);
    Entry* Find(std::string_view path, AssetKind kind) const;
    void ReadSpriteMeta(Entry& e);
    void Own(Entry& e);
    void Free(const std::string& key);
    bool MakeTexture(Entry& e, Renderer& r);
    void ForgetTextures(bool destroy);  // destroy: the renderer still lives
    Renderer* CurrentRenderer() const;
    void FrameStart();
    void Complete(AssetRequest& r);
    void Forget(AssetRequest* r);
    static std::string Key(AssetKind kind, const std::string& file);
    // Key(kind, path) in a buffer kept for it: a look-up of a name asked before allocates
    // nothing. Valid until the next call.
    const std::string& AskedKey(AssetKind kind, std::string_view path) const;

    Engine& engine_;
    AudioSystem& audio_;
    DrawSystem& draw_;
    int hook_ = -1;
    int releaseHook_ = 0;  // DrawSystem renderer release hook
    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Sprite*, Entry*> bySprite_;
    std::unordered_map<std::string, std::string> names_;  // kind|path as asked -> entry key
    mutable std::string askedKey_;                        // AskedKey's buffer
    std::unordered_set<std::string> missingWarned_;
    Renderer* texRenderer_ = nullptr;  // renderer that made the textures now held
    bool texturesPending_ = false;     // sprites may be waiting for a texture
    std::unique_ptr<Entry> dot_;
    std::vector<std::unique_ptr<Atlas>> atlases_;
    std::unordered_map<std::string, Sprite*> regionByName_;  // resource path -> atlas sprite
    std::unordered_map<const Sprite*, Region*> regionOf_;
    std::vector<std::unique_ptr<LivePage>> live_;
    std::vector<Region*> wanted_;  // atlas pictures asked for and not on a live page yet
    std::string entryBytes_;       // one pack entry on its way to a live page
    size_t decodes_ = 0, decodedBytes_ = 0;
    bool decodeOnDraw_ = false;
    std::vector<AssetRequest*> pending_;
    std::vector<std::unique_ptr<AssetRequest>> ownedRequests_;
    std::vector<uint64_t> owners_;
    uint64_t lastOwner_ = 0;
    std::vector<std::string> freeLater_;
    std::vector<AssetRequest*>* scratch_ = nullptr;  // requests being completed now
    mutable std::vector<std::string> caseWarned_;
};

}  // namespace eng
