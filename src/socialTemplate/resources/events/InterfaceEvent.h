/*
 * Defines one event class shared by many interface notices, told apart by the type text and not by
 * subclasses. A sender picks a type constant, or builds a type from a suffix constant, and may
 * attach two texts and a Value. The class gives these three no meaning of its own, so sender and
 * listener of a type must agree on what each carries.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// A general interface event with three free parameters. The type names are the event types
// themselves; only UPDATE, HIGHLIGHT and CUTSCENE_FINISHED differ from their constant's name
// (the first two are suffixes: type id + "_UPDATE").
class InterfaceEvent : public engine::Event {
public:
    static constexpr std::string_view BUILD = "BUILD";
    static constexpr std::string_view UPDATE = "_UPDATE";
    static constexpr std::string_view HIGHLIGHT = "_HIGHLIGHT";
    static constexpr std::string_view SWITCH_FULL_SCREEN = "SWITCH_FULL_SCREEN";
    static constexpr std::string_view ZOOM_IN = "ZOOM_IN";
    static constexpr std::string_view ZOOM_OUT = "ZOOM_OUT";
    static constexpr std::string_view LOAD_SCENE = "LOAD_SCENE";
    static constexpr std::string_view ADD_RESOURCE = "ADD_RESOURCE";
    static constexpr std::string_view GIFT = "GIFT";
    static constexpr std::string_view SOUND_MUTE = "SOUND_MUTE";
    static constexpr std::string_view MUSIC_MUTE = "MUSIC_MUTE";
    static constexpr std::string_view FX_MUTE = "FX_MUTE";
    static constexpr std::string_view QUALITY_CHANGE = "QUALITY_CHANGE";
    static constexpr std::string_view SHOW_POPUP = "SHOW_POPUP";
    static constexpr std::string_view SHOW_CUTSCENE = "SHOW_CUTSCENE";
    // Code or data that writes this type out as text must use the mixed-case form, not the
    // constant's name.
    static constexpr std::string_view CUTSCENE_FINISHED = "cutsceneFinished";
    static constexpr std::string_view HIDE_POPUP = "HIDE_POPUP";
    static constexpr std::string_view CHECK_IF_THERE_ARE_ANY_MORE_POPUPS_TO_SHOW =
        "CHECK_IF_THERE_ARE_ANY_MORE_POPUPS_TO_SHOW";
    static constexpr std::string_view CHECK_POPUP_QUEUE = "CHECK_POPUP_QUEUE";
    static constexpr std::string_view MORE_POPUPS_TO_SHOW_ANSWER = "MORE_POPUPS_TO_SHOW_ANSWER";
    // On and off are separate types, not one type with a flag, so a listener that follows the
    // state needs both.
    static constexpr std::string_view GREY_OUT_HUD_ON = "GREY_OUT_HUD_ON";
    static constexpr std::string_view GREY_OUT_HUD_OFF = "GREY_OUT_HUD_OFF";
    static constexpr std::string_view DISABLE_HUD_ON = "DISABLE_HUD_ON";
    static constexpr std::string_view DISABLE_HUD_OFF = "DISABLE_HUD_OFF";
    static constexpr std::string_view SHOW_MONETIZATION = "SHOW_MONETIZATION";
    static constexpr std::string_view SHARE_ON_WALL = "SHARE_ON_WALL";
    static constexpr std::string_view INVITE = "INVITE";
    static constexpr std::string_view SEND_GIFTS = "SEND_GIFTS";
    static constexpr std::string_view CLOSE_PAUSE_POPUP = "CLOSE_PAUSE_POPUP";
    static constexpr std::string_view ACTIVATE_TUTORIAL = "ACTIVATE_TUTORIAL";
    static constexpr std::string_view LOG_TUTORIAL_STEP = "LOG_TUTORIAL_STEP";
    static constexpr std::string_view TUTORIAL_OBJECT_CLICKED = "TUTORIAL_OBJECT_CLICKED";
    static constexpr std::string_view TUTORIAL_PAUSE = "TUTORIAL_PAUSE";
    static constexpr std::string_view TUTORIAL_RESUME = "TUTORIAL_RESUME";
    static constexpr std::string_view TUTORIAL_STATE_CHANGED = "TUTORIAL_STATE_CHANGED";
    // ResourceManager::addReward sends its batched amount report after this event, so a listener
    // here runs before those of that report.
    static constexpr std::string_view REWARDS_ADDED = "REWARDS_ADDED";
    static constexpr std::string_view ITEM_BUTTON_CLICKED = "ITEM_BUTTON_CLICKED";
    static constexpr std::string_view OBJECT_CLICKED = "OBJECT_CLICKED";
    static constexpr std::string_view QUEUE_EMPTY = "QUEUE_EMPTY";
    // A different type from the RESOURCE_AMOUNT_CHANGED that DataEventsReporter sends; listening
    // for one does not bring the other.
    static constexpr std::string_view RESOURCES_CHANGE = "RESOURCES_CHANGE";
    static constexpr std::string_view QUEST_COMPLETE = "QUEST_COMPLETE";
    static constexpr std::string_view MANUAL_USER_INTERACTION = "MANUAL_USER_INTERACTION";
    static constexpr std::string_view CHANGE_TURNAMENT_TAB = "CHANGE_TURNAMENT_TAB";
    static constexpr std::string_view CHANGE_LOBBY_TAB = "CHANGE_LOBBY_TAB";
    static constexpr std::string_view DISABLE_LOBBY_TAB = "DISABLE_LOBBY_TAB";

    // bubbles comes before the parameters, so it must be given to pass any of them; a string
    // literal in second place would convert to bool and be taken as bubbles. In the initializers,
    // the name inside std::move is the constructor's argument and the one outside is the member.
    explicit InterfaceEvent(std::string_view type, bool bubbles = false, std::string parameter = {},
                            std::string additionalParameter = {}, engine::Value extraParameter = {})
        : engine::Event(type, bubbles),
          parameter(std::move(parameter)),
          additionalParameter(std::move(additionalParameter)),
          extraParameter(std::move(extraParameter)) {}

    // Copies as exactly InterfaceEvent, so a subclass with fields of its own must override this or
    // its clones lose them.
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<InterfaceEvent>(*this); }

    // An empty text is also the default, so a listener cannot tell an omitted parameter from one
    // passed empty.
    std::string parameter;
    std::string additionalParameter;
    engine::Value extraParameter;
};

}  // namespace vortalis
