// Any bytes as a whole descriptions file, as text and as raw DEFLATE bytes: the store either
// loads it or refuses it with "Resource Data malformed" and stays usable, and the logout reset
// rebuilds whatever was loaded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "utils/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Refusals log errors by design; keeping them would only fill the consoles.
    static const bool quiet = (vortalis::Debug::logToConsole(false), vortalis::Debug::logToInAppConsole(false), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::EventDispatcher bus;
    auto reporter = std::make_shared<vortalis::DataEventsReporter>(&bus);
    vortalis::ResourceManager store(reporter);
    store.eventDispatcher(&bus);
    try {
        store.initWithData(bytes);
    } catch (const vortalis::ResourceDataError&) {
    }
    try {
        store.initWithData(vortalis::ResourceManager::Bytes{bytes});
    } catch (const vortalis::ResourceDataError&) {
    }
    store.removeAllAndRecreateFromBackup();
    (void)store.getResourceDescriptionByTypeId("shards");
    store.clean();
    return 0;
}
