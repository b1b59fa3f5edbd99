/*
 * Fills the engine settings piece by piece, and later steps build on earlier ones: the layers need
 * the display manager, and the board cover walks the node list after the level has been parsed.
 * The steps share the settings pointers taken in the constructor. The seed, the skills and the
 * cover come from the battle's GameData, so the same data gives the same generator seed and the
 * same observer order. The observer steps turn skill outcomes into objects, either one per
 * matching condition or one that collects them all.
 */
#include "minigames/common/observer/SetupCommands.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/observer/EngineDestroyMore.h"
#include "minigames/common/observer/EnvironmentObservers.h"
#include "minigames/common/observer/EngineSpecialSwap.h"
#include "minigames/common/observer/GemEffectObservers.h"
#include "minigames/common/observer/MatchStats.h"
#include "minigames/common/observer/NearByMatch.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/data/GameData.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/headless/HeadlessInputController.h"
#include "minigames/headless/ShuffleOdds.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/Match3Settings.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/actionControl/DefaultActionController.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/display/BlockParticleEffects.h"
#include "minigames/match3/managers/display/Match3DisplayManager.h"
#include "minigames/match3/managers/logic/Match3LogicManager.h"
#include "minigames/match3/managers/logic/Match3RefillLogic.h"
#include "minigames/match3/managers/objects/BlockFactory.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/matchingRules/VerticalAndHorizontalStrict.h"
#include "minigames/match3/utils/FreeMovesMode.h"
#include "minigames/match3/utils/GridHelper.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

constexpr double CELL_SIZE = 64;
constexpr double BOARD_SCALE = 1;

std::shared_ptr<engine::DisplayObject> coverImage(std::string_view texture) {
    auto frame = BlockAssets::instance().getTexture(texture);
    return frame ? engine::MovieClip::create({frame}) : nullptr;
}

}  // namespace

SetupCommands::SetupCommands(IGameEngine& engine, MinigameSettings& settings, Input input)
    : _engine(&engine), _settings(engine.engineSettings()), _boardSettings(&settings), _input(input) {}

SetupCommands::~SetupCommands() = default;

BoardSetupFactory SetupCommands::factory(Input input) {
    return [input](IGameEngine& engine, MinigameSettings& settings) -> std::unique_ptr<IBoardSetup> {
        return std::make_unique<SetupCommands>(engine, settings, input);
    };
}

void SetupCommands::setupAnimations() {
    auto controller = std::make_shared<AnimationController>(_settings, "leftToRight", "topToBottom");
    HeadlessBoardSetup::registerBoardAnimations(*controller);
    _settings->setAnimationController(controller);
}

// Builds the gem factory and its generator. One Random is shared by the settings and the factory,
// so both draw from a single sequence: an extra draw by either one shifts what the other gets
// next, and a battle repeated with the same seed would then differ.
void SetupCommands::setupBlockFactory(const GameData& gameData) {
    auto factory = std::make_shared<AtlasBlockFactory>();
    factory->setEngineSettings(_settings);
    auto random = std::make_shared<Random>(gameData.seed);
    _settings->setRandomGenerator(random);
    factory->setRandomGenerator(random);
    factory->setImageSource(BlockAssets::imageSource());
    BlockParticleEffects::setManaColorSource(&ManaNames::manaColor);
    for (const auto& type : gameData.blockList)
        if (type) factory->registerTypeByData(type);
    factory->normalizeProbTable();
    factory->checkDrawnMatchTypes(gameData.currentLevelName);
    _settings->setBlockFactory(factory);
}

void SetupCommands::setupLogicManager() {
    _settings->setLogicManager(std::make_shared<Match3LogicManager>());
    _settings->setMatchingRules(std::make_shared<VerticalAndHorizontalStrict>());
}

void SetupCommands::setupRefillLogic() { _settings->setRefillLogic(std::make_shared<Match3RefillLogic>()); }

void SetupCommands::setupActionController() {
    // The board input reads its own switch; keep it in step with the battle's for this battle.
    FreeMovesMode::enabled = BattleManager::MODE_FREE_MOVES;
    if (_input == Input::SwapRequestsOnly) {
        _settings->setUserActionController(std::make_shared<HeadlessInputController>());
        return;
    }
    auto controller = std::make_shared<DefaultActionController>();
    controller->setNoBlockingLogic(false);
    _settings->setUserActionController(controller);
}

void SetupCommands::setupDisplayManager() { _settings->setDisplayManager(std::make_shared<Match3DisplayManager>()); }

// Needs setupDisplayManager first and does nothing without a manager. The clip is set even when
// there is no container to attach the layers to.
void SetupCommands::setupDisplay(engine::DisplayObjectContainer* container) {
    const auto& display = _settings->displayManager();
    if (!display) return;
    const double ox = std::trunc(_boardSettings->boardOffset.x);
    const double oy = std::trunc(_boardSettings->boardOffset.y);
    // x is set but y is added to, so a vertical position the layer already has is kept, and
    // running this twice would shift the layers by oy twice. With an offset of 10.7 and a y of 5
    // the layer ends at 15.
    for (const auto* layer : {&display->layer(), &display->layerBottom(), &display->layerTop()}) {
        if (!*layer) continue;
        (*layer)->setX(ox);
        (*layer)->setY((*layer)->y() + oy);
    }
    // With s = 64 the clip starts at x = -32 - 64 = -96 and y = -32, and measures BOARD_WIDTH +
    // 194 by BOARD_HEIGHT + 66. That leaves extra room at the sides but only half a cell above the
    // origin.
    const double s = std::trunc(CELL_SIZE * BOARD_SCALE);
    // Computed from the board settings before the level is read, so the default size.
    if (display->layer())
        display->layer()->setClipRect(engine::Rectangle{-s / 2 - s, std::round(-s / 2),
                                                        _boardSettings->BOARD_WIDTH * BOARD_SCALE + 3 * s + 2,
                                                        _boardSettings->BOARD_HEIGHT * BOARD_SCALE + s + 2});
    if (!container) return;
    // Children added later are drawn above earlier ones, so this order puts the bottom layer under
    // the main one and the top layer over it.
    for (const auto* layer : {&display->layerBottom(), &display->layer(), &display->layerTop()})
        if (*layer) container->addChild(*layer);
}

void SetupCommands::createLevel(IGameEngine& engine, GameData& gameData) {
    const int cell = static_cast<int>(std::trunc(CELL_SIZE * BOARD_SCALE));
    const LevelParser parser(gameData.currentLevelName);
    // The parser is handed the live settings, so the copy has to be taken before it runs: the
    // shuffle check gets the values as they were before the level was read.
    const MinigameSettings unread = *_boardSettings;
    parser.createLevel(gameData.currentLevel.get(), engine, *_boardSettings, true, false, cell, cell);
    parser.checkPlayable(*engine.engineSettings());
    if (!gameData.shuffleOddsPassed) ShuffleOdds::check(gameData, unread);
    applyBoardCover(*engine.engineSettings(), gameData.boardCover, cell, cell);
}

// Reads the cover into rectangles first and then tests the nodes against them, so a broken entry
// is logged once and not once per node. The entry [1, 0, 2, 1, 3] covers columns 1 and 2 of row 0
// and adds 3 armour there.
void SetupCommands::applyBoardCover(IEngineSettings& settings, const engine::Value& cover, int cellWidth,
                                    int cellHeight, bool withGraphics) {
    struct Rect {
        double x, y, w, h;
        engine::Value v;
    };
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < cover.size(); ++i) {
        const engine::Value entry = cover.at(i);
        if (!entry.isArray() || entry.size() != 5) {
            std::string values;
            for (std::size_t k = 0; k < entry.size(); ++k) values += (k ? "," : "") + entry.at(k).toText();
            Debug::warning(std::string(COVER_BROKEN_WARNING) + values);
            continue;
        }
        rects.push_back({entry.at(0).toNumber(), entry.at(1).toNumber(), entry.at(2).toNumber(), entry.at(3).toNumber(),
                         entry.at(4)});
    }
    const auto& display = settings.displayManager();
    for (const auto& node : settings.nodesList()) {
        const GridHelper::GridPoint point = settings.gridHelper().convertToGridPosition(node->position());
        for (const Rect& r : rects) {
            // The far edges are exclusive, so rectangles placed side by side do not both hit the
            // cell on their border.
            const bool covered = point.x >= r.x && point.x < r.x + r.w && point.y >= r.y && point.y < r.y + r.h;
            if (node->dontFill() || !covered) continue;
            // A text of digits reads as a number and adds armour.
            const double armour = r.v.toNumber();
            // Overlapping numeric entries add up: 1 and then 2 on a bare cell give 3. Fractions
            // are cut, so 1.9 adds 1, and a negative number counts as 0 because the cast to
            // unsigned needs a value that is not negative.
            if (std::isnan(armour))
                node->setCoverData(r.v.toText());
            else
                node->setArmorLevel(node->armorLevel() + static_cast<std::uint32_t>(std::max(0.0, armour)));
        }
        // Runs after the cell's last rectangle, when its armour and cover are final, and also when
        // no graphics are wanted.
        node->validateActive();
        if (!withGraphics) continue;
        std::shared_ptr<engine::DisplayObject> lower, upper;
        // Armour the node had before the cover counts too. A node that has no armour and is no
        // hole passes two null images on.
        if (node->armorLevel() > 0) {
            lower = coverImage("boardCover_1");
            upper = coverImage("boardTopCover");
        } else if (node->dontFill()) {
            upper = coverImage("boardHole");
        }
        node->createNodeGrahpic(cellWidth, cellHeight, display && display->layerBottom() ? display->layerBottom().get() : nullptr,
                                lower, display && display->layerTop() ? display->layerTop().get() : nullptr, upper);
    }
}

// Returns an empty list without game data or a resource store. Type ids unknown to the store,
// without a skill behaviour or with another use type are passed over.
std::vector<SetupCommands::LevelSkill> SetupCommands::levelSkills(const GameData* gameData, std::string_view useType) {
    std::vector<LevelSkill> skills;
    if (!gameData) return skills;
    // The battle's skills in type-id order, each once: both devices build the same observers.
    std::set<std::string> typeIds(gameData->skillList.begin(), gameData->skillList.end());
    ResourceManager* store = ResourceManager::instance();
    if (!store) return skills;
    for (const std::string& typeId : typeIds) {
        const auto description = store->getResourceDescriptionByTypeId(typeId);
        const SkillBehavior* behavior = description ? description->skillBehavior().get() : nullptr;
        if (!behavior || behavior->useType().value_or("") != useType) continue;
        skills.push_back({typeId, description->name(), behavior->outcomeData()});
    }
    return skills;
}

// The five fixed observers come first and the skill ones follow in type-id order, so the list has
// the same order for the same skills.
DestroyedGroupObserverList SetupCommands::setupDestroyObservers(MinigameManager* minigame) {
    DestroyedGroupObserverList observers = {
        std::make_shared<CollectMana>(minigame), std::make_shared<GemDealDamage>(minigame),
        std::make_shared<MatchStats>(minigame), std::make_shared<GemHeal>(minigame),
        std::make_shared<GemAddTurnTime>(minigame)};
    for (const LevelSkill& skill : levelSkills(minigame ? minigame->gameData() : nullptr, "environment")) {
        for (std::size_t i = 0; i < skill.outcome.size(); ++i) {
            const engine::Value entry = skill.outcome.at(i);
            const engine::Value conditions = entry.get("condition");
            const engine::Value actions = entry.get("actions");
            // An observer is added for each condition with a known name, and it receives the
            // outcome's whole condition and action lists. An outcome holding one long-match and
            // one match-action condition therefore yields two observers; other names yield none.
            for (std::size_t k = 0; k < conditions.size(); ++k) {
                const std::string name = conditions.at(k).get("conditionName").toText();
                if (name == "CONDITION_LONG_MATCH")
                    observers.push_back(std::make_shared<LongMatch>(conditions, actions, minigame));
                else if (name == "CONDITION_MATCH_ACTION")
                    observers.push_back(std::make_shared<MatchAction>(conditions, actions, skill.name, minigame));
            }
        }
    }
    return observers;
}

void SetupCommands::setupEngineObservers(MinigameManager* minigame) {
    auto swaps = std::make_shared<EngineSpecialSwap>(minigame);
    for (const LevelSkill& skill : levelSkills(minigame ? minigame->gameData() : nullptr, "swap"))
        for (std::size_t i = 0; i < skill.outcome.size(); ++i)
            swaps->addCondition(skill.outcome.at(i).get("condition"), skill.outcome.at(i).get("actions"), skill.typeId,
                                skill.name);
    // Assigning whole lists replaces what was there, so a second call does not pile up observers.
    _settings->swapObserversList() = {swaps};
    _settings->destroyObservers() = {std::make_shared<NearByMatch>(minigame), std::make_shared<EngineDestroyMore>(minigame)};
}

void SetupCommands::initalizeBlockPool() {
    if (_settings->blockFactory()) _settings->blockFactory()->initializeBlockPool();
}

// The pool is created empty and stays empty: every gem is created new, so nothing to add.
void SetupCommands::addBlocksToLayer() {}

void SetupCommands::setupAbilitiesController(const std::shared_ptr<AbilitiesController>& controller) {
    _settings->setAbilitesController(controller);
}

// Drops the borrowed pointers without deleting anything. The steps that use them do not test them
// for null, so none of those steps may run after this.
void SetupCommands::clean() {
    _engine = nullptr;
    _settings = nullptr;
    _boardSettings = nullptr;
}

}  // namespace vortalis
