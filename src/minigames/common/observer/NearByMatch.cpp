/*
 * Scans the cells around each matched gem first and changes the marked gems it found only
 * afterwards, so a mark removed in the second pass cannot alter the scan. The incoming groups are
 * handed back with the gems to destroy appended as groups of one, while a reverted gem is not
 * appended.
 */
#include "minigames/common/observer/NearByMatch.h"

#include <set>

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/display/BlockParticleEffects.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {
constexpr double FLASH_SECONDS = 0.1;

void flash(const BlockPtr& gem) {
    if (auto* shown = dynamic_cast<Block*>(gem.get()))
        shown->addParticle(BlockParticleEffects::NEAR_BY, true, FLASH_SECONDS);
}
}  // namespace

NearByMatch::NearByMatch(MinigameManager* minigame, IGameEngine* engine) : _context(minigame, engine) {}

GroupList NearByMatch::concatExtraBlocks(GroupList blocks, bool byMatch) {
    if (!byMatch) return blocks;
    std::set<const Node*> seen;
    BlockList found;
    for (const auto& group : blocks) {
        for (const auto& gem : group) {
            if (!gem || !gem->parentNode()) continue;
            // A gem that is itself marked does not set off its neighbours, so marks do not chain
            // from cell to cell.
            if (gem->hasProperty(BlockProperties::SKIP_EFFECT) || gem->hasProperty(BlockProperties::NEARBY_MATCH))
                continue;
            for (Node* cell : gem->parentNode()->neighbours()) {
                // insert reports false for a cell met before, so a cell bordering two matched gems
                // is looked at once.
                if (!cell || !seen.insert(cell).second) continue;
                const BlockPtr& near = cell->block();
                if (!cell->locked() && near && near->hasProperty(BlockProperties::NEARBY_MATCH) &&
                    !BoardObserverContext::contains(found, near))
                    found.push_back(near);
            }
        }
    }
    for (const auto& gem : found) {
        const engine::Value mark = gem->getPropertyParam(BlockProperties::NEARBY_MATCH);
        if (mark.isString() && mark.string() == BlockProperties::HALLUCINOGEN) {
            // Both properties go, so a later match beside this gem no longer finds it marked.
            gem->removeProperty(BlockProperties::NEARBY_MATCH);
            gem->removeProperty(BlockProperties::HALLUCINOGEN);
            if (gem->blockData()) {
                if (auto image = BlockAssets::instance().createImage(gem->blockData()->graphicType))
                    gem->changeGraphic(std::move(image));
            }
            flash(gem);
            continue;
        }
        gem->setDestroyable(true);
        flash(gem);
        // A marked gem may already lie in one of the groups, and adding it again would list it for
        // destruction twice.
        if (!BoardObserverContext::contains(blocks, gem)) blocks.push_back({gem});
    }
    return blocks;
}

void NearByMatch::clean() { _context.clean(); }

}  // namespace vortalis
