#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text made safe to place inside HTML content or a quoted attribute: & < > ' " become entities,
// so whatever the text holds shows as characters and never as markup.
std::string escapeHtml(std::string_view text);

}  // namespace engine
