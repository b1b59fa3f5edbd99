#include "engine/ui/core/Theme.h"

#include "engine/ui/core/Control.h"

namespace engine {

namespace {
std::shared_ptr<Theme>& globalTheme() {
    static std::shared_ptr<Theme> theme;
    return theme;
}
}  // namespace

const std::shared_ptr<Theme>& Theme::global() { return globalTheme(); }

void Theme::install(std::shared_ptr<Theme> theme) { globalTheme() = std::move(theme); }

void Theme::setDefaultStyle(std::string_view kind, StyleFunction style) {
    _kinds[std::string(kind)].defaultStyle = std::move(style);
}

void Theme::setStyle(std::string_view kind, std::string_view styleName, StyleFunction style) {
    _kinds[std::string(kind)].byName[std::string(styleName)] = std::move(style);
}

bool Theme::knowsKind(std::string_view kind) const { return _kinds.find(kind) != _kinds.end(); }

void Theme::applyStyles(Control& control) const {
    for (const std::string_view kind : control.styleKinds()) {
        const auto found = _kinds.find(kind);
        if (found == _kinds.end()) continue;
        const KindStyles& styles = found->second;
        bool matched = false;
        // Copy the names: a style function may edit the list it is applied from.
        const std::vector<std::string> names = control.styleNameList().names();
        for (const auto& name : names) {
            const auto style = styles.byName.find(name);
            if (style == styles.byName.end()) continue;
            matched = true;
            if (style->second) style->second(control);
        }
        if (!matched && styles.defaultStyle) styles.defaultStyle(control);
        return;
    }
}

}  // namespace engine
