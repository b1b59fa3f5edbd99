#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/Panel.h"
#include "engine/ui/data/ListCollection.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

// A message box: a panel with a title, a word-wrapped message and a row of labelled buttons.
// A button closes it: "close" is raised with the data {"index", "label"} of that button, and
// the alert leaves its popup layer and is disposed.
class Alert : public Panel {
public:
    static constexpr std::string_view STYLE_KIND = "Alert";
    static constexpr std::string_view EVENT_CLOSE = "close";
    using AlertFactory = std::function<std::shared_ptr<Alert>()>;

    Alert();
    static std::shared_ptr<Alert> create() { return std::make_shared<Alert>(); }

    // Makes an alert (the factory's, or a plain one) with the texts and one button per label
    // and puts it on the kit's popup manager; without one it is only made. Returns it.
    static std::shared_ptr<Alert> show(std::string_view message, std::string_view title,
                                       const std::vector<std::string>& buttons, bool isModal = true,
                                       bool isCentered = true, const AlertFactory& factory = {});

    std::span<const std::string_view> styleKinds() const override;

    const std::string& message() const { return _message; }
    void setMessage(std::string_view message);
    // The labels of the buttons, one entry each ({"label"} records or plain texts).
    const std::shared_ptr<ListCollection>& buttonsDataProvider() const { return _buttonsData; }
    void setButtons(const std::vector<std::string>& labels);

    const std::shared_ptr<Label>& messageLabel() const { return _messageLabel; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return _buttons; }
    const std::shared_ptr<LayoutGroup>& buttonGroup() const { return _buttonGroup; }
    // Closes as a tap on the button at `index` does.
    void closeWith(int index);

    void dispose() override;

protected:
    static constexpr InvalidationFlags INVALIDATION_FLAG_BUTTONS = INVALIDATION_FLAG_FIRST_CUSTOM << 1;
    void initialize() override;
    void draw() override;

private:
    void rebuildButtons();

    std::string _message;
    std::shared_ptr<ListCollection> _buttonsData = std::make_shared<ListCollection>();
    std::shared_ptr<Label> _messageLabel;
    std::shared_ptr<LayoutGroup> _buttonGroup;
    std::vector<std::shared_ptr<Button>> _buttons;
    bool _closed = false;
};

}  // namespace engine
