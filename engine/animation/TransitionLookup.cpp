/*
 * Looks a name up once and notes the registry version it saw.
 */
#include "engine/animation/TransitionLookup.h"

namespace engine {

TransitionLookup::TransitionLookup(std::string_view name) : _name(name), _version(Transitions::version()) {
    _function = &Transitions::get(name, &_found, &_plain);
}

}  // namespace engine
