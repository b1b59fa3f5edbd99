#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/IController.h"

namespace vortalis {

// The registry of screen controllers by name. A name's controller is constructed on its first
// request and handed out until it is cleaned; a cleaned controller is never reused, the next
// request constructs a new one. Only the constructor runs here: init and the other operations are
// the caller's. Names are matched exactly; an unregistered name yields nothing.
class ControllerFactory {
public:
    using ControllerMaker = std::function<std::shared_ptr<IController>()>;

    // Records how to make the controller of a name and empties the name's slot; an instance held
    // under the name before is dropped without being cleaned.
    void registerController(std::string_view controllerName, ControllerMaker maker);
    template <class T>
    void registerController(std::string_view controllerName) {
        registerController(controllerName, [] { return std::make_shared<T>(); });
    }

    // The live instance of the name, a newly constructed one when the slot is empty, or nullptr
    // for a name that is not registered (nothing is stored then).
    std::shared_ptr<IController> getControllerByName(std::string_view controllerName);

    // Cleans the name's instance, then empties its slot; nothing when the slot is empty or the
    // name unknown. A request for the same name made from inside that clean still gets the
    // instance being cleaned.
    void cleanControllerByName(std::string_view controllerName);
    // Cleans this very instance if the factory holds it (and says so on the debug output);
    // nothing for nullptr or an instance the factory does not hold.
    void cleanController(const std::shared_ptr<IController>& controller);

    // Every instance held now; callers treat the list as a set.
    std::vector<std::shared_ptr<IController>> getActiveControllers() const;

private:
    struct Slot {
        ControllerMaker maker;
        std::shared_ptr<IController> instance;
    };
    // Takes its own copy of the name: clean() may change the map.
    void cleanSlot(std::string controllerName, std::shared_ptr<IController> controller);

    std::map<std::string, Slot, std::less<>> _controllers;
};

}  // namespace vortalis
