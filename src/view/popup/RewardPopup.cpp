/*
 * Plays a full-screen reward popup: a scale-in over turning rays, a shard count-up and a scale-out
 * that ends in closing. Initialization lets setupRewards fill the layout before the rays are laid
 * and the texts measured for their plates. show and hide share one scale tween, _hiding bars a
 * second close, and clean takes the popup's own tweens off the menu clock. The count-up runs on a
 * shared FlyIn record instead: prepareShardRewards fills it, launchIcons times the icons,
 * createShard flies them, and incrementShardValue counts them and hands the final total to the
 * next popup through GlobalData::preBattleShards.
 */
#include "view/popup/RewardPopup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "utils/Debug.h"
#include "utils/assets/RawAssetContainer.h"
#include "utils/ui/UiBuilder.h"
#include "utils/ui/WidgetUtils.h"
#include "view/common/LevelBadge.h"

namespace vortalis {

namespace {

constexpr std::string_view FROM_MAIN_MENU = "mainMenu";
constexpr std::uint32_t TITLE_COLOR = 0xFFCC00;
// The fallback icon in createShard repeats this colour with full alpha in front (0xFFD266D0), so
// change both together.
constexpr std::uint32_t SHARDS_COLOR = 0xD266D0;

// The game data's layout first (the server may swap it), then the class's own.
std::string layoutFor(const std::shared_ptr<PopupBehavior>& description, std::string classLayout) {
    // A missing description, a missing owner and an empty generic view all fall through to the
    // class's layout.
    if (description) {
        if (auto owner = description->resourceDescription(); owner && !owner->genericView().empty())
            return owner->genericView();
    }
    return classLayout.empty() ? std::string(RewardPopup::DEFAULT_LAYOUT) : classLayout;
}

// The clock can be null, so each user tests it and has a way to go on or stop without animation.
const std::shared_ptr<engine::Juggler>& menuClock() { return JugglerController::instance().menu(); }

}  // namespace

// The description is copied into the base, not moved, because layoutFor reads it in the same
// argument list and the order in which arguments are evaluated is not fixed.
RewardPopup::RewardPopup(std::shared_ptr<PopupBehavior> description, engine::Value data, std::string classLayout)
    : BasePopup(description, std::move(data), layoutFor(description, std::move(classLayout)), true) {}

std::shared_ptr<engine::DisplayObject> RewardPopup::find(std::string_view name) const {
    return BasePopup::findDescendant(skin().get(), name);
}

// Searching inside a group matters for names that occur more than once: "title" is looked up both
// in the "title" group and in "questTexts", and a search of the whole layout would stop at the
// first one.
std::shared_ptr<engine::DisplayObject> RewardPopup::findIn(std::string_view group, std::string_view name) const {
    return BasePopup::findDescendant(find(group).get(), name);
}

void RewardPopup::hideNode(std::string_view name) {
    if (auto node = find(name)) node->setVisible(false);
}

void RewardPopup::showNode(std::string_view name) {
    if (auto node = find(name)) node->setVisible(true);
}

// The order counts: setupRewards must have set the texts before animateRays, which measures them
// for their plates and hides the plate of an empty one.
void RewardPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    setupRewards();
    animateRays();
}

void RewardPopup::createButtons() {
    _okButton = buildButton("BUTTON-OK");
    _okButton->setStyleName("MENU_NEXT_BUTTON");
    // A layout with a "backButton" node gives the button its place; any other layout gets it in
    // the footer.
    if (auto place = find("backButton"))
        UiBuilder::replaceUiElement(place, _okButton, true, false);
    else
        addFooterButton(_okButton);
    registerOkButton(_okButton);
}

// Hides the optional text groups, so a concrete popup has to show the one it fills, and caches the
// fields. A field the layout lacks, or a node that is not a text, leaves a null pointer that later
// code has to tolerate.
void RewardPopup::createTexts() {
    for (std::string_view group : {"levelTexts", "auraTexts", "shardsText", "questTexts"}) hideNode(group);
    const auto text = [this](std::string_view group, std::string_view name) {
        return std::dynamic_pointer_cast<engine::TextField>(group.empty() ? find(name) : findIn(group, name));
    };
    _title = text("title", "title");
    _bigDesc = text("levelTexts", "bigDesc");
    _smallDesc = text("levelTexts", "smallDesc");
    _questTitle = text("questTexts", "title");
    _questDesc = text("questTexts", "desc");
    if (_title) {
        _title->setColor(TITLE_COLOR);
        _title->setVerticalAlign(engine::VerticalAlign::Center);
        _title->setAutoScale(true);
        _title->setText("");
    }
    // Clearing the fields keeps the layout's own words from showing when a popup never sets them.
    for (const auto& field : {_bigDesc, _smallDesc}) {
        if (!field) continue;
        field->setVerticalAlign(engine::VerticalAlign::Center);
        field->setAutoScale(true);
        field->setText("");
    }
    // Unlike the fields above, the quest texts keep whatever the layout wrote in them until they
    // are set.
    for (const auto& field : {_questTitle, _questDesc})
        if (field) field->setAutoScale(true);
    updateToScreenRatio();
}

// A text key wins over the literal, and the parameters are used only with a key. A null field is
// ignored, so callers can pass a cached field without checking that the layout has it.
void RewardPopup::setupText(const std::shared_ptr<engine::TextField>& field, std::string_view textKey,
                            std::string_view literal, const engine::Value& parameters) {
    if (!field) return;
    field->setText(!textKey.empty() ? Text::byKey(textKey, parameters) : std::string(literal));
    field->setAutoScale(true);
}

// Adds nothing when the place is absent, cannot hold children or the texture is not found. Each
// call adds another picture on top and leaves the earlier ones.
void RewardPopup::putPicture(std::string_view place, std::string_view textureId) {
    auto spot = find(place);
    auto* container = spot ? spot->asContainer() : nullptr;
    auto texture = GameAssetManager::instance().getTexture(textureId);
    if (!container || !texture) return;
    auto picture = engine::Image::create(texture);
    picture->setTouchable(false);
    container->addChild(picture);
}

// Each call lays one more burst and plates the texts again. Without the texture or a skin that can
// hold children it returns early, leaving the texts without plates too.
void RewardPopup::animateRays() {
    auto texture = GameAssetManager::instance().getTexture("overlayGoldenBurst");
    auto* root = skin() ? skin()->asContainer() : nullptr;
    if (!texture || !root) return;
    // A second burst over the first turns the other way from half a ray further on, so the
    // two cross instead of reading as one.
    const bool second = _rays != nullptr;
    _rays = engine::Image::create(texture);
    // The pivot goes to the middle of the picture, so the burst turns about its own centre and
    // setPosition places that centre on the stage's centre.
    _rays->setPivotX(std::round(texture->width() / 2));
    _rays->setPivotY(std::round(texture->height() / 2));
    _rays->setTouchable(false);
    // The square burst is a fifth wider than the stage: a stage 1000 wide gets rays of 1200 by
    // 1200.
    const double size = 1.2 * LayoutHelper::getStageWidth();
    _rays->setWidth(size);
    _rays->setHeight(size);
    _rays->setPosition(std::round(LayoutHelper::getStageWidth() / 2.0),
                       std::round(LayoutHelper::getStageHeight() / 2.0));
    // Sixteen rays stand 2 * pi / 16 = 22.5 degrees apart, so pi / 16 = 11.25 degrees puts the
    // second burst's rays midway between those of the first.
    if (second) _rays->setRotation(std::numbers::pi / RAYS_IN_BURST);
    // The lowest picture but the layout's own backdrop, which would dim it.
    const auto backdrop = root->getChildByName("background");
    // A second burst takes the same index just above the backdrop and pushes the first one up, so
    // it lies beneath it.
    root->addChildAt(_rays, backdrop ? root->getChildIndex(backdrop.get()) + 1 : 0);
    plateTextsOverRays(root->getChildByName("innerContainer").get());
    if (const auto& clock = menuClock()) {
        auto turn = engine::Tween::create(_rays, RAYS_TURN_TIME, engine::Transitions::LINEAR);
        // The turn is exactly one full circle, so its end looks like its start and a repeat shows
        // no jump.
        turn->animate("rotation", _rays->rotation() + (second ? -2 : 2) * std::numbers::pi);
        turn->setRepeatCount(RAYS_REPEATS);
        clock->add(turn);
        // Kept so that clean can stop it: 10000 turns of 48 seconds would otherwise go on for more
        // than five days.
        _raysTweens.push_back(std::move(turn));
    }
}

namespace {

// Whether the middle of the field's words lies on another child of the container (its frame).
bool liesOnPicture(engine::DisplayObjectContainer& container, engine::TextField& field) {
    const auto text = field.textBounds();
    // The text bounds are relative to the field, so the field's position is added to get a point
    // in the container's coordinates, the same ones the children's bounds are asked for below.
    const engine::Point middle{field.x() + text.x + text.width / 2, field.y() + text.y + text.height / 2};
    for (int i = 0; i < container.numChildren(); ++i) {
        const auto child = container.getChildAt(i);
        // Skips the field itself, the plates this code adds and hidden children. A plate counted
        // as a picture would make a second pass hide the very plate the first one made.
        if (child.get() == &field || child->name() == RewardPopup::TEXT_PLATE || !child->visible()) continue;
        if (dynamic_cast<engine::TextField*>(child.get())) continue;
        if (child->getBounds(&container).contains(middle.x, middle.y)) return true;
    }
    return false;
}

}  // namespace

// The rays' bright spokes cross the texts; a dark plate under each line of words keeps them
// readable on every spoke, as the header and the amounts are on their plates. The card of a skin
// or a quest stands on its own frame. A text set after an earlier call gets its plate sized anew.
void RewardPopup::plateTextsOverRays(engine::DisplayObject* node) {
    // Walks the tree depth first; a null node or one without children ends the branch.
    auto* container = node ? node->asContainer() : nullptr;
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto child = container->getChildAt(i);
        // The preview card and the amounts are left out with everything below them, and existing
        // plates are passed over as they belong to the text that follows.
        if (child->name() == "previewContainer" || child->name() == "shards" || child->name() == TEXT_PLATE) continue;
        auto field = std::dynamic_pointer_cast<engine::TextField>(child);
        if (!field) {
            plateTextsOverRays(child.get());
            continue;
        }
        // A text's plate is by rule the sibling directly beneath it. That position is the only
        // link between the two, so putting a child between them would make the next call add a
        // second plate.
        std::shared_ptr<engine::DisplayObject> plate = i > 0 ? container->getChildAt(i - 1) : nullptr;
        if (!plate || plate->name() != TEXT_PLATE) {
            auto quad = engine::Quad::create(1, 1, TEXT_PLATE_COLOR);
            quad->setName(std::string(TEXT_PLATE));
            quad->setAlpha(TEXT_PLATE_ALPHA);
            quad->setTouchable(false);
            container->addChildAt(quad, i);
            plate = quad;
            // The insertion moved the field up to i + 1, so the index follows it and the loop goes
            // on with the next sibling.
            ++i;
        }
        const auto text = field->textBounds();
        const bool shown = !field->text().empty() && text.width > 0 && !liesOnPicture(*container, *field);
        // The plate is hidden rather than removed when the text is empty or already has a picture
        // behind it, so a later call can reuse it.
        plate->setVisible(shown);
        if (!shown) continue;
        plate->setPosition(std::round(field->x() + text.x - TEXT_PLATE_PADDING_X),
                           std::round(field->y() + text.y - TEXT_PLATE_PADDING_Y));
        // The padding applies on both sides: words measuring 100 by 30 get a plate of 132 by 42,
        // starting 16 left of them and 6 above.
        plate->setWidth(std::round(text.width + 2 * TEXT_PLATE_PADDING_X));
        plate->setHeight(std::round(text.height + 2 * TEXT_PLATE_PADDING_Y));
    }
}

// Starts the scale-in. The OK button stays hidden until shown runs, which happens at once when
// there is no clock.
void RewardPopup::show() {
    setScale(0);
    if (_okButton) _okButton->setVisible(false);
    const auto& clock = menuClock();
    if (!clock) {
        setScale(1);
        shown();
        return;
    }
    _scaleTween = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), SCALE_TIME,
                                        engine::Transitions::EASE_OUT);
    _scaleTween->scaleTo(1);
    // The callbacks hold the popup weakly, because the popup owns this tween and a strong capture
    // would form a cycle.
    std::weak_ptr<RewardPopup> weak = std::static_pointer_cast<RewardPopup>(shared_from_this());
    // It grows from the stage's corner: the layer centred it while it had no size.
    _scaleTween->onUpdate([weak] {
        if (auto popup = weak.lock()) popup->setPosition(0, 0);
    });
    _scaleTween->onComplete([weak] {
        // The popup may have been closed or begun to hide by now, and showing the button then
        // would undo what hide did.
        if (auto popup = weak.lock(); popup && popup->isLive() && !popup->_hiding) popup->shown();
    });
    clock->add(_scaleTween);
}

void RewardPopup::shown() {
    if (_okButton) _okButton->setVisible(true);
}

void RewardPopup::hide() {
    // A second dismissal during the scale-out is ignored, so the close runs once and the animation
    // does not start over.
    if (_hiding || !isLive()) return;
    _hiding = true;
    // A reward popup closes with "ok" however it was dismissed.
    _exitData.set(std::string(EXIT_BY), std::string(EXIT_BY_OK));
    if (_okButton) _okButton->setVisible(false);
    const auto& clock = menuClock();
    // A hide during the scale-in must stop that tween first, or it would go on pulling the scale
    // to 1 while the new one drives it to 3.
    if (_scaleTween && clock) clock->remove(_scaleTween);
    if (!clock) {
        closePopup();
        return;
    }
    _scaleTween = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), SCALE_TIME,
                                        engine::Transitions::EASE_OUT);
    _scaleTween->scaleTo(3);
    _scaleTween->fadeTo(0);
    std::weak_ptr<RewardPopup> weak = std::static_pointer_cast<RewardPopup>(shared_from_this());
    // The popup really closes only here, after the scale-out; until then it is still live with
    // _hiding set.
    _scaleTween->onComplete([weak] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->closePopup();
    });
    clock->add(_scaleTween);
}

// Accepts a ready list or a plain array, from which a new list is built. Any other value gives
// null, which callers treat as no reward.
std::shared_ptr<TypeValueList> RewardPopup::rewardList(const engine::Value& data) {
    const engine::Value reward = data.get("reward");
    if (auto native = reward.native<TypeValueList>()) return native;
    if (reward.isArray()) return std::make_shared<TypeValueList>(reward);
    return nullptr;
}

// Works in two steps: settle the amount and show it, then prepare the fly-in. A null container
// means the layout's "shardsText". When a list is given, `amount` no longer supplies the number: a
// list without shards hides the container even if `amount` is positive.
void RewardPopup::prepareShardRewards(const TypeValueList* rewards, std::shared_ptr<engine::DisplayObject> container,
                                      int amount, std::string_view from) {
    const bool flies = from != FROM_MAIN_MENU;
    if (!container) container = find("shardsText");
    if (!container) return;
    const bool hasEntries = rewards && !rewards->list().empty();
    if (!hasEntries && amount == 0) {
        container->setVisible(false);
        return;
    }
    auto text = std::dynamic_pointer_cast<engine::TextField>(BasePopup::findDescendant(container.get(), "shards"));
    if (text) {
        text->setAutoScale(true);
        text->setFontName("Lora-Bold-Numerals");
        text->setColor(SHARDS_COLOR);
    }
    int reward = 0;
    if (rewards) {
        for (const auto& entry : rewards->list()) {
            // Only the first non-zero "shards" entry counts; further ones are not added to it.
            if (entry && entry->typeId() == "shards" && entry->value() != 0) {
                reward = static_cast<int>(entry->value());
                break;
            }
        }
        container->setVisible(reward != 0);
        if (reward == 0) return;
    } else {
        if (amount <= 0) return;
        reward = amount;
    }
    if (text) text->setText(std::to_string(reward));
    if (!flies) return;

    auto flyIn = std::make_shared<FlyIn>();
    _flyIn = flyIn;
    flyIn->rewarded = reward;
    // A non-zero pre-battle count is taken as the start as it stands. Otherwise the reward is
    // taken off the store's count, which already includes it: with 120 in the store and a reward
    // of 12 the counter starts at 108 and ends at 120.
    if (GlobalData::preBattleShards != 0) {
        flyIn->total = GlobalData::preBattleShards;
    } else {
        auto* store = ResourceManager::instance();
        flyIn->total = (store ? store->getResourceCountByTypeId("shards") : 0) - reward;
    }
    flyIn->counter = engine::Button::create(std::to_string(flyIn->total));
    flyIn->counter->setStyleName("SOFT_CURRENCY_BUTTON");
    flyIn->counter->setAlpha(0);
    flyIn->counter->setIncludeInLayout(false);
    flyIn->counter->setTouchable(false);
    addChild(flyIn->counter);
    // The icons go into the counter's actual parent so that their end point, read from the
    // counter's position, is in the same coordinates. The reference is weak, so the fly-in does
    // not keep a closed popup's container alive.
    flyIn->area =
        std::static_pointer_cast<engine::DisplayObjectContainer>(flyIn->counter->parent()->shared_from_this());
    container->setVisible(true);
    if (text) {
        // The text's own place taken as a point inside it, as the counter's area reads stage units.
        flyIn->start = text->localToGlobal({text->x(), text->y()});
        flyIn->start.x += 2 * text->width();
    }
    flyIn->end = {flyIn->counter->x() + 100, flyIn->counter->y() + 25};
    const auto& clock = menuClock();
    if (!clock) return;
    // The fly-in holds its state, not the popup: it finishes even after the popup has closed.
    clock->delayCall([flyIn] { launchIcons(flyIn); }, FLY_DELAY);
    auto fadeIn = engine::Tween::create(flyIn->counter, COUNTER_FADE_TIME);
    fadeIn->fadeTo(1);
    clock->add(fadeIn);
}

void RewardPopup::launchIcons(const std::shared_ptr<FlyIn>& flyIn) {
    const auto& clock = menuClock();
    // Adding 4 before dividing by 5 rounds up: 12 shards make (12 + 4) / 5 = 3 icons, 10 make 2.
    const int icons = (flyIn->rewarded + SHARDS_PER_ICON - 1) / SHARDS_PER_ICON;
    // The amount is copied before the loop because arrivals lower flyIn->rewarded, and the launch
    // times must all be shares of the full reward.
    const double reward = flyIn->rewarded;
    for (int k = 0; k < icons; ++k) {
        // Dividing by a double keeps the fraction: for 12 shards the icons leave at 0, 0.42 and
        // 0.83 seconds. The last one always leaves less than a second after the first.
        const double after = k * SHARDS_PER_ICON / reward;
        flyIn->launchTimes.push_back(after);
        if (k == 0 || !clock)
            createShard(flyIn);
        else
            clock->delayCall([flyIn] { createShard(flyIn); }, after);
    }
}

void RewardPopup::createShard(const std::shared_ptr<FlyIn>& flyIn) {
    ++flyIn->iconsLaunched;
    // After the popup is gone the area may have expired. The icon then flies without a parent,
    // unseen, but its arrival is still counted.
    auto area = flyIn->area.lock();
    auto texture = GameAssetManager::instance().getTexture("iconShards");
    std::shared_ptr<engine::Image> icon;
    if (texture)
        icon = engine::Image::create(texture);
    else
        icon = engine::Image::create(engine::Texture::fromColor(16, 16, 0xFFD266D0));
    icon->setTouchable(false);
    // Maps a draw between 0 and 1 to an offset between -25 and 25 on each axis, so the icons do
    // not leave from one spot.
    const auto scatter = [] { return (engine::UnseededRandom::next() * 2 - 1) * ICON_SCATTER; };
    icon->setPosition(flyIn->start.x + scatter(), flyIn->start.y + scatter());
    if (area) area->addChild(icon);
    const auto& clock = menuClock();
    // Without a clock nothing would ever report the arrival, so the shards are counted right away.
    if (!clock) {
        incrementShardValue(flyIn, icon);
        return;
    }
    auto tween = engine::Tween::create(icon, FLY_TIME, engine::Transitions::EASE_ACCEL);
    tween->moveTo(flyIn->end.x, flyIn->end.y);
    tween->fadeTo(0.75);
    // The callback holds both the state and the icon, which keeps them alive until the arrival
    // even if the popup has dropped them.
    tween->onComplete([flyIn, icon] { incrementShardValue(flyIn, icon); });
    clock->add(tween);
}

void RewardPopup::incrementShardValue(const std::shared_ptr<FlyIn>& flyIn, const std::shared_ptr<engine::Image>& icon) {
    // The last icon carries the remainder: 12 shards arrive as 5, 5 and 2. As the icons were
    // counted by rounding up, the last arrival brings the rest exactly to zero.
    const int step = std::min(SHARDS_PER_ICON, flyIn->rewarded);
    flyIn->rewarded -= step;
    flyIn->total += step;
    flyIn->carried.push_back(step);
    flyIn->counter->setLabel(std::to_string(flyIn->total));
    icon->removeFromParent();
    icon->dispose();
    auto request = engine::Value::object({{"name", "GemTap"}, {"sceneName", "battleScene"}, {"duplicate", true}});
    if (const auto& transform = AccountCache::instance().soundsTransform()) request.set("transform", transform->volume);
    SoundManager::instance().playSound(request);
    // The end is reached when nothing is left to count, not when a given icon lands, and
    // `finished` keeps it from running twice.
    if (flyIn->rewarded > 0 || flyIn->finished) return;
    flyIn->finished = true;
    // The next reward popup starts its counter from this total, so it is stored only once every
    // shard has been counted.
    GlobalData::preBattleShards = flyIn->total;
    if (const auto& clock = menuClock()) {
        auto fadeOut = engine::Tween::create(flyIn->counter, COUNTER_FADE_TIME);
        fadeOut->fadeTo(0);
        clock->add(fadeOut);
    }
}

// Stops only the rays and the scale tween. The fly-in's calls and tweens stay on the clock on
// purpose, since they hold their own state and still have to store the final total.
void RewardPopup::clean() {
    if (const auto& clock = menuClock()) {
        for (const auto& turn : _raysTweens) clock->remove(turn);
        if (_scaleTween) clock->remove(_scaleTween);
    }
    _raysTweens.clear();
    _scaleTween.reset();
    BasePopup::clean();
}

RewardPopup::ProgressionSources& RewardPopup::progressionSources() {
    // One set serves all popups, created on first use. Callers get a reference to it, so whatever
    // the owner assigns is seen by every popup from then on.
    static ProgressionSources sources;
    return sources;
}

std::shared_ptr<engine::TextField> RewardPopup::textIn(std::string_view group, std::string_view name) const {
    return std::dynamic_pointer_cast<engine::TextField>(group.empty() ? find(name) : findIn(group, name));
}

std::string RewardPopup::descriptionDataKey(std::string_view key) const {
    if (!description()) return {};
    return description()->data().get(key).toTextOrNull().value_or(std::string());
}

// Tries a native description, then the description of a native item, and last reads the value as a
// type id. An empty id or a missing resource manager gives null.
std::shared_ptr<ResourceDescription> RewardPopup::descriptionIn(const engine::Value& value) {
    if (auto native = value.native<ResourceDescription>()) return native;
    if (auto item = value.native<ResourceItem>()) return item->itemDescription();
    auto* store = ResourceManager::instance();
    const auto typeId = value.toTextOrNull();
    if (!store || !typeId || typeId->empty()) return nullptr;
    return store->getResourceDescriptionByTypeId(*typeId);
}

std::shared_ptr<ResourceItem> RewardPopup::itemIn(const engine::Value& value) {
    if (auto native = value.native<ResourceItem>()) return native;
    auto* store = ResourceManager::instance();
    const auto typeId = value.toTextOrNull();
    if (!store || !typeId || typeId->empty()) return nullptr;
    // Several items can share a type id; the first in the store's list is taken.
    const auto items = store->getResourceItemListByTypeId(*typeId);
    return items && !items->empty() ? items->front() : nullptr;
}

std::shared_ptr<ResourceDescription> RewardPopup::getSkinReward(const TypeValueList* rewards) {
    auto* store = ResourceManager::instance();
    if (!rewards || !store) return nullptr;
    for (const auto& entry : rewards->list()) {
        if (!entry) continue;
        auto found = store->getResourceDescriptionByTypeId(entry->typeId());
        // Entries whose type is unknown or has no skin behavior are passed over, so a skin is
        // found wherever it stands in a mixed reward.
        if (found && found->skinBehavior()) return found;
    }
    return nullptr;
}

std::shared_ptr<ResourceDescription> RewardPopup::firstRewardDescription(const TypeValueList* rewards) {
    auto* store = ResourceManager::instance();
    if (!rewards || !store || rewards->list().empty() || !rewards->list().front()) return nullptr;
    return store->getResourceDescriptionByTypeId(rewards->list().front()->typeId());
}

void RewardPopup::showRewardShards(std::string_view group) {
    auto container = findIn(group, "shardsContainer");
    auto rewards = rewardList(_data);
    if (!container) return;
    if (!rewards || rewards->list().empty()) {
        container->setVisible(false);
        return;
    }
    container->setVisible(true);
    // The empty origin is not "mainMenu", so the shards fly. A list that has entries but no shards
    // makes this call hide the container again.
    prepareShardRewards(rewards.get(), container, 0, {});
}

std::shared_ptr<engine::DisplayObject> RewardPopup::displayHeroIcon(const std::shared_ptr<ResourceItem>& hero,
                                                                    std::string_view placeholder, bool withBadge) {
    auto place = find(placeholder);
    if (!place) return nullptr;
    const auto description = hero ? hero->itemDescription() : nullptr;
    if (!description || !place->parent()) {
        place->setVisible(false);
        return nullptr;
    }
    auto frame = WidgetUtils::createHeroFrame();
    // An item without a hero component is shown as level 1.
    const int level = hero->heroComponent() ? hero->heroComponent()->level : 1;
    WidgetUtils::fillHeroFrame(frame, description->mediumView(), level, withBadge);
    // The parent is read before the replacement, because the placeholder gives up its place there
    // and the frame still has to be raised among the same siblings.
    auto* parent = place->parent();
    UiBuilder::replaceUiElement(place, frame, true, false);
    parent->setChildIndex(frame.get(), parent->numChildren() - 1);
    frame->setPosition(frame->x() + 122, frame->y() + 146);
    frame->setScale(1);
    return frame;
}

void RewardPopup::displayAuraBadge(const std::shared_ptr<ResourceDescription>& aura, int level,
                                   std::string_view placeholder) {
    auto place = find(placeholder);
    if (!place) return;
    if (!aura || !place->parent()) {
        place->setVisible(false);
        return;
    }
    auto frame = WidgetUtils::createAuraFrame();
    WidgetUtils::fillAuraFrame(frame, aura->smallView(), level);
    UiBuilder::replaceUiElement(place, frame, true, false);
}

// With no store picture available the whole card is hidden instead. A null description changes
// nothing here, whereas displaySkinInfo hides the container for a null skin.
void RewardPopup::addStorePicture(const std::shared_ptr<ResourceDescription>& description,
                                  const std::shared_ptr<engine::DisplayObject>& container) {
    auto* holder = container ? container->asContainer() : nullptr;
    if (!holder || !description) return;
    if (!RawAssetContainer::isAvailable(description->storeView())) {
        hideStoreCard(description);
        return;
    }
    holder->addChild(
        RawAssetContainer::create(description->storeView(), STORE_PICTURE_WIDTH, STORE_PICTURE_HEIGHT, true, true));
}

void RewardPopup::displaySkinInfo(const std::shared_ptr<ResourceDescription>& skin,
                                  const std::shared_ptr<engine::DisplayObject>& container) {
    auto* holder = container ? container->asContainer() : nullptr;
    if (!holder) return;
    if (!skin) {
        container->setVisible(false);
        return;
    }
    if (!RawAssetContainer::isAvailable(skin->storeView())) {
        hideStoreCard(skin);
        return;
    }
    auto picture = RawAssetContainer::create(skin->storeView(), STORE_PICTURE_WIDTH, STORE_PICTURE_HEIGHT, true, true);
    picture->setPosition(10, 3);
    // Index 0 puts the picture beneath what the container already holds, so the card frame is
    // drawn over its edges.
    holder->addChildAt(picture, 0);
}

std::shared_ptr<engine::DisplayObject> RewardPopup::displayRank(std::string_view placeholder, double scale) {
    auto place = find(placeholder);
    const auto& sources = progressionSources();
    if (!place) return nullptr;
    // Both sources must be set: the rating is asked for only when there is a function to draw a
    // badge from it. Either one missing, or a null badge, hides the placeholder.
    auto badge =
        sources.rankBadge && sources.currentRatingValue ? sources.rankBadge(sources.currentRatingValue()) : nullptr;
    if (!badge || !place->parent()) {
        place->setVisible(false);
        return nullptr;
    }
    UiBuilder::replaceUiElement(place, badge, true, false);
    badge->setScale(scale);
    return badge;
}

void RewardPopup::displayQuestBadge(const std::shared_ptr<ResourceDescription>& item) {
    auto place = findIn("previewContainer", "pictureContainer");
    auto* holder = place ? place->asContainer() : nullptr;
    if (!holder) return;
    // The texture is fetched only after the "common" set is known to hold it; a null item, an
    // empty view name or an absent picture leads to the black square.
    auto texture =
        item && !item->genericView().empty() && GameAssetManager::instance().hasTexture(item->genericView(), "common")
            ? GameAssetManager::instance().getTexture(item->genericView(), "common")
            : nullptr;
    // A quest without a picture still gets a badge of the expected size.
    if (!texture)
        texture = engine::Texture::fromColor(static_cast<int>(QUEST_BADGE_SIZE), static_cast<int>(QUEST_BADGE_SIZE),
                                             0xFF000000);
    auto clip = engine::Sprite::create();
    clip->setClipRect(engine::Rectangle{25, 0, 225, 433});
    auto picture = engine::Image::create(texture);
    picture->setTouchable(false);
    // An icon smaller than the card is shown larger, in the card's upper part (the texts cover
    // its lower part), rather than in the clipped corner.
    if (picture->width() < STORE_PICTURE_WIDTH / 2) picture->setScale(2);
    // A picture larger than the space would get a negative offset, so the position is held at 0
    // and the excess runs off the right and bottom.
    picture->setPosition(std::max(0.0, std::round((STORE_PICTURE_WIDTH - picture->width()) / 2)),
                         std::max(0.0, std::round((STORE_PICTURE_HEIGHT * 0.6 - picture->height()) / 2)));
    clip->addChild(picture);
    holder->addChild(clip);
}

std::shared_ptr<engine::DisplayObject> RewardPopup::levelBadge(int level) {
    if (const auto& source = progressionSources().levelBadge) return source(level, 1);
    return LevelBadge::create(level, 1);
}

void RewardPopup::hideStoreCard(const std::shared_ptr<ResourceDescription>& description) {
    // An empty card frame would read as a picture that failed; the name says what was won.
    Debug::warning("No store picture \"" + description->storeView() + "\" for " + description->typeId() +
                   "; its card is left out.");
    hideNode("previewContainer");
    hideNode("raulers");
    // The name beside the card moves to the middle.
    auto texts = find("auraTexts");
    auto inner = find("innerContainer");
    // The new x is measured in the inner container, so it is right only when the texts are its
    // direct child. Dividing by the scale gives the container's own units: a width of 1200 at
    // scale 1.5 is 800, and texts 300 wide go to x = 250.
    if (texts && inner && texts->parent() == inner.get())
        texts->setX(std::round((inner->width() / inner->scaleX() - texts->width()) / 2));
}

void RewardPopup::displayRewardInfo() { hideNode("shardsReward"); }

}  // namespace vortalis
