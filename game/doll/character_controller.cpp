/*
 * Dresses, colours and animates the doll. Its state is combinedSkins, a list of skin names in
 * which category number n normally has index n - 1; joined by commas, the list is also the text
 * form that is stored and loaded. Methods that change clothes write slots first and then call
 * OnChangeSkin, which builds one combined skin from the list and lays the hair and skin colours
 * over it. AddItem and ProcessRemoveItem keep dress, top and bottom consistent. Animation requests
 * go to animation_, whose completion handler is attached to the skeleton's current animation
 * state.
 */
#include "game/doll/character_controller.h"

#include <exception>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/category_data.h"
#include "game/doll/character_effect.h"

namespace pellavine {

namespace {

constexpr const char* kHairColorCategory = "03_HairColor";
constexpr const char* kSkinColorCategory = "18_SkinColor";
// Hair colours are items of "03_HairColor" in the catalog but are worn in two outfit slots under
// these prefixes. "19_HairUpColor/00_L" therefore stands for item "00_L" of "03_HairColor".
constexpr const char* kHairUpPrefix = "19_HairUpColor/";
constexpr const char* kHairDownPrefix = "20_HairDownColor/";
constexpr const char* kPantsCategory = "11_Pants";

// Undoes SplitOutfit as long as no slot value holds a comma itself.
std::string Join(const std::vector<std::string>& slots) {
    std::string out;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i) out += ',';
        out += slots[i];
    }
    return out;
}

// The category number the rebuild reads: the first two characters, both digits.
int SlotNumber(const std::string& entry) {
    // Differs from CategoryNumberOf: "08_Shirt/Tee01" gives 8 in both, but "2_Hair" gives -1 here
    // and 2 there.
    if (entry.size() < 2) return -1;
    if (entry[0] < '0' || entry[0] > '9' || entry[1] < '0' || entry[1] > '9') return -1;
    return (entry[0] - '0') * 10 + (entry[1] - '0');
}

}  // namespace

std::vector<std::string> SplitOutfit(std::string_view text) {
    // Empty entries are kept because the position gives a slot its meaning: "a,,b" is three slots
    // with an empty one in the middle. An empty text gives one empty slot, not an empty list.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        out.emplace_back(
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<std::string> CharacterController::DefaultPoseExceptions() {
    return {"Ballgown01", "ForestFae01", "WinterGala01", "MoonPrincess01"};
}

// These are slots of the skeleton, not outfit slots. ApplyColor looks them up by name and passes
// over a name the skeleton does not have.
const std::vector<std::string>& CharacterController::HairUpSlots() {
    static const std::vector<std::string> s = {"FrontHair_01",       "BackHair_01",
                                               "Pigtail_01_L",       "Pigtail_01_R",
                                               "Pigtail_Front_01_R", "Pigtail_Front_01_L"};
    return s;
}
const std::vector<std::string>& CharacterController::HairDownSlots() {
    static const std::vector<std::string> s = {
        "FrontHair_02",  "BackHair_02",  "BackHairFront",      "Pigtail_02_L",      "Pigtail_02_R",
        "FrontHair_02B", "BackHair_02B", "Pigtail_Front_02_R", "Pigtail_Front_02_L"};
    return s;
}
// Takes the first colour of a skin colour item; SkinShadeSlots takes the second.
const std::vector<std::string>& CharacterController::SkinBaseSlots() {
    static const std::vector<std::string> s = {"HEAD",
                                               "TORSO",
                                               "SHOULDER_L1",
                                               "SHOULDER_L2",
                                               "SHOULDER_R",
                                               "FOREARM_L1",
                                               "FOREARM_L2",
                                               "FOREARM_R",
                                               "HAND_Pose01_01_L1",
                                               "HAND_Pose01_01_R",
                                               "HAND_Anim01_R",
                                               "HAND_Anim02_R",
                                               "HAND_Anim03_L",
                                               "HAND_Anim03_R",
                                               "HAND_Pose02_R",
                                               "HAND_Pose03_R",
                                               "HAND_Pose02_L2",
                                               "LEG_L",
                                               "LEG_R"};
    return s;
}
const std::vector<std::string>& CharacterController::SkinShadeSlots() {
    static const std::vector<std::string> s = {
        "Blush", "NeckSD", "HAND_Pose01_02_L1", "HAND_Pose01_02_R", "KNEES", "KNEE_L", "KNEE_R"};
    return s;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void CharacterController::Start() {
    Guarded("CharacterController.Start", [&] {
        // An outfit put on before the first frame (a screen dressing a freshly made doll) wins.
        if (combinedSkins.empty()) {
            // The stored outfit counts only with isGetDataMain set and when SetOutfit accepts it.
            // A missing database, an empty text and a list that is too short all end in the
            // default outfit.
            bool loaded = false;
            if (isGetDataMain) {
                DataBaseManager* db = DataBaseManager::Instance();
                std::string stored = db ? db->GetItemCharacter() : std::string();
                if (!stored.empty()) loaded = SetOutfit(SplitOutfit(stored), "stored main outfit");
            }
            if (!loaded) SetOutfit(SplitOutfit(GetDataDefault()), "default outfit");
        }
        SkeletonRenderer();
        SubscribeCompletion();
        // The slots have to be settled by now, since this call reads them. Entry 0 started after
        // it is the idle loop.
        OnChangeSkin();
        ChangeAnimation(0, false, false);
    });
}

void CharacterController::OnDestroy() {
    // _animationState may belong to skeleton data that has been replaced since. It is therefore
    // only compared at first, and followed only when the live component still has that same state.
    eng::SkeletonAnimation* anim = _skeletonAnimation.Get();
    if (anim && anim->Valid() && anim->StatePtr() == _animationState && completionToken_)
        _animationState->onComplete.Remove(completionToken_);
    _animationState = nullptr;
    completionToken_ = 0;
}

// Looks again as long as the reference is empty, so a component added later is still found. The
// result can be null, and users of it have to check.
eng::SkeletonAnimation* CharacterController::SkeletonRenderer() {
    if (!_skeletonAnimation.Get()) _skeletonAnimation = GetComponent<eng::SkeletonAnimation>();
    return _skeletonAnimation.Get();
}

void CharacterController::SubscribeCompletion() {
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    // Nothing happens when the current state is already subscribed, so the method can be called
    // before each animation without adding a second handler.
    if (!anim || !anim->Valid() || anim->StatePtr() == _animationState) return;
    // A new state (new skeleton data) drops the old handlers with it.
    _animationState = anim->StatePtr();
    // The handler keeps a Ref and asks it for the controller at each event instead of capturing
    // `this`, so an event that finds no controller is dropped.
    eng::Ref<CharacterController> self(this);
    completionToken_ = _animationState->onComplete.Add([self](const eng::TrackEntry& entry) {
        if (CharacterController* c = self.Get())
            c->animation_.OnSkeletonAnimationComplete(c->SkeletonRenderer(), entry);
    });
}

void CharacterController::ChangeAnimation(int index, bool backToIdle, bool isLoop) {
    Guarded("CharacterController.ChangeAnimation", [&] {
        // The skeleton may have been built or replaced since the last call. Without a handler on
        // the new state, a pose played with backToIdle would not lead back to idle.
        SubscribeCompletion();
        animation_.ChangeAnimation(SkeletonRenderer(), index, backToIdle, isLoop);
    });
}

void CharacterController::PlayEffect(EFFECT_CHARACTER effect) {
    // The effect component is optional; without it the call does nothing and clothes still change.
    if (!_characterEffect.Get()) _characterEffect = GetComponent<CharacterEffect>();
    if (CharacterEffect* fx = _characterEffect.Get()) fx->PlayEffect(effect);
}

// ---------------------------------------------------------------------------------------------
// Slots

bool CharacterController::SetOutfit(std::vector<std::string> slots, std::string_view from) {
    // The count is judged before anything is written, so a refused list leaves the doll as it was
    // and the caller can try another one.
    if (static_cast<int>(slots.size()) < kMinOutfitSlots) {
        eng::log::Warn("Doll: " + std::string(from) + " has " + std::to_string(slots.size()) +
                       " slots, fewer than " + std::to_string(kMinOutfitSlots) + "; outfit kept");
        return false;
    }
    // Every slot that an operation writes exists from here on.
    if (static_cast<int>(slots.size()) < kOutfitSlots) slots.resize(kOutfitSlots, kDefault);
    // The padding only adds slots; a list longer than kOutfitSlots keeps its extra entries.
    combinedSkins = std::move(slots);
    return true;
}

// The index is zero-based, so callers pass the category number minus one.
void CharacterController::SetSlot(int slot, std::string value) {
    // Loaded outfits have at least kOutfitSlots slots; anything past the end is not an outfit slot.
    if (slot < 0 || slot >= static_cast<int>(combinedSkins.size())) return;
    combinedSkins[slot] = std::move(value);
}

// An index outside the list reads as kDefault, so a doll without an outfit looks undressed to the
// callers and needs no check of its own.
const std::string& CharacterController::SlotValue(int slot) const {
    static const std::string none = kDefault;
    if (slot < 0 || slot >= static_cast<int>(combinedSkins.size())) return none;
    return combinedSkins[slot];
}

// ---------------------------------------------------------------------------------------------
// Default and rebuild

std::string CharacterController::GetDataDefault() {
    const auto& cats = CategoryController::CategoryData();
    // A catalog that lost categories in a merge still gets the three fixed slots.
    std::vector<std::string> slots(std::max<size_t>(cats.size() + 2, kOutfitSlots), kDefault);
    // Set ahead of the catalog loop, so a default item in a category with one of these numbers
    // replaces the fixed value.
    slots[POSE - 1] = "01_Pose/00";
    slots[HAIR_UP - 1] = kHairUpDefault;
    slots[HAIR_DOWN - 1] = kHairDownDefault;
    for (const CategoryData& cat : cats) {
        // Number 8 goes to index 7. A category without a number, or with one beyond the list, has
        // no slot and is skipped.
        std::optional<int> n = CategoryNumberOf(cat.categoryName);
        if (!n || *n < 1 || *n > static_cast<int>(slots.size())) continue;
        for (const ItemData& it : cat.listItem)
            if (it.isDefault) slots[*n - 1] = it.GetSkinName();
    }
    return Join(slots);
}

void CharacterController::PrefetchPictures(const std::string& skinName) {
    // Only asks the asset store for the skin's pictures; the slots and the skin being worn stay as
    // they are.
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    eng::Engine* e = eng::Engine::Current();
    if (!anim || !anim->Valid() || !e) return;
    const eng::Skin* skin = anim->GetSkeleton().Data().FindSkin(skinName);
    if (!skin) return;
    auto& assets = e->GetService<eng::AssetStore>();
    skin->ForEach([&](const eng::Skin::Entry& entry) {
        if (entry.attachment && entry.attachment->sprite) assets.Prefetch(entry.attachment->sprite);
    });
}

bool CharacterController::OnChangeSkin() {
    // The dress slot decides the pose: without it, stop before touching the skeleton.
    if (static_cast<int>(combinedSkins.size()) < kMinOutfitSlots) {
        eng::log::Warn("Doll: outfit of " + std::to_string(combinedSkins.size()) +
                       " slots not shown");
        return false;
    }
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    // The slots keep their new values even when there is no built skeleton, and a later call shows
    // them.
    if (!anim || !anim->Valid()) return false;
    eng::Skeleton& sk = anim->GetSkeleton();
    const eng::SkeletonData& data = sk.Data();

    // Built from all the slots on each call, so taking something off needs no more than its slot
    // set to kDefault.
    eng::Skin* combined = sk.CreateSkin("Character");
    _combinedSkin = combined;
    // These point into catalog items and are used up before the method returns, with no merge in
    // between.
    const std::vector<std::string>* skinColors = nullptr;
    const std::string* hairUp = nullptr;
    const std::string* hairDown = nullptr;

    for (const std::string& entry : combinedSkins) {
        int n = SlotNumber(entry);
        if (n < 0) continue;  // "default", blanks, anything without a number
        // Entries up to BACK are matched to skins of the skeleton by their full name, and a name
        // it lacks adds nothing. The pose waits until the dress has been looked at. The numbers
        // picked out further down carry colours and add no skin.
        if (n <= BACK && n != POSE) {
            if (const eng::Skin* s = data.FindSkin(entry)) combined->AddSkin(*s);
            continue;
        }
        std::optional<std::string_view> item = ItemPartOfSkin(entry);
        if (!item) continue;
        if (n == SKIN) {
            if (const ItemData* it =
                    CategoryController::GetItemInCategory(kSkinColorCategory, *item))
                skinColors = &it->colorData;
        } else if (n == HAIR_UP || n == HAIR_DOWN) {
            // Both hair slots take their colours from this one category, so only the item part of
            // the entry is used. An item without colours is skipped, because front() on an empty
            // list is undefined.
            const ItemData* it = CategoryController::GetItemInCategory(kHairColorCategory, *item);
            if (!it || it->colorData.empty()) continue;
            (n == HAIR_UP ? hairUp : hairDown) = &it->colorData.front();
        }
    }

    // A dress whose skin name contains one of the fragments gets pose skin 02, anything else 01.
    // With "Ballgown01" in the list, a name ending in "/Ballgown01" matches. Empty fragments are
    // skipped because find would report them in every name.
    bool wide = false;
    for (const std::string& fragment : listPoseException)
        if (!fragment.empty() && combinedSkins[DRESS - 1].find(fragment) != std::string::npos)
            wide = true;
    // The pose is written back into its slot, so it replaces whatever stood there and is part of
    // the text that GetDataAllItem returns.
    combinedSkins[POSE - 1] = wide ? "01_Pose/02" : "01_Pose/01";

    sk.SetSkin(combined);
    if (const eng::Skin* pose = data.FindSkin(combinedSkins[POSE - 1])) combined->AddSkin(*pose);
    // Comes after the pose has been added, so the slots are reset with the complete skin in place.
    // The colours follow last, so that the reset cannot undo them.
    sk.SetSlotsToSetupPose();

    // The first colour goes to the base slots and the second to the shade slots. An item with a
    // single colour leaves the shade slots as the reset left them.
    if (skinColors && !skinColors->empty()) ApplyColorText(SkinBaseSlots(), (*skinColors)[0]);
    if (skinColors && skinColors->size() > 1) ApplyColorText(SkinShadeSlots(), (*skinColors)[1]);
    if (hairUp) ApplyColorText(HairUpSlots(), *hairUp);
    if (hairDown) ApplyColorText(HairDownSlots(), *hairDown);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Putting on and taking off

void CharacterController::ChangeItem(const ItemData& item) {
    eng::log::Info(item.categoryName + "   " + item.itemName + "    " +
                   std::string(PositionCellName(item.posCell)));
    ChangeItemProcess(item);
}

void CharacterController::ChangeItemProcess(const ItemData& item) {
    Guarded("CharacterController.ChangeItemProcess", [&] {
        // Three ways lead on from here: a hair colour goes to one of two slots chosen by posCell,
        // a skin colour goes straight to its slot, and everything else goes through AddItem, which
        // also settles conflicts between clothes.
        std::optional<int> n = CategoryNumberOf(item.categoryName);
        if (!n) {
            eng::log::Warn("Doll: item " + item.GetSkinName() + " has no category number");
            return;
        }
        if (*n == HAIR_COLOR) {
            // RIGHT colours the down hair and LEFT the up hair; NONE changes no slot. The value is
            // put together from the slot's prefix and the item name, because GetSkinName would
            // give the item's own category, not the number by which OnChangeSkin recognises the
            // hair slots.
            if (item.posCell == POSITION_CELL::RIGHT)
                SetSlot(HAIR_DOWN - 1, kHairDownPrefix + item.itemName);
            else if (item.posCell == POSITION_CELL::LEFT)
                SetSlot(HAIR_UP - 1, kHairUpPrefix + item.itemName);
            OnChangeSkin();
        } else if (*n == SKIN) {
            PlayEffect(EFFECT_CHARACTER::VFX_WHOLE_BODY);
            SetSlot(SKIN - 1, std::string(kSkinColorCategory) + "/" + item.itemName);
            OnChangeSkin();
        } else {
            AddItem(item.GetSkinName());
        }
    });
}

EFFECT_CHARACTER CharacterController::AddItemEffect(int n) {
    switch (n) {
        case HAIR:
        case EYE_BROW:
        case EYES:
        case MOUTH:
        case GLASSES:
            return EFFECT_CHARACTER::VFX_FACE;
        case DRESS:
        case BACK:
        // ChangeItemProcess starts this effect itself for a skin colour; the case here serves a
        // skin colour that comes in through AddItem.
        case SKIN:
            return EFFECT_CHARACTER::VFX_WHOLE_BODY;
        case TSHIRT:
        case JACKET:
        case BAG:
            return EFFECT_CHARACTER::VFX_UPPER_BODY;
        case SKIRT:
        case PANT:
            return EFFECT_CHARACTER::VFX_LOWER_BODY;
        case SOCK:
        case SHOE:
            return EFFECT_CHARACTER::VFX_FEET;
        case HEAD_ACC:
            return EFFECT_CHARACTER::VFX_HEAD;
        default:  // pose, hair colour, 19 and above
            return EFFECT_CHARACTER::NONE;
    }
}

// Puts a skin into the slot of its category number, clears the clothes that cannot be worn with it
// and shows the result. The new item is written first, and the steps after it are ordered so that
// it survives them.
void CharacterController::AddItem(const std::string& itemName) {
    Guarded("CharacterController.AddItem", [&] {
        std::optional<int> number = CategoryNumberOfSkin(itemName);
        // The upper bound is the current slot count, so before an outfit is loaded each item is
        // refused. Number 0 would mean index -1.
        if (!number || *number < 1 || *number > static_cast<int>(combinedSkins.size())) {
            eng::log::Warn("Doll: no outfit slot for " + itemName);
            return;
        }
        const int n = *number;
        SetSlot(n - 1, itemName);
        // Shirt, jacket, skirt and pants take the dress off; over a dress, the default top and
        // bottom come back first.
        auto offDress = [&] {
            // For a jacket put on over a dress, the default shirt and pants come back and the
            // dress slot is cleared. The item is written a second time because a default may just
            // have taken its slot: a new shirt would otherwise lose to the default shirt. Without
            // a dress, shirt and pants stay as they are.
            if (SlotValue(DRESS - 1) != kDefault) {
                SetSlot(TSHIRT - 1, CategoryController::GetNameDefault(TSHIRT));
                SetSlot(PANT - 1, CategoryController::GetNameDefault(PANT));
                SetSlot(n - 1, itemName);
            }
            SetSlot(DRESS - 1, kDefault);
        };
        if (EFFECT_CHARACTER fx = AddItemEffect(n); fx != EFFECT_CHARACTER::NONE) PlayEffect(fx);
        switch (n) {
            case DRESS:
                // A dress stands for top and bottom together, so the four separate pieces go.
                for (int s : {TSHIRT, JACKET, SKIRT, PANT}) SetSlot(s - 1, kDefault);
                break;
            case TSHIRT:
            case JACKET:
                offDress();
                break;
            case SKIRT:
                // Has to run before the pants are cleared, since over a dress it puts the default
                // pants back.
                offDress();
                SetSlot(PANT - 1, kDefault);
                break;
            case PANT:
                // The mirror of the skirt case, as skirt and pants exclude each other. The new
                // pants outlast the default pair through the second write in offDress.
                offDress();
                SetSlot(SKIRT - 1, kDefault);
                break;
            default:
                break;
        }
        OnChangeSkin();
    });
}

void CharacterController::ProcessRemoveItem(const ItemData& itemData) {
    Guarded("CharacterController.ProcessRemoveItem", [&] {
        // Taking off a hair colour brings back the default colour of that hair part. NONE counts
        // as the down hair here, while ChangeItemProcess ignores it.
        if (itemData.categoryName == kHairColorCategory) {
            if (itemData.posCell == POSITION_CELL::LEFT)
                SetSlot(HAIR_UP - 1, kHairUpDefault);
            else
                SetSlot(HAIR_DOWN - 1, kHairDownDefault);
        } else {
            std::optional<int> n = CategoryNumberOf(itemData.categoryName);
            if (!n || *n < 1 || *n > static_cast<int>(combinedSkins.size())) {
                eng::log::Warn("Doll: no outfit slot for " + itemData.GetSkinName());
                return;
            }
            // Taking off the skirt or the dress leaves the default pants in its place (and the
            // default shirt for a dress).
            std::string c = itemData.categoryName;
            // `c` names the category whose default fills the slot of the removed item, so after a
            // skirt is taken off its slot holds the default pants. They still show, because
            // OnChangeSkin reads the number from the entry and not from its position. The
            // comparison is with what the slots hold now, so removing a skirt that is not worn
            // keeps the skirt category.
            if (c == CategoryPartOfSkin(SlotValue(SKIRT - 1))) {
                c = kPantsCategory;
            } else if (c == CategoryPartOfSkin(SlotValue(DRESS - 1))) {
                SetSlot(TSHIRT - 1, CategoryController::GetNameDefault(TSHIRT));
                c = kPantsCategory;
            }
            // When category `c` has no default item, GetNameDefault gives "default" and the slot
            // is left without a skin.
            SetSlot(*n - 1, CategoryController::GetNameDefault(c));
        }
        OnChangeSkin();
    });
}

std::vector<ItemData*> CharacterController::GetItemUse(std::string_view categoryName) const {
    std::vector<ItemData*> out;
    Guarded("CharacterController.GetItemUse", [&] {
        std::optional<int> n = CategoryNumberOf(categoryName);
        if (!n) return;
        auto itemOf = [&](int slot) -> ItemData* {
            // Only the part after "/" is looked up, in the category asked for. That is how a hair
            // slot with its own prefix finds its item in the hair colour category.
            std::optional<std::string_view> item = ItemPartOfSkin(SlotValue(slot));
            return item ? CategoryController::GetItemData(categoryName, *item) : nullptr;
        };
        // Hair colour can give two items, the up hair first; other categories give one at most.
        if (*n == HAIR_COLOR) {
            for (int slot : {HAIR_UP - 1, HAIR_DOWN - 1})
                if (ItemData* it = itemOf(slot)) out.push_back(it);
            return;
        }
        // SlotValue answers kDefault for a number without a slot too, so 0 or a number that is too
        // high also ends here.
        if (SlotValue(*n - 1) == kDefault) return;
        if (ItemData* it = itemOf(*n - 1)) out.push_back(it);
    });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Whole outfits

std::string CharacterController::GetDataAllItem() const {
    return Join(combinedSkins);
}

void CharacterController::SaveDataToMain() {
    Guarded("CharacterController.SaveDataToMain", [&] {
        DataBaseManager* db = DataBaseManager::Instance();
        if (!db) {
            eng::log::Warn("Doll: no DataBaseManager, main outfit not saved");
            return;
        }
        // The text holds the slots as they are now, including the pose chosen by OnChangeSkin.
        // Start and ReloadItem split it again.
        db->SetItemCharacter(GetDataAllItem());
    });
}

void CharacterController::QuickSetItem(const std::string& itemData) {
    Guarded("CharacterController.QuickSetItem", [&] {
        // A text with too few slots changes neither the outfit nor the animation.
        if (!SetOutfit(SplitOutfit(itemData), "outfit text")) return;
        OnChangeSkin();
        ChangeAnimation(0, false, false);
    });
}

void CharacterController::ResetItemProcess() {
    Guarded("CharacterController.ResetItem", [&] {
        if (SetOutfit(SplitOutfit(GetDataDefault()), "default outfit")) OnChangeSkin();
    });
}

void CharacterController::ReloadItem() {
    Guarded("CharacterController.ReloadItem", [&] {
        DataBaseManager* db = DataBaseManager::Instance();
        std::string stored = db ? db->GetItemCharacter() : std::string();
        // Same choice as in Start, but it ignores isGetDataMain and also replaces an outfit
        // already worn.
        bool loaded = !stored.empty() && SetOutfit(SplitOutfit(stored), "stored main outfit");
        if (!loaded && !SetOutfit(SplitOutfit(GetDataDefault()), "default outfit")) return;
        OnChangeSkin();
    });
}

void CharacterController::RandomAllItemProcess() {
    Guarded("CharacterController.RandomAllItem", [&] {
        // The outfit is drawn into a list of its own and moved over at the end. Slots of
        // categories that the catalog lacks stay at kDefault. The list is indexed without a range
        // check up to the hair slots, so kRandomOutfitSlots must cover HAIR_UP and HAIR_DOWN.
        std::vector<std::string> list(kRandomOutfitSlots, kDefault);
        // count must be at least 1, as 0 - 1 wraps to the largest size_t. The loop sees to that by
        // skipping categories without items.
        auto draw = [&](size_t count) {
            return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
        };
        for (const CategoryData& cat : CategoryController::CategoryData()) {
            std::optional<int> number = CategoryNumberOf(cat.categoryName);
            if (!number || cat.listItem.empty()) continue;
            const int n = *number;
            const std::vector<ItemData>& items = cat.listItem;
            // Pose, dress and skin colour make no use of this draw.
            const ItemData& first = items[draw(items.size())];
            if (n == POSE) {
                // Only a placeholder, since OnChangeSkin sets the pose from the dress slot.
                list[0] = items.front().GetSkinName();
            } else if (n == HAIR_COLOR) {
                // Redraw until the other hair part comes up; bounded, then the first such item in
                // list order, so a catalog with one kind only cannot hang the doll.
                const ItemData* second = nullptr;
                for (int i = 0; i < kHairColorDraws && !second; ++i) {
                    const ItemData& d = items[draw(items.size())];
                    if (d.posCell != first.posCell) second = &d;
                }
                for (size_t i = 0; i < items.size() && !second; ++i)
                    if (items[i].posCell != first.posCell) second = &items[i];
                // LEFT is the up hair, and any other posCell counts as down. When all items are of
                // one kind, `second` stays null and the other hair slot keeps kDefault.
                if (first.posCell == POSITION_CELL::LEFT) {
                    list[HAIR_UP - 1] = kHairUpPrefix + first.itemName;
                    if (second) list[HAIR_DOWN - 1] = kHairDownPrefix + second->itemName;
                } else {
                    if (second) list[HAIR_UP - 1] = kHairUpPrefix + second->itemName;
                    list[HAIR_DOWN - 1] = kHairDownPrefix + first.itemName;
                }
            } else if (n == DRESS) {
                // A random outfit has no dress.
            } else if (n == SKIN) {
                // Only the first four skin colours in list order can come up, or fewer when the
                // list is shorter.
                list[SKIN - 1] = items[draw(std::min<size_t>(items.size(), 4))].GetSkinName();
            } else if (n >= 1 && n <= kRandomOutfitSlots) {
                list[n - 1] = first.GetSkinName();
            }
        }
        // An even chance between 0 and 99: from 50 up the skirt goes and the pants stay, below 50
        // the pants go if a skirt was drawn. With r at 20 and no skirt, the pants stay, so the
        // doll is not left without both.
        int r = std::uniform_int_distribution<int>(0, 99)(random_);
        // Hair colours are worn in the HAIR_UP and HAIR_DOWN slots, so the slot of the category
        // itself stays empty.
        list[HAIR_COLOR - 1] = kDefault;
        list[DRESS - 1] = kDefault;
        if (r >= 50)
            list[SKIRT - 1] = kDefault;
        else if (list[SKIRT - 1] != kDefault)
            list[PANT - 1] = kDefault;
        // Copied before the move below, after which the content of `list` is no longer defined.
        test = list;
        // Does not pass through SetOutfit, so kRandomOutfitSlots must not be below
        // kMinOutfitSlots, or OnChangeSkin refuses to show the result.
        combinedSkins = std::move(list);
        OnChangeSkin();
    });
}

// ---------------------------------------------------------------------------------------------
// Colours

void CharacterController::ApplyColor(const std::vector<std::string>& slots, eng::Color color) {
    // Colours the skeleton only. Nothing goes into combinedSkins, so a colour set this way is not
    // part of the saved outfit.
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    if (!anim || !anim->Valid()) return;
    for (const std::string& name : slots)
        if (eng::Slot* s = anim->GetSkeleton().FindSlot(name)) s->color = color;
}

void CharacterController::ApplyColorText(const std::vector<std::string>& slots,
                                         std::string_view text) {
    eng::Color c;
    // A text that does not parse is logged and leaves the slots with the colour they have.
    if (ParseColorText(text, c))
        ApplyColor(slots, c);
    else
        eng::log::Warn("Doll: colour text \"" + std::string(text) + "\" does not read");
}

// The hair and skin methods from here on differ only in their slot list. The text forms go through
// ApplyColorText, the others straight to ApplyColor.
void CharacterController::ChangeColorHairUp(eng::Color color) {
    ApplyColor(HairUpSlots(), color);
}
void CharacterController::ChangeColorHairUp(std::string_view t) {
    ApplyColorText(HairUpSlots(), t);
}
void CharacterController::ChangeColorHairDown(eng::Color color) {
    ApplyColor(HairDownSlots(), color);
}
void CharacterController::ChangeColorHairDown(std::string_view t) {
    ApplyColorText(HairDownSlots(), t);
}
void CharacterController::ChangeColorSkinBase(eng::Color color) {
    ApplyColor(SkinBaseSlots(), color);
}
void CharacterController::ChangeColorSkinBase(std::string_view t) {
    ApplyColorText(SkinBaseSlots(), t);
}
void CharacterController::ChangeColorSkinSD(eng::Color color) {
    ApplyColor(SkinShadeSlots(), color);
}
void CharacterController::ChangeColorSkinSD(std::string_view t) {
    ApplyColorText(SkinShadeSlots(), t);
}

void CharacterController::ChangeColorItem(std::string_view slotName, eng::Color color) {
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    if (!anim || !anim->Valid()) return;
    if (eng::Slot* s = anim->GetSkeleton().FindSlot(slotName)) s->color = color;
}

void CharacterController::ChangeColorItemQuick(std::string_view slotName, eng::Color color) {
    ChangeColorItem(slotName, color);
}

// Colours the attachment in the slot, where ChangeColorItem colours the slot itself. The name is
// taken by value because the coroutine goes on after the call has returned, when a view of the
// caller's text could dangle.
eng::Routine CharacterController::ChangeColorItemProgress(std::string slotName, eng::Color color) {
    co_await eng::WaitForEndOfFrame();
    // Looked up only after the wait, because the skeleton or the slot's attachment may have
    // changed since the call. What gets coloured is the attachment in the slot at the end of the
    // frame.
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    if (!anim || !anim->Valid()) co_return;
    if (eng::Slot* s = anim->GetSkeleton().FindSlot(slotName))
        ChangeAttachmentColor(s->attachment, color);
}

void CharacterController::ChangeAttachmentColor(const eng::Attachment* attachment,
                                                eng::Color color) {
    eng::SkeletonAnimation* anim = SkeletonRenderer();
    // A slot that shows nothing has a null attachment, and such a call ends here.
    if (!anim || !anim->Valid() || !attachment) return;
    anim->GetSkeleton().SetAttachmentColor(attachment,
                                           color);  // non-region kinds are refused there
}

}  // namespace pellavine
