#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// A value per control state, with defaults: the value of (state, selected) is the one set for
// exactly that; for a selected state without one, the selected default; then the value set
// for the state unselected; then the default. An empty value (a null pointer) counts as unset.
template <class T>
class StateValueSelector {
public:
    const T& defaultValue() const { return _default; }
    void setDefaultValue(T value) { _default = std::move(value); }
    const T& defaultSelectedValue() const { return _defaultSelected; }
    void setDefaultSelectedValue(T value) { _defaultSelected = std::move(value); }

    // The value stored for exactly that state (empty when none).
    T valueForState(std::string_view state, bool selected = false) const {
        const auto& map = selected ? _selected : _unselected;
        const auto found = map.find(state);
        return found == map.end() ? T{} : found->second;
    }
    void setValueForState(T value, std::string_view state, bool selected = false) {
        auto& map = selected ? _selected : _unselected;
        if (value) {
            map[std::string(state)] = std::move(value);
        } else {
            const auto found = map.find(state);
            if (found != map.end()) map.erase(found);
        }
    }

    T resolve(std::string_view state, bool selected) const {
        if (selected) {
            if (T value = valueForState(state, true)) return value;
            if (_defaultSelected) return _defaultSelected;
        }
        if (T value = valueForState(state, false)) return value;
        return _default;
    }

    // Calls `visit` with every value held (defaults included), each once per slot.
    template <class F>
    void forEach(F&& visit) const {
        if (_default) visit(_default);
        if (_defaultSelected) visit(_defaultSelected);
        for (const auto& [state, value] : _unselected) visit(value);
        for (const auto& [state, value] : _selected) visit(value);
    }

private:
    T _default{};
    T _defaultSelected{};
    std::map<std::string, T, std::less<>> _unselected;
    std::map<std::string, T, std::less<>> _selected;
};

}  // namespace engine
