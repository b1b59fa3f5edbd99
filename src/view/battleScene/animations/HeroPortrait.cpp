/*
 * Resolves a hero and a skin to one avatar id, builds the animated skeleton for it and hands that
 * from the battle's clock to the menu's. A portrait without an avatar id is still returned, just
 * with no animation, so the other methods accept a null one. The destructor ends in the same
 * teardown as an explicit clean.
 */
#include "view/battleScene/animations/HeroPortrait.h"

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/skeleton/SkeletonView.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "view/battleScene/animations/CharacterAnimation.h"

namespace vortalis {

namespace {

// No store, an empty id and an unknown description can all end as null, so callers test one thing.
std::shared_ptr<ResourceDescription> describe(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
}

}  // namespace

std::string HeroPortrait::avatarOf(std::string_view heroTypeId, std::string_view skinTypeId) {
    // A skin that is missing, has no skin behaviour or names no avatar falls through to the hero's
    // own.
    if (auto skin = describe(skinTypeId); skin && skin->skinBehavior() && !skin->skinBehavior()->avatar().empty())
        return skin->skinBehavior()->avatar();
    auto hero = describe(heroTypeId);
    return hero && hero->heroBehavior() ? hero->heroBehavior()->avatar() : std::string();
}

std::shared_ptr<HeroPortrait> HeroPortrait::create(std::string_view heroTypeId, std::string_view skinTypeId, double scale) {
    auto portrait = std::make_shared<HeroPortrait>();
    portrait->setTouchable(false);
    portrait->_avatarId = avatarOf(heroTypeId, skinTypeId);
    if (portrait->_avatarId.empty()) return portrait;
    auto animation = CharacterAnimation::create(nullptr, portrait->_avatarId);
    // A new animation starts with its turn flag false, the dimmed state, so the turn is given
    // before the first advance.
    animation->setMyTurn(true);
    auto& clocks = JugglerController::instance();
    // The battle's clock may be detached (before the first battle) or paused: the menus move it
    // onto their own clock, which always runs.
    if (clocks.gameplay()) clocks.gameplay()->remove(static_cast<engine::IAnimatable*>(animation.get()));
    if (clocks.menu()) clocks.menu()->add(animation);
    // Runs one advance with no time passed, instead of waiting for the menu clock's first tick.
    animation->advanceTime(0);
    animation->setScale(scale);
    portrait->_animation = animation;
    portrait->addChild(animation);
    return portrait;
}

HeroPortrait::~HeroPortrait() { clean(); }

bool HeroPortrait::drawsHero() const { return _animation && _animation->skeletonView(); }

void HeroPortrait::clean() {
    if (!_animation) return;
    // Leaving the clock comes first, while the pointer is still held; the reset below makes a
    // second call return at once.
    if (const auto& menu = JugglerController::instance().menu())
        menu->remove(static_cast<engine::IAnimatable*>(_animation.get()));
    _animation->clean();
    _animation.reset();
}

}  // namespace vortalis
