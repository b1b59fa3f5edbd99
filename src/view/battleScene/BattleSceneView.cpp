/*
 * Stacks the layers of a battle, numbered from the back, and builds the pieces that stand on them.
 * The constructor makes the layers, and createView must run before the view joins the stage,
 * because onAddedToStage then attaches the layers, the black cover and the listeners. The create
 * methods put pieces on the layers, and some return handles to them. flattenOnStart belongs after
 * them, since a frozen layer keeps showing what it held when it froze. The shared _anchors
 * remember how pieces move when the stage changes shape, and clean undoes the listeners, the
 * tooltip and the avatars.
 */
#include "view/battleScene/BattleSceneView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Callout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"
#include "minigames/players/spells/Spell.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

constexpr std::uint32_t BACKING_COLOUR = 0x0080FF;
constexpr std::uint32_t SPELL_BACKGROUND_TINT = 0xE2FAFF;
constexpr std::uint32_t TOUCH_MASK_COLOUR = 0x111111;
constexpr std::uint32_t TIMER_COVER_COLOUR = 0x080F15;
constexpr double KEY_HINT_SCALE = 1.5;
constexpr double SPELL_GEM_OFFSET = 31;
constexpr double HEADER_Y = -8;
constexpr double AURA_FRAME_DROP = 10;
constexpr double LIFEBAR_RAISE = 10;
constexpr double NAME_OFFSET = 203;
constexpr double NAME_TOP = 5;
// Taken when no aura level query is set; it lies within the 1 to 3 for which a frame picture is
// looked up.
constexpr int DEFAULT_AURA_LEVEL = 2;

std::shared_ptr<engine::Texture> texture(std::string_view id, std::string_view group = GameAssetManager::BATTLE_SCENE) {
    return GameAssetManager::instance().getTexture(id, group);
}

// The frames of a clip: every texture whose name starts with the prefix, from the first store
// (the battle's own first) that holds any.
std::vector<std::shared_ptr<engine::Texture>> frames(std::string_view prefix) {
    const auto& assets = GameAssetManager::instance();
    if (auto battle = assets.assetManager(GameAssetManager::BATTLE_SCENE)) {
        auto found = battle->getTextures(prefix);
        if (!found.empty()) return found;
    }
    for (const auto& [name, store] : assets.assetManagersDictionary()) {
        if (!store) continue;
        auto found = store->getTextures(prefix);
        if (!found.empty()) return found;
    }
    // Reported as the single pictures are.
    assets.getTexture(prefix);
    return {};
}

// The pivot is rounded to whole pixels, so a 75 wide picture turns about 38 and not 37.5, and its
// position then means its middle. A null texture gives null, which add passes over.
std::shared_ptr<engine::Image> centredImage(const std::shared_ptr<engine::Texture>& picture, const engine::Point& at) {
    if (!picture) return nullptr;
    auto image = engine::Image::create(picture);
    image->setPivot(std::round(image->width() / 2), std::round(image->height() / 2));
    image->setPosition(at.x, at.y);
    return image;
}

// A stopped clip serves as a picture with variants: the frame number picks one, clamped to what
// exists, so frame 5 of three pictures shows frame 2. Null when no texture has the prefix.
std::shared_ptr<engine::MovieClip> clip(std::string_view prefix, int frame) {
    auto pictures = frames(prefix);
    if (pictures.empty()) return nullptr;
    auto movie = engine::MovieClip::create(pictures);
    movie->stop();
    movie->setCurrentFrame(std::clamp(frame, 0, static_cast<int>(pictures.size()) - 1));
    return movie;
}

void add(const std::shared_ptr<engine::Sprite>& layer, const std::shared_ptr<engine::DisplayObject>& child) {
    if (child) layer->addChild(child);
}

// The letter printed on a button's key hint; a use type outside these four gives an empty one, and
// buildSpellView then draws no hint.
std::string keyLetter(std::string_view useType) {
    if (useType == "offensive") return "Q";
    if (useType == "defensive") return "W";
    if (useType == "control") return "E";
    if (useType == "ultimate") return "R";
    return {};
}

// Frame 0 serves offensive as well as any use type not named here.
int frameOfUseType(std::string_view useType) {
    if (useType == "control") return 1;
    if (useType == "defensive") return 2;
    return 0;
}

std::shared_ptr<engine::TextField> gameplayText(double width, double height, std::string text, double size) {
    engine::TextFormat format;
    format.font = std::string(BattleSceneView::GAMEPLAY_FONT);
    format.size = size;
    format.color = 0xFFFFFF;
    return engine::TextField::create(width, height, std::move(text), format);
}

// Every pixel of a whole picture fully opaque (a picture cut from an atlas counts as not).
bool isOpaque(const engine::Texture& picture) {
    const auto* pixels = picture.pixels();
    if (&picture.root() != &picture || picture.frame() || !pixels || pixels->empty()) return false;
    // Alpha is the fourth byte of each pixel, so the walk visits 3, 7, 11 and so on and stops at
    // the first below 255.
    for (std::size_t i = 3; i < pixels->size(); i += 4)
        if ((*pixels)[i] != 255) return false;
    return true;
}

}  // namespace

BattleSceneView::BattleSceneView(std::string backgroundTextureId) : _backgroundId(std::move(backgroundTextureId)) {
    // The index is the layer's identity throughout: 0 background, 1 board, 2 heroes, 3 and 5 the
    // flat bottom and top, 4 and 6 the dynamic ones, 7 and 8 the effects, 9 tutorial, 10 fade.
    // onAddedToStage adds them in this order, so a higher number is drawn in front.
    for (auto& layer : _layers) layer = engine::Sprite::create();
    static constexpr const char* LAYER_NAMES[LAYER_COUNT] = {
        "flatBackgroundContainer", "boardContainer",  "heroContainer",         "flatBottomContainer",
        "dynamicBottomContainer",  "flatTopContainer", "dynamicTopContainer", "effectBottomContainer",
        "effectTopContainer",      "tutorialContainer",     "fadeTopContainer"};
    for (int i = 0; i < LAYER_COUNT; ++i) _layers[static_cast<std::size_t>(i)]->setName(LAYER_NAMES[i]);
    // The board layer holds the board alone, which stands about the middle. Its own position
    // belongs to the shake; its children move.
    std::weak_ptr<engine::Sprite> board = _layers[1];
    // The handler holds the layer weakly and returns false once it is gone. It takes _anchors as a
    // raw pointer, since an owning one stored in its own follower would keep the anchors alive for
    // ever.
    _anchors->follow(StageAnchors::middle, [board, anchors = _anchors.get()](double offset) {
        const auto layer = board.lock();
        if (!layer) return false;
        for (const auto& child : layer->children()) anchors->move(*child, offset);
        return true;
    });
    // What is on its way when the window changes shape goes on from where it was moved to.
    _anchors->watchClock([] { return JugglerController::instance().gameplay(); });
    _anchors->watchClock([] { return JugglerController::instance().gameplayAnim(); });
    _anchors->watchClock([] { return JugglerController::instance().menu(); });
    // Comes last, since it walks the layers and the anchors set up above; it also builds the first
    // background.
    updateToScreenRatio();
}

std::shared_ptr<BattleSceneView> BattleSceneView::create(std::string backgroundTextureId) {
    return std::make_shared<BattleSceneView>(std::move(backgroundTextureId));
}

BattleSceneView::~BattleSceneView() { stopListening(); }

void BattleSceneView::createView() {
    // A second call would otherwise make onAddedToStage run twice for one arrival.
    if (_addedListener) return;
    _addedListener = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event& event) {
        if (event.target() == this) onAddedToStage();
    });
}

void BattleSceneView::updateToScreenRatio(bool) {
    const double shift = LayoutHelper::getShiftX();
    // The sideways shift moves these layers as a whole; changes in height go to the pieces one by
    // one through the anchors.
    for (int i : {3, 4, 5, 6, 9}) _layers[static_cast<std::size_t>(i)]->setX(shift);
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getHeight();
    if (_boardShadeQuad) _boardShadeQuad->setHeight(height);
    if (_fadeCover) {
        _fadeCover->setWidth(width);
        _fadeCover->setHeight(height);
    }
    // A frozen layer shows its children as they were when it froze: thawed to move them.
    std::vector<engine::Sprite*> frozen;
    // Just the layers frozen now are noted, so a resize before flattenOnStart does not freeze them
    // early, with pieces still to come.
    for (int i : {3, 5})
        if (auto* layer = _layers[static_cast<std::size_t>(i)].get(); layer->isFlattened()) frozen.push_back(layer);
    for (auto* layer : frozen) layer->unflatten();
    _anchors->relayout();
    for (auto* layer : frozen) layer->flatten();
    rebuildBackground();
}

void BattleSceneView::rebuildBackground() {
    const auto& layer = _layers[0];
    layer->unflatten();
    // The shade outlives the rebuild: it goes back on top of the new background.
    if (_boardShadeQuad) _boardShadeQuad->removeFromParent();
    // The shade is off the layer by now, so this clearing does not reach it.
    layer->removeChildren(0, -1, true);
    createBackground();
}

// Draws backing, picture and shade in that order and freezes the layer; with no picture the
// coloured backing stands alone under the shade.
void BattleSceneView::createBackground() {
    const double width = LayoutHelper::getStageWidth();
    const double height = LayoutHelper::getHeight();
    const auto& layer = _layers[0];
    layer->unflatten();
    auto picture = GameAssetManager::instance().getTexture(_backgroundId);
    // The backing shows only where the picture lets it: under an opaque picture it would be a
    // whole screen of drawing every frame for nothing.
    if (!picture || !isOpaque(*picture)) layer->addChild(engine::Quad::create(width, height, BACKING_COLOUR));
    if (picture) {
        auto image = engine::Image::create(picture);
        image->setWidth(width);
        image->setHeight(height);
        layer->addChild(image);
    }
    if (_boardShadeQuad) layer->addChild(_boardShadeQuad);
    layer->flatten();
    layer->setTouchable(false);
}

// Puts a dark panel behind the board, on the background layer, which is thawed to take the panel
// and then frozen again. A second call replaces the first panel.
void BattleSceneView::createBoard(const engine::Point& position, double width, double height) {
    if (_boardShadeQuad) _boardShadeQuad->removeFromParent(true);
    _boardShadeQuad = engine::Quad::create(width, height, 0x000000);
    _boardShadeQuad->setPosition(position.x - 5, position.y);
    _boardShadeQuad->setAlpha(BOARD_SHADE_ALPHA);
    const auto& layer = _layers[0];
    layer->unflatten();
    layer->addChild(_boardShadeQuad);
    layer->flatten();
}

void BattleSceneView::onAddedToStage() {
    const double width = LayoutHelper::getStageWidth();
    const double height = LayoutHelper::getHeight();
    // A cover already there is kept, so coming back to the stage does not stack a second one.
    if (!_fadeCover) {
        _fadeCover = engine::Quad::create(width, height, 0x000000);
        _fadeCover->setTouchable(false);
        fadeTopContainer()->addChild(_fadeCover);
    }
    // The stage is remembered weakly beside the listener id, because the key listener sits on the
    // stage and has to be removed from that same one.
    if (auto* onStage = stage(); onStage && !_keyListener) {
        _keyStage = onStage->shared_from_this();
        _keyListener = onStage->addEventListener(engine::KeyboardEvent::KEY_UP, [this](engine::Event& event) {
            if (auto* key = dynamic_cast<engine::KeyboardEvent*>(&event)) onKeyUp(*key);
        });
    }
    _keyboardActive = true;
    _keyboardEnabled = true;
    if (_busListeners.empty()) {
        auto& bus = CustomEventDispatcher::instance();
        // The bus is a shared instance that does not belong to this view, so these handlers test
        // the token before touching the view.
        std::weak_ptr<bool> alive = aliveToken();
        auto guard = [alive, this](auto step) {
            return [alive, this, step](engine::Event& event) {
                if (alive.expired()) return;
                (this->*step)(event.data());
            };
        };
        _busListeners.push_back(bus.addEventListener(ENABLE_KEYBOARD, [alive, this](engine::Event& event) {
            if (!alive.expired()) _keyboardEnabled = event.data().toBoolean();
        }));
        _busListeners.push_back(bus.addEventListener(ADD_TOOLTIP, guard(&BattleSceneView::onAddTooltip)));
        _busListeners.push_back(bus.addEventListener(CLEAN_TOOLTIP, [alive, this](engine::Event&) {
            if (!alive.expired()) closeTooltip();
        }));
        _busListeners.push_back(bus.addEventListener(CHECK_TOOLTIP, guard(&BattleSceneView::checkTooltip)));
    }
    for (int i = 0; i < LAYER_COUNT; ++i) addChildAt(_layers[static_cast<std::size_t>(i)], i);
    rebuildBackground();
}

// Both switches must be on: _keyboardActive follows the view's time on the stage, from
// onAddedToStage to stopListening, and _keyboardEnabled is turned by the ENABLE_KEYBOARD event.
// The raw key code goes out as the event's data; which ability it means is left to the listener.
void BattleSceneView::onKeyUp(engine::KeyboardEvent& event) {
    if (!_keyboardActive || !_keyboardEnabled) return;
    dispatchEventWith(TRIGGER_ABILITY, false, static_cast<double>(event.keyCode()));
}

// The old avatar goes first, before the checks, so an empty id, a missing builder or a builder
// that gives null leaves this side empty. The slot owns the animation while the layer shows its
// display object.
void BattleSceneView::createAvatar(const Player& player, bool leftSide, bool soloMode, const std::string& avatarId) {
    auto& slot = leftSide ? _leftAvatar : _rightAvatar;
    if (slot) {
        if (auto* shown = slot->displayObject()) shown->removeFromParent(true);
        slot.reset();
    }
    if (!_avatarBuilder || avatarId.empty()) return;
    auto anim = _avatarBuilder(player, avatarId);
    if (!anim) return;
    if (auto* shown = anim->displayObject()) {
        const engine::Point at = LayoutHelper::getAvatarPosition(leftSide, soloMode);
        shown->setPosition(at.x, at.y);
        shown->setTouchable(false);
        shown->setScaleX(leftSide ? 1 : -1);
        _layers[2]->addChild(shown->shared_from_this());
        // The height is given as a function, to be asked again when the stage changes shape,
        // rather than as a fixed y.
        _anchors->keep(shown->shared_from_this(),
                      [leftSide, soloMode] { return LayoutHelper::getAvatarPosition(leftSide, soloMode).y; });
    }
    slot = std::move(anim);
}

BattleSceneView::PlayerPieces BattleSceneView::createPlayerView(const Player& player, bool soloMode) {
    PlayerPieces pieces;
    const bool right = player.rightSidePlayer();
    const double cx = LayoutHelper::getCenterX();
    const double mirror = right ? -1 : 1;

    if (auto picture = texture("battleHeader")) {
        pieces.header = engine::Image::create(picture);
        // The pivot on the right edge puts that edge at the centre line: 400 wide at centre 500
        // covers 100 to 500, and scale -1 turns it over to cover 500 to 900.
        pieces.header->setPivotX(pieces.header->width());
        pieces.header->setPosition(cx, HEADER_Y);
        pieces.header->setScaleX(mirror);
        _layers[5]->addChild(pieces.header);
    }

    if (const auto aura = player.getSkillByType("aura")) {
        const int level = _auraLevel ? _auraLevel(aura->typeId()) : DEFAULT_AURA_LEVEL;
        auto frame = engine::Sprite::create();
        if (level >= 1 && level <= 3) {
            if (auto picture = texture("auraLargeTier" + std::to_string(level))) {
                auto left = engine::Image::create(picture);
                auto mirrored = engine::Image::create(picture);
                const double w = left->width();
                mirrored->setScaleX(-1);
                // A scale of -1 draws leftwards from x, so the second half spans w - 1 to 2w - 1
                // and overlaps the first by one pixel, leaving no seam: 99 to 199 for w = 100.
                mirrored->setX(2 * w - 1);
                frame->addChild(left);
                frame->addChild(mirrored);
                auto inner = engine::Sprite::create();
                inner->setName("container");
                inner->setPosition(w, left->height());
                frame->addChild(inner);
            }
        }
        const engine::Rectangle bounds = frame->getBounds(frame.get());
        frame->setPivot(std::round(bounds.x + bounds.width / 2), std::round(bounds.y + bounds.height / 2));
        const engine::Point at = LayoutHelper::getAuraChargePoint(right, soloMode);
        frame->setPosition(at.x, at.y + AURA_FRAME_DROP);
        _layers[5]->addChild(frame);
    }

    auto bars = engine::Sprite::create();
    const engine::Point start = player.hpBarStartPoint();
    bars->setPosition(start.x, start.y - LIFEBAR_RAISE);
    bars->setScaleX(mirror);
    // One image for each colour, stacked in order so that later ones lie in front. Index 0 stays
    // at the back without a handle, and 1 to 4 are handed out as hit, heal, main and shield;
    // reordering the colours would change which bar is which. The handles are null when the
    // texture is missing.
    std::shared_ptr<engine::Image> made[LIFEBAR_COLOURS.size()];
    const auto lifebar = texture("battleHeaderLifebarTexture");
    for (std::size_t i = 0; i < LIFEBAR_COLOURS.size(); ++i) {
        made[i] = lifebar ? engine::Image::create(lifebar) : nullptr;
        if (!made[i]) continue;
        made[i]->setColor(LIFEBAR_COLOURS[i]);
        bars->addChild(made[i]);
    }
    _layers[4]->addChild(bars);
    pieces.hit = made[1];
    pieces.heal = made[2];
    pieces.main = made[3];
    pieces.shield = made[4];
    return pieces;
}

void BattleSceneView::createPlayerName(const Player& player) {
    const std::string name = player.login().empty() ? std::string() : LayoutHelper::removeDiacritics(player.login());
    // The box keeps its centre but ends inside the header's rim, which the bar's width would
    // reach past; a longer name shrinks to fit, as the game's other name boxes do.
    const auto header = texture("battleHeader");
    // Half the room around the name's centre: with a 400 wide header and, say, a border of 20,
    // reach is 400 - 20 - 203 = 177, so the box is at most 354 wide.
    const double reach = header ? header->width() - HEADER_BORDER - NAME_OFFSET : LIFEBAR_WIDTH / 2;
    const double width = std::min(LIFEBAR_WIDTH, 2 * reach);
    auto field = gameplayText(width, 26, name, 16);
    field->setAutoScale(true);
    const double cx = LayoutHelper::getCenterX();
    const double centre = player.rightSidePlayer() ? cx + NAME_OFFSET : cx - NAME_OFFSET;
    field->setPosition(centre - width / 2, NAME_TOP);
    field->setTouchable(false);
    _layers[5]->addChild(field);
}

BattleSceneView::SpellPieces BattleSceneView::createSpellView(const Spell& spell, const Player& player, bool soloMode,
                                                              bool brawlMode) {
    // Every piece of a button stands on the bottom edge, on whichever layer it goes.
    std::array<std::set<const engine::DisplayObject*>, LAYER_COUNT> before;
    // Noting the children first and comparing afterwards finds the new pieces without
    // buildSpellView having to report each one it adds.
    for (int i : {3, 4, 5, 6})
        for (const auto& child : _layers[static_cast<std::size_t>(i)]->children()) before[static_cast<std::size_t>(i)].insert(child.get());
    SpellPieces pieces = buildSpellView(spell, player, soloMode, brawlMode);
    for (int i : {3, 4, 5, 6})
        for (const auto& child : _layers[static_cast<std::size_t>(i)]->children())
            if (!before[static_cast<std::size_t>(i)].contains(child.get())) _anchors->keep(child, StageAnchors::bottom);
    return pieces;
}

BattleSceneView::SpellPieces BattleSceneView::buildSpellView(const Spell& spell, const Player& player, bool, bool) {
    SpellPieces pieces;
    const engine::Point p = spell.chargePoint();
    const auto base = texture("spellIconBase");
    const auto& mana = spell.mana();
    const std::string& useType = spell.abilityUseType();

    // Three images of the same base picture: a tinted one, a plain one and a dark one for the
    // mask. The tinted one goes on a layer just for spells with more than two mana entries.
    pieces.background = centredImage(base, p);
    if (pieces.background) pieces.background->setColor(SPELL_BACKGROUND_TINT);
    pieces.body = centredImage(base, p);
    pieces.touchMask = centredImage(base, p);
    if (pieces.touchMask) pieces.touchMask->setColor(TOUCH_MASK_COLOUR);

    // Up to two mana entries share one fill and so give one entry in bars; more give one fill
    // each, in the order of mana, so bars[i] belongs to mana[i].
    if (mana.size() <= 2) {
        add(_layers[3], pieces.body);
        auto fill = engine::Sprite::create();
        fill->setPosition(p.x, p.y);
        if (auto movie = clip("spellIconMana", 0)) {
            movie->setPivot(std::round(movie->width() / 2), std::round(movie->height() / 2));
            fill->addChild(movie);
        }
        _layers[4]->addChildAt(fill, 0);
        pieces.bars.push_back(fill);
        if (auto frame = clip("spellIconFrame", frameOfUseType(useType))) {
            frame->setPivot(std::round(frame->width() / 2), std::round(frame->height() / 2));
            frame->setPosition(p.x, p.y);
            _layers[5]->addChild(frame);
        }
        if (!mana.empty()) {
            if (auto gem = clip("spellIconGem", ManaNames::manaFrame(mana.front().type()))) {
                gem->setPivot(std::round(gem->width() / 2), std::round(gem->height() / 2));
                gem->setPosition(p.x, p.y - SPELL_GEM_OFFSET);
                _layers[5]->addChild(gem);
            }
        }
    } else {
        add(_layers[3], pieces.background);
        add(_layers[3], pieces.body);
        add(_layers[5], centredImage(texture("spellIconFrameUltimate"), p));
        for (std::size_t i = 0; i < mana.size(); ++i) {
            auto fill = engine::Sprite::create();
            fill->setPosition(p.x, p.y);
            if (auto movie = clip("spellIconUltimateMana", 0)) {
                // The pivot is the bottom middle here, so each fill points away from the button's
                // centre, and the quarter turns below stand fills 0 to 3 at 0, 90, 180 and 270
                // degrees.
                movie->setPivot(std::round(movie->width() / 2), std::round(movie->height()));
                fill->addChild(movie);
            }
            if (i < 4) fill->setRotation(static_cast<double>(i) * std::numbers::pi / 2);
            _layers[4]->addChild(fill);
            pieces.bars.push_back(fill);
        }
    }

    const std::string letter = keyLetter(useType);
    // Key hints are for the left player's buttons, off mobile, and for use types that have a
    // letter.
    if (!player.rightSidePlayer() && !AppConstants::isMobile() && !letter.empty()) {
        if (auto picture = texture("battleKeyboardTooltip")) {
            auto hint = engine::Sprite::create();
            auto back = engine::Image::create(picture);
            back->setScale(KEY_HINT_SCALE);
            hint->addChild(back);
            auto text = gameplayText(back->width(), back->height(), letter, 14);
            auto format = text->format();
            format.horizontalAlign = engine::HorizontalAlign::Left;
            format.verticalAlign = engine::VerticalAlign::Top;
            text->setFormat(format);
            text->setAutoScale(false);
            text->setPosition(2, 2);
            hint->addChild(text);
            hint->flatten();
            const double offset = LayoutHelper::getSpellKeyTooltipOffset();
            hint->setPosition(p.x + offset, p.y + offset);
            _layers[6]->addChild(hint);
            pieces.keyHint = hint;
        }
    }
    // Added after the hint, so the mask is in front of it; its layer also lies above the frame and
    // icon on layer 5.
    add(_layers[6], pieces.touchMask);

    // Every button shows its spell's face: a potion's is its whole picture, a hero spell's a glyph
    // with open edges, above the mana fill, so the fill still shows how full the spell is.
    auto* resources = ResourceManager::instance();
    const auto description = resources ? resources->getResourceDescriptionByTypeId(spell.typeId()) : nullptr;
    if (description && !description->genericView().empty()) {
        if (auto picture = texture(description->genericView(), GameAssetManager::COMMON)) {
            pieces.icon = centredImage(picture, p);
            pieces.icon->setTouchable(false);
            _layers[5]->addChild(pieces.icon);
        }
    }
    return pieces;
}

// Builds one of two faces: with moves other than 0, five slices around a hub; with moves at 0, an
// hourglass. The handles of the face that was not built stay empty or null.
BattleSceneView::TimerPieces BattleSceneView::createTimer(std::int32_t moves, std::int32_t, bool soloMode) {
    TimerPieces pieces;
    const engine::Point q = LayoutHelper::getTimerPosition(soloMode);
    if (moves != 0) {
        const auto slice = texture("battleHeaderTurnsSlice");
        for (int i = 0; i < 5; ++i) {
            if (!slice) break;
            auto image = engine::Image::create(slice);
            // The pivot at the bottom middle puts each slice's lower edge on the timer's centre,
            // and steps of a fifth of a turn spread them: slice 2 stands at 144 degrees.
            image->setPivot(std::round(image->width() / 2), image->height());
            image->setName("visibleSlice" + std::to_string(i));
            image->setRotation(2 * std::numbers::pi * i / 5);
            image->setPosition(q.x, q.y);
            _layers[6]->addChild(image);
            pieces.slices.push_back(image);
        }
        if (auto picture = texture("battleHeaderTurnsBase")) {
            auto image = engine::Image::create(picture);
            image->setPivot(39, 36);
            image->setName("visiblepizzaBg");
            image->setPosition(q.x, q.y);
            _layers[5]->addChild(image);
        }
        if (auto picture = texture("battleHeaderTurnsTop")) {
            auto image = engine::Image::create(picture);
            image->setPivot(38, 36);
            image->setName("visiblepizzaFg");
            image->setPosition(q.x, q.y);
            _layers[6]->addChild(image);
        }
        return pieces;
    }
    add(_layers[3], centredImage(texture("battleHeaderHourglassSand"), q));
    // The covers meet at the timer's centre, 30 high above it and 22 below. They lie on layer 4,
    // in front of the sand on layer 3 and behind the glass on layer 5.
    pieces.topCover = engine::Quad::create(40, 30, TIMER_COVER_COLOUR);
    pieces.topCover->setPosition(q.x - 20, q.y - 30);
    pieces.bottomCover = engine::Quad::create(40, 22, TIMER_COVER_COLOUR);
    pieces.bottomCover->setPosition(q.x - 20, q.y);
    _layers[4]->addChild(pieces.topCover);
    _layers[4]->addChild(pieces.bottomCover);
    if (auto picture = texture("battleHeaderHourglassSandDrip")) {
        pieces.drip = engine::Image::create(picture);
        pieces.drip->setPivot(std::round(pieces.drip->width() / 2), 0);
        pieces.drip->setPosition(q.x, q.y - 5);
        _layers[5]->addChild(pieces.drip);
    }
    add(_layers[5], centredImage(texture("battleHeaderHourglass"), q));
    return pieces;
}

// Skins whose picture is missing are simply not set. The button starts disabled, and whoever
// receives it has to enable it.
std::shared_ptr<engine::Button> BattleSceneView::createSettings() {
    auto button = engine::Button::create();
    button->setStyleName("none");
    auto skin = [](std::string_view id) -> std::shared_ptr<engine::DisplayObject> {
        if (auto picture = texture(id)) return engine::Image::create(picture);
        return nullptr;
    };
    if (auto up = skin("battleFooterButtonSettings")) button->setDefaultSkin(up);
    if (auto down = skin("battleFooterButtonSettingsDown")) button->setDownSkin(down);
    if (auto hover = skin("battleFooterButtonSettingsHover")) button->setHoverSkin(hover);
    if (auto disabled = skin("battleFooterButtonSettingsDisabled")) button->setDisabledSkin(disabled);
    button->setPivot(22, 22);
    button->setEnabled(false);
    const engine::Point at = LayoutHelper::getSettingsPosition();
    button->setPosition(at.x, at.y);
    _layers[4]->addChild(button);
    return button;
}

// Leaves out the background, heroes, tutorial and fade layers, which stand still while the rest
// shakes.
std::vector<std::shared_ptr<engine::DisplayObject>> BattleSceneView::shakingLayers() const {
    return {_layers[4], _layers[6], _layers[3], _layers[5], _layers[7], _layers[8], _layers[1]};
}

// The effects' own layers become children of layers 7 and 8, which also shake, and the anchors are
// shared so that effects can follow the same stage changes.
void BattleSceneView::addEffectLayers(IEffectsController& effects) {
    if (auto* bottom = effects.bottomLayer()) _layers[7]->addChild(bottom->shared_from_this());
    if (auto* top = effects.topLayer()) _layers[8]->addChild(top->shared_from_this());
    for (const auto& layer : shakingLayers()) effects.addShakeLayer(layer);
    effects.followStage(_anchors);
}

// Call this once the pieces are on layers 3 and 5: one added later would not show in the frozen
// picture until the layer is thawed and frozen again.
void BattleSceneView::flattenOnStart() {
    _layers[3]->flatten();
    _layers[5]->flatten();
    // Layers 4 and 6 keep their touches, as the settings button and the spells' touch masks stand
    // there.
    for (int i : {2, 3, 5, 7, 8}) _layers[static_cast<std::size_t>(i)]->setTouchable(false);
    // Not quite 1, as the game has always drawn it.
    setAlpha(0.999);
}

// The member is let go at once while the layer keeps the cover alive until the tween ends, so a
// second call finds nothing to do. Without a menu clock the cover goes immediately.
void BattleSceneView::fadeOut() {
    const auto& clock = JugglerController::instance().menu();
    auto cover = _fadeCover;
    if (!cover) return;
    if (!clock) {
        cover->removeFromParent(true);
        _fadeCover.reset();
        return;
    }
    std::weak_ptr<engine::Quad> weak = cover;
    auto tween = clock->tween(cover, FADE_TIME, {{"alpha", 0}});
    tween->setDelay(FADE_DELAY);
    tween->onComplete([weak] {
        if (auto gone = weak.lock()) gone->removeFromParent(true);
    });
    _fadeCover.reset();
}

// Frozen layers are thawed before their alpha changes. Background, board, heroes and effects stay
// in view.
void BattleSceneView::switchToEndGameView() {
    const auto& clock = JugglerController::instance().menu();
    for (int i : {3, 5, 4, 6, 9}) {
        const auto& layer = _layers[static_cast<std::size_t>(i)];
        layer->unflatten();
        if (clock) clock->tween(layer, FADE_TIME, {{"alpha", 0}});
        else layer->setAlpha(0);
    }
}

void BattleSceneView::onAddTooltip(const engine::Value& request) {
    const auto origin = request.get("origin").native<engine::DisplayObject>();
    // A request whose origin is missing or has no parent ends here, before closeTooltip, so it
    // leaves the present tooltip open.
    if (!origin || !origin->parent()) return;
    closeTooltip();

    auto column = engine::LayoutGroup::create();
    auto layout = std::make_shared<engine::VerticalLayout>();
    layout->setGap(0);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    column->setLayout(layout);
    const std::string iconId = request.get("iconId").toText();
    if (!iconId.empty()) {
        if (auto picture = GameAssetManager::instance().getTexture(iconId)) column->addChild(engine::Image::create(picture));
    }
    auto text = [](double width, double height, std::string content, double size,
                   engine::VerticalAlign align = engine::VerticalAlign::Center) {
        engine::TextFormat format;
        format.font = std::string(TOOLTIP_FONT);
        format.size = size;
        format.color = 0xFFFFFF;
        format.verticalAlign = align;
        return engine::TextField::create(width, height, std::move(content), format);
    };
    const std::string title = request.get("title").toText();
    if (!title.empty()) column->addChild(text(260, 30, title, 20));
    const std::string message = request.get("message").toText();
    if (!message.empty()) {
        // The message grows downwards to hold its lines: set from the top of a field tall enough
        // for any, then cut to them (centred, its lines would stand halfway down that field). Cut
        // to the lines' height, not their pixels: a field shorter than its last line drops it.
        auto field = text(260, 2000, message, 18, engine::VerticalAlign::Top);
        field->setHeight(std::ceil(field->layout().linesHeight) + 2);
        column->addChild(field);
    }
    // An empty field adds 10 of room below the text and gives the column a 260 wide member even
    // for a lone icon.
    column->addChild(text(260, 10, {}, 16));

    const std::string direction = request.get("direction").toText();
    _tooltip = engine::Callout::show(column, origin, direction.empty() ? "any" : direction, false);
    if (!_tooltip) return;
    _tooltip->setAlpha(0);
    if (const auto& clock = JugglerController::instance().gameplay()) clock->tween(_tooltip, TOOLTIP_FADE_TIME, {{"alpha", 1}});
    else _tooltip->setAlpha(1);
}

void BattleSceneView::closeTooltip() {
    if (!_tooltip) return;
    // The member is emptied before close runs, so a call back into closeTooltip during it returns
    // at once.
    auto shown = std::move(_tooltip);
    _tooltip.reset();
    shown->close(true);
}

// A tooltip opened by another object stays, so a late check from an old origin cannot close a
// newer tooltip.
void BattleSceneView::checkTooltip(const engine::Value& data) {
    if (!_tooltip) return;
    const auto object = data.native<engine::DisplayObject>();
    if (object && _tooltip->origin() == object) closeTooltip();
}

// Reached from clean and from the destructor; ids and lists are emptied, so a second run removes
// nothing, and onAddedToStage, which tests them, could subscribe anew.
void BattleSceneView::stopListening() {
    auto& bus = CustomEventDispatcher::instance();
    for (auto id : _busListeners) bus.removeEventListener(id);
    _busListeners.clear();
    if (auto keys = _keyStage.lock(); keys && _keyListener) keys->removeEventListener(_keyListener);
    _keyListener = 0;
    _keyStage.reset();
    _keyboardActive = false;
}

void BattleSceneView::clean() {
    // Avatars leave layer 2 before the layers are disposed, while the slots still hold the
    // animations that show them.
    for (auto* slot : {&_leftAvatar, &_rightAvatar}) {
        if (!*slot) continue;
        if (auto* shown = (*slot)->displayObject()) shown->removeFromParent(true);
        slot->reset();
    }
    stopListening();
    closeTooltip();
    _anchors->clear();
    if (_addedListener) removeEventListener(_addedListener);
    _addedListener = 0;
    BaseView::clean();
    for (auto& layer : _layers) {
        layer->removeFromParent();
        layer->dispose();
    }
    if (_fadeCover) _fadeCover->dispose();
    _fadeCover.reset();
    _boardShadeQuad.reset();
}

}  // namespace vortalis
