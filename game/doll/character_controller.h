#pragma once
// The doll's outfit: one skin name per outfit slot (slot i is category number i + 1, "default"
// for an empty slot), rebuilt into one skeleton skin with skin and hair colours, with the rules
// for which garments exclude each other.
//
//   slot 0      pose skin, rewritten by every rebuild ("01_Pose/01", or "01_Pose/02" for the
//               dresses of listPoseException)
//   slots 1-16  categories 2 to 17 (slot 2, hair colour, plays no part in the colours)
//   slot 17     "18_SkinColor/<item>"        slot 18  "19_HairUpColor/<03_HairColor item>"
//   slot 19     "20_HairDownColor/<03_HairColor item>"
//   slots 20-29 only in random outfits, always "default"
//
// The outfit string is the slots joined by ",". Operations that screens call never throw: a
// failure ends the operation and leaves the doll as it was.
//
// Usage:
//   auto* doll = obj->AddComponent<CharacterController>();   // next to an eng::SkeletonAnimation
//   doll->isGetDataMain = true;                               // the player's doll
//   doll->ChangeItem(*CategoryController::GetItemData("07_Dress", "Ballgown01"));
//   doll->SaveDataMain();
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/doll/character_animation.h"
#include "game/doll/effect_character.h"
#include "game/doll/item_data.h"

namespace pellavine {

class CharacterEffect;

class CharacterController : public eng::Component {
  public:
    // Category numbers by name; outfit slot = number - 1.
    static constexpr int POSE = 1, HAIR = 2, HAIR_COLOR = 3, EYE_BROW = 4, EYES = 5, MOUTH = 6,
                         DRESS = 7, TSHIRT = 8, JACKET = 9, SKIRT = 10, PANT = 11, SOCK = 12,
                         SHOE = 13, HEAD_ACC = 14, GLASSES = 15, BAG = 16, BACK = 17, SKIN = 18,
                         HAIR_UP = 19, HAIR_DOWN = 20;
    static constexpr int kOutfitSlots = 20;        // what every outfit is padded to
    static constexpr int kRandomOutfitSlots = 30;  // random outfits carry ten spare slots
    static constexpr int kMinOutfitSlots = 7;      // the rebuild reads the dress in slot 6
    static constexpr int kHairColorDraws = 64;     // bound on the random hair-colour redraws
    static constexpr const char* kDefault = "default";
    static constexpr const char* kHairUpDefault = "19_HairUpColor/00_L";
    static constexpr const char* kHairDownDefault = "20_HairDownColor/00_R";

    // Our dresses that need the second body pose (wide skirts).
    static std::vector<std::string> DefaultPoseExceptions();
    // Skeleton slots that each colour goes to; slots the rig lacks are skipped.
    static const std::vector<std::string>& HairUpSlots();
    static const std::vector<std::string>& HairDownSlots();
    static const std::vector<std::string>& SkinBaseSlots();
    static const std::vector<std::string>& SkinShadeSlots();

    // --- set by the builder ---
    std::vector<std::string> combinedSkins;  // the outfit
    std::vector<std::string> listPoseException = DefaultPoseExceptions();
    std::vector<std::string> test;  // the last random outfit, as drawn
    bool isGetDataMain = false;     // load the stored main outfit at start (the player's doll)
    eng::Ref<CharacterEffect> _characterEffect;  // found on the same object when not set

    void Start() override;
    void OnDestroy() override;

    // --- outfit operations (never throw) ---
    void ChangeItem(const ItemData& item);         // logs, then ChangeItemProcess
    void ChangeItemProcess(const ItemData& item);  // puts the item on
    void AddItem(const std::string& itemName);     // skin name into its slot, exclusions, effect
    // The effect AddItem plays for category number n (NONE: no effect).
    static EFFECT_CHARACTER AddItemEffect(int n);
    void RemoveItem(const ItemData& item) { ProcessRemoveItem(item); }
    void ProcessRemoveItem(const ItemData& itemData);
    // Catalog items worn in a category: two for "03_HairColor" (upper, lower; an unknown colour is
    // left out), otherwise none or one.
    std::vector<ItemData*> GetItemUse(std::string_view categoryName) const;
    std::string GetDataAllItem() const;
    void SaveDataMain() { SaveDataToMain(); }
    void SaveDataToMain();
    // Replaces the outfit, rebuilds, starts the idle animation. Fewer than 7 slots: ignored.
    void QuickSetItem(const std::string& itemData);
    void ResetItem() { ResetItemProcess(); }
    void ResetItemProcess();
    void ReloadItem();  // the stored main outfit, or the default outfit
    void RandomAllItem() { RandomAllItemProcess(); }
    void RandomAllItemProcess();
    static std::string GetDataDefault();

    // The rebuild. False, with the skeleton untouched, when the outfit has fewer than 7 slots or
    // there is no skeleton to dress.
    bool OnChangeSkin();
    // Asks for the pictures of the skin `skinName` ("08_Shirt/Blouse01") a frame ahead, so that
    // trying the item on does not wait for its pictures (the dress-up grid, for its shown cells).
    void PrefetchPictures(const std::string& skinName);

    // --- colours ---
    void ChangeColorHairUp(eng::Color color);
    void ChangeColorHairUp(std::string_view colorText);
    void ChangeColorHairDown(eng::Color color);
    void ChangeColorHairDown(std::string_view colorText);
    void ChangeColorSkinBase(eng::Color color);
    void ChangeColorSkinBase(std::string_view colorText);
    void ChangeColorSkinSD(eng::Color color);
    void ChangeColorSkinSD(std::string_view colorText);
    void ChangeColorItem(std::string_view slotName, eng::Color color);
    void ChangeColorItemQuick(std::string_view slotName, eng::Color color);
    // Waits to the end of the frame, then tints the attachment that the slot shows.
    eng::Routine ChangeColorItemProgress(std::string slotName, eng::Color color);
    void ChangeAttachmentColor(const eng::Attachment* attachment, eng::Color color);

    // --- animation (forwarded to animation_) ---
    void ChangeAnimation(int index, bool backToIdle, bool isLoop);
    CharacterAnimation animation_;

    // The skeleton renderer on this object (found on first use); nullptr when there is none.
    eng::SkeletonAnimation* SkeletonRenderer();
    // Draws of the random outfit come from here; tests may seed it.
    std::mt19937& Random() { return random_; }

  private:
    void SetSlot(int slot, std::string value);
    const std::string& SlotValue(int slot) const;
    void PlayEffect(EFFECT_CHARACTER effect);
    void ApplyColor(const std::vector<std::string>& slots, eng::Color color);
    void ApplyColorText(const std::vector<std::string>& slots, std::string_view text);
    void SubscribeCompletion();
    bool SetOutfit(std::vector<std::string> slots, std::string_view from);

    eng::Ref<eng::SkeletonAnimation> _skeletonAnimation;
    eng::AnimationState* _animationState = nullptr;  // the state we subscribed to
    eng::EventToken completionToken_ = 0;
    eng::Skin* _combinedSkin = nullptr;
    std::mt19937 random_{std::random_device{}()};
};

// Splits an outfit string at ","; empty entries are kept.
std::vector<std::string> SplitOutfit(std::string_view text);

}  // namespace pellavine
