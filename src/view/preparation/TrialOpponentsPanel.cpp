/*
 * Keeps the strip of trial levels and the large opponent picture in step with one selection.
 * updateOpponents fills the list, and a selection made by a tap or by defaultValue ends in
 * onChangeHandler, which stores the level's texts, swaps the picture and then tells the panel's
 * listeners. Pictures pile up in the holder while they fade in, and each finished fade removes the
 * lowest one. clean() ends the fades, the listener and the list, and the destructor runs it too.
 */
#include "view/preparation/TrialOpponentsPanel.h"

#include <algorithm>

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/Json.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/layout/LinearLayout.h"
#include "manager/TrialManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/TrialOpponentItem.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {

// A missing or null value becomes an empty string, so the stored ids and keys can be read without
// a null check.
std::string textOf(const engine::Value& row, std::string_view key) {
    return DataUtils::safeValue(row, key).toTextOrNull().value_or(std::string());
}

}  // namespace

std::shared_ptr<TrialOpponentsPanel> TrialOpponentsPanel::create(const std::shared_ptr<engine::DisplayObjectContainer>& root) {
    return std::make_shared<TrialOpponentsPanel>(root);
}

TrialOpponentsPanel::TrialOpponentsPanel(const std::shared_ptr<engine::DisplayObjectContainer>& root) {
    _list = engine::List::create();
    _list->setStyleName(ThemeNames::HORIZONTAL_LIST);
    auto row = std::make_shared<engine::HorizontalLayout>();
    row->setGap(ROW_GAP);
    row->setHorizontalAlign(engine::HorizontalLayoutAlign::Left);
    row->setVerticalAlign(engine::VerticalLayoutAlign::Bottom);
    _list->setLayout(row);
    _list->setHorizontalScrollPolicy(engine::ScrollPolicy::Auto);
    _list->setVerticalScrollPolicy(engine::ScrollPolicy::Off);
    // The star and the boss label stand in the band above the frames, over the list's top.
    _list->setClipContent(false);
    _list->setItemRendererFactory([] { return TrialOpponentItem::create(); });
    if (auto place = root ? root->getChildByName("trialOpponentList") : nullptr) UiBuilder::replaceUiElement(place, _list);
    // The callback holds a bare pointer to the panel, so clean() has to remove it by this id
    // before the panel goes away.
    _changeListener = _list->addEventListener(engine::Event::CHANGE, [this] { onChangeHandler(); });
    if (root) _holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(root->getChildByName("opponentContainer"));
}

TrialOpponentsPanel::~TrialOpponentsPanel() { clean(); }

void TrialOpponentsPanel::updateOpponents(std::string_view trialId) {
    if (!_list) return;
    std::vector<engine::Value> rows;
    const bool pickable = TrialManager::isTrialComplete(trialId);
    for (const auto& level : TrialManager::getTrialLevels(trialId)) {
        // The copy keeps "pickable" out of the trial manager's own records. It is shallow, so
        // nested values are still shared and must not be changed through the row.
        engine::Value row = level.shallowCopy();
        row.set("pickable", pickable);
        rows.push_back(row);
    }
    // Clearing the selection first makes a later choice of the same index count as a change again.
    // The handler ignores -1, so the last opponent and level stay recorded until a new row is
    // selected.
    _list->setSelectedIndex(-1);
    _list->dataProvider()->setItems(std::move(rows));
}

void TrialOpponentsPanel::defaultValue(std::string_view opponentTypeId) {
    if (!_list) return;
    const auto& rows = _list->dataProvider()->items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (textOf(rows[i], "opponentid") != opponentTypeId) continue;
        // Setting an index that is already selected is no change for the list, so the handler is
        // called directly; the picture and the event then follow in both cases.
        if (_list->selectedIndex() == static_cast<int>(i)) onChangeHandler();
        else _list->setSelectedIndex(static_cast<int>(i));
        return;
    }
}

std::vector<std::shared_ptr<engine::DisplayObject>> TrialOpponentsPanel::rowRenderers() const {
    std::vector<std::shared_ptr<engine::DisplayObject>> rows;
    if (!_list) return rows;
    // The renderers exist once the list has laid its rows out.
    _list->validate();
    // Rows without a renderer are left out, and so are untouchable ones: TrialOpponentItem turns
    // touches off for a row that is not pickable or whose opponent is not described.
    for (int i = 0; i < static_cast<int>(_list->dataProvider()->length()); ++i)
        if (auto* renderer = _list->rendererAt(i); renderer && renderer->touchable()) rows.push_back(renderer->shared_from_this());
    return rows;
}

void TrialOpponentsPanel::onChangeHandler() {
    const int index = _list ? _list->selectedIndex() : -1;
    if (index < 0) return;
    const engine::Value row = _list->dataProvider()->getItemAt(static_cast<std::size_t>(index));
    _opponentId = textOf(row, "opponentid");
    _levelId = textOf(row, "id");
    _nameKey = textOf(row, "nameid");
    _descriptionKey = textOf(row, "descriptionid");
    Debug::log("TrialOpponent data: " + engine::Json::stringify(row), Debug::LOG_CHANNEL_TRIAL);
    // The fields and the picture are updated before the event goes out, so a listener that asks
    // the panel for the current level gets the new one.
    showPicture(_opponentId);
    dispatchEventWith(TRIAL_OPPONENT_CHANGE, false, engine::Value(_opponentId));
}

void TrialOpponentsPanel::showPicture(const std::string& opponentTypeId) {
    // Without this test, selecting a second level with the same opponent would fade in the same
    // picture again.
    if (opponentTypeId == _pictureShown || !_holder) return;
    _pictureShown = opponentTypeId;
    if (HeroPortrait::avatarOf(opponentTypeId, "").empty()) return;
    auto picture = HeroPortrait::create(opponentTypeId, "", PICTURE_SCALE);
    // Facing the player's side, standing on the holder's bottom middle.
    picture->setScaleX(-picture->scaleX());
    picture->setPosition(_holder->width() / 2, _holder->height());
    picture->setAlpha(0);
    _holder->addChild(picture);
    _newest = picture;
    auto fade = engine::Tween::create(picture, FADE_SECONDS);
    fade->fadeTo(1);
    // The callback captures neither the panel nor a strong reference to the holder, so a running
    // fade does not keep the container alive and does nothing once it is gone.
    std::weak_ptr<engine::DisplayObjectContainer> holder = _holder;
    fade->onComplete([holder] {
        auto shown = holder.lock();
        // The first picture is alone and stays. If B and then C are chosen quickly over A, the
        // holder has A, B, C; B's fade removes A, C's fade removes B, and C remains. This relies
        // on the fades ending in the order they began, which their equal length gives.
        if (!shown || shown->numChildren() <= 1) return;
        auto bottom = shown->getChildAt(0);
        if (auto portrait = std::dynamic_pointer_cast<HeroPortrait>(bottom)) portrait->clean();
        shown->removeChild(bottom.get(), true);
    });
    if (const auto& menu = JugglerController::instance().menu()) menu->add(fade);
    // Finished tweens are dropped at each new picture, so the list does not grow with the number
    // of selections.
    std::erase_if(_fades, [](const auto& tween) { return tween->isFinished(); });
    _fades.push_back(fade);
}

// The destructor repeats this after an explicit call, so the fades, listener id and list are left
// empty. Afterwards the methods that fill, select or read rows return early because _list is null.
void TrialOpponentsPanel::clean() {
    // The fades leave the juggler before the portraits are cleaned, so no tween goes on changing a
    // cleaned picture.
    if (const auto& menu = JugglerController::instance().menu())
        for (const auto& fade : _fades) menu->remove(fade);
    _fades.clear();
    if (_list && _changeListener) _list->removeEventListener(_changeListener);
    _changeListener = 0;
    if (_holder) {
        for (int i = 0; i < _holder->numChildren(); ++i)
            if (auto portrait = std::dynamic_pointer_cast<HeroPortrait>(_holder->getChildAt(i))) portrait->clean();
    }
    _newest.reset();
    if (_list) _list->dispose();
    _list.reset();
}

}  // namespace vortalis
