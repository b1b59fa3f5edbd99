#pragma once

#include "view/popup/BasePopup.h"

namespace vortalis {

// "notEnough": the player lacks currency. Texts and buttons from the description; its first
// cancel button stands for the store and is taken away where there is no store (every edition
// today) or when "noStore" is set. The exit data is the data object itself with "exitBy".
// The message says what is missing: "${value}" of the description's message becomes the
// currency entries of "missing" (a cost list, as data or the list itself) summed by currency,
// "16 Shards"; when
// nothing missing is known the message is UNKNOWN_AMOUNT_MESSAGE instead.
class NotEnoughPopup : public BasePopup {
public:
    static constexpr std::string_view UNKNOWN_AMOUNT_MESSAGE = "NOT-ENOUGH-POPUP-MESSAGE-UNKNOWN";

    NotEnoughPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

protected:
    void createButtons() override;
    void createTexts() override;
};

// "confirmTansaction": a question with the currencies a transaction costs and an action button
// (the data's "action", as given) beside the description's OK; both answer "ok". The message key
// is filled with every key of the data object; under it, the cost panel shows the currency
// entries of "cost" as icons with their amounts, half as wide as the message (none without a
// currency). The exit data is the data object itself with "exitBy".
class ConfirmTransactionPopup : public BasePopup {
public:
    ConfirmTransactionPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

    // Null before the popup is shown, or when the cost names no currency.
    const std::shared_ptr<engine::DisplayObjectContainer>& costPanel() const { return _costPanel; }

protected:
    void createButtons() override;
    void createTexts() override;

private:
    std::shared_ptr<engine::DisplayObjectContainer> _costPanel;
};

// "questReroll": asks whether to replace a quest, naming it; the data is the quest's type id.
// Every close adds "typeId" to the exit data.
class QuestRerollPopup : public BasePopup {
public:
    QuestRerollPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

    void closePopup() override;

protected:
    void createTexts() override;
};

}  // namespace vortalis
