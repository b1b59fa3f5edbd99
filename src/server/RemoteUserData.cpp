/*
 * Clears the static account fields in two steps: a logout forgets the sign-in, and the full reset
 * builds on it by clearing the remaining fields and the shared battle value.
 */
#include "server/RemoteUserData.h"

namespace vortalis {

void RemoteUserData::clearForLogout() {
    loginExternal = false;
    userEmail.reset();
    userId.reset();
    userLogin.reset();
    userPass.reset();
    fbId.reset();
}

void RemoteUserData::reset() {
    clearForLogout();
    service.reset();
    serviceId.reset();
    ref.reset();
    refuid = 0;
    reffriend = false;
    userHash.reset();
    lobbyId = 0;
    reputation.reset();
    gameCenterId.reset();
    googlePlayId.reset();
    requestable = false;
    sentrequests = engine::Value::object();
    GlobalData::preBattleShards = 0;
}

}  // namespace vortalis
