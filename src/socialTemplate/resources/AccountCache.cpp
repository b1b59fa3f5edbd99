#include "socialTemplate/resources/AccountCache.h"

#include <utility>

#include "engine/core/Json.h"
#include "engine/storage/ICredentialStore.h"
#include "socialTemplate/resources/IPlayerStateServerLink.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"

namespace vortalis {

namespace {

double volumeOf(const engine::Value& volumes, std::string_view key, double fallback) {
    const engine::Value* found = volumes.find(key);
    return found ? found->toNumber() : fallback;
}

// A secret is kept as the JSON text of its value, so that a number stays a number.
std::string secretText(const engine::Value& secret) { return engine::Json::stringify(secret); }

std::optional<engine::Value> secretValue(const std::string& text) {
    engine::JsonParseResult parsed = engine::Json::parse(text);
    if (!parsed.ok()) return std::nullopt;
    return parsed.value;
}

}  // namespace

AccountCache::AccountCache(Token)
    : _soundsTransform(std::make_shared<SoundTransform>(1)),
      _musicTransform(std::make_shared<SoundTransform>(1)),
      _voTransform(std::make_shared<SoundTransform>(DEFAULT_VO_VOLUME)) {}

AccountCache::~AccountCache() { cancelCheck(); }

std::string AccountCache::credentialKey(std::string_view serviceName) {
    return std::string(LOGIN_DATA) + "." + std::string(serviceName);
}

void AccountCache::init(engine::EventDispatcher* dispatcher, DelayedCallScheduler checkScheduler) {
    _dispatcher = dispatcher;
    _checkScheduler = std::move(checkScheduler);

    const engine::Value newUser = FlashCookies::data(NEW_USER);
    _isNewUser = !(newUser.isString() && newUser.string() == "false");
    if (_isNewUser) {
        enabled(true);
        FlashCookies::setData(NEW_USER, "false");
    }

    const engine::Value loginData = FlashCookies::data(LOGIN_DATA);
    _serviceData = loginData.isObject() ? loginData.clone() : engine::Value::object();
    migrateInlineSecrets();

    const engine::Value accountData = FlashCookies::data(ACCOUNT_DATA);
    const engine::Value* volumes = accountData.isObject() ? accountData.find("volume") : nullptr;
    _soundsTransform->volume = volumes ? volumeOf(*volumes, "sounds", 1) : 1;
    _musicTransform->volume = volumes ? volumeOf(*volumes, "music", 1) : 1;
    _voTransform->volume = volumes ? volumeOf(*volumes, "vo", DEFAULT_VO_VOLUME) : DEFAULT_VO_VOLUME;
}

// Records written before secrets moved out carry them inline; they move now, not at their next
// write, so that no secret stays readable in the local store for longer than this start-up.
void AccountCache::migrateInlineSecrets() {
    bool moved = false;
    for (const auto& [service, record] : _serviceData.asObject()) {
        const engine::Value* secret = record.isObject() ? record.find(PASS) : nullptr;
        if (!secret) continue;
        if (!engine::CredentialStorage::provider().write(credentialKey(service), secretText(*secret))) {
            // Dropping it would lose the account; it stays where it was until a later start.
            Debug::warning("The saved sign-in of '" + service +
                           "' could not be moved to the credential store; it is tried again at the next start.");
            continue;
        }
        record.erase(PASS);
        moved = true;
    }
    if (moved) storeServiceData();
}

void AccountCache::storeServiceData() { FlashCookies::setData(LOGIN_DATA, _serviceData); }

void AccountCache::setServiceData(std::string_view serviceName, const engine::Value& record) {
    const std::string key = credentialKey(serviceName);
    auto forgetSecret = [&] {
        _unsavedSecrets.erase(std::string(serviceName));
        if (!engine::CredentialStorage::provider().remove(key))
            Debug::warning("The saved sign-in secret of '" + std::string(serviceName) +
                           "' could not be removed from the credential store.");
    };

    if (record.isNullish()) {
        forgetSecret();
        _serviceData.set(std::string(serviceName), nullptr);
    } else if (record.isObject()) {
        // A copy, so the caller's record keeps its secret and the stored one never holds it.
        engine::Value stored = record.shallowCopy();
        if (const engine::Value* secret = record.find(PASS)) {
            stored.erase(PASS);
            _unsavedSecrets.erase(std::string(serviceName));
            if (!engine::CredentialStorage::provider().write(key, secretText(*secret))) {
                _unsavedSecrets.emplace(std::string(serviceName), *secret);
                Debug::warning("The sign-in secret of '" + std::string(serviceName) +
                               "' could not be saved in the credential store; it is kept for this run only.");
            }
        } else {
            forgetSecret();
        }
        _serviceData.set(std::string(serviceName), stored);
    } else {
        _serviceData.set(std::string(serviceName), record);
    }
    storeServiceData();
}

engine::Value AccountCache::getServiceData(std::string_view serviceName) const {
    const engine::Value* record = _serviceData.find(serviceName);
    if (!record || record->isNullish()) return nullptr;
    if (!record->isObject()) return *record;

    engine::Value copy = record->shallowCopy();
    if (auto unsaved = _unsavedSecrets.find(serviceName); unsaved != _unsavedSecrets.end()) {
        copy.set(std::string(PASS), unsaved->second);
    } else if (auto text = engine::CredentialStorage::provider().read(credentialKey(serviceName))) {
        if (auto secret = secretValue(*text)) copy.set(std::string(PASS), *secret);
    }
    return copy;
}

engine::Value AccountCache::dumpData() const {
    engine::Value resources = engine::Value::object();
    if (const ResourceManager* store = ResourceManager::instance())
        for (const auto& item : store->getAllResources()) {
            engine::Value record = item->serialize();
            if (!record.isNullish()) resources.set(item->uid(), record);
        }

    engine::Value state = engine::Value::object({{"resources", resources}});
    // Without the manager that owns a part, the key is left out rather than sent empty: the
    // login reply would otherwise restore nothing over the server's record.
    if (_tutorialSource) state.set("tutorial", _tutorialSource());
    if (_userInteractionSource) state.set("userInteraction", _userInteractionSource());
    state.set("volume", engine::Value::object({{"sounds", _soundsTransform->volume},
                                               {"music", _musicTransform->volume},
                                               {"vo", _voTransform->volume}}));
    const auto& config = ResourceManager::config();
    state.set("badgeID", config && config->badgeID() ? engine::Value(*config->badgeID()) : engine::Value(nullptr));
    state.set("oneClickCast", false);
    return state;
}

void AccountCache::forceFlushData() {
    const engine::Value state = dumpData();
    FlashCookies::setData(ACCOUNT_DATA, state);
    _dirty = false;
    if (_loginReplyApplied && _enabled && _serverLink && _serverLink->hasMasterServer()) _serverLink->saveUserState(state);
}

engine::Value AccountCache::getCookieData() const { return FlashCookies::data(ACCOUNT_DATA); }

#if VORTALIS_DEVELOPMENT_BUILD
void AccountCache::forceSaveData(const engine::Value& state) {
    if (state.isNullish()) return;
    FlashCookies::setData(NEW_USER, "false");
    FlashCookies::setData(ACCOUNT_DATA, state);
    enabled(false);
}

void AccountCache::deletePlayer() {
    FlashCookies::setData(NEW_USER, "true");
    FlashCookies::setData(ACCOUNT_DATA, nullptr);
    FlashCookies::setData(IS_GUEST, false);
    // The pending check is left running: it only ever flushes a dirty state.
    _enabled = false;
}
#endif

void AccountCache::enabled(bool on) {
    cancelCheck();
    _enabled = on;
    if (on) scheduleCheck();
}

void AccountCache::onLoginReplyApplied() {
    _loginReplyApplied = true;
    enabled(true);
}

void AccountCache::onLogout() {
    _loginReplyApplied = false;
    enabled(false);
}

void AccountCache::onResourceAmountChangedHandler(engine::Event&) {
    if (_enabled) _dirty = true;
}

void AccountCache::onResourceComponentChangedHandler(engine::Event&) {
    if (_enabled) _dirty = true;
}

void AccountCache::scheduleCheck() {
    if (!_checkScheduler) return;
    std::weak_ptr<int> alive = _alive;
    _cancelPendingCheck = _checkScheduler(
        [this, alive] {
            if (alive.lock()) check();
        },
        CHECK_INTERVAL);
}

void AccountCache::cancelCheck() {
    if (_cancelPendingCheck) std::exchange(_cancelPendingCheck, nullptr)();
}

void AccountCache::check() {
    _cancelPendingCheck = nullptr;  // this call is the one it would cancel
    if (_dirty) forceFlushData();
    scheduleCheck();
}

bool AccountCache::tutorialShown() const {
    const engine::Value shown = FlashCookies::data(TUTORIAL_SHOWN);
    return shown.isBoolean() && shown.boolean();
}

void AccountCache::tutorialShown(bool shown) { FlashCookies::setData(TUTORIAL_SHOWN, shown); }

}  // namespace vortalis
