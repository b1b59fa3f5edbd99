#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "command/startup/StartupServices.h"
#include "engine/net/IHttpClient.h"
#include "events/ICommand.h"

namespace vortalis {

// What the two data-file steps of the start-up share: take the file from the batch loader's pool
// or download it (bytes for a ".gz" name, raw DEFLATE data; text otherwise), report progress on
// the bus, hand the data to the reader, call back, clean.
//
// A failure ends the start-up in the failure box and never calls back: a transfer error, an
// empty file, and also a file the reader cannot read, so a broken file never leaves the player
// waiting behind the loader.
class DataFileCommand : public ICommand, public std::enable_shared_from_this<DataFileCommand> {
public:
    // The texts and names of one step.
    struct Step {
        std::string_view urlKey;          // "stringsUrl"
        std::string_view poolKey;         // the batch loader's key
        std::string_view progressEvent;   // announced with the fraction loaded
        std::string_view logChannel;
        std::string_view startLine;       // "Init Strings"
        std::string_view cannotStartLine; // "... callback or url is empty. "
        std::string_view downloadLine;    // "... download url: "
        std::string_view completeLine;
        std::string_view emptyLine;
        std::string_view downloadErrorLine;
        std::string_view unreadableLine;
        std::string_view boxText;
    };

    static constexpr std::string_view BOX_TITLE = "Ooops!";
    static constexpr std::string_view CALLBACK = "callback";
    static constexpr std::string_view CALLBACK_PARAM = "callbackParam";

    DataFileCommand(const Step& step, StartupServices services);
    ~DataFileCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override;
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

    bool isDownloading() const { return _request != 0; }

protected:
    // Before any data is looked for (the game data's store is set up here).
    virtual void prepare() {}
    // Hands the data to its reader; throws when the reader cannot read it.
    virtual void read(const std::string& data, bool binary) = 0;

    const StartupServices& services() const { return _services; }

private:
    void download(const std::string& url);
    void onData(const std::string& data, bool binary);
    void fail(const std::string& logLine);

    const Step& _step;
    StartupServices _services;
    std::shared_ptr<ControllerFactory> _controllerFactory;
    engine::Value _callback;
    std::string _callbackParam;
    engine::HttpRequestId _request = 0;
};

}  // namespace vortalis
