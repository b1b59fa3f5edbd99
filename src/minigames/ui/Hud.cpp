/*
 * Builds the battle screen's players, spell buttons, icons, turn timer and emote panel, and plays
 * the centre texts and their sounds. The view and its containers come first, then the players,
 * because the emote panel and layers are read while players are set up. The texts and delayed
 * steps run on the gameplay clock: a helper makes the text field, another tweens it in and out,
 * and a separate delayed call raises the event that tells listeners the moment has passed.
 * Callbacks hold the HUD and its objects weakly, and the cleanup cancels what is still waiting
 * before it lets the objects go.
 */
#include "minigames/ui/Hud.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "config/GameConfig.h"
#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/StageAnchors.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/ui/BaseTimer.h"
#include "minigames/ui/EmotePanel.h"
#include "minigames/ui/HudSounds.h"
#include "minigames/ui/NotificationView.h"
#include "minigames/ui/PlayerView.h"
#include "minigames/ui/SpellView.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

constexpr std::uint32_t COUNT_COLOUR = 0x59B300;
constexpr std::uint32_t LAST_COUNT_COLOUR = 0x65CB00;
constexpr double BANNER_SIZE = 84;
constexpr double COUNT_SIZE = 112;
constexpr double RESULT_SIZE = 96;
constexpr double AURA_ICON_SCALE = 0.4;
constexpr double ICON_COLUMN_GAP = 5;
// The result burst keeps this fraction of the preset's particle capacity: a preset of 500 would
// give 100 for a win and 250 for a loss.
constexpr int WIN_PARTICLE_SHARE_DIVISOR = 5;
constexpr int LOSE_PARTICLE_SHARE_DIVISOR = 2;

// The clock may be null, so callers test it. They fetch it each time instead of storing it.
const std::shared_ptr<engine::Juggler>& gameplayClock() { return JugglerController::instance().gameplay(); }

// Four use types have fixed points. Any other type takes the next place in the potion row and
// moves potionPoint on by one step, so the result depends on the order of the calls and one
// potionPoint must be shared across a player's spells.
engine::Point chargePointOf(const Spell& spell, bool right, engine::Point& potionPoint, const engine::Point& potionStep) {
    const std::string& use = spell.abilityUseType();
    if (use == "offensive") return LayoutHelper::getOffensiveSpellChargePoint(right);
    if (use == "defensive") return LayoutHelper::getDefensiveSpellChargePoint(right);
    if (use == "control") return LayoutHelper::getControlSpellChargePoint(right);
    if (use == "ultimate") return LayoutHelper::getUltiSpellChargePoint(right);
    // Copied before the advance, so the first potion stands on the first point itself: from x =
    // 100 with a step of 80 the buttons land at 100, 180 and 260.
    const engine::Point here = potionPoint;
    potionPoint = {potionPoint.x + potionStep.x, potionPoint.y + potionStep.y};
    return here;
}

// The step between potion buttons, outwards from the first: the usual one, or, when that would
// push the last button's rim past the screen's edge (three potions on a 1024-point screen do),
// as much as keeps the whole row on screen.
engine::Point potionStepOf(const Player& player, bool right, bool solo) {
    const engine::Point step = LayoutHelper::getPotionChargeOffeset(right, solo);
    int potions = 0;
    for (const auto& spell : player.spells())
        if (spell && spell->abilityUseType() == "potion") ++potions;
    // With fewer than two potions there is no gap to fit, and the division by potions - 1 below
    // would be by zero or less. A row with no sideways step needs no fitting either.
    if (potions < 2 || step.x == 0) return step;
    const double first = LayoutHelper::getFirstPotionChargePoint(right, solo).x;
    // The HUD's layers stand shifted by the screen's extra width; the edges in their space:
    const double shift = LayoutHelper::getShiftX();
    // The button's radius is taken off so that its rim, not its centre, meets the edge. With a
    // stage width of 1100, a shift of 50 and a radius of 40, the right limit is 1010 and the left
    // one is -10.
    const double edge = right ? LayoutHelper::getStageWidth() - shift - Hud::POTION_BUTTON_RADIUS
                              : -shift + Hud::POTION_BUTTON_RADIUS;
    // Three buttons have two gaps: from a first point at 800 to an edge at 1010, each gap may be
    // at most 105.
    const double room = std::abs(edge - first) / (potions - 1);
    if (std::abs(step.x) <= room) return step;
    // copysign keeps the row's direction: with a room of 105, a step of -150 becomes -105. The
    // vertical step is left as it was.
    return {std::copysign(room, step.x), step.y};
}

}  // namespace

Hud::Hud(engine::Value gameData) : _gameData(std::move(gameData)) {}

// Cleaning twice is harmless: clean() empties or nulls what it has released, so a second run finds
// nothing to release.
Hud::~Hud() { clean(); }

// Must come before the players, the emote panel and the texts: it creates the panel they follow
// and stores the layers they are added to. The game type is kept for the settings popup.
void Hud::initView(std::shared_ptr<engine::Sprite> topContainer, std::shared_ptr<engine::Sprite> bottomContainer,
                   bool movesBased, std::string gameType) {
    _topContainer = std::move(topContainer);
    _bottomContainer = std::move(bottomContainer);
    _gameType = std::move(gameType);
    if (movesBased) _timer = std::make_shared<Pizza>();
    else _timer = std::make_shared<Hourglass>();
    _emotes = EmotePanel::create();
}

void Hud::initEmotePanel(const std::shared_ptr<Player>& player, engine::Value ownEmotions, engine::Value opponentEmotions,
                         bool singlePlayer) {
    if (!_emotes) return;
    if (_topContainer) _topContainer->addChild(_emotes);
    _emotes->init(player, std::move(ownEmotions), std::move(opponentEmotions), singlePlayer);
}

// The HUD owns the timer. The pointer is null before initView and dangles after clean(), so it
// should not be stored beyond the battle.
ITurnTimer* Hud::timer() { return _timer.get(); }

// Looks up the level's description by the type id in the game data, then the entry under the
// player's id. No store, id, description or entry means no tint at all, which differs from a white
// one: the caller then leaves the animation alone.
std::optional<engine::SkeletonColor> Hud::levelTint(const std::string& playerId) const {
    ResourceManager* store = ResourceManager::instance();
    const std::string levelId = _gameData.get(GameConfig::LEVEL_TYPE_ID).toText();
    if (!store || levelId.empty()) return std::nullopt;
    const auto description = store->getResourceDescriptionByTypeId(levelId);
    if (!description || !description->levelBehavior()) return std::nullopt;
    const engine::Value& entry = description->levelBehavior()->tintPerPlayer().get(playerId);
    if (!entry.isObject()) return std::nullopt;
    // A channel that is missing or not a number counts as full, so an entry holding only r = 0.5
    // gives (0.5, 1, 1, 1).
    const auto channel = [&entry](const char* name) {
        const engine::Value& value = entry.get(name);
        return value.isNumber() ? value.toNumber() : 1.0;
    };
    return engine::SkeletonColor{channel("r"), channel("g"), channel("b"), channel("a")};
}

// ---- Players --------------------------------------------------------------------------------

void Hud::fitEmotesToStage(IBattleSceneGraphics& scene) {
    // Held weakly so that the anchors do not keep the panel alive after clean() has dropped it;
    // from then on the callbacks return false.
    std::weak_ptr<EmotePanel> emotes = _emotes;
    scene.anchors().follow(StageAnchors::bottom, [emotes](double) {
        const auto panel = emotes.lock();
        if (panel) panel->fitToStage();
        return panel != nullptr;
    });
    scene.anchors().follow(StageAnchors::heroFeet, [emotes](double offset) {
        const auto panel = emotes.lock();
        if (panel) panel->followHero(offset);
        return panel != nullptr;
    });
}

// Both players must be given. setUpPlayer tolerates null, but the names are made from the
// dereferenced pointers.
void Hud::setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second,
                     IBattleSceneGraphics& scene) {
    fitEmotesToStage(scene);
    setUpPlayer(first, scene, false);
    setUpPlayer(second, scene, false);
    scene.createPlayerName(*first);
    scene.createPlayerName(*second);
}

void Hud::setPlayerSoloMode(const std::shared_ptr<Player>& player, IBattleSceneGraphics& scene) {
    fitEmotesToStage(scene);
    setUpPlayer(player, scene, true);
}

// Ties one player to its view, its spells to their buttons, and its skills to their icons. The
// player is remembered weakly for the later badge updates and the undimming of spells. The view is
// set on the player before its health is first shown.
void Hud::setUpPlayer(const std::shared_ptr<Player>& player, IBattleSceneGraphics& scene, bool solo) {
    if (!player) return;
    _players.push_back(player);
    const bool right = player->rightSidePlayer();
    auto view = std::make_shared<PlayerView>();
    view->initView(scene.createPlayerView(*player, solo));
    const auto& anim = right ? scene.rightSideAnim() : scene.leftSideAnim();
    view->initAnim(anim);
    if (anim) {
        if (const auto colour = levelTint(player->id())) anim->tint(*colour);
    }
    player->setView(view);
    view->updateHealth(player->health(), player->maxHealth(), player->shield());

    // Spells of a computer-run player, or of one this user does not control, are set up for
    // information only.
    const bool onlyInfo = player->AIController() != nullptr || !player->userControlled();
    engine::Point potionPoint = LayoutHelper::getFirstPotionChargePoint(right, solo);
    const engine::Point potionStep = potionStepOf(*player, right, solo);
    for (const auto& spell : player->spells()) {
        // A passive spell gets no button and takes no potion place; a passive skill is shown as an
        // icon further down.
        if (!spell || spell->abilityUseType() == "passive") continue;
        spell->setChargePoint(chargePointOf(*spell, right, potionPoint, potionStep));
        // The effects aim at the button where it stands: the point follows it.
        std::weak_ptr<Spell> followed = spell;
        scene.anchors().follow(StageAnchors::bottom, [followed](double offset) {
            const auto moved = followed.lock();
            // The offset is added to the point's current position, so it is a change and not an
            // absolute place: from y = 600, calls with 20 and then -5 end at 615.
            if (moved) moved->setChargePoint({moved->chargePoint().x, moved->chargePoint().y + offset});
            return moved != nullptr;
        });
        auto pieces = scene.createSpellView(*spell, *player, solo, false);
        if (pieces.touchMask) {
            pieces.touchMask->setAlpha(0);
            // The spell's tooltip points at its button.
            engine::Value tooltip = spell->tooltipData();
            if (tooltip.isObject()) tooltip.set("origin", engine::Value::native<engine::DisplayObject>(pieces.touchMask));
        }
        auto spellView = std::make_shared<SpellView>();
        spellView->initView(pieces, spell->mana(), spell);
        spell->initView(spellView, onlyInfo);
    }

    const auto& top = scene.dynamicTopContainer();
    if (const auto passive = player->getSkillByType("passive")) {
        auto icon = view->initSkillIcon(LayoutHelper::getPassiveChargePoint(right, solo), *passive);
        icon->setScale(LayoutHelper::getPassiveChargeScale());
        if (top) top->addChild(icon);
        scene.anchors().keep(icon, StageAnchors::bottom);
    }
    if (const auto aura = player->getSkillByType("aura")) {
        auto icon = view->initSkillIcon(LayoutHelper::getAuraChargePoint(right, solo), *aura);
        icon->setScale(AURA_ICON_SCALE);
        if (top) top->addChild(icon);
    }

    auto column = engine::LayoutGroup::create();
    auto layout = std::make_shared<engine::VerticalLayout>();
    layout->setGap(ICON_COLUMN_GAP);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    column->setLayout(layout);
    const engine::Point first = LayoutHelper::getFirstIconPoint(right);
    column->setPosition(first.x, first.y);
    // Index 0 puts the column beneath the layer's other children. The player receives only a raw
    // pointer, so the column's place in this layer is what keeps it alive once this method
    // returns.
    if (top) top->addChildAt(column, 0);
    player->setIconContainer(column.get());
}

// The key is the player's id directly followed by the property name, as updatePlayerPropertyIcons
// builds it; the two must stay alike or the lookup misses.
std::shared_ptr<NotificationView> Hud::badge(const Player& player, std::string_view property) const {
    auto found = _badges.find(player.id() + std::string(property));
    return found == _badges.end() ? nullptr : found->second;
}

// Brings the badges in line with the properties: a non-zero value creates or refreshes a badge,
// and zero removes it. Players that are gone are skipped.
void Hud::updatePlayerPropertyIcons() {
    for (const auto& weak : _players) {
        const auto player = weak.lock();
        if (!player) continue;
        for (const std::string& name : player->getPropertyNames()) {
            const double value = player->getProperty(name);
            const std::string key = player->id() + name;
            auto found = _badges.find(key);
            // Negative values count as present too. The number shown is cut towards zero, so 2.9
            // shows as 2 and -2.9 as -2.
            if (value != 0) {
                std::shared_ptr<NotificationView> shown;
                if (found != _badges.end()) {
                    shown = found->second;
                } else {
                    shown = NotificationView::create(FONT, "playerPropertyIcon_" + name);
                    if (auto* column = player->iconContainer()) column->addChild(shown);
                    if (auto* view = dynamic_cast<PlayerView*>(player->view().get()))
                        view->hookUpTooltip(*shown, Text::byKey(name + "-name"), Text::byKey(name + "-desc"), "horizontal");
                    _badges[key] = shown;
                }
                shown->clearNotification();
                shown->updateNotifiaction(static_cast<std::int32_t>(std::trunc(value)));
            } else if (found != _badges.end()) {
                // This copy keeps the badge alive after the map entry is erased. The tooltip check
                // is raised while the badge is still in place, then the tooltip is unhooked, and
                // only then is the badge disposed of.
                auto gone = found->second;
                _badges.erase(found);
                CustomEventDispatcher::instance().dispatchEventWith(Player::CHECK_TOOLTIP, false,
                                                                    engine::Value::native<engine::DisplayObject>(gone));
                if (auto* view = player->view().get()) view->unhookTooltip(*gone);
                gone->removeEventListeners();
                gone->removeFromParent(true);
            }
        }
    }
}

// ---- Settings -------------------------------------------------------------------------------

void Hud::initSettings(std::shared_ptr<engine::Button> settingsButton) {
    // Without a button neither listener is added, so the key does nothing either. Both listener
    // ids are kept because clean() needs them; the key's listener sits on the shared dispatcher,
    // which outlives this HUD.
    _settingsButton = std::move(settingsButton);
    if (!_settingsButton) return;
    std::weak_ptr<Hud> weak = weak_from_this();
    _settingsListener = _settingsButton->addEventListener(engine::Event::TRIGGERED, [weak](engine::Event&) {
        if (auto hud = weak.lock()) hud->onSettingsPressed();
    });
    // The key stands for a press of the button, so it waits as the button does: disabled until
    // the start sequence shows its turn text, and again from the battle's end.
    _settingsKeyListener = CustomEventDispatcher::instance().addEventListener(SETTINGS_KEY, [weak](engine::Event&) {
        auto hud = weak.lock();
        if (hud && hud->_settingsButton && hud->_settingsButton->isEnabled()) hud->onSettingsPressed();
    });
}

// Opening returns the function that closes the popup, which closeSettings calls later. Every game
// type other than multiplayer is reported as the tutorial.
void Hud::onSettingsPressed() {
    if (!_openSettings || _settingsClosed) return;
    const std::string from = _gameType == MULTI_PLAYER ? "battle" : "tutorial";
    _closeSettingsPopup = _openSettings(engine::Value::object({{"from", from}}));
}

// The flag goes up first and stays up: it blocks further openings and stops the start sequence's
// pending step from enabling the button again.
void Hud::closeSettings() {
    _settingsClosed = true;
    if (_settingsButton) _settingsButton->setEnabled(false);
    // Moved out before the call, so the closer runs from a local while the member is being given
    // up. A moved-from std::function has an unspecified state, hence the explicit null afterwards.
    if (auto close = std::move(_closeSettingsPopup)) close();
    _closeSettingsPopup = nullptr;
}

// ---- Centre texts ---------------------------------------------------------------------------

std::shared_ptr<engine::TextField> Hud::makeText(std::string text, std::uint32_t colour, double size,
                                                 double boxHeight) const {
    engine::TextFormat format;
    format.font = std::string(FONT);
    format.size = size;
    format.color = colour;
    // centreText takes its pivot from this same three-quarter width; changing one without the
    // other puts the texts off centre.
    auto field = engine::TextField::create(0.75 * LayoutHelper::getStageWidth(), boxHeight, std::move(text), format);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

// Keeps a handle to each waiting step so that clean() can cancel it. Without a clock the step is
// dropped and never runs.
void Hud::schedule(std::function<void()> step, double delay) {
    const auto& clock = gameplayClock();
    if (!clock) return;
    // Handles of calls that no longer exist are swept here, so the list does not grow over a long
    // battle.
    std::erase_if(_pending, [](const engine::DelayedCallHandle& handle) { return handle.expired(); });
    _pending.push_back(clock->delayCall(std::move(step), delay));
}

// The name is copied into a string because the view passed in may not outlive the wait.
// SOUND_DELAY comes on top of the given delay.
void Hud::playLater(std::string_view sound, double delay) {
    std::weak_ptr<Hud> weak = weak_from_this();
    schedule(
        [weak, name = std::string(sound)] {
            if (weak.lock()) HudSounds::play(name);
        },
        delay + SOUND_DELAY);
}

// Grows the text from nothing after the delay, then shrinks it away and disposes of it. Speed
// multiplies the durations, so 0.5 plays twice as fast; the delay is not scaled.
void Hud::centreText(std::shared_ptr<engine::TextField> text, double delay, double speed) {
    // The 50 is half of a 100-high box. A 200-high box therefore reaches 50 above TEXT_Y and 150
    // below it at full scale.
    text->setPivot(0.75 * LayoutHelper::getStageWidth() / 2, 50);
    text->setPosition(LayoutHelper::getCenterX(), TEXT_Y);
    text->setScale(0);
    if (_topContainer) _topContainer->addChild(text);
    _shownTexts.push_back(text);

    const auto& clock = gameplayClock();
    if (!clock) return;
    std::weak_ptr<Hud> weak = weak_from_this();
    std::weak_ptr<engine::TextField> weakText = text;
    // A text shrunk to nothing is hidden: a collapsed glyph mesh draws nothing useful.
    const auto hideWhenTiny = [weakText] {
        if (auto shown = weakText.lock()) shown->setVisible(std::abs(shown->scaleX()) >= MIN_SHOWN_SCALE);
    };
    // Hidden through the delay; the grow tween's update shows it once its scale reaches
    // MIN_SHOWN_SCALE.
    text->setVisible(false);
    auto grow = engine::Tween::create(text, HudMoments::TEXT_GROW_TIME * speed, engine::Transitions::EASE_OUT_ELASTIC);
    grow->scaleTo(1);
    grow->setDelay(delay);
    grow->onUpdate(hideWhenTiny);
    // The shrink tween is made only when the growth is over, so it starts from the full scale. It
    // captures weak pointers, so a text removed in the meantime simply ends the chain.
    grow->onComplete([weak, weakText, speed, hideWhenTiny] {
        auto hud = weak.lock();
        auto shown = weakText.lock();
        if (!hud || !shown) return;
        auto shrink = engine::Tween::create(shown, HudMoments::TEXT_SHRINK_TIME * speed, engine::Transitions::EASE_IN_BACK);
        shrink->scaleTo(0);
        shrink->onUpdate(hideWhenTiny);
        shrink->onComplete([weak, weakText] {
            auto owner = weak.lock();
            auto gone = weakText.lock();
            if (!owner || !gone) return;
            // Leaves the list before it is disposed of, so clean() does not meet the same text
            // again.
            std::erase(owner->_shownTexts, gone);
            gone->removeFromParent(true);
        });
        if (const auto& clock = gameplayClock()) clock->add(shrink);
    });
    clock->add(grow);
}

// The HUD itself dispatches the event. It is timed separately from the text's tweens, so it comes
// even if the text is gone, but not after clean(), which cancels it.
void Hud::raiseAfter(std::string_view event, engine::Value eventData, double delay) {
    std::weak_ptr<Hud> weak = weak_from_this();
    schedule(
        [weak, event = std::string(event), eventData = std::move(eventData)] {
            if (auto hud = weak.lock()) hud->dispatchEventWith(event, false, eventData);
        },
        delay);
}

// The speed of 1 appears twice on purpose: the event's wait must be computed for the same speed
// the text is played at.
void Hud::singleText(std::shared_ptr<engine::TextField> text, std::string_view event, engine::Value eventData) {
    centreText(std::move(text), 0, 1);
    raiseAfter(event, std::move(eventData), HudMoments::textTime(1));
}

// Any link in the chain to the display may be absent, for instance when no battle instance is
// running; the call then does nothing.
void Hud::dimBoard(bool dim) {
    if (!_battleManager || !_battleManager->currentInstance()) return;
    auto* engine = _battleManager->currentInstance()->engine();
    if (!engine || !engine->engineSettings()) return;
    const auto& display = engine->engineSettings()->displayManager();
    if (!display) return;
    if (dim) display->dimDisplay(DIM_STRENGTH);
    else display->undimDisplay();
}

// Plays the countdown and the first turn text, and at fixed moments starts the drop and reports
// the end of the signal. The scene update and the dimming happen at once, without waiting for the
// delay.
void Hud::showStartSequence(bool opponent, double delay) {
    CustomEventDispatcher::instance().dispatchEventWith(UPDATE_BATTLE_SCENE_CONTROLLER, false,
                                                        engine::Value::object({{std::string(OPPONENT_FLAG), opponent}}));
    dimBoard(opponent);
    // The moments of play first, in the order the headless HUD takes them.
    std::weak_ptr<Hud> weak = weak_from_this();
    const double dropAt = delay + HudMoments::COUNTDOWN_TIME;
    schedule(
        [weak] {
            auto hud = weak.lock();
            if (!hud) return;
            CustomEventDispatcher::instance().dispatchEventWith(INITIAL_DROP_ANIMATION);
            // Skipped if the settings were closed for good during the countdown.
            if (hud->_settingsButton && !hud->_settingsClosed) hud->_settingsButton->setEnabled(true);
        },
        dropAt);
    // The event carries true here and false from showTurnSignal, so listeners can tell the opening
    // signal from a later one.
    raiseAfter(GameplayEvent::TURN_SIGNAL_ANIMATION_END, true, dropAt + HudMoments::START_TURN_TEXT_TIME);

    // One digit's whole life plus the pause after it. If this came to 1 second, with a delay of
    // 0.5 the digits would start at 0.5, 1.5 and 2.5.
    const double digitStep = HudMoments::textTime(HudMoments::COUNTDOWN_SPEED) + HudMoments::NEXT_TEXT_DELAY;
    const std::pair<const char*, std::uint32_t> digits[] = {
        {"3 ", COUNT_COLOUR}, {"2 ", COUNT_COLOUR}, {"1 ", LAST_COUNT_COLOUR}};
    for (std::size_t i = 0; i < std::size(digits); ++i) {
        const double at = delay + static_cast<double>(i) * digitStep;
        playLater("321", at);
        centreText(makeText(digits[i].first, digits[i].second, COUNT_SIZE, 100), at, HudMoments::COUNTDOWN_SPEED);
    }
    const double turnAt = dropAt + HudMoments::NEXT_TEXT_DELAY;
    playLater("AnnouncerFight", turnAt);
    playLater("Fight", turnAt);
    auto turn = opponent ? makeText(Text::byKey("GAME-OPPONENTS-TURN"), OPPONENT_COLOUR, BANNER_SIZE, 100)
                         : makeText(Text::byKey("GAME-YOUR-TURN"), PLAYER_COLOUR, BANNER_SIZE, 100);
    centreText(std::move(turn), turnAt, 1);
}

// The scene update, the dimming and the sound come at once; only the text and its end event wait
// for the delay.
void Hud::showTurnSignal(bool opponent, double delay) {
    CustomEventDispatcher::instance().dispatchEventWith(UPDATE_BATTLE_SCENE_CONTROLLER, false,
                                                        engine::Value::object({{std::string(OPPONENT_FLAG), opponent}}));
    dimBoard(opponent);
    HudSounds::play(opponent ? "TurnChangeEnemy" : "TurnChangePlayer");
    auto text = opponent ? makeText(Text::byKey("GAME-OPPONENTS-TURN"), OPPONENT_COLOUR, BANNER_SIZE, 100)
                         : makeText(Text::byKey("GAME-YOUR-TURN"), PLAYER_COLOUR, BANNER_SIZE, 100);
    centreText(std::move(text), delay, 1);
    raiseAfter(GameplayEvent::TURN_SIGNAL_ANIMATION_END, false, delay + HudMoments::BANNER_TIME);
}

void Hud::showNoMovesText() {
    singleText(makeText(Text::byKey("GAME-NO-MORE-MOVES"), OPPONENT_COLOUR, BANNER_SIZE, 200), TEXT_HIDDEN, {});
}

// A second call replaces the earlier particles. The text's end is reported by TEXT_HIDDEN, as for
// the no-moves text.
void Hud::showResultText(bool won) {
    const auto& preset = won ? PexConfigs::CIRCLE : PexConfigs::HIT;
    auto texture = GameAssetManager::instance().getTexture(won ? "explosionRing _Texture" : "blood_texture",
                                                           GameAssetManager::BATTLE_SCENE);
    if (_resultParticles) _resultParticles->removeFromParent(true);
    _resultParticles = engine::ParticleSystem::create(preset, texture);
    const int divisor = won ? WIN_PARTICLE_SHARE_DIVISOR : LOSE_PARTICLE_SHARE_DIVISOR;
    // The division is an integer one, so a capacity of 4 for a win would give 0; the lower bound
    // keeps one particle.
    _resultParticles->setCapacity(std::max(1, _resultParticles->capacity() / divisor));
    _resultParticles->setPosition(LayoutHelper::getCenterX(), RESULT_Y);
    _resultParticles->setEmitterX(-RESULT_SWEEP);
    if (_topContainer) _topContainer->addChild(_resultParticles);
    if (const auto& clock = gameplayClock()) {
        clock->add(_resultParticles);
        // Sweeps the emitter from -RESULT_SWEEP to RESULT_SWEEP in one second, the same figure
        // that start() is given. The handle is kept so that clean() can stop the sweep.
        _resultTween = clock->tween(_resultParticles, 1, {{engine::ParticleSystem::EMITTER_X, RESULT_SWEEP}});
    }
    _resultParticles->start(1);
    if (_battleManager && _battleManager->currentInstance())
        if (auto* effects = _battleManager->currentInstance()->effectsController()) {
            // Converted only after the particles are on their layer, because the global point
            // depends on the parents' positions.
            const engine::Point global = _resultParticles->localToGlobal({0, 0});
            effects->endGameEffect(global);
        }
    HudSounds::play(won ? "VRT_Win_01" : "VRT_Lose_01");
    auto text = won ? makeText(Text::byKey("GAME-YOU-WON"), PLAYER_COLOUR, RESULT_SIZE, 200)
                    : makeText(Text::byKey("GAME-YOU-LOST"), OPPONENT_COLOUR, RESULT_SIZE, 200);
    singleText(std::move(text), TEXT_HIDDEN, {});
    // Spell views of both sides are undimmed, whichever side won; spells without a SpellView are
    // passed over.
    for (const auto& weak : _players)
        if (auto player = weak.lock())
            for (const auto& spell : player->spells())
                if (auto* view = spell ? dynamic_cast<SpellView*>(spell->view().get()) : nullptr) view->unDim();
    dimBoard(false);
}

// ---- Clean ----------------------------------------------------------------------------------

void Hud::clean() {
    // Waiting steps are cancelled first, so none can fire into a half-emptied HUD.
    for (auto& handle : _pending)
        if (auto call = handle.lock()) call->cancel();
    _pending.clear();
    // Tweens and particles leave the clock before their objects are disposed of below; otherwise
    // the clock would go on driving them.
    if (const auto& clock = gameplayClock()) {
        if (auto tween = _resultTween.lock()) clock->remove(tween.get());
        if (_resultParticles) clock->remove(_resultParticles.get());
        for (const auto& text : _shownTexts) clock->removeTweens(text);
    }
    for (const auto& text : _shownTexts) text->removeFromParent(true);
    _shownTexts.clear();
    if (_resultParticles) _resultParticles->removeFromParent(true);
    _resultParticles.reset();
    if (_timer) _timer->clean();
    _timer.reset();
    if (_emotes) {
        _emotes->clean();
        _emotes->removeFromParent();
    }
    _emotes.reset();
    // The button may be held elsewhere too, so its listener is removed before the reference is
    // dropped.
    if (_settingsButton && _settingsListener) _settingsButton->removeEventListener(_settingsListener);
    _settingsListener = 0;
    if (_settingsKeyListener) CustomEventDispatcher::instance().removeEventListener(_settingsKeyListener);
    _settingsKeyListener = 0;
    _settingsButton.reset();
    // Dropped without being called; closing an open popup is the work of closeSettings.
    _closeSettingsPopup = nullptr;
    _battleManager = nullptr;
    _badges.clear();
    _players.clear();
    _topContainer.reset();
    _bottomContainer.reset();
}

}  // namespace vortalis
