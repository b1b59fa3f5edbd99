#pragma once

#include <memory>
#include <string>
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
    static constexpr int RAYS_REPEATS = 10000;
    static constexpr double FLY_DELAY = 0.5;
    static constexpr double FLY_TIME = 0.5;
    static constexpr double COUNTER_FADE_TIME = 1;
    static constexpr double ICON_SCATTER = 25;
    static constexpr std::string_view DEFAULT_LAYOUT = "rewardPopup";

    RewardPopup(std::shared_ptr<PopupBehavior> description, engine::Value data, std::string layoutId = {});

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

    std::shared_ptr<engine::TextField> _title, _bigDesc, _smallDesc, _questTitle, _questDesc;

private:
    static void launchIcons(const std::shared_ptr<FlyIn>& flyIn);
    static void createShard(const std::shared_ptr<FlyIn>& flyIn);
    static void incrementShardValue(const std::shared_ptr<FlyIn>& flyIn, const std::shared_ptr<engine::Image>& icon);

    std::shared_ptr<engine::Button> _okButton;
    std::shared_ptr<engine::Image> _rays;
    std::shared_ptr<engine::Tween> _raysTween;
    std::shared_ptr<engine::Tween> _scaleTween;
    std::shared_ptr<FlyIn> _flyIn;
    bool _hiding = false;
};

}  // namespace vortalis
