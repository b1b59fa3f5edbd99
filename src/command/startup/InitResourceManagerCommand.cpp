#include "command/startup/InitResourceManagerCommand.h"

#include "events/CustomEventDispatcher.h"
#include "server/RemoteServerLinks.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "socialTemplate/stateMachine/GameActionDispatcher.h"
#include "socialTemplate/stateMachine/StateMachineManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
const DataFileCommand::Step DESCRIPTIONS_STEP{
    InitResourceManagerCommand::DESCRIPTIONS_URL,
    InitResourceManagerCommand::POOL_KEY,
    InitResourceManagerCommand::RESOURCE_DESCRIPTIONS_PROGRESS,
    Debug::LOG_CHANNEL_RESORCES,
    "Init Resource Manager",
    "Init Resource Manager can't be started. callback or url is empty. ",
    "Init Resource Manager download url: ",
    "Init Resource Manager, download complete ",
    "Init Resource Manager failed. Descriptions data is empty.",
    "Init Resource Manager failed. Description file download error: ",
    "Init Resource Manager failed. Descriptions data is not readable: ",
    InitResourceManagerCommand::BOX_TEXT,
};
}  // namespace

GameDataObjects::GameDataObjects() = default;
GameDataObjects::~GameDataObjects() = default;

InitResourceManagerCommand::InitResourceManagerCommand(StartupServices services)
    : DataFileCommand(DESCRIPTIONS_STEP, std::move(services)) {}

void InitResourceManagerCommand::prepare() {
    auto& bus = CustomEventDispatcher::instance();
    auto& objects = *services().gameData;
    // The order matters: the store reports through the reporter, the state machines read the
    // store, and the action dispatcher needs both.
    objects.reporter = std::make_shared<DataEventsReporter>(&bus);
    AccountCache::instance().init(&bus, services().rootClock ? AccountCache::onClock(services().rootClock)
                                                             : AccountCache::DelayedCallScheduler{});
    // The player state is the master server's to keep ("SetUserState"); without this link it was
    // kept on this device only and no login ever gave it back.
    AccountCache::instance().serverLink(std::make_shared<RemotePlayerStateLink>());
    objects.store = std::make_unique<ResourceManager>(objects.reporter);
    objects.store->eventDispatcher(&bus);
    // Purchases are the master server's to grant: without this link every one failed at once.
    objects.store->serverLink(std::make_shared<RemoteResourceLink>());
    StateMachineManager::instance().init(&bus, objects.store.get());
    objects.store->stateMachineManager(&StateMachineManager::instance());
    objects.actionDispatcher =
        std::make_shared<GameActionDispatcher>(objects.store.get(), &bus, &StateMachineManager::instance());
    objects.store->gameActionDispatcher(objects.actionDispatcher);
    objects.actionDispatcher->startTimer();
}

void InitResourceManagerCommand::read(const std::string& data, bool binary) {
    auto* store = services().gameData->store.get();
    if (binary) {
        store->initWithData(ResourceManager::Bytes{data});
    } else {
        store->initWithData(std::string_view(data));
    }
}

}  // namespace vortalis
