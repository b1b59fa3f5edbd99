#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class MinigameManager;
class Player;

// What the three property-change actions share: the keys they resolve, the override and
// condition gate, the write by operator and the limit test behind isUseful.
namespace PlayerPropertyChange {

inline constexpr std::string_view OPERATOR_SET = "set";
inline constexpr std::string_view OPERATOR_ADD = "add";
inline constexpr std::string_view OPERATOR_SUBTRACT = "subtract";

inline constexpr double DEFAULT_VALUE = -1;

// One resolution of the keys; the actions keep the last one, since isUseful and a later
// suspension go on with it.
struct Resolution {
    double value = DEFAULT_VALUE;
    bool onRemove = false;
    std::weak_ptr<Player> player;
    std::string type;
    std::string op{OPERATOR_SET};
    bool overrideProperty = true;
    engine::Value condition;
    std::vector<double> hpLevels;
};

// Reads "target", "value", "type", "operator", "onRemove", "override", "owner", "condition" and
// "hpLevels" (run data, then parameters, then defaults) and picks the acting player: the
// owner's opponent for the target "opponent", else the owner.
Resolution resolve(MinigameManager& minigame, const engine::Value& runData, const engine::Value& params);

// The override test on the named property and the condition: false when the change must not
// run. Where the name is also the property written, a nameless one never passes: no data names
// one on purpose.
bool mayChange(const Resolution& resolution, const Player& player, std::string_view propertyName,
               bool nameRequired = true);

// "set", or a property never set, writes the value itself; "subtract" takes it off the current
// value (only when subtractAllowed), anything else adds it.
void write(Player& player, std::string_view propertyName, double value, std::string_view op,
           bool subtractAllowed = true);

// Whether the change would still move the property: "set" when the value differs from the
// current one; any other operator by the sign of the value alone, against the property's
// bound on that side.
bool wouldChange(const Resolution& resolution);

// When the change of ChangePlayerPropetry and ChangePlayerPropertyBasedOnHp runs: at execute
// unless "onRemove", at remove with it, and at every suspension whatever it says. A suspension
// or usefulness test before the first execute reads the parameters alone.
class Schedule {
public:
    Schedule(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

    // Each answers whether the change runs now; resolution() then holds what it runs with.
    bool onExecute(const engine::Value& runData);
    bool onRemove() const { return _resolved && _resolution.onRemove; }
    bool onSuspend();
    bool isUseful() const;

    const Resolution& resolution() const { return _resolution; }
    MinigameManager* minigame() const { return _minigame; }
    void clean();

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Resolution _resolution;
    bool _resolved = false;
};

}  // namespace PlayerPropertyChange

}  // namespace vortalis
