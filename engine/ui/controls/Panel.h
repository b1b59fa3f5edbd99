#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/controls/Header.h"
#include "engine/ui/controls/ScrollContainer.h"

namespace engine {

// A scroll container with a header on top: the content scrolls below the header, which spans
// the panel's width. The header is made at the first validation (so a style name given to it
// before then reaches the theme) by the header factory, or as a plain Header.
class Panel : public ScrollContainer {
public:
    static constexpr std::string_view STYLE_KIND = "Panel";
    static constexpr InvalidationFlags INVALIDATION_FLAG_HEADER = INVALIDATION_FLAG_FIRST_CUSTOM;
    using HeaderFactory = std::function<std::shared_ptr<Control>()>;

    Panel() = default;
    static std::shared_ptr<Panel> create() { return std::make_shared<Panel>(); }

    std::span<const std::string_view> styleKinds() const override;

    // The title shown by a Header (another kind of header is given it by whoever makes it).
    const std::string& title() const { return _title; }
    void setTitle(std::string_view title);
    void setHeaderFactory(HeaderFactory factory);
    // A style name the header gets when it is made (remakes a header that exists).
    const std::string& headerStyleName() const { return _headerStyleName; }
    void setHeaderStyleName(std::string_view name);
    // None before the first validation.
    const std::shared_ptr<Control>& header() const { return _header; }

protected:
    void draw() override;
    double chromeTop() const override;
    void layoutChrome() override;
    bool isChrome(const DisplayObject* child) const override;

private:
    void createHeader();

    std::string _title;
    std::string _headerStyleName;
    HeaderFactory _headerFactory;
    std::shared_ptr<Control> _header;
};

}  // namespace engine
