#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/controls/IListItemRenderer.h"
#include "engine/ui/controls/ToggleButton.h"

namespace engine {

// The list's own row: a toggle button showing the record's label, and optionally a second,
// side label at its right edge. Tapping a row selects it but never deselects it; in a list that
// is not selectable a tap selects nothing. Rows for other kinds of record derive from it and
// override `commitData` (and usually switch the label off with setHasLabelTextRenderer(false)).
class DefaultListItemRenderer : public ToggleButton, public IListItemRenderer {
public:
    static constexpr std::string_view STYLE_KIND = "DefaultListItemRenderer";
    using LabelFunction = std::function<std::string(const Value&)>;

    DefaultListItemRenderer();
    static std::shared_ptr<DefaultListItemRenderer> create() { return std::make_shared<DefaultListItemRenderer>(); }

    std::span<const std::string_view> styleKinds() const override;

    const Value& data() const override { return _data; }
    void setData(const Value& data) override;
    int index() const override { return _index; }
    void setIndex(int index) override { _index = index; }
    List* owner() const override { return _owner; }
    void setOwner(List* owner) override;

    bool isSelected() const override { return ToggleButton::isSelected(); }
    void setSelected(bool selected) override { ToggleButton::setSelected(selected); }
    EventDispatcher& toggleDispatcher() override { return *this; }
    EventDispatcher& rendererDispatcher() override { return *this; }

    // Where the label comes from: the function when set, else the record's entry under
    // `labelField` ("label"), else (a plain value) the record itself as text.
    void setLabelField(std::string field);
    void setLabelFunction(LabelFunction function);
    // The side label: the record's entry under this field ("accessoryLabel"; empty: none).
    void setAccessoryLabelField(std::string field);
    const std::string& accessoryLabel() const { return _accessoryLabel; }
    std::shared_ptr<PropertyBag> accessoryLabelProperties();

    // How many times a record was committed (for rows that count redraws).
    int commitCount() const { return _commitCount; }

    void trigger() override;

protected:
    // Draws the record; the default sets the labels.
    virtual void commitData();
    void draw() override;
    void createTextRenderers() override;
    void refreshTexts() override;
    void refreshStyles() override;
    void layoutContent() override;

private:
    Value _data;
    int _index = -1;
    List* _owner = nullptr;
    std::string _labelField = "label";
    LabelFunction _labelFunction;
    std::string _accessoryLabelField = "accessoryLabel";
    std::string _accessoryLabel;
    std::shared_ptr<PropertyBag> _accessoryProperties;
    std::shared_ptr<TextRenderer> _accessoryRenderer;
    int _commitCount = 0;
    bool _dataDirty = true;
};

}  // namespace engine
