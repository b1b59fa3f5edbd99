/*
 * Fetches the three rankings, one per tab, and turns the replies into list rows. setSceneAsset()
 * builds the view and asks for tab 0, and the view's tab event asks for the others through
 * requestTab(). A reply passes through rowsOf() into onRankings(), which stores the rows and
 * rebuilds the list. The callbacks hold a weak pointer to _alive, so one that arrives after
 * clean() does nothing.
 */
#include "controller/leaderboards/LeaderboardsSceneController.h"

#include "manager/RankingManager.h"
#include "server/RemoteUserData.h"
#include "server/commands/GetFriendRankingsCommand.h"
#include "server/commands/GetNearPlayersCommand.h"
#include "server/commands/GetTopPlayersCommand.h"
#include "utils/Debug.h"
#include "view/leaderboards/LeaderboardIds.h"

namespace vortalis {

using engine::Value;

namespace {

// The built-in sender: near players for tab 0, friends for tab 1, the best players otherwise.
// requestTab() lets only 0 to 2 through.
void sendRequest(int tab, std::function<void(const Value&)> onReply) {
    using Self = LeaderboardsSceneController;
    std::shared_ptr<SingleCallCommand> command;
    if (tab == 0) command = std::make_shared<GetNearPlayersCommand>(Self::RANKED_MODE, Self::RANKED_TYPE);
    else if (tab == 1) command = std::make_shared<GetFriendRankingsCommand>(Self::RANKED_MODE, Self::RANKED_TYPE);
    else command = std::make_shared<GetTopPlayersCommand>(Self::TOP_COUNT);
    // The server link logs a refusal; the screen keeps what it shows.
    command->execute([onReply = std::move(onReply)](const Value& reply) { onReply(reply); });
}

LeaderboardsSceneController::Request& request() {
    // One sender shared by all controllers of this class; a replacement stays until setRequest()
    // is called again.
    static LeaderboardsSceneController::Request current = sendRequest;
    return current;
}

// The rows of a reply; the best-players reply nests them as the first list of its first list.
Value rowsOf(int tab, const Value& reply) {
    const Value rankings = reply.isObject() ? reply.get("rankings") : Value();
    if (!rankings.isArray()) return Value::array();
    if (tab != 2) return rankings;
    // For tab 2, rankings of [[[a, b]]] give [a, b]. An empty or flat list gives no rows, and the
    // checks come before each at() so that no missing element is read.
    if (rankings.size() == 0 || !rankings.at(0).isArray() || rankings.at(0).size() == 0) return Value::array();
    const Value first = rankings.at(0).at(0);
    return first.isArray() ? first : Value::array();
}

}  // namespace

// An empty function restores the built-in sender, so request() can be called without a check.
void LeaderboardsSceneController::setRequest(Request value) { request() = value ? std::move(value) : Request(sendRequest); }

void LeaderboardsSceneController::init(const Value&) {
    for (auto& rows : _rows) rows = Value::array();
    _shown.clear();
}

void LeaderboardsSceneController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (!_view) return;
    _view->createView();
    _view->addEventListener(LeaderboardsSceneView::TAB_CHANGED, [this, alive = std::weak_ptr<bool>(_alive)](engine::Event& event) {
        if (alive.lock()) requestTab(event.data().get(std::string(LeaderboardsSceneView::SELECTED_TAB)).toInt32());
    });
    requestTab(0);
    const std::int32_t rating = RankingManager::currentRatingValue();
    _view->showPlayerBadge(rating, RemoteUserData::userLogin.value_or(""), RankingManager::getRankNameByBattlePoints(rating));
}

void LeaderboardsSceneController::requestTab(int tab) {
    if (tab < 0 || tab > 2) return;
    request()(tab, [this, tab, alive = std::weak_ptr<bool>(_alive)](const Value& reply) {
        if (alive.lock()) onRankings(tab, reply);
    });
}

const Value& LeaderboardsSceneController::storedRows(int tab) const {
    // A static empty array, because the method returns a reference and a tab out of range has no
    // stored rows.
    static const Value none = Value::array();
    return tab >= 0 && tab < 3 ? _rows[static_cast<std::size_t>(tab)] : none;
}

void LeaderboardsSceneController::onRankings(int tab, const Value& reply) {
    // A reply can only be shown while there is a view, and the tab is used as an index below.
    if (tab < 0 || tab > 2 || !_view) return;
    const Value rows = rowsOf(tab, reply);
    _rows[static_cast<std::size_t>(tab)] = rows;
    _shown.clear();
    _view->clearList();
    // Places count from 1, except on tab 0, where the list is a slice around the player: a first
    // row with index 41 numbers the rows 41, 42, 43.
    std::int32_t position = 1;
    if (tab == 0 && rows.size() > 0 && rows.at(0).isObject()) {
        const Value index = rows.at(0).get("index");
        if (index.isNumber()) position = index.toInt32();
    }
    bool ownListed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Value& row = rows.at(i);
        if (!row.isObject()) {
            Debug::warning("Leaderboards: a row that is no object is left out");
            // A skipped row uses up no place, so the next valid one takes the number it would have
            // had.
            continue;
        }
        ownListed = ownListed || isSameUser(row.get("id"), RemoteUserData::userId);
        _shown.push_back(Value::object({{"position", position},
                                        {"name", row.get("username")},
                                        {"uid", row.get("id")},
                                        {"raiting", row.get("ti_rating")}}));
        ++position;
    }
    // The player is always in the list: when no row carries their id, an extra one with "-" for
    // its place is put last. An empty or malformed reply therefore shows this row alone.
    if (!ownListed) {
        _shown.push_back(Value::object({{"position", "-"},
                                        {"name", RemoteUserData::userLogin.value_or("")},
                                        {"uid", RemoteUserData::userId ? Value(*RemoteUserData::userId) : Value()},
                                        {"raiting", RankingManager::currentRatingValue()}}));
    }
    for (const auto& record : _shown) _view->addPlayerToList(record);
    _view->refreshTopList();
}

void LeaderboardsSceneController::clean() {
    *_alive = false;
    // Replacing the flag lets go of the old one, so the weak pointers in pending requests and the
    // tab listener no longer lock. The new flag serves requests made after this.
    _alive = std::make_shared<bool>(true);
    ScreenController::clean();
}

}  // namespace vortalis
