/*
 * Fetches one start-up data file, from the pool or over HTTP, and passes it to the subclass's
 * read(). Both sources meet in onData(), which calls back on success; problems with the transfer
 * or the contents meet in fail(), which shows the box instead. A non-zero request id marks a
 * download in flight and blocks a second one. The HTTP handlers hold weak references, so the
 * command must be owned by a shared_ptr while it downloads.
 */
#include "command/startup/DataFileCommand.h"

#include <exception>

#include "engine/net/Http.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"
#include "utils/LightLoader.h"
#include "utils/ObjectTracer.h"
#include "utils/StringUtil.h"

namespace vortalis {

// The step is kept by reference, not copied, so the caller's Step must outlive this command.
DataFileCommand::DataFileCommand(const Step& step, StartupServices services)
    : _step(step), _services(std::move(services)) {}

DataFileCommand::~DataFileCommand() {
    if (_request) engine::Http::client().cancel(_request);
}

void DataFileCommand::initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) {
    _controllerFactory = std::move(controllerFactory);
}

void DataFileCommand::execute(const engine::Value& args) {
    const engine::Value callback = args.get(CALLBACK);
    // A url that is not a string counts as empty and is refused below, with a log line but no
    // failure box.
    const std::string url = args.get(_step.urlKey).isString() ? args.get(_step.urlKey).toText() : std::string();
    if (!callback.isFunction() || url.empty()) {
        Debug::error(std::string(_step.cannotStartLine) + ObjectTracer::toStringObject(args), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    if (_request) {
        // One download per step: the start-up runs once.
        Debug::warning(std::string(_step.startLine) + " is already running; the request is ignored.");
        return;
    }
    _callback = callback;
    _callbackParam = args.get(CALLBACK_PARAM).toText();
    Debug::log(_step.startLine, _step.logChannel);
    prepare();
    if (const auto* pooled = LightLoader::poolData(_step.poolKey)) {
        onData(pooled->data, pooled->binary);
        return;
    }
    download(url);
}

void DataFileCommand::download(const std::string& url) {
    Debug::log(std::string(_step.downloadLine) + url, _step.logChannel);
    // The file name decides the format: a name ending in ".gz" is requested as bytes, and the same
    // flag later tells read() what it was given.
    const bool binary = StringUtil::hasExtensionEqualTo(StringUtil::getFileNameFromURL(url), ".gz");
    auto request = binary ? engine::HttpRequest::getBytes(url) : engine::HttpRequest::getText(url);
    std::weak_ptr<DataFileCommand> weak = weak_from_this();
    engine::HttpHandlers handlers;
    handlers.onProgress = [weak](std::uint64_t loaded, std::uint64_t total) {
        auto self = weak.lock();
        // A total of 0 gives no fraction to report and would mean dividing by zero. Otherwise 50
        // of 200 bytes is announced as 0.25.
        if (!self || total == 0) return;
        CustomEventDispatcher::instance().dispatchEventWith(self->_step.progressEvent, false,
                                                            static_cast<double>(loaded) / static_cast<double>(total));
    };
    handlers.onComplete = [weak, binary](const engine::HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        // The transfer is over, so the id is zeroed first; the clean() that follows then has no
        // finished request to cancel.
        self->_request = 0;
        Debug::log(self->_step.completeLine, self->_step.logChannel);
        if (response.body.empty()) {
            self->fail(std::string(self->_step.emptyLine));
            return;
        }
        self->onData(response.body, binary);
    };
    handlers.onError = [weak](const engine::HttpError& error) {
        auto self = weak.lock();
        if (!self) return;
        self->_request = 0;
        self->fail(std::string(self->_step.downloadErrorLine) + error.message);
    };
    _request = engine::Http::client().send(std::move(request), std::move(handlers));
}

void DataFileCommand::onData(const std::string& data, bool binary) {
    // The try block covers read() alone, so an exception thrown by the callback is not reported as
    // an unreadable file.
    try {
        read(data, binary);
    } catch (const std::exception& error) {
        fail(std::string(_step.unreadableLine) + error.what());
        return;
    }
    // The callback may run the next step, which may come back here: take what it needs first.
    const engine::Value callback = _callback;
    const std::string parameter = _callbackParam;
    clean();
    callback.call({engine::Value(parameter)});
}

void DataFileCommand::fail(const std::string& logLine) {
    Debug::error(logLine, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
    if (_services.showFailureBox) _services.showFailureBox(BOX_TITLE, _step.boxText);
    clean();
}

// Returns the command to its idle state and cancels a running download, whose callback is then
// never called. With no request in flight it only drops the stored references.
void DataFileCommand::clean() {
    if (_request) engine::Http::client().cancel(_request);
    _request = 0;
    _controllerFactory.reset();
    _callback = engine::Value();
    _callbackParam.clear();
}

}  // namespace vortalis
