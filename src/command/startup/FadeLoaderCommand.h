#pragma once

#include <memory>
#include <string_view>

#include "command/startup/ScreenInitCommand.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class PreloaderView;

// Fades the between-scene cover ("fadeLoaderCommand", "fadeIn" false when absent). Faded out,
// the cover is removed ("cleanControllerCommand" for "PreloaderController") once its view
// announces "fadeComplete"; faded in, it stays.
class FadeLoaderCommand : public ScreenInitCommand, public std::enable_shared_from_this<FadeLoaderCommand> {
public:
    static constexpr std::string_view NAME = "fadeLoaderCommand";
    static constexpr std::string_view FADE_IN = "fadeIn";
    using ScreenInitCommand::ScreenInitCommand;
    ~FadeLoaderCommand() override;
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

private:
    void stopListening();

    std::weak_ptr<PreloaderView> _view;
    engine::ListenerId _fadeCompleteListener = 0;
};

}  // namespace vortalis
