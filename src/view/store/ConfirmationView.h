#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "view/base/BaseView.h"

namespace engine {
class Button;
class DisplayObject;
class DisplayObjectContainer;
class Image;
class LayoutGroup;
class Tween;
}  // namespace engine

namespace vortalis {

class ResourceItem;

// The last screen before a hero, a skin or an aura is bought ("confirmationScene"): the item's
// picture, name and price in shards beside the player's shard count, a close and a confirm
// button. purchaseSuccesful turns it into the "unlocked" celebration (golden rays turning on the
// menu clock, a pop-in, then a ready button whose exit animation ends by raising "goBack").
//
// The item is the first of aura, skin and hero that is given. Heroes and skins have no flat
// pictures (their art is baked as skeletons only), so both containers show the hero standing in
// the skin's look; an aura shows its icon in the frame of its level.
//
// Events raised on the view (not bubbling): "goBack" (the close button, and the end of the
// exit), "confirmPurchase" (the confirm button).
class ConfirmationView : public BaseView {
public:
    static constexpr std::string_view GO_BACK = "goBack";
    static constexpr std::string_view CONFIRM_PURCHASE = "confirmPurchase";
    static constexpr double RAYS_TURN_SECONDS = 48;
    static constexpr int RAYS_REPEATS = 10000;
    static constexpr double POP_IN_SECONDS = 0.5;
    static constexpr double EXIT_SECONDS = 0.5;
    static constexpr double EXIT_FADE_SECONDS = 0.6;
    static constexpr double PICTURE_SCALE = 0.8;

    ConfirmationView();
    ~ConfirmationView() override;

    void createView(std::optional<std::string> heroTypeId, std::optional<std::string> skinTypeId,
                    std::optional<std::string> auraTypeId);
    void purchaseSuccesful();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    // The bought item's type id, and the data the screen was given (hero, skin and aura ids).
    const std::string& itemId() const { return _itemId; }
    const engine::Value& backData() const { return _backData; }
    bool isAura() const { return _aura; }
    bool celebrating() const;
    const std::shared_ptr<engine::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<engine::Button>& confirmButton() const { return _confirmButton; }
    const std::shared_ptr<engine::Button>& readyButton() const { return _readyButton; }
    const std::shared_ptr<engine::Button>& addShardsButton() const { return _addShardsButton; }
    std::string shardsShown() const;
    std::string priceShown() const;
    std::string textShown(bool celebration, std::string_view name) const;
    const std::shared_ptr<engine::Image>& rays() const { return _rays; }

private:
    std::shared_ptr<engine::DisplayObject> find(bool celebration, std::initializer_list<std::string_view> path) const;
    void setText(bool celebration, std::initializer_list<std::string_view> path, const std::string& text,
                 std::string_view font = {});
    void createButtons();
    void prepareHero(const ResourceItem& item);
    void prepareAura(const ResourceItem& item);
    void showPrice(const ResourceItem& item);
    void putPicture(bool celebration, std::shared_ptr<engine::DisplayObject> picture, std::string_view holder);
    void refreshShards();
    void exit();

    std::shared_ptr<engine::LayoutGroup> _confirmation;
    std::shared_ptr<engine::LayoutGroup> _celebration;
    std::shared_ptr<engine::DisplayObject> _background;
    std::shared_ptr<engine::Image> _rays;
    std::shared_ptr<engine::Button> _closeButton;
    std::shared_ptr<engine::Button> _shardsButton;
    std::shared_ptr<engine::Button> _addShardsButton;
    std::shared_ptr<engine::Button> _confirmButton;
    std::shared_ptr<engine::Button> _readyButton;
    std::shared_ptr<engine::Tween> _raysTween;
    std::vector<std::shared_ptr<engine::Tween>> _tweens;
    std::vector<std::shared_ptr<engine::DisplayObject>> _portraits;
    engine::Value _backData;
    std::string _itemId;
    bool _aura = false;
    engine::ListenerId _resourcesListener = 0;
};

}  // namespace vortalis
