#include "view/popup/StatsPopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/controls/Alert.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/data/ListCollection.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/DevelopmentBuild.h"
#include "utils/Debug.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

namespace {

constexpr double LIST_WIDTH = 450;
constexpr double LIST_HEIGHT = 370;
constexpr double LIST_GAP = 10;
constexpr double ALERT_WIDTH = 500;

}  // namespace

void StatsPopup::updateToScreenRatio(bool fit) {
    BasePopup::updateToScreenRatio(fit);
    // No taller than the stage: on a wide screen the buttons would fall off its bottom.
    setHeight(std::min<double>(HEIGHT, LayoutHelper::getStageHeight()));
}

void StatsPopup::initializeHandler() {
    BasePopup::initializeHandler();
    std::vector<engine::Value> rows;
    if (auto* store = ResourceManager::instance()) {
        for (std::string_view typeId : COUNTERS) {
            const auto description = store->getResourceDescriptionByTypeId(typeId);
            if (!description) continue;
            rows.push_back(engine::Value::object(
                {{"label", description->name()},
                 {"accessoryLabel", std::to_string(store->getResourceCountByDescription(*description))}}));
        }
    }
    if (rows.empty()) {
        addMessageText("STATS-POPUP-EMPTY");
        return;
    }
    _list = engine::List::create();
    _list->setName("statsList");
    _list->setIsSelectable(false);
    _list->setWidth(LIST_WIDTH);
    _list->setMaxHeight(LIST_HEIGHT);
    _list->setDataProvider(std::make_shared<engine::ListCollection>(std::move(rows)));
    // On the skin, among the containers its layout places: below the message, at the message's
    // left edge, and above the footer buttons (never taller than LIST_HEIGHT). The popup's own
    // layout would stack it at the very top, over the header.
    auto* skin = this->skin() ? this->skin()->asContainer() : nullptr;
    if (!skin || !descContainer() || descContainer()->parent() != skin) {
        _list->setHeight(LIST_HEIGHT);
        addChild(_list);
        return;
    }
    auto place = engine::AnchorLayoutData::create();
    place->setTopAnchorDisplayObject(descContainer());
    place->setTop(LIST_GAP);
    place->setLeft(descContainer()->x());
    if (buttonsContainer() && buttonsContainer()->parent() == skin) {
        place->setBottomAnchorDisplayObject(buttonsContainer());
        place->setBottom(LIST_GAP);
    } else {
        _list->setHeight(LIST_HEIGHT);
    }
    _list->setLayoutData(place);
    skin->addChild(_list);
}

void StatsPopup::cancelButtonTriggeredHandler() {
    _confirmation = engine::Alert::show("Your progress will be lost.", "Are you sure?",
                                        {std::string(DELETE_LABEL), std::string(CANCEL_LABEL)});
    if (_confirmation) {
        _confirmation->setWidth(ALERT_WIDTH);
        // The alert outlives the popup, which closes at once.
        _confirmation->addEventListener(engine::Alert::EVENT_CLOSE, [](engine::Event& event) {
            if (event.data().get("label").toText() != DELETE_LABEL) return;
#if VORTALIS_DEVELOPMENT_BUILD
            AccountCache::instance().deletePlayer();
#else
            // The shipped game carries no operation that wipes the player: say so rather than
            // claim it was done.
            Debug::warning("StatsPopup: deleting the player data is not part of this build.");
            return;
#endif
            if (auto done = engine::Alert::show("Refresh now", "Accout deleted", {"OK"})) done->setWidth(ALERT_WIDTH);
        });
    }
    BasePopup::cancelButtonTriggeredHandler();
}

}  // namespace vortalis
