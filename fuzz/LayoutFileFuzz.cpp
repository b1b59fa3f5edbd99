// Any text as a UI layout file: it is refused with an error naming the file, or it builds a
// display tree (whatever its nodes say), which can be laid out and looked up without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/core/Control.h"
#include "utils/Debug.h"
#include "utils/ui/UiBuilder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vortalis::Debug::logToConsole(false);
    vortalis::Debug::logToInAppConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = vortalis::UiBuilder::parseLayout(text, "fuzz.json");
    if (!parsed.ok()) {
        if (parsed.error.find("fuzz.json") == std::string::npos) __builtin_trap();
        return 0;
    }
    auto root = vortalis::UiBuilder::buildUI(parsed.root, "fuzz");
    if (!root) __builtin_trap();
    if (auto* control = dynamic_cast<engine::Control*>(root.get())) control->validate();
    (void)vortalis::UiBuilder::findItemDefinition(parsed.root, {engine::Value(0), engine::Value("a"), engine::Value(1)});
    root->getBounds(nullptr);
    return 0;
}
