#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis {

class BattleSceneController;

// A command that asks the player first and acts only on an OK. At most one question is open:
// a new request takes the open one down and asks again. Only the open question's answer
// counts, and only once: a popup that calls back twice, or a late answer of a question taken
// down since, changes nothing. Cancel and the back action change nothing either.
//
// A question about the running battle (`askAboutBattle`) belongs to that battle. It is taken
// down as soon as the bus carries a battle's end ("endGameCommand") or a scene change: every
// battle ends through the one and is left through the other, so nothing stays on screen over
// the result whose OK has nothing left to act on. Its OK counts only while the battle it was
// asked in still runs; without a running battle nothing is asked.
class ConfirmedCommand : public ICommand, public std::enable_shared_from_this<ConfirmedCommand> {
public:
    static constexpr std::string_view EXIT_OK = "ok";

    // Takes a shown (or waiting) question down unanswered; may be empty.
    using Withdraw = std::function<void()>;
    // Shows the confirmation popup built from the data and calls back once with its "exitBy"
    // ("ok", "cancel", or empty when it closed on the back action or was taken down). Returns
    // how to take it down.
    using Confirmation =
        std::function<Withdraw(const engine::Value& popupData, std::function<void(const std::string& exitBy)>)>;

    // logName heads the command's log lines ("<logName> answered: ok"). Without a confirmation
    // every request is logged and refused: nothing is done unasked.
    ConfirmedCommand(std::string logName, Confirmation confirmation);
    ~ConfirmedCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override {
        _controllerFactory = std::move(controllerFactory);
    }
    // Takes an open question down and drops the factory.
    void clean() override;

protected:
    // A new request: the open question is taken down and the confirmation of the data shown.
    void ask(const engine::Value& popupData);
    // The same, for a question about the battle running now (see above).
    void askAboutBattle(const engine::Value& popupData);
    // The battle the question being shown is about (set before the confirmation is shown), or
    // null.
    std::shared_ptr<BattleSceneController> askedBattle() const { return _battle.lock(); }
    // The open question was answered "ok" (and, for a battle question, its battle still runs).
    virtual void confirmed() = 0;

private:
    void open(const engine::Value& popupData, std::shared_ptr<BattleSceneController> battle);
    void answered(std::uint64_t request, const std::string& exitBy);
    void withdraw();
    // Ends the open question: no answer of it counts from now on.
    Withdraw forget();
    void onBusRequest(const engine::Value& request);
    bool battleStillRuns() const;

    std::string _logName;
    Confirmation _confirmation;
    std::shared_ptr<ControllerFactory> _controllerFactory;
    std::uint64_t _lastRequest = 0;
    // The request whose question is open; 0 when none is.
    std::uint64_t _openRequest = 0;
    Withdraw _withdraw;
    bool _aboutBattle = false;
    std::weak_ptr<BattleSceneController> _battle;
    engine::ListenerId _busListener = 0;
};

}  // namespace vortalis
