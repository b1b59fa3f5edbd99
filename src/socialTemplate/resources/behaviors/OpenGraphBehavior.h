/*
 * Keeps the five texts of a sharing card, set by the constructor and then only read.
 */
#pragma once

#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// "OpenGraph": a sharing card; nothing reads it yet.
class OpenGraphBehavior {
public:
    // Explicit, so a Value does not turn into a card by accident; without settings the card holds
    // the reader's defaults.
    explicit OpenGraphBehavior(const engine::Value& settings = {});

    // These are plain strings, so a missing text cannot be told apart by an empty optional.
    const std::string& action() const noexcept { return _action; }
    const std::string& object() const noexcept { return _object; }
    const std::string& title() const noexcept { return _title; }
    const std::string& description() const noexcept { return _description; }
    const std::string& img() const noexcept { return _img; }

private:
    std::string _action;
    std::string _object;
    std::string _title;
    std::string _description;
    std::string _img;
};

}  // namespace vortalis
