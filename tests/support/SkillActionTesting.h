#pragma once

// Test doubles for the skill-action contract: an action that journals every call made on it,
// and a factory installed for the test that makes such actions by name. Header-only; only code
// that links the battle module includes it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis::test {

// One call on a recorded action, in the order calls were made across all actions of a test.
struct SkillActionCall {
    std::string action;  // the action's name from the data
    std::string call;    // "activate", "execute", "remove", "suspend", "continue", "clean"
    engine::Value data;  // run data of execute (as passed), undefined otherwise
    bool safeRemove = false;
};

// "name.call" lines, for compact expectations.
inline std::vector<std::string> callNames(const std::vector<SkillActionCall>& calls) {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.action + "." + call.call);
    return names;
}

// An action that does nothing but journal. Its parameters may say {"useful": true}; a test can
// hook behaviour onto execute (take a lock, remove an ability, ...).
class RecordedSkillAction : public ISkillAction, public std::enable_shared_from_this<RecordedSkillAction> {
public:
    RecordedSkillAction(std::string name, engine::Value parameters, MinigameManager* minigame,
                        std::shared_ptr<std::vector<SkillActionCall>> journal)
        : name(std::move(name)), parameters(std::move(parameters)), _minigame(minigame), _journal(std::move(journal)) {
        useful = DataUtils::safeValue(this->parameters, "useful", false).toBoolean();
    }

    void activate(const Callback&) override { record("activate"); }
    void execute(const Callback& callback, const engine::Value& data) override {
        record("execute", data);
        if (onExecute) onExecute(data);
        if (callback) callback();
    }
    void remove(const Callback&, const engine::Value&, bool safeRemove) override {
        record("remove", engine::Value(), safeRemove);
        if (onRemove) onRemove();
    }
    bool isUseful() override { return useful; }
    void clean() override {
        record("clean");
        _minigame = nullptr;
    }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override { record("suspend"); }
    void continueEffect() override { record("continue"); }
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

    std::string name;
    engine::Value parameters;
    bool useful = false;
    std::function<void(const engine::Value& data)> onExecute;
    std::function<void()> onRemove;

private:
    void record(std::string call, engine::Value data = {}, bool safeRemove = false) {
        _journal->push_back({name, std::move(call), std::move(data), safeRemove});
    }

    MinigameManager* _minigame;
    std::shared_ptr<std::vector<SkillActionCall>> _journal;
    std::weak_ptr<IAbility> _parent;
};

// Installed for the lifetime of the fixture (and uninstalled after). Knows every name except
// those listed as unknown, for which it logs as the real factory does.
class RecordingSkillActionFactory : public ISkillActionFactory {
public:
    SkillActionPtr createActionByActionObject(const engine::Value& record, MinigameManager* minigame) override {
        return createAction(DataUtils::safeValue(record, "actionName", DEFAULT_ACTION_NAME).toText(),
                            DataUtils::safeValue(record, "actionParams", engine::Value::object()), minigame);
    }
    SkillActionPtr createAction(std::string_view actionName, const engine::Value& parameters,
                                MinigameManager* minigame) override {
        if (unknownNames.count(std::string(actionName))) {
            Debug::log(std::string(UNKNOWN_ACTION_MESSAGE) + std::string(actionName));
            return nullptr;
        }
        auto action = std::make_shared<RecordedSkillAction>(std::string(actionName), parameters, minigame, journal);
        if (auto setup = setups.find(std::string(actionName)); setup != setups.end()) setup->second(*action);
        created.push_back(action);
        return action;
    }

    // With recordManaCharges, the mana charges of destroyed gems are built as recorded actions
    // named "manaCharge" (which charge nothing) and listed here; without, the charge is direct.
    struct ManaCharge {
        std::string type;
        double amount = 0;
        std::size_t sources = 0;
        double bonus = 0;
    };
    SkillActionPtr createManaCharge(MinigameManager* minigame, const std::shared_ptr<Spell>&, std::string manaType,
                                    double amount, std::vector<engine::Point> sources, double bonus) override {
        if (!recordManaCharges) return nullptr;
        manaCharges.push_back({std::move(manaType), amount, sources.size(), bonus});
        return createAction("manaCharge", engine::Value::object(), minigame);
    }
    bool recordManaCharges = false;
    std::vector<ManaCharge> manaCharges;

    std::set<std::string> unknownNames;
    // Per action name, run on every action of that name right after it is made.
    std::map<std::string, std::function<void(RecordedSkillAction&)>> setups;
    std::vector<std::shared_ptr<RecordedSkillAction>> created;
    std::shared_ptr<std::vector<SkillActionCall>> journal = std::make_shared<std::vector<SkillActionCall>>();
};

// Installs a recording factory for a scope.
class ScopedSkillActionFactory {
public:
    ScopedSkillActionFactory() : factory(std::make_shared<RecordingSkillActionFactory>()) {
        ISkillActionFactory::install(factory);
    }
    ~ScopedSkillActionFactory() { ISkillActionFactory::reset(); }
    ScopedSkillActionFactory(const ScopedSkillActionFactory&) = delete;
    ScopedSkillActionFactory& operator=(const ScopedSkillActionFactory&) = delete;

    RecordingSkillActionFactory* operator->() const { return factory.get(); }
    const std::vector<SkillActionCall>& calls() const { return *factory->journal; }
    void clearCalls() const { factory->journal->clear(); }

    std::shared_ptr<RecordingSkillActionFactory> factory;
};

}  // namespace vortalis::test
