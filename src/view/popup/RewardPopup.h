#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "view/popup/BasePopup.h"

namespace engine {
class Button;
class Image;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

class ResourceDescription;
class ResourceItem;
class TypeValueList;

// The base of the celebration popups (a reward, a level, a rank, a skin, a quest): a full-screen
// reward layout with golden rays turning behind it, a scale-in when shown and a scale-out
// before it closes, closing on any touch (always with "exitBy" "ok"), an OK button in the
// layout's "backButton" place shown only while the popup is fully in, and the shard fly-in.
//
// A reward popup only shows: its opener has already added the reward to the store, so the
// store holds the new total while the popup counts up to it.
//
// The fly-in: R shards fly as ceil(R / SHARDS_PER_ICON) icons from the amount text to a total
// counter, icon k leaving k * SHARDS_PER_ICON / R seconds after the first (all within about a
// second). Each arrival adds min(SHARDS_PER_ICON, what is left) to the counter, which starts at
// the pre-battle shard count (or the store's count less R when that is 0) and, once all have
// arrived, fades out and becomes the new pre-battle count, so the next reward popup counts on
// from there. A fly-in once started runs to its end even when the popup closes meanwhile.
class RewardPopup : public BasePopup {
public:
    static constexpr int SHARDS_PER_ICON = 5;
    static constexpr double SCALE_TIME = 0.5;
    static constexpr double RAYS_TURN_TIME = 48;
    // The plate under each text over the rays.
    static constexpr std::string_view TEXT_PLATE = "textPlate";
    static constexpr std::uint32_t TEXT_PLATE_COLOR = 0x120C06;
    static constexpr double TEXT_PLATE_ALPHA = 0.7, TEXT_PLATE_PADDING_X = 16, TEXT_PLATE_PADDING_Y = 6;
    static constexpr int RAYS_REPEATS = 10000;
    // The rays of the "overlayGoldenBurst" picture.
    static constexpr int RAYS_IN_BURST = 16;
    static constexpr double FLY_DELAY = 0.5;
    static constexpr double FLY_TIME = 0.5;
    static constexpr double COUNTER_FADE_TIME = 1;
    static constexpr double ICON_SCATTER = 25;
    static constexpr std::string_view DEFAULT_LAYOUT = "rewardPopup";

    // The layout is the description's generic view, else the class's own (else "rewardPopup").
    RewardPopup(std::shared_ptr<PopupBehavior> description, engine::Value data, std::string classLayout = {});

    // What the progression draws and knows, handed in by whoever owns it (the popups cannot
    // reach the managers, which stand on the views). Unset, the popups leave that part out: no
    // rank badge and an empty rank name, never the first-day header, no chest progress; the
    // level badge is then the level art's own.
    struct ProgressionSources {
        std::function<std::shared_ptr<engine::DisplayObject>(int level, double scale)> levelBadge;
        std::function<int()> currentRatingValue;
        std::function<std::shared_ptr<engine::DisplayObject>(double points)> rankBadge;
        std::function<std::string(int points)> rankName;
        // Today's number in the daily calendar (0 on the first day).
        std::function<int()> dailyRewardNumber;
        // Fills the daily popup's "dailyChestProgress" place; hides it when nothing was taken yet.
        std::function<void(const std::shared_ptr<engine::DisplayObject>& place)> dailyChestProgress;
    };
    static ProgressionSources& progressionSources();
    static constexpr double STORE_PICTURE_WIDTH = 222;
    static constexpr double STORE_PICTURE_HEIGHT = 401;
    static constexpr double QUEST_BADGE_SIZE = 72;

    void hide() override;
    void clean() override;

    // The fly-in's state, shared with the tweens that carry it on after a close.
    struct FlyIn {
        int rewarded = 0;  // not yet counted
        int total = 0;     // what the counter shows
        int iconsLaunched = 0;
        std::vector<double> launchTimes;  // seconds after the first icon
        std::vector<int> carried;         // shards each arrival counted
        bool finished = false;
        std::shared_ptr<engine::Button> counter;
        std::weak_ptr<engine::DisplayObjectContainer> area;
        engine::Point start, end;
    };
    const std::shared_ptr<FlyIn>& flyIn() const { return _flyIn; }
    // The burst laid last (the skin popup lays two).
    const std::shared_ptr<engine::Image>& rays() const { return _rays; }
    const std::shared_ptr<engine::Button>& okButton() const { return _okButton; }
    bool isHiding() const { return _hiding; }

    // The first node of that name under the layout root, depth first.
    std::shared_ptr<engine::DisplayObject> find(std::string_view name) const;
    std::shared_ptr<engine::DisplayObject> findIn(std::string_view group, std::string_view name) const;

protected:
    void initializeHandler() override;
    void createButtons() override;
    void createTexts() override;
    void show() override;
    void shown() override;
    // What the concrete popup puts into the layout.
    virtual void setupRewards() {}
    void animateRays();
    // Puts a dark plate under every text under node (the amounts on their plates and the card
    // aside), or sizes it anew.
    static void plateTextsOverRays(engine::DisplayObject* node);
    void setupText(const std::shared_ptr<engine::TextField>& field, std::string_view textKey,
                   std::string_view literal = {}, const engine::Value& parameters = {});
    void hideNode(std::string_view name);
    void showNode(std::string_view name);
    // Shows the amount in the container's "shards" text and starts the fly-in unless "from" is
    // "mainMenu". With a list the amount is its "shards" entry; without one, `amount`.
    void prepareShardRewards(const TypeValueList* rewards, std::shared_ptr<engine::DisplayObject> container, int amount,
                             std::string_view from);
    static std::shared_ptr<TypeValueList> rewardList(const engine::Value& data);
    // Puts a picture of the texture into the named place of the layout.
    void putPicture(std::string_view place, std::string_view textureId);

    // The hero's portrait frame with its level in place of the named node (which keeps its
    // size), raised to the top, moved 122 right and 146 down; no hero hides the node.
    std::shared_ptr<engine::DisplayObject> displayHeroIcon(const std::shared_ptr<ResourceItem>& hero,
                                                           std::string_view placeholder, bool withBadge = true);
    // An aura badge of that level in place of the named node; no aura hides the node.
    void displayAuraBadge(const std::shared_ptr<ResourceDescription>& aura, int level, std::string_view placeholder);
    // The skin's store picture (loaded on demand, spinner, fade-in) as the lowest child of the
    // container, under its card frame; no skin hides the container.
    void displaySkinInfo(const std::shared_ptr<ResourceDescription>& skin,
                         const std::shared_ptr<engine::DisplayObject>& container);
    // A description's store picture added on top of the container.
    void addStorePicture(const std::shared_ptr<ResourceDescription>& description,
                         const std::shared_ptr<engine::DisplayObject>& container);
    // Leaves out the card of a description that has no store picture to show in it.
    void hideStoreCard(const std::shared_ptr<ResourceDescription>& description);
    // The player's rank badge in place of the named node, then scaled; null without a badge.
    std::shared_ptr<engine::DisplayObject> displayRank(std::string_view placeholder, double scale = 1);
    // The item's picture (a black square when it has none) in "previewContainer" >
    // "pictureContainer", clipped to the card.
    void displayQuestBadge(const std::shared_ptr<ResourceDescription>& item);
    // The badge of a player level at scale 1 ("level" + the level's band with the number on it),
    // centred on its origin.
    static std::shared_ptr<engine::DisplayObject> levelBadge(int level);
    // Hides the layout's old amount panel.
    void displayRewardInfo();
    // The description of the first entry that is a skin; null when none is.
    static std::shared_ptr<ResourceDescription> getSkinReward(const TypeValueList* rewards);
    // The description of the list's first entry; null for an empty list or an unknown type.
    static std::shared_ptr<ResourceDescription> firstRewardDescription(const TypeValueList* rewards);
    // A description named in the data: a native one, or a type id.
    static std::shared_ptr<ResourceDescription> descriptionIn(const engine::Value& value);
    // An owned item named in the data: a native one, or the type id of an item the player holds.
    static std::shared_ptr<ResourceItem> itemIn(const engine::Value& value);
    // A text key of the description's free data ("" without one).
    std::string descriptionDataKey(std::string_view key) const;
    std::shared_ptr<engine::TextField> textIn(std::string_view group, std::string_view name) const;
    // The amount of a "levelTexts" or "questTexts" group: shown and flown in when the list holds
    // anything, hidden otherwise.
    void showRewardShards(std::string_view group);

    std::shared_ptr<engine::TextField> _title, _bigDesc, _smallDesc, _questTitle, _questDesc;

private:
    static void launchIcons(const std::shared_ptr<FlyIn>& flyIn);
    static void createShard(const std::shared_ptr<FlyIn>& flyIn);
    static void incrementShardValue(const std::shared_ptr<FlyIn>& flyIn, const std::shared_ptr<engine::Image>& icon);

    std::shared_ptr<engine::Button> _okButton;
    std::shared_ptr<engine::Image> _rays;
    std::vector<std::shared_ptr<engine::Tween>> _raysTweens;
    std::shared_ptr<engine::Tween> _scaleTween;
    std::shared_ptr<FlyIn> _flyIn;
    bool _hiding = false;
};

}  // namespace vortalis
