#pragma once

#include <memory>
#include <string_view>

#include "controller/BaseController.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class ConfirmationView;

// The controller of "confirmationScene", the purchase confirmation of a hero, a skin or an aura.
// Its scene data: "heroTypeId", "skinTypeId", "auraTypeId" (the item is the first given of aura,
// skin, hero), "backTo" ("auraSceneView" returns straight to the aura card) and "previousItem".
//
// Confirm buys through PurchaseFlow with the scene data as the shard store's way back; while a
// purchase runs, close and confirm do nothing. A failure leaves the screen as it was; a success
// makes a bought aura the current member of its chain, writes it into "previousItem" and starts
// the celebration. A cost in shards the player cannot cover, in an edition whose shards store
// cannot open, shows "popup-notEnough" with what is missing and no store button (as the
// desktop-store edition does) instead of leaving for a store that is not there.
//
// Going back: to the aura card when "backTo" names it, else GO_BACK_COMMAND through the queue.
class ConfirmationViewController : public BaseController {
public:
    ConfirmationViewController();
    ~ConfirmationViewController() override;

    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;

    const std::shared_ptr<ConfirmationView>& view() const { return _view; }
    const engine::Value& sceneData() const { return _sceneData; }
    bool purchasing() const { return _purchasing; }

private:
    void confirmPurchase();
    void purchased();
    void goBack();

    std::shared_ptr<ConfirmationView> _view;
    engine::Value _sceneData;
    bool _purchasing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
