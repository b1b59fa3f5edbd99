#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class List;
class Tween;
}  // namespace engine

namespace vortalis {

class HeroPortrait;

// The preparation screen's opponents of a hero trial: a horizontal strip of the trial's levels in
// chain order (one TrialOpponentItem each), put in the place of the layout's "trialOpponentList",
// and the chosen opponent standing large in "opponentContainer". The player may pick a level
// only of a complete trial (its reward given); the panel itself selects in either case.
//
// Each selection records the level's opponent, id, name and description keys, shows the
// opponent's big picture (faded in over 0.5 s on the menu clock; each finished fade drops the
// picture under it) and raises "TRIAL_OPPONENT_CHANGE" (data: the opponent's type id) on the
// panel. Choosing the opponent already shown makes no new picture.
class TrialOpponentsPanel : public engine::EventDispatcher, public std::enable_shared_from_this<TrialOpponentsPanel> {
public:
    static constexpr std::string_view TRIAL_OPPONENT_CHANGE = "TRIAL_OPPONENT_CHANGE";
    static constexpr double PICTURE_SCALE = 1.0;
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double ROW_GAP = 12;

    static std::shared_ptr<TrialOpponentsPanel> create(const std::shared_ptr<engine::DisplayObjectContainer>& root);
    explicit TrialOpponentsPanel(const std::shared_ptr<engine::DisplayObjectContainer>& root);
    ~TrialOpponentsPanel() override;

    // Fills the strip with the trial's levels (none for an unknown trial).
    void updateOpponents(std::string_view trialId);
    // Selects the first row whose opponent is that type; nothing changes when none is.
    void defaultValue(std::string_view opponentTypeId);

    const std::string& currentOpponentId() const { return _opponentId; }
    const std::string& currentLevel() const { return _levelId; }
    const std::string& currentLevelName() const { return _nameKey; }
    const std::string& currentLevelDescription() const { return _descriptionKey; }
    // The newest big picture, or none.
    std::shared_ptr<HeroPortrait> newOpponentImage() const { return _newest; }
    const std::shared_ptr<engine::List>& list() const { return _list; }
    // The rows the player may pick, in order (for the keyboard).
    std::vector<std::shared_ptr<engine::DisplayObject>> rowRenderers() const;

    void clean();

private:
    void onChangeHandler();
    void showPicture(const std::string& opponentTypeId);

    std::shared_ptr<engine::List> _list;
    std::shared_ptr<engine::DisplayObjectContainer> _holder;
    std::string _opponentId, _levelId, _nameKey, _descriptionKey;
    std::string _pictureShown;
    std::shared_ptr<HeroPortrait> _newest;
    std::vector<std::shared_ptr<engine::Tween>> _fades;
    engine::ListenerId _changeListener = 0;
};

}  // namespace vortalis
