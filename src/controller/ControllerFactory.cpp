/*
 * Keeps one slot per name, pairing a maker with at most one live instance built on demand. Makers
 * and clean() may call back into the factory, so the map is searched again after they run instead
 * of relying on an earlier iterator. Cleaning by name and by instance both end in cleanSlot.
 */
#include "controller/ControllerFactory.h"

#include <stdexcept>
#include <utility>

#include "utils/Debug.h"

namespace vortalis {

void ControllerFactory::registerController(std::string_view controllerName, ControllerMaker maker) {
    // Rejected here so that the error points at the registration and not at a later request.
    if (!maker) throw std::invalid_argument("Controller maker is empty: " + std::string(controllerName));
    _controllers.insert_or_assign(std::string(controllerName), Slot{std::move(maker), nullptr});
}

std::shared_ptr<IController> ControllerFactory::getControllerByName(std::string_view controllerName) {
    auto it = _controllers.find(controllerName);
    if (it == _controllers.end()) return nullptr;
    if (it->second.instance) return it->second.instance;
    // Copied: the constructor may register or request controllers, which can move the slot.
    ControllerMaker make = it->second.maker;
    std::shared_ptr<IController> controller = make();
    if (!controller) throw std::logic_error("Controller maker made nothing: " + std::string(controllerName));
    it = _controllers.find(controllerName);
    // Should the name have no slot by now, the caller still gets the controller, but it is not
    // stored.
    if (it != _controllers.end()) it->second.instance = controller;
    return controller;
}

void ControllerFactory::cleanSlot(std::string controllerName, std::shared_ptr<IController> controller) {
    // The slot keeps the instance while it cleans, so requests from inside clean() still reach it.
    controller->clean();
    auto it = _controllers.find(controllerName);
    // The comparison matters when clean() registers the name again or fills the slot anew: the
    // newer instance must stay.
    if (it != _controllers.end() && it->second.instance == controller) it->second.instance.reset();
}

void ControllerFactory::cleanControllerByName(std::string_view controllerName) {
    auto it = _controllers.find(controllerName);
    if (it == _controllers.end() || !it->second.instance) return;
    cleanSlot(it->first, it->second.instance);
}

void ControllerFactory::cleanController(const std::shared_ptr<IController>& controller) {
    if (!controller) return;
    for (auto& [name, slot] : _controllers) {
        if (slot.instance != controller) continue;
        Debug::writeToDebugOutput("Cleaning controller " + name);
        cleanSlot(name, controller);
        // The loop must not go on after cleanSlot, since clean() may have changed the map being
        // walked.
        return;
    }
}

std::vector<std::shared_ptr<IController>> ControllerFactory::getActiveControllers() const {
    // The list holds its own references, so a caller can clean controllers while walking it.
    std::vector<std::shared_ptr<IController>> active;
    for (const auto& [name, slot] : _controllers) {
        if (slot.instance) active.push_back(slot.instance);
    }
    return active;
}

}  // namespace vortalis
