#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {
class Image;
class Tween;
}  // namespace engine

namespace vortalis {

// Shows a picture that lives outside every atlas (a hero's or a skin's store picture), loading it
// on demand by its asset id: at once when the asset manager holds its texture, else after the asset
// manager's "loadRawAssetComplete" finds it there, with a grey turning spinner meanwhile when asked
// and a 0.5 s fade-in when asked. Both width and height given size the container; otherwise it
// takes the spinner's and then the picture's size.
//
// The file is the first of the "common" group's raw list whose asset id is the asked id. An id that
// no group holds and no raw list names is logged as a warning and shows nothing: with nothing to
// wait for, a spinner would turn for ever. Several containers may wait for the same picture: the
// load is asked for once, and each shows it when it arrives.
//
// Always made through `create` (the completion listener holds the container weakly); `dispose`
// stops the waiting and the tweens.
class RawAssetContainer : public engine::LayoutGroup {
public:
    static constexpr double FADE_TIME = 0.5;
    static constexpr std::uint32_t SPINNER_TINT = 0xAAAAAA;
    static constexpr double SPINNER_TURN_DEGREES = 5400;
    static constexpr double SPINNER_TURN_TIME = 10.5;
    static constexpr int SPINNER_REPEATS = 100;

    static std::shared_ptr<RawAssetContainer> create(std::string assetId,
                                                     double width = std::numeric_limits<double>::quiet_NaN(),
                                                     double height = std::numeric_limits<double>::quiet_NaN(),
                                                     bool preloader = false, bool fadeIn = false);
    RawAssetContainer(std::string assetId, double width, double height, bool fadeIn);
    ~RawAssetContainer() override;

    void dispose() override;

    // Whether a picture of that id is loaded or listed to load: what a container for it can show.
    static bool isAvailable(std::string_view assetId);

    const std::string& assetId() const { return _assetId; }
    bool isWaiting() const { return _listener != 0; }
    const std::shared_ptr<engine::Image>& picture() const { return _picture; }
    const std::shared_ptr<engine::Image>& spinner() const { return _spinner; }

private:
    void start(bool preloader);
    void onLoadRawAssetCompleteHandler();
    void showPicture();
    void showSpinner();
    void hideSpinner();
    void stopWaiting();

    std::string _assetId;
    bool _sizeSet = false;
    bool _fadeIn = false;
    std::shared_ptr<engine::Image> _picture;
    std::shared_ptr<engine::Image> _spinner;
    std::shared_ptr<engine::Tween> _spinnerTween;
    std::shared_ptr<engine::Tween> _fadeTween;
    engine::ListenerId _listener = 0;
    std::weak_ptr<const void> _assetsLifetime;
};

}  // namespace vortalis
