#pragma once

#include "events/IController.h"

namespace vortalis {

// What most screen controllers share: no entry or exit animation, and nothing to do on init,
// when the transition completes, on reconnect or before a transition. A controller overrides
// only what it uses, so its header shows what makes it different.
class BaseController : public IController {
public:
    void init(const engine::Value& data = engine::Value()) override { (void)data; }
    void transitionComplete() override {}
    void reconnect() override {}
    void cleanBeforeTransition() override {}
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }
};

}  // namespace vortalis
