/*
 * Looks up the named text nodes inside a page group and fills them with localized strings while
 * the screen is constructed. The page number selects the header and message keys, while the labels
 * use a fixed table of node names and keys. The lookups pass null along, so a group or field that
 * a page does not have is skipped.
 */
#include "view/howToPlay/TutorialScreen.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"

namespace vortalis {

namespace {

// Gives null for a null holder, an absent child or a child of another type, so the result of
// groupIn can be passed in unchecked.
std::shared_ptr<engine::TextField> textIn(const std::shared_ptr<engine::DisplayObjectContainer>& holder, std::string_view name) {
    return holder ? std::dynamic_pointer_cast<engine::TextField>(holder->getChildByName(name)) : nullptr;
}

std::shared_ptr<engine::DisplayObjectContainer> groupIn(const std::shared_ptr<engine::DisplayObjectContainer>& holder,
                                                        std::string_view name) {
    return holder ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(holder->getChildByName(name)) : nullptr;
}

constexpr std::pair<std::string_view, std::string_view> LABELS[] = {
    {"swordsGem", "TUTORIAL-SWORDS-GEM"}, {"fireGem", "TUTORIAL-FIRE-GEM"},   {"earthGem", "TUTORIAL-EARTH-GEM"},
    {"airGem", "TUTORIAL-AIR-GEM"},       {"voidGem", "TUTORIAL-VOID-GEM"},   {"waterGem", "TUTORIAL-WATER-GEM"},
    {"lesser", "TUTORIAL-LESSER-EFFECT"}, {"greater", "TUTORIAL-GREATER-EFFECT"}, {"mega", "TUTORIAL-MEGA-EFFECT"},
};

}  // namespace

TutorialScreen::TutorialScreen(const std::shared_ptr<engine::DisplayObjectContainer>& page, int pageNumber)
    : _pageNumber(pageNumber) {
    // Without a page the screen stays empty but still carries its number.
    if (!page) return;
    // The group may still have the offset it had under its former parent.
    page->setPosition(0, 0);
    addChild(page);
    // Pages count from 0, so the first one reads "TUTORIAL-SCREEN-HEADER-0".
    const std::string n = std::to_string(pageNumber);
    if (auto header = textIn(groupIn(page, "header"), "header")) {
        header->setFontName("Lora-Regular");
        header->setVerticalAlign(engine::VerticalAlign::Top);
        header->setText(Text::byKey("TUTORIAL-SCREEN-HEADER-" + n));
    }
    if (auto message = textIn(groupIn(page, "message"), "message")) {
        message->setVerticalAlign(engine::VerticalAlign::Top);
        message->setWordWrap(true);
        message->setText(Text::byKey("TUTORIAL-SCREEN-MESSAGE-" + n));
    }
    // Only the gem page and the effects page hold labels; other pages find none.
    for (const auto& [name, key] : LABELS) {
        if (auto label = textIn(page, name)) {
            label->setVerticalAlign(engine::VerticalAlign::Center);
            label->setWordWrap(true);
            label->setAutoScale(true);
            label->setText(Text::byKey(key));
        }
    }
}

}  // namespace vortalis
