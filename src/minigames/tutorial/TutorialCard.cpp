/*
 * Builds the tutorial's cards and runs each one from its fade-in to its fade-out. create picks a
 * kind from the variant name, makes the card and calls the matching build method, which lays out
 * hidden parts by the stage size. startAnims then fades them in, and pressOk fades them out until
 * finishClosing announces the end and takes the card off. These steps share the layers, the list
 * of tweens that fade records so they can be cancelled, and the closed flag that stops a second
 * press. While a card is up, keepClear hides gradients and moves a merchant's text and face off
 * lit areas.
 */
#include "minigames/tutorial/TutorialCard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "config/CommandConfig.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "manager/TutorialManager.h"
#include "minigames/consts/ManaNames.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/ui/UiBuilder.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

constexpr std::string_view FACE = "gemMerchantCircle";
constexpr std::string_view GRADIENT = "overlayGradientBlack";
// The game's logo, as the loading screen shows it.
constexpr std::string_view LOGO = "preloaderLogo";
// From the text box's left edge back to the face's left edge when the face stands beside it.
constexpr double FACE_BESIDE = 150;
// Used for both x and y, so the cross keeps the same distance from the top and the left edge.
constexpr double CLOSE_AT = 15;
// The size addText starts from: auto scaling is on there, so a long text shrinks to fit its box.
constexpr double TEXT_SIZE = 26;
// Where the battle's header ends, its clock's rim lowest, with a little air: no text of a card
// that leaves the battle in sight reaches above it.
constexpr double BATTLE_HEADER_BOTTOM = 66;
// Two lines of a card's text at its own size.
constexpr double TWO_LINES = 80;

// The merchant cards: where the text stands (from the stage height), whether the face stands
// beside the text (else at its own size over it) and which carry the gradients.
enum class FacePlace { Beside, Above, Top };
// textY is a plain function pointer, which a lambda converts to only without captures, so a row's
// rule can depend on nothing but the height it is given.
struct MerchantPlace {
    std::string_view name;
    double (*textY)(double height);
    FacePlace face;
    bool gradients;
};
// Heights are worked out when a card is built and rounded down. At a stage height of 768, "upper"
// gives floor(618 * 0.2) = 123, "lower" 556, "swap" 38 and "tut-01-04" 103. A new row needs the
// array size raised too, and its name becomes a card at once, since kindOf looks here first.
const std::array<MerchantPlace, 10> MERCHANT_PLACES = {{
    {"upper", [](double h) { return std::floor((h - 150) * 0.2); }, FacePlace::Beside, false},
    {"lower", [](double h) { return std::floor((h - 150) * 0.9); }, FacePlace::Beside, false},
    {"swap", [](double h) { return std::floor((h - 150) / 16); }, FacePlace::Beside, true},
    {"swapbigface", [](double h) { return std::floor((h - 150) / 2); }, FacePlace::Above, true},
    {"tut-01-01", [](double h) { return std::floor((h - 150) / 2); }, FacePlace::Top, true},
    {"tut-01-02", [](double h) { return std::floor((h - 150) / 4); }, FacePlace::Beside, true},
    {"tut-01-03", [](double h) { return std::floor((h - 150) / 4); }, FacePlace::Beside, true},
    {"tut-01-04", [](double h) { return std::floor((h - 150) / 6); }, FacePlace::Beside, false},
    {"tut-01-06", [](double h) { return std::floor((h - 150) / 2); }, FacePlace::Above, false},
    {"tut-01-07", [](double h) { return std::floor((h - 150) / 2); }, FacePlace::Above, false},
}};

// The pointer leads into the constant table, so it stays valid and is not to be freed. Null tells
// kindOf to go on to the other names.
const MerchantPlace* merchantPlace(std::string_view name) {
    for (const auto& place : MERCHANT_PLACES)
        if (place.name == name) return &place;
    return nullptr;
}

// Both isCard and create go by this answer. A new name for the Text kind also needs its own branch
// in buildText, whose last branch takes whatever name was not listed before it.
std::optional<TutorialCard::Kind> kindOf(std::string_view name) {
    if (merchantPlace(name)) return TutorialCard::Kind::Merchant;
    if (name == "tut-07-01") return TutorialCard::Kind::Welcome;
    if (name == "tut-07-02") return TutorialCard::Kind::Skills;
    if (name == "tut-07-03" || name == "tut-07-04" || name == "tut-07-05" || name == "tut-07-06")
        return TutorialCard::Kind::Text;
    return std::nullopt;
}

constexpr std::string_view SKILLS_LAYOUT = "tut-07-02";

// The first object of that name anywhere under the container, or none.
std::shared_ptr<engine::DisplayObject> findNamed(const engine::DisplayObjectContainer& container, std::string_view name) {
    // Depth first: a child's own name is checked, then everything under it, before the next
    // sibling. With duplicate names the earlier branch wins, even when the later object lies
    // nearer the top.
    for (int i = 0; i < container.numChildren(); ++i) {
        auto child = container.getChildAt(i);
        if (child->name() == name) return child;
        if (auto* inner = child->asContainer())
            if (auto found = findNamed(*inner, name)) return found;
    }
    return nullptr;
}

// What the leaves under the container cover, in `space`: the layout's groups report no size
// of their own.
std::optional<engine::Rectangle> contentBounds(const engine::DisplayObjectContainer& container,
                                               const engine::DisplayObject& space) {
    // Stays empty until a leaf is found, so a group without leaves adds nothing instead of pulling
    // the result to the origin. All levels measure in the same space: leaves at (10, 10) sized 20
    // by 20 and at (50, 0) sized 10 by 10 give (10, 0) sized 50 by 30.
    std::optional<engine::Rectangle> held;
    for (int i = 0; i < container.numChildren(); ++i) {
        const auto child = container.getChildAt(i);
        std::optional<engine::Rectangle> part;
        if (const auto* inner = child->asContainer()) part = contentBounds(*inner, space);
        else part = child->getBounds(&space);
        if (part) held = held ? held->united(*part) : *part;
    }
    return held;
}

// Starts invisible, so whatever is put inside appears with one fade of the layer.
std::shared_ptr<engine::Sprite> layer() {
    auto sprite = engine::Sprite::create();
    sprite->setAlpha(0);
    return sprite;
}

}  // namespace

bool TutorialCard::isCard(std::string_view variant) { return kindOf(variant).has_value(); }

// The build methods run here and not in the constructor because addOkButton calls
// shared_from_this, which needs a shared pointer that already owns the card. An unknown variant
// gives null. The card comes back invisible until startAnims is called.
std::shared_ptr<TutorialCard> TutorialCard::create(std::string_view variant, std::string text) {
    const auto kind = kindOf(variant);
    if (!kind) return nullptr;
    auto card = std::shared_ptr<TutorialCard>(new TutorialCard(*kind, variant, std::move(text)));
    switch (*kind) {
        case Kind::Merchant: card->buildMerchant(); break;
        case Kind::Text: card->buildText(); break;
        case Kind::Welcome: card->buildWelcome(); break;
        case Kind::Skills: card->buildSkills(); break;
    }
    return card;
}

TutorialCard::TutorialCard(Kind kind, std::string_view variant, std::string text)
    : _kind(kind), _variant(variant), _text(std::move(text)) {}

// Fades still under way are taken out of the juggler, which would otherwise go on running them for
// a card that is gone. The juggler itself may be missing, hence the check.
TutorialCard::~TutorialCard() {
    stopListeningForKeys();
    if (const auto& clock = JugglerController::instance().tutorial())
        for (const auto& tween : _tweens) clock->remove(tween);
}

// Makes a white field with the card's text but adds it to nothing: the caller picks the parent and
// with it the drawing order. A negative horizontalAlign means left, anything else centred. The
// field starts at alpha 0, so it needs a fade of its own, or alpha 1 when its layer does the
// fading.
std::shared_ptr<engine::TextField> TutorialCard::addText(double x, double y, double width, double height,
                                                         std::string_view font, int horizontalAlign) {
    engine::TextFormat format;
    format.font = std::string(font);
    format.size = TEXT_SIZE;
    format.color = 0xFFFFFF;
    format.horizontalAlign = horizontalAlign < 0 ? engine::HorizontalAlign::Left : engine::HorizontalAlign::Center;
    format.verticalAlign = engine::VerticalAlign::Center;
    auto field = engine::TextField::create(width, height, _text, format);
    field->setAutoScale(true);
    field->setTouchable(false);
    field->setPosition(x, y);
    field->setAlpha(0);
    return field;
}

void TutorialCard::addGradients(engine::DisplayObjectContainer& into) {
    auto texture = GameAssetManager::instance().getTexture(GRADIENT, GameAssetManager::COMMON);
    if (!texture) return;
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    for (const bool top : {true, false}) {
        auto image = engine::Image::create(texture);
        // Read before scaling, since height() gives the scaled size afterwards. With a picture 64
        // high, each strip is 192 high: the top one is placed at 192 and, flipped, reaches up to
        // 0, while the bottom one runs from height - 192 to height.
        const double own = image->height();
        image->setSmoothing(false);
        image->setScaleX(width / std::max(1.0, image->width()));
        // The picture darkens downwards: flipped, the top one is darkest at the screen's top edge.
        image->setScaleY(top ? -3 : 3);
        image->setY(top ? 3 * own : height - 3 * own);
        image->setTouchable(false);
        into.addChild(image);
        // Remembered so that keepClear can hide a strip lying over a lit area.
        _gradients.push_back(image);
    }
}

// _fadeLayer must exist before this call. The position is only a default that buildMerchant
// adjusts to the variant; without the texture the result is null and the card goes without a face.
std::shared_ptr<engine::Image> TutorialCard::addFace() {
    auto texture = GameAssetManager::instance().getTexture(FACE, GameAssetManager::COMMON);
    if (!texture) return nullptr;
    _face = engine::Image::create(texture);
    _face->setTouchable(false);
    _face->setPosition(std::floor((LayoutHelper::getStageWidth() - _face->width()) / 2), 20);
    _fadeLayer->addChild(_face);
    return _face;
}

void TutorialCard::addOkButton(double bottomMargin, bool fullScreen) {
    // The listeners are held by the card and its children, so a strong pointer in them would make
    // the card keep itself alive for ever. Each locks the weak one when it fires and does nothing
    // if the card is gone.
    std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    if (fullScreen) {
        auto area = engine::Quad::create(width, height, 0xFFFFFF);
        area->setAlpha(0);
        area->setTouchable(false);  // until the card's entry says so
        area->addEventListener(engine::TouchEvent::TOUCH, [weak, target = area.get()](engine::TouchEvent& event) {
            // Only the end of a touch counts as a tap, not its start or its moves.
            if (!event.getTouch(*target, engine::TouchPhase::Ended)) return;
            if (auto card = weak.lock()) card->pressOk();
        });
        _tapArea = area;
        _buttonsLayer->addChild(area);
    }
    _ok = engine::Button::create(Text::byKey("BUTTON-OK"));
    _ok->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    _ok->setSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    // Measured from the bottom right corner, so the button keeps its margins on any stage size.
    _ok->setPosition(width - 13 - BUTTON_WIDTH, height - bottomMargin - BUTTON_HEIGHT);
    _ok->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto card = weak.lock()) card->pressOk();
    });
    // The keyboard's OK: only while the card is shown, so a card built ahead for a later step
    // never answers.
    addEventListener(engine::Event::ADDED_TO_STAGE, [weak] {
        if (auto card = weak.lock()) card->listenForKeys();
    });
    addEventListener(engine::Event::REMOVED_FROM_STAGE, [weak] {
        if (auto card = weak.lock()) card->stopListeningForKeys();
    });
    // Added after the tap area, so the button lies above it and gets its own touches.
    _buttonsLayer->addChild(_ok);
}

// The skip asks first; the card stays until the answer ends the battle.
void TutorialCard::addCloseButton() {
    _close = engine::Button::create();
    _close->setStyleName(ThemeNames::CLOSE_BUTTON);
    _close->setPosition(CLOSE_AT, CLOSE_AT);
    _close->addEventListener(engine::Event::TRIGGERED, [] {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::SKIP_TUTORIAL_COMMAND, engine::Value::object());
    });
    // Call this after addOkButton: the cross must lie over a full-screen tap area, or a tap on it
    // would count as OK. Being in this layer, it also fades in with the OK button.
    _buttonsLayer->addChild(_close);
}

void TutorialCard::buildMerchant() {
    // The lookup cannot give null here, because kindOf answers Merchant only for names found in
    // the same table.
    const MerchantPlace& place = *merchantPlace(_variant);
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    _fadeLayer = layer();
    _buttonsLayer = layer();
    addChild(_fadeLayer);
    addChild(_buttonsLayer);
    const double textX = std::floor((width - TEXT_WIDTH) / 2), textY = place.textY(height);
    _textField = addText(textX, textY, TEXT_WIDTH, MERCHANT_TEXT_HEIGHT, "OpenSans-Regular", 0);
    if (place.gradients) addGradients(*_fadeLayer);
    if (auto face = addFace()) {
        // Beside makes the face a square as high as the text box and puts it to the left. Above
        // keeps the picture's own size and rests its lower edge on the top of the text. The
        // remaining case moves it to the screen's top edge.
        if (place.face == FacePlace::Beside) {
            face->setWidth(MERCHANT_TEXT_HEIGHT);
            face->setHeight(MERCHANT_TEXT_HEIGHT);
            face->setPosition(textX - FACE_BESIDE, textY);
        } else if (place.face == FacePlace::Above) {
            face->setY(textY - face->height());
        } else {
            face->setY(0);
        }
    }
    addOkButton(18, false);
    if (hasCloseButton(_variant)) addCloseButton();
    // Added last, so the text is drawn over the face and the gradients. It is not touchable, so it
    // does not keep taps from the buttons below it.
    addChild(_textField);
}

void TutorialCard::buildText() {
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    const double centredX = std::floor((width - TEXT_WIDTH) / 2);
    _buttonsLayer = layer();
    addChild(_buttonsLayer);
    if (_variant == "tut-07-03") {
        // Lifted over the top edge on wide screens, where the board stands higher. The battle's
        // header and clock stand over the top of that box, so its top comes down below them and
        // the text, centred in what is left (two lines at the card's size at least, over the
        // board's dimmed top row on wide screens), shrinks to fit rather than cover the bars.
        const double y = LayoutHelper::getAspectRatio() == LayoutHelper::RATIO_4_3
                             ? 0
                             : LayoutHelper::getAspectRatioModifier() * -20;
        // On a 4:3 screen y is 0, so the box starts at 66 and is 150 - 66 = 84 high. With a
        // modifier of 1, y is -20 and only 64 would be left below 66, so the height is raised to
        // 80.
        const double top = std::max(y, BATTLE_HEADER_BOTTOM);
        _textField = addText(centredX, top, TEXT_WIDTH, std::max(y + 150 - top, TWO_LINES), "OpenSans-Light", 0);
    } else if (_variant == "tut-07-04") {
        _textField = addText(centredX - 210, height - 100, TEXT_WIDTH, 100, "OpenSans-Light", -1);
    } else if (_variant == "tut-07-05") {
        _textField = addText(centredX + 120, 70, TEXT_WIDTH, 100, "OpenSans-Light", 0);
    } else {
        _textField = addText(centredX, 70, TEXT_WIDTH, 150, "OpenSans-Light", 0);
    }
    // "tut-07-03" and "tut-07-04" get neither button nor tap area, so _ok stays null for them and
    // startAnims has to test it.
    if (tapAnywhere(_variant)) addOkButton(14, true);
    addChild(_textField);
}

void TutorialCard::buildWelcome() {
    const double width = LayoutHelper::getStageWidth();
    _fadeLayer = layer();
    _textLayer = layer();
    _textLayer->setTouchable(false);
    _buttonsLayer = layer();
    addChild(_fadeLayer);
    addChild(_textLayer);
    addChild(_buttonsLayer);
    addGradients(*_fadeLayer);
    // Without the logo's texture the text takes the logo's place at 20. With a logo 180 high it
    // starts at 200, right under the picture.
    double textY = 20;
    if (auto texture = GameAssetManager::instance().getTexture(LOGO, GameAssetManager::COMMON)) {
        _logo = engine::Image::create(texture);
        _logo->setPosition(std::floor((width - _logo->width()) / 2), 20);
        _textLayer->addChild(_logo);
        textY = _logo->height() + 20;
    }
    _textField = addText(std::floor((width - TEXT_WIDTH) / 2), textY, TEXT_WIDTH, 200, "OpenSans-Light", 0);
    _textField->setAlpha(1);  // its layer fades
    _textLayer->addChild(_textField);
    addOkButton(18, true);
    addCloseButton();
}

void TutorialCard::buildSkills() {
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    _buttonsLayer = layer();
    addChild(_buttonsLayer);
    // Made before the layout is looked up, so the card can be closed even when the layout is
    // missing.
    addOkButton(14, true);
    const engine::Value description = GameAssetManager::instance().getJson(SKILLS_LAYOUT);
    auto root = description.isObject()
                    ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(UiBuilder::buildUI(description, SKILLS_LAYOUT))
                    : nullptr;
    // Each lookup passes null on when the one before found nothing or an object of another type,
    // so testing title and spells below covers the whole chain.
    auto inner = root ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(findNamed(*root, "innerContainer")) : nullptr;
    auto title = inner ? std::dynamic_pointer_cast<engine::TextField>(findNamed(*inner, "titleText")) : nullptr;
    auto spells = inner ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(findNamed(*inner, "spells")) : nullptr;
    if (!title || !spells) {
        // Without its layout the card still says what it says, and closes.
        Debug::warning("The layout \"" + std::string(SKILLS_LAYOUT) + "\" is not loaded: the skills card shows its text alone");
        _textField = addText(std::floor((width - TEXT_WIDTH) / 2), std::floor((height - MERCHANT_TEXT_HEIGHT) / 2),
                             TEXT_WIDTH, MERCHANT_TEXT_HEIGHT, "OpenSans-Light", 0);
        addChild(_textField);
        return;
    }
    // Centred on the screen by what it holds.
    const engine::Rectangle held = contentBounds(*inner, *inner).value_or(engine::Rectangle{});
    // The content need not begin at the container's own origin, so its offset is taken off as
    // well. On a width of 1024, content at x 40 and 600 wide gives 212 - 40 = 172, and it then
    // spans 212 to 812. The bounds were taken before the groups below are emptied, so the place
    // does not depend on the skills shown.
    inner->setPosition(std::floor((width - held.width) / 2 - held.x), std::floor((height - held.height) / 2 - held.y));
    _layout = root;
    _spells = spells;
    spells->setAlpha(0);
    auto icons = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(findNamed(*spells, "icons"));
    auto mana = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(findNamed(*spells, "mana"));
    // Whatever the layout put into these two groups goes; the loop below fills them with the
    // skills' pictures.
    if (icons) icons->removeChildren(0, -1, true);
    if (mana) mana->removeChildren(0, -1, true);
    title->setVerticalAlign(engine::VerticalAlign::Center);
    title->setAutoScale(true);
    title->setText(_text);
    title->setAlpha(0);
    _textField = title;
    // Every label waits for its skill; one without a skill stays hidden.
    for (std::string_view use : {"passive", "offensive", "defensive", "control", "ultimate"})
        if (auto label = findNamed(*spells, std::string(use) + "Text")) label->setAlpha(0);
    if (icons) icons->setTouchable(false);
    for (const SkillOnCard& skill : skillsShown()) {
        // The use type doubles as the slot's name in the layout and, with "Text" added, as its
        // label's name: "control" looks for "control" and "controlText".
        auto slot = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(findNamed(*spells, skill.useType));
        auto marker = slot ? findNamed(*slot, "icon") : nullptr;
        if (!marker) continue;  // a use type with no slot on the card
        if (auto label = std::dynamic_pointer_cast<engine::TextField>(findNamed(*spells, skill.useType + "Text"))) {
            label->setText(skill.useType);
            // startAnims fades in the labels collected here and no others.
            _skillLabels.push_back(label);
        }
        // Going up to the common root and down again cancels the offsets of the groups in between,
        // which leaves the marker's origin in the coordinates of the spells container. It works
        // before the layout is on the card, since both steps use the same tree.
        const engine::Point centre = spells->globalToLocal(marker->localToGlobal({0, 0}));
        if (skill.useType == "passive") {
            if (auto texture = GameAssetManager::instance().getTexture(skill.view); texture && icons) {
                auto icon = engine::Image::create(texture);
                // With the pivot in the middle, the position is the picture's centre whatever its
                // size.
                icon->setPivotX(icon->width() / 2);
                icon->setPivotY(icon->height() / 2);
                icon->setPosition(centre.x, centre.y);
                icons->addChild(icon);
            }
            // A passive skill shows its own picture and no mana, whatever its cost says.
            continue;
        }
        addMana(skill.costTypes, centre, icons.get(), mana.get());
    }
    addChild(_layout);
}

// Up to three mana types: the first one's gem over its disc. Four or more: a quarter of the
// ring per type, each with its gem on its side of the slot.
void TutorialCard::addMana(const std::vector<std::string>& types, engine::Point centre,
                           engine::DisplayObjectContainer* icons, engine::DisplayObjectContainer* mana) {
    if (types.empty() || !icons || !mana) return;
    // A picture's name is the sequence followed by the type's frame number, so frame 3 of
    // "spellIconGem" is "spellIconGem3". A missing texture gives null, and only that picture is
    // left out.
    auto picture = [](std::string_view sequence, const std::string& type) -> std::shared_ptr<engine::Image> {
        auto texture = GameAssetManager::instance().getTexture(std::string(sequence) + std::to_string(ManaNames::manaFrame(type)));
        return texture ? engine::Image::create(texture) : nullptr;
    };
    constexpr double GEM_LIFT = 35;
    if (types.size() < 4) {
        if (auto gem = picture("spellIconGem", types.front())) {
            gem->setPivotX(gem->width() / 2);
            gem->setPivotY(gem->height() / 2);
            gem->setPosition(centre.x, centre.y - GEM_LIFT);
            icons->addChild(gem);
        }
        if (auto disc = picture("spellIconMana", types.front())) {
            disc->setPivotX(disc->width() / 2);
            disc->setPivotY(disc->height() / 2);
            disc->setScale(1.1);
            disc->setPosition(centre.x, centre.y);
            mana->addChild(disc);
        }
        return;
    }
    constexpr double QUARTER = 3.14159265358979323846 / 2;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const double turn = i < 4 ? QUARTER * double(i) : 0;
        if (auto piece = picture("spellIconUltimateMana", types[i])) {
            piece->setPivotX(piece->width() / 2);
            // The pivot is the middle of the lower edge and is put on the slot's centre, so each
            // turn swings the same kind of picture to another side.
            piece->setPivotY(piece->height());
            piece->setPosition(centre.x, centre.y);
            piece->setRotation(turn);
            mana->addChild(piece);
        }
        if (auto gem = picture("spellIconGem", types[i])) {
            gem->setPivotX(gem->width() / 2);
            // The pivot lies 35 below the gem's middle and sits on the slot's centre, so the
            // rotation carries the gem around the slot: 35 above it at no turn, then to the right,
            // below and to the left for the next three types.
            gem->setPivotY(gem->height() / 2 + GEM_LIFT);
            gem->setPosition(centre.x, centre.y);
            gem->setRotation(turn);
            icons->addChild(gem);
        }
    }
}

// The skills the short tutorial's level gives its player; a level that names none gives its
// player's hero's (the short tutorial's own Emily).
std::vector<TutorialCard::SkillOnCard> TutorialCard::skillsShown() {
    // Returned empty when a resource on the way to the level is missing; the card then shows its
    // title without icons or labels.
    std::vector<SkillOnCard> shown;
    auto* resources = ResourceManager::instance();
    if (!resources) return shown;
    const auto level = resources->getResourceDescriptionByTypeId(TutorialManager::instance().tutorialPreRegisterLevelTypeId());
    if (!level || !level->levelBehavior()) return shown;
    engine::Value skills = level->levelBehavior()->getSkillsByPlayerId("player-1");
    if (!skills.isArray() || skills.size() == 0) {
        const auto heroId = level->levelBehavior()->getHeroIdByPlayerId("player-1");
        const auto hero = heroId ? resources->getResourceDescriptionByTypeId(*heroId) : nullptr;
        if (hero && hero->heroBehavior()) skills = hero->heroBehavior()->skills();
    }
    // The array test is repeated because the hero may be missing or may give no list either; the
    // loop then does not run.
    for (std::size_t i = 0; skills.isArray() && i < skills.size(); ++i) {
        const std::string entry = skills.at(i).toText();
        // Only the part before the first colon is the type id: "fire:2" gives "fire". Without a
        // colon, find returns npos and the whole entry is kept.
        const auto skill = resources->getResourceDescriptionByTypeId(entry.substr(0, entry.find(':')));
        if (!skill || !skill->skillBehavior() || !skill->skillBehavior()->useType()) continue;
        SkillOnCard on{*skill->skillBehavior()->useType(), skill->genericView(), {}};
        const engine::Value& cost = skill->skillBehavior()->cost();
        // Entries without a type are passed over and the rest keep their order, which matters to
        // addMana: with fewer than four types it draws the first alone.
        for (std::size_t k = 0; cost.isArray() && k < cost.size(); ++k)
            if (cost.at(k).isObject() && cost.at(k).has("type")) on.costTypes.push_back(cost.at(k).get("type").toText());
        shown.push_back(std::move(on));
    }
    return shown;
}

// buildMerchant asks this, while buildWelcome adds its cross without asking, so taking "tut-07-01"
// out here would not remove that card's button.
bool TutorialCard::hasCloseButton(std::string_view variant) { return variant == "tut-07-01" || variant == "tut-01-01"; }
// The first lesson's move and spell cards go only when the player has made the move or cast the
// spell they ask for.
bool TutorialCard::playerCloses(std::string_view variant) {
    // The two names left out are also missing from tapAnywhere, which is why those cards are built
    // without an OK button. The two lists have to change together.
    return isCard(variant) && variant != "tut-07-03" && variant != "tut-07-04";
}
bool TutorialCard::tapAnywhere(std::string_view variant) {
    // Only buildText goes by this list. buildWelcome and buildSkills always make a tap area, so
    // the first two names have to agree with them.
    return variant == "tut-07-01" || variant == "tut-07-02" || variant == "tut-07-05" || variant == "tut-07-06";
}

void TutorialCard::startAnims() {
    std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
    // The area opens late so that a tap during the entry does not close the card. The closed flag
    // keeps a late callback from opening it again after the press.
    auto tapAreaOn = [weak] {
        if (auto card = weak.lock(); card && card->_tapArea && !card->_closed) card->_tapArea->setTouchable(true);
    };
    auto sound = [weak] {
        if (auto card = weak.lock(); card && card->_textSound) card->_textSound();
    };
    switch (_kind) {
        case Kind::Merchant:
            sound();
            fade(_textField, 1, 0);
            fade(_fadeLayer, 1, 0);
            fade(_buttonsLayer, 1, 0.9);
            break;
        case Kind::Text:
            fade(_textField, 1, 0.5);
            // Text cards take taps at once, while the text is still fading in. Where no area was
            // built this does nothing.
            tapAreaOn();
            if (_ok) fade(_buttonsLayer, 1, 0.9);
            break;
        case Kind::Welcome:
            sound();
            // A chain of three steps: the gradients, then the logo and text, then the buttons.
            // Each starts when the one before completes, and each callback locks the card again
            // because it may be gone by then.
            fade(_fadeLayer, 1, 0, [weak, tapAreaOn, sound] {
                auto card = weak.lock();
                if (!card) return;
                sound();
                card->fade(card->_textLayer, 1, 0, [weak, tapAreaOn, sound] {
                    auto card = weak.lock();
                    if (!card) return;
                    sound();
                    card->fade(card->_buttonsLayer, 1, 0.3);
                    tapAreaOn();
                });
            });
            break;
        case Kind::Skills:
            if (!_textField) {
                fade(_buttonsLayer, 1, 0);
                tapAreaOn();
                break;
            }
            sound();
            fade(_textField, 1, 0.3, [weak, tapAreaOn, sound] {
                auto card = weak.lock();
                if (!card) return;
                sound();
                card->fade(card->_buttonsLayer, 1, 1.2);
                // When the layout was missing, _spells is null; fade then runs the callback at
                // once, so the tap area still opens.
                card->fade(card->_spells, 1, 0.3, [weak, tapAreaOn, sound] {
                    auto card = weak.lock();
                    if (!card) return;
                    sound();
                    for (const auto& label : card->_skillLabels) card->fade(label, 1, 0.3);
                    tapAreaOn();
                });
            });
            break;
    }
}

void TutorialCard::pressOk() {
    // The button, the tap area and the keyboard all end up here, so the flag makes sure the card
    // closes only once.
    if (_closed) return;
    _closed = true;
    if (_ok) _ok->setTouchable(false);
    if (_tapArea) _tapArea->setTouchable(false);
    // The entry's tweens go first: one still waiting would bring back a part that is fading out,
    // and its callback would start the next step of the entry.
    if (const auto& clock = JugglerController::instance().tutorial())
        for (const auto& tween : _tweens) clock->remove(tween);
    _tweens.clear();
    std::vector<std::shared_ptr<engine::DisplayObject>> layers;
    for (int i = 0; i < numChildren(); ++i) layers.push_back(getChildAt(i));
    // Set before the first fade starts, because without a juggler fade calls back at once. A
    // merchant card has three children, so the third callback takes the count from 1 to 0 and
    // finishes. The copied list also keeps the loop valid while finishClosing empties the card.
    _fadesLeft = static_cast<int>(layers.size());
    if (_fadesLeft == 0) return finishClosing();
    std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
    for (const auto& part : layers)
        fade(part, 0, 0, [weak] {
            auto card = weak.lock();
            if (card && --card->_fadesLeft == 0) card->finishClosing();
        });
}

void TutorialCard::listenForKeys() {
    // Dropping the old listener first leaves at most one, even if the card is added to a stage
    // again.
    stopListeningForKeys();
    engine::Stage* onStage = stage();
    if (!onStage) return;
    // Held weakly, so the card does not keep the stage alive. The stage and the listener's id
    // belong together: removal needs both.
    _keyStage = onStage->weak_from_this();
    std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
    _keyListener = onStage->addEventListener(engine::KeyboardEvent::KEY_DOWN, [weak](engine::KeyboardEvent& key) {
        const std::uint32_t code = key.keyCode();
        if (code != engine::KeyCode::ENTER && code != engine::KeyCode::NUMPAD_ENTER && code != engine::KeyCode::SPACE) return;
        // A key press does not pass through the button, so the button's enabled state has to be
        // checked here.
        if (auto card = weak.lock(); card && card->_ok && card->_ok->isEnabled()) card->pressOk();
    });
}

// Can be called at any time, also twice or with no listener set: a stage that is gone or an id of
// 0 skips the removal.
void TutorialCard::stopListeningForKeys() {
    if (auto keyStage = _keyStage.lock(); keyStage && _keyListener) keyStage->removeEventListener(_keyListener);
    _keyStage.reset();
    _keyListener = 0;
}

void TutorialCard::finishClosing() {
    auto self = shared_from_this();  // the listeners may drop the last other owner
    // Sent while the listeners are still there; after removeEventListeners nobody would hear it.
    // The card leaves its parent last, so listeners still find it in place.
    dispatchEventWith(std::string(CONTINUE));
    removeEventListeners();
    removeChildren(0, -1, true);
    removeFromParent();
}

// The areas are in the card's own coordinates, to match getBounds(this). The method can be called
// again whenever they change; an empty list shows the gradients and puts the text and face back
// where they were built.
void TutorialCard::keepClear(const std::vector<engine::Rectangle>& litAreas) {
    auto coversAny = [&litAreas](const engine::Rectangle& area) {
        return std::any_of(litAreas.begin(), litAreas.end(), [&area](const engine::Rectangle& lit) { return area.intersects(lit); });
    };
    for (const auto& gradient : _gradients) gradient->setVisible(!coversAny(gradient->getBounds(this)));
    // The merchant's text and face keep their layout unless they would cover a lit area; then
    // they move down together until clear of it (the "swap" card's face over the lit bar).
    if (_kind != Kind::Merchant || !_textField) return;
    // The built positions are stored once, on the first call. Reading them again later would take
    // an already moved place for the original, and the shifts would add up.
    if (!_placed) {
        _placed = true;
        _textAt = {_textField->x(), _textField->y()};
        if (_face) _faceAt = {_face->x(), _face->y()};
    }
    // Back to the built place before measuring, so the test below does not depend on the last
    // call's shift.
    _textField->setY(_textAt.y);
    if (_face) _face->setY(_faceAt.y);
    double top = _textAt.y;
    if (_face) top = std::min(top, _faceAt.y);
    double shift = 0;
    for (const auto& lit : litAreas) {
        const bool covered = _textField->getBounds(this).intersects(lit) || (_face && _face->getBounds(this).intersects(lit));
        // Shifts are measured from the higher of the two tops, and the largest one wins. With text
        // and face at 38 and a lit area ending at 100, the shift is 100 + 8 - 38 = 70, so both
        // move to 108, 8 below the area.
        if (covered && lit.bottom() > top) shift = std::max(shift, lit.bottom() + 8 - top);
    }
    if (shift <= 0) return;
    // Both get the same shift, so the face keeps its place relative to the text.
    _textField->setY(_textAt.y + shift);
    if (_face) _face->setY(_faceAt.y + shift);
}

void TutorialCard::fade(const std::shared_ptr<engine::DisplayObject>& target, double to, double delay,
                        std::function<void()> then) {
    // A missing part counts as already faded, so a chain of steps goes on past it.
    if (!target) {
        if (then) then();
        return;
    }
    const auto& clock = JugglerController::instance().tutorial();
    // Without a juggler nothing would advance the tween, so the end value is set at once and the
    // delay is skipped. The callback then runs before fade returns, and callers must be ready for
    // that.
    if (!clock) {
        target->setAlpha(to);
        if (then) then();
        return;
    }
    auto tween = engine::Tween::create(target, FADE_TIME);
    tween->fadeTo(to);
    if (delay > 0) tween->setDelay(delay);
    if (then) tween->onComplete([then = std::move(then)] { then(); });
    // Recorded so that pressOk and the destructor can take it out of the juggler.
    _tweens.push_back(tween);
    clock->add(tween);
}

}  // namespace vortalis
