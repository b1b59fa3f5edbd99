/*
 * Replaces five special characters by entities in a single pass over the input, so the ampersand
 * of an entity just written is not escaped again.
 */
#include "engine/console/HtmlEscape.h"

namespace engine {

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\'': out += "&#39;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace engine
