/*
 * Gives the program compile-time names for the text keys it looks up, set out in groups by kind.
 * Nothing here holds the displayed wording: a constant yields a key, and the strings file supplies
 * the text. The struct has no state and no methods, and its members are static constexpr, so they
 * are read as CommonStringKeys::NAME without an instance and need no definition in a .cpp. The
 * compiler checks the constant's name at each use but knows nothing of the key inside the quotes,
 * so a changed key still builds and only the lookup can tell.
 */
#pragma once

#include <string_view>

namespace vortalis {

// The keys of the strings file that the program names itself. The keys are used exactly as the
// file spells them, misspellings and lower-case keys included; a few constants carry a name
// that differs from their key (BUTTON_SINGlE_PLAY, GAME_MOVES, INFO_STATS, ...) and callers
// depend on those names. "UNLOCK-TITLE" and "UNLOCKED-TITLE" have two constants each.
struct CommonStringKeys {
    // Button labels.
    static constexpr std::string_view BUTTON_OK = "BUTTON-OK";
    // For most constants the key is the name with each underscore turned into a hyphen, as
    // BUTTON_RETRY gives BUTTON-RETRY. Where that rule fails, the text in quotes is what counts,
    // so search the strings file for the value and not for the name.
    static constexpr std::string_view BUTTON_RETRY = "BUTTON-RETRY";
    static constexpr std::string_view BUTTON_YES = "BUTTON-YES";
    static constexpr std::string_view BUTTON_NO = "BUTTON-NO";
    static constexpr std::string_view BUTTON_CANCEL = "BUTTON-CANCEL";
    static constexpr std::string_view BUTTON_PLAY = "BUTTON-PLAY";
    static constexpr std::string_view BUTTON_BUY = "BUTTON-BUY";
    static constexpr std::string_view BUTTON_BUY_NOW = "BUTTON-BUY-NOW";
    static constexpr std::string_view BUTTON_BUY_NOW2 = "BUTTON-BUY-NOW2";
    static constexpr std::string_view BUTTON_BUY_FOR = "BUTTON-BUY-FOR";
    static constexpr std::string_view BUTTON_BUY_ALL = "BUTTON-BUY-ALL";
    static constexpr std::string_view BUTTON_BUY_SHARDS = "BUTTON-BUY-SHARDS";
    static constexpr std::string_view BUTTON_BUY_JEWELS = "BUTTON-BUY-JEWELS";
    static constexpr std::string_view BUTTON_CRAFT = "BUTTON-CRAFT";
    static constexpr std::string_view BUTTON_NEXT = "BUTTON-NEXT";
    static constexpr std::string_view BUTTON_PREV = "BUTTON-PREV";
    static constexpr std::string_view BUTTON_SKIP = "BUTTON-SKIP";
    static constexpr std::string_view BUTTON_UPGRADE = "BUTTON-UPGRADE";
    // BUTTON-REMOVE is a prefix of this key, so compare keys whole: a starts-with test on
    // BUTTON-REMOVE accepts both.
    static constexpr std::string_view BUTTON_REMOVE_FOR = "BUTTON-REMOVE-FOR";
    static constexpr std::string_view BUTTON_REMOVE = "BUTTON-REMOVE";
    static constexpr std::string_view BUTTON_READY = "BUTTON-READY";
    static constexpr std::string_view BUTTON_PLACE = "BUTTON-PLACE";
    static constexpr std::string_view BUTTON_SEND = "BUTTON-SEND";
    static constexpr std::string_view BUTTON_HELP = "BUTTON-HELP";
    static constexpr std::string_view BUTTON_QUEST = "BUTTON-QUEST";
    static constexpr std::string_view BUTTON_AURAS = "BUTTON-AURAS";
    static constexpr std::string_view BUTTON_SKINS = "BUTTON-SKINS";
    static constexpr std::string_view BUTTON_INFO = "BUTTON-INFO";
    static constexpr std::string_view BUTTON_CAMPAIGN = "BUTTON-CAMPAIGN";
    static constexpr std::string_view BUTTON_NORMAL = "BUTTON-NORMAL";
    static constexpr std::string_view BUTTON_AI = "BUTTON-AI";
    static constexpr std::string_view BUTTON_TURNEY = "BUTTON-TURNEY";
    static constexpr std::string_view BUTTON_STATS = "BUTTON-STATS";
    static constexpr std::string_view BUTTON_ABILITIES = "BUTTON-ABILITIES";
    static constexpr std::string_view BUTTON_HEROES_SHOP = "BUTTON-HEROES-SHOP";
    static constexpr std::string_view BUTTON_HERO_DETAILS = "BUTTON-HERO-DETAILS";
    // Each BUTTON key with TIMED has a MOVES partner: this pair, the two PLAY details, the
    // PRACTICE labels with their details, and the CHALLENGE pair. A change to one side usually has
    // a counterpart to consider on the other.
    static constexpr std::string_view BUTTON_TIMED = "BUTTON-TIMED";
    static constexpr std::string_view BUTTON_MOVES = "BUTTON-MOVES";
    static constexpr std::string_view BUTTON_ABILITY = "BUTTON-ABILITY";
    // The l in this name is lower case, and C++ names are case-sensitive, so BUTTON_SINGLE_PLAY
    // does not compile. The key itself is all capitals.
    static constexpr std::string_view BUTTON_SINGlE_PLAY = "BUTTON-SINGLE-PLAY";
    static constexpr std::string_view BUTTON_BRAWL = "BUTTON-BRAWL";
    static constexpr std::string_view BUTTON_QUICK_FIGHT = "BUTTON-QUICK-FIGHT";
    static constexpr std::string_view BUTTON_LOBBY = "BUTTON-LOBBY";
    static constexpr std::string_view BUTTON_DAILY = "BUTTON-DAILY";
    static constexpr std::string_view BUTTON_UNLOCK = "BUTTON-UNLOCK";
    static constexpr std::string_view BUTTON_FIGHT = "BUTTON-FIGHT";
    // RSTART is spelled alike in the name and the key. Changing the text alone would ask for a key
    // that the strings file does not spell that way.
    static constexpr std::string_view BUTTON_RSTART = "BUTTON-RSTART";
    static constexpr std::string_view BUTTON_PROFILE = "BUTTON-PROFILE";
    static constexpr std::string_view BUTTON_BACK = "BUTTON-BACK";
    static constexpr std::string_view BUTTON_BUY_MORE = "BUTTON-BUY-MORE";
    static constexpr std::string_view BUTTON_QUIT = "BUTTON-QUIT";
    static constexpr std::string_view BUTTON_ONE_CLICK_CAST = "BUTTON-ONE-CLICK-CAST";
    static constexpr std::string_view BUTTON_CHANGE_AURA = "BUTTON-CHANGE-AURA";
    static constexpr std::string_view BUTTON_CHANGE_POTION = "BUTTON-CHANGE-POTION";
    static constexpr std::string_view BUTTON_PLAY_AGAIN = "BUTTON-PLAY-AGAIN";
    static constexpr std::string_view BUTTON_CAST = "BUTTON-CAST";
    static constexpr std::string_view BUTTON_SKIP_TUTORIAL = "BUTTON-SKIP-TUTORIAL";
    static constexpr std::string_view BUTTON_FORGOT_PASSWORD = "BUTTON-FORGOT-PASSWORD";
    static constexpr std::string_view BUTTON_FULL_SCREEN = "BUTTON-FULL-SCREEN";
    static constexpr std::string_view BUTTON_WINDOWED = "BUTTON-WINDOWED";
    static constexpr std::string_view BUTTON_BATTLE = "BUTTON-BATTLE";
    static constexpr std::string_view BUTTON_ADVENTURE = "BUTTON-ADVENTURE";
    static constexpr std::string_view BUTTON_RANKED = "BUTTON-RANKED";
    static constexpr std::string_view BUTTON_CASUAL = "BUTTON-CASUAL";
    static constexpr std::string_view BUTTON_SELECT = "BUTTON-SELECT";
    static constexpr std::string_view BUTTON_CONTINUE = "BUTTON-CONTINUE";
    // Mute labels come in pairs, one for each toggle state, for MUSIC, FX, VO and SOUND. The pairs
    // are not ordered alike: UNSELECTED is listed first for MUSIC and FX, SELECTED first for VO
    // and SOUND, so pick them by name and not by position.
    static constexpr std::string_view BUTTON_MUTE_MUSIC_UNSELECTED = "BUTTON-MUTE-MUSIC-UNSELECTED";
    static constexpr std::string_view BUTTON_MUTE_MUSIC_SELECTED = "BUTTON-MUTE-MUSIC-SELECTED";
    static constexpr std::string_view BUTTON_MUTE_FX_UNSELECTED = "BUTTON-MUTE-FX-UNSELECTED";
    static constexpr std::string_view BUTTON_MUTE_FX_SELECTED = "BUTTON-MUTE-FX-SELECTED";
    static constexpr std::string_view BUTTON_PAYPAL = "BUTTON-PAYPAL";
    static constexpr std::string_view BUTTON_CREDITCARD = "BUTTON-CREDITCARD";
    static constexpr std::string_view BUTTON_ACHIEVEMENTS = "BUTTON-ACHIEVEMENTS";
    static constexpr std::string_view BUTTON_TUTORIAL = "BUTTON-TUTORIAL";
    static constexpr std::string_view BUTTON_LORE = "BUTTON-LORE";
    static constexpr std::string_view BUTTON_FRIENDS = "BUTTON-FRIENDS";
    static constexpr std::string_view BUTTON_SHOP = "BUTTON-SHOP";
    static constexpr std::string_view BUTTON_CLOSE_ALL = "BUTTON-CLOSE-ALL";
    static constexpr std::string_view BUTTON_EQUIP = "BUTTON-EQUIP";
    static constexpr std::string_view BUTTON_RESUME_TUTORIAL = "BUTTON-RESUME-TUTORIAL";
    static constexpr std::string_view BUTTON_WAITING_FOR_QUICK_FIGHT = "BUTTON-WAITING-FOR-QUICK-FIGHT";
    static constexpr std::string_view BUTTON_RECHARGE = "BUTTON-RECHARGE";
    static constexpr std::string_view BUTTON_ALLOW_DIRECT_CHALLENGE = "BUTTON-ALLOW-DIRECT-CHALLENGE";
    static constexpr std::string_view BUTTON_RESULT = "BUTTON-RESULT";
    static constexpr std::string_view BUTTON_MUTE_VO_SELECTED = "BUTTON-MUTE-VO-SELECTED";
    static constexpr std::string_view BUTTON_MUTE_VO_UNSELECTED = "BUTTON-MUTE-VO-UNSELECTED";
    static constexpr std::string_view BUTTON_LOGOUT = "BUTTON-LOGOUT";
    static constexpr std::string_view BUTTON_EXIT_TUTORIAL = "BUTTON-EXIT-TUTORIAL";
    static constexpr std::string_view BUTTON_CONCEDE_MATCH = "BUTTON-CONCEDE-MATCH";
    static constexpr std::string_view BUTTON_FEEDBACK = "BUTTON-FEEDBACK";
    // The _URL constants hold keys like all the rest, not addresses: this value is the text
    // BUTTON-FEEDBACK-URL and has to go through the strings lookup before anything could be opened
    // with it.
    static constexpr std::string_view BUTTON_FEEDBACK_URL = "BUTTON-FEEDBACK-URL";
    static constexpr std::string_view BUTTON_PAYMENT_TERMS = "BUTTON-PAYMENT-TERMS";
    static constexpr std::string_view BUTTON_PAYMENT_TERMS_URL = "BUTTON-PAYMENT-TERMS-URL";
    static constexpr std::string_view BUTTON_CHOOSE_ANOTHER_CARD = "BUTTON-CHOOSE-ANOTHER-CARD";
    static constexpr std::string_view BUTTON_CHANGE_PAYMENT_METHOD = "BUTTON-CHANGE-PAYMENT-METHOD";
    static constexpr std::string_view BUTTON_ACCOUNT_CREATE = "BUTTON-ACCOUNT-CREATE";
    static constexpr std::string_view BUTTON_LEARN = "BUTTON-LEARN";
    // A _DETAILS key goes with the label of the same stem, as here and for PRACTICE and TRIALS.
    // Both halves are written out as constants; nothing in the struct joins a label to its
    // details.
    static constexpr std::string_view BUTTON_LEARN_DETAILS = "BUTTON-LEARN-DETAILS";
    static constexpr std::string_view BUTTON_PRACTICE = "BUTTON-PRACTICE";
    static constexpr std::string_view BUTTON_PRACTICE_DETAILS = "BUTTON-PRACTICE-DETAILS";
    static constexpr std::string_view BUTTON_TRIALS = "BUTTON-TRIALS";
    static constexpr std::string_view BUTTON_TRIALS_DETAILS = "BUTTON-TRIALS-DETAILS";
    // Cutting _DETAILS off this name does not give another constant: there is no
    // BUTTON_TIMED_PLAY, whereas BUTTON_TIMED_PRACTICE exists. Do not derive a label's key by
    // trimming the suffix.
    static constexpr std::string_view BUTTON_TIMED_PLAY_DETAILS = "BUTTON-TIMED-PLAY-DETAILS";
    // Only the constant's name has DEATAILS; the key says DETAILS, so code and strings file are
    // searched with different spellings.
    static constexpr std::string_view BUTTON_MOVES_PLAY_DEATAILS = "BUTTON-MOVES-PLAY-DETAILS";
    static constexpr std::string_view BUTTON_TIMED_PRACTICE_DETAILS = "BUTTON-TIMED-PRACTICE-DETAILS";
    static constexpr std::string_view BUTTON_MOVES_PRACTICE_DETAILS = "BUTTON-MOVES-PRACTICE-DETAILS";
    static constexpr std::string_view BUTTON_CHALLENGE_FRIEND = "BUTTON-CHALLENGE-FRIEND";
    static constexpr std::string_view BUTTON_OFFLINE_FRIEND = "BUTTON-OFFLINE-FRIEND";
    // The friend's state is part of the key: ONLINE or OFFLINE goes between the stem and DETAILS.
    // No plain BUTTON-CHALLENGE-FRIEND-DETAILS is declared, so a caller has to settle on one of
    // the two states.
    static constexpr std::string_view BUTTON_CHALLENGE_FRIEND_ONLINE_DETAILS = "BUTTON-CHALLENGE-FRIEND-ONLINE-DETAILS";
    static constexpr std::string_view BUTTON_CHALLENGE_FRIEND_OFFLINE_DETAILS = "BUTTON-CHALLENGE-FRIEND-OFFLINE-DETAILS";
    static constexpr std::string_view BUTTON_INVITE_FB = "BUTTON-INVITE-FB";
    static constexpr std::string_view BUTTON_INVITE_FB_DETAILS = "BUTTON-INVITE-FB-DETAILS";
    // DETAILS and DESCRIPTION are two separate keys for one button, and both exist for FB and SMS.
    // EMAIL has only DETAILS, and BUTTON_INVITE_DESCRIPTION further down names no channel.
    static constexpr std::string_view BUTTON_INVITE_FB_DESCRIPTION = "BUTTON-INVITE-FB-DESCRIPTION";
    static constexpr std::string_view BUTTON_INVITE_SMS = "BUTTON-INVITE-SMS";
    static constexpr std::string_view BUTTON_INVITE_SMS_DETAILS = "BUTTON-INVITE-SMS-DETAILS";
    static constexpr std::string_view BUTTON_INVITE_SMS_DESCRIPTION = "BUTTON-INVITE-SMS-DESCRIPTION";
    // BUTTON-FACEBOOK-CONNECT and BUTTON-CONNECT-TO-FACEBOOK are separate entries and easy to
    // swap, as they differ mainly in word order. The LOGIN_WITH and REGISTER_WITH constants for
    // Facebook have keys of their own too.
    static constexpr std::string_view BUTTON_FACEBOOK_CONNECT = "BUTTON-FACEBOOK-CONNECT";
    static constexpr std::string_view BUTTON_STORY = "BUTTON-STORY";
    static constexpr std::string_view BUTTON_CONFIRM = "BUTTON-CONFIRM";
    static constexpr std::string_view BUTTON_MOVES_PRACTICE = "BUTTON-MOVES-PRACTICE";
    static constexpr std::string_view BUTTON_TIMED_PRACTICE = "BUTTON-TIMED-PRACTICE";
    static constexpr std::string_view BUTTON_RETURN_TO_GAME = "BUTTON-RETURN-TO-GAME";
    static constexpr std::string_view BUTTON_MUTE_SOUND_SELECTED = "BUTTON-MUTE-SOUND-SELECTED";
    static constexpr std::string_view BUTTON_MUTE_SOUND_UNSELECTED = "BUTTON-MUTE-SOUND-UNSELECTED";
    static constexpr std::string_view BUTTON_ACCEPT = "BUTTON-ACCEPT";
    static constexpr std::string_view BUTTON_CHALLENGE_TIMED = "BUTTON-CHALLENGE-TIMED";
    static constexpr std::string_view BUTTON_CHALLENGE_MOVES = "BUTTON-CHALLENGE-MOVES";
    static constexpr std::string_view BUTTON_FRIEND_IN_GAME = "BUTTON-FRIEND-IN-GAME";
    static constexpr std::string_view BUTTON_FRIEND_IN_GAME_DETAILS = "BUTTON-FRIEND-IN-GAME-DETAILS";
    static constexpr std::string_view BUTTON_PLAY_TUTORIAL_AGAIN = "BUTTON-PLAY-TUTORIAL-AGAIN";
    static constexpr std::string_view BUTTON_FRIEND_FOLLOW = "BUTTON-FRIEND-FOLLOW";
    static constexpr std::string_view BUTTON_FRIEND_FOLLOWING = "BUTTON-FRIEND-FOLLOWING";
    static constexpr std::string_view BUTTON_INVITE_EMAIL = "BUTTON-INVITE-EMAIL";
    static constexpr std::string_view BUTTON_INVITE_EMAIL_DETAILS = "BUTTON-INVITE-EMAIL-DETAILS";
    static constexpr std::string_view BUTTON_INVITE_DESCRIPTION = "BUTTON-INVITE-DESCRIPTION";
    // The suffix is DESC here but DESCRIPTION in BUTTON_CONNECT_DESCRIPTION and the invite keys.
    // The short form is part of the key, so writing it out in full gives a string that is not
    // declared here.
    static constexpr std::string_view BUTTON_FACEBOOK_CONNECT_DESC = "BUTTON-FACEBOOK-CONNECT-DESC";
    static constexpr std::string_view BUTTON_CHAT = "BUTTON-CHAT";
    // The name says REQUESTS and the key says REQUEST. The OFF constant below has the same split,
    // so both values stay singular: BUTTON-ACCEPT-REQUEST and BUTTON-ACCEPT-REQUEST-OFF.
    static constexpr std::string_view BUTTON_ACCEPT_REQUESTS = "BUTTON-ACCEPT-REQUEST";
    static constexpr std::string_view BUTTON_ACCEPT_REQUESTS_OFF = "BUTTON-ACCEPT-REQUEST-OFF";
    static constexpr std::string_view BUTTON_LOGIN = "BUTTON-LOGIN";
    static constexpr std::string_view BUTTON_REGISTER = "BUTTON-REGISTER";
    static constexpr std::string_view BUTTON_LOGIN_WITH_FACEBOOK = "BUTTON-LOGIN-WITH-FACEBOOK";
    static constexpr std::string_view BUTTON_REGISTER_WITH_FACEBOOK = "BUTTON-REGISTER-WITH-FACEBOOK";
    static constexpr std::string_view BUTTON_LOGIN_WITH_TWITCH = "BUTTON-LOGIN-WITH-TWITCH";
    static constexpr std::string_view BUTTON_LOGIN_AS_GUEST = "BUTTON-LOGIN-AS-GUEST";
    static constexpr std::string_view BUTTON_CONNECT_TO_FACEBOOK = "BUTTON-CONNECT-TO-FACEBOOK";
    static constexpr std::string_view BUTTON_CONNECT_DESCRIPTION = "BUTTON-CONNECT-DESCRIPTION";
    static constexpr std::string_view BUTTON_CONNECT_EMAIL_DETAILS = "BUTTON-CONNECT-EMAIL-DETAILS";
    static constexpr std::string_view BUTTON_CONNECT_EMAIL = "BUTTON-CONNECT-EMAIL";
    static constexpr std::string_view BUTTON_PLAY_TRIAL = "BUTTON-PLAY-TRIAL";
    static constexpr std::string_view BUTTON_PLAY_TRIAL_AGAIN = "BUTTON-PLAY-TRIAL-AGAIN";

    // Labels and info texts.
    static constexpr std::string_view INFO_CRAFTED = "INFO-CRAFTED";
    static constexpr std::string_view INFO_LEGAL_TEXT = "INFO-LEGAL-TEXT";
    static constexpr std::string_view INFO_UNLOCKED = "INFO-UNLOCKED";
    static constexpr std::string_view INFO_RANKING_INFO = "INFO-RANKING-INFO";
    // NO_AURA and NO_POTION are keys in their own right next to INFO_AURA and INFO_POTION, so the
    // wording for the empty case need not be put together in code.
    static constexpr std::string_view INFO_NO_AURA = "INFO-NO-AURA";
    static constexpr std::string_view INFO_NO_POTION = "INFO-NO-POTION";
    static constexpr std::string_view INFO_USES_LEFT = "INFO-USES-LEFT";
    static constexpr std::string_view INFO_USE_COUNT = "INFO-USE-COUNT";
    static constexpr std::string_view INFO_FREE = "INFO-FREE";
    static constexpr std::string_view INFO_SPECIAL_SPELLS = "INFO-SPECIAL-SPELLS";
    static constexpr std::string_view INFO_CHAMPION_PREVIEW = "INFO-CHAMPION-PREVIEW";
    // SELLECT is in the key too. INFO_OBERALL_STATISTICS, INFO_SESON_NAME and INFO_SESON_DESC are
    // the same case: name and key share the spelling, so a search for the usual one finds neither.
    static constexpr std::string_view INFO_SELLECT_HERO_FOR_DETAILS = "INFO-SELLECT-HERO-FOR-DETAILS";
    static constexpr std::string_view INFO_TIPS = "INFO-TIPS";
    static constexpr std::string_view INFO_PROFILE = "INFO-PROFILE";
    static constexpr std::string_view INFO_WINS = "INFO-WINS";
    static constexpr std::string_view INFO_LOSSES = "INFO-LOSSES";
    static constexpr std::string_view INFO_TURN_TYPE = "INFO-TURN-TYPE";
    static constexpr std::string_view INFO_GAME_MODE = "INFO-GAME-MODE";
    static constexpr std::string_view INFO_ACTIVE_PLAYERS = "INFO-ACTIVE-PLAYERS";
    static constexpr std::string_view INFO_PLAYER_NAME = "INFO-PLAYER-NAME";
    // INFO_MODE is a separate key from INFO_GAME_MODE, and the BRAWL, GATHERING, DIGG and ABILITY
    // keys below end in -MODE as well. A search for MODE hits them all; only the whole key tells
    // them apart.
    static constexpr std::string_view INFO_MODE = "INFO-MODE";
    static constexpr std::string_view INFO_REWARDS = "INFO-REWARDS";
    static constexpr std::string_view INFO_BRAWL_MODE = "INFO-BRAWL-MODE";
    static constexpr std::string_view INFO_GATHERING_MODE = "INFO-GATHERING-MODE";
    static constexpr std::string_view INFO_DIGG_MODE = "INFO-DIGG-MODE";
    static constexpr std::string_view INFO_ABILITY_MODE = "INFO-ABILITY-MODE";
    static constexpr std::string_view INFO_NAME = "INFO-NAME";
    static constexpr std::string_view INFO_REMATCH = "INFO-REMATCH";
    // The key is the singular INFO-STAT, though the name is plural. BUTTON_STATS is plural in
    // both, so the two do not follow one pattern.
    static constexpr std::string_view INFO_STATS = "INFO-STAT";
    static constexpr std::string_view INFO_COMPLETE = "INFO-COMPLETE";
    static constexpr std::string_view INFO_LOCKED = "INFO-LOCKED";
    static constexpr std::string_view INFO_DAILY_QUESTS = "INFO-DAILY-QUESTS";
    static constexpr std::string_view INFO_DAILY_QUESTS_DESC = "INFO-DAILY-QUESTS-DESC";
    static constexpr std::string_view INFO_CHOOSE_CHAMPION = "INFO-CHOOSE-CHAMPION";
    static constexpr std::string_view INFO_SKIN_PREVIEW = "INFO-SKIN-PREVIEW";
    static constexpr std::string_view INFO_SKIN_ITEMS = "INFO-SKIN-ITEMS";
    static constexpr std::string_view INFO_FILTER_BY_HERO = "INFO-FILTER-BY-HERO";
    static constexpr std::string_view INFO_OBERALL_STATISTICS = "INFO-OBERALL-STATISTICS";
    static constexpr std::string_view INFO_PLAYERS_IN_BATTLE = "INFO-PLAYERS-IN-BATTLE";
    static constexpr std::string_view INFO_OPPONENT = "INFO-OPPONENT";
    static constexpr std::string_view INFO_AURA = "INFO-AURA";
    static constexpr std::string_view INFO_POTION = "INFO-POTION";
    static constexpr std::string_view INFO_YOU = "INFO-YOU";
    static constexpr std::string_view INFO_CHOOSE_SKIN = "INFO-CHOOSE-SKIN";
    static constexpr std::string_view INFO_CHAT_PROMPT = "INFO-CHAT-PROMPT";
    static constexpr std::string_view INFO_CURRENT_POTION = "INFO-CURRENT-POTION";
    static constexpr std::string_view INFO_CURRENT_AURA = "INFO-CURRENT-AURA";
    static constexpr std::string_view INFO_ADV_STARTS = "INFO-ADV-STARTS";
    static constexpr std::string_view INFO_AGE_CHECK = "INFO-AGE-CHECK";
    static constexpr std::string_view INFO_KEEP_LOGGED_IN = "INFO-KEEP-LOGGED-IN";
    static constexpr std::string_view INFO_LOGIN_WITH = "INFO-LOGIN-WITH";
    static constexpr std::string_view INFO_LOGIN_NEW = "INFO-LOGIN-NEW";
    // The value ends in NEW although the name ends in WITH, so by key this is the counterpart of
    // INFO_LOGIN_NEW, not of INFO_LOGIN_WITH. Anyone tracing the text in the strings file has to
    // look for INFO-REGISTER-NEW.
    static constexpr std::string_view INFO_REGISTER_WITH = "INFO-REGISTER-NEW";
    static constexpr std::string_view INFO_REGISTER_EXISTS = "INFO-REGISTER-EXISTS";
    // This key and the LENGTH and INCORRECT keys below carry the INFO prefix, though ERROR keys
    // exist for an invalid e-mail and user name. The prefix is therefore no test of whether a text
    // reports a problem.
    static constexpr std::string_view INFO_REGISTER_PASSWORDS_SHOULD_MATCH = "INFO-REGISTER-PASSWORDS-SHOULD-MATCH";
    static constexpr std::string_view INFO_REGISTER_LOGIN_LENGTH = "INFO-REGISTER-LOGIN-LENGTH";
    static constexpr std::string_view INFO_REGISTER_PASSWORD_LENGTH = "INFO-REGISTER-PASSWORD-LENGTH";
    static constexpr std::string_view INFO_REGISTER_EMAIL_INCORRECT = "INFO-REGISTER-EMAIL-INCORRECT";
    static constexpr std::string_view INFO_AURA_LEVEL = "INFO-AURA-LEVEL";
    static constexpr std::string_view INFO_MAX_LEVEL = "INFO-MAX-LEVEL";
    static constexpr std::string_view INFO_CHARGES = "INFO-CHARGES";
    static constexpr std::string_view INFO_STORE = "INFO-STORE";
    // SESON and NO_RANK texts come as a NAME and a DESC key. The daily quests differ: their
    // heading is the bare INFO-DAILY-QUESTS, so there is no -NAME to swap for -DESC.
    static constexpr std::string_view INFO_SESON_NAME = "INFO-SESON-NAME";
    static constexpr std::string_view INFO_SESON_DESC = "INFO-SESON-DESC";
    static constexpr std::string_view INFO_RANK_VALUE = "INFO-RANK-VALUE";
    static constexpr std::string_view INFO_NEXT_RANK = "INFO-NEXT-RANK";
    static constexpr std::string_view INFO_CHOOSE_BATTLE_TYPE = "INFO-CHOOSE-BATTLE-TYPE";
    static constexpr std::string_view INFO_NO_RANK_NAME = "INFO-NO-RANK-NAME";
    static constexpr std::string_view INFO_NO_RANK_DESC = "INFO-NO-RANK-DESC";
    static constexpr std::string_view INFO_COST = "INFO-COST";
    static constexpr std::string_view INFO_HERO_XP = "INFO-HERO-XP";
    // PLAER occurs in the name alone; the key is INFO-PLAYER-XP, in line with INFO-HERO-XP and
    // INFO-AURA-XP on either side.
    static constexpr std::string_view INFO_PLAER_XP = "INFO-PLAYER-XP";
    static constexpr std::string_view INFO_AURA_XP = "INFO-AURA-XP";
    static constexpr std::string_view INFO_OR_LABEL = "INFO-OR-LABEL";
    static constexpr std::string_view INFO_CREDIT_CARD_SECURITY = "INFO-CREDIT-CARD-SECURITY";
    static constexpr std::string_view INFO_CREDIT_CARD_SECURITY_LONG = "INFO-CREDIT-CARD-SECURITY-LONG";
    static constexpr std::string_view INFO_PRICE = "INFO-PRICE";
    static constexpr std::string_view INFO_FINAL_RATING = "INFO-FINAL-RATING";
    static constexpr std::string_view INFO_FINAL_POSITION = "INFO-FINAL-POSITION";
    static constexpr std::string_view INFO_CONNECTING_MATCH = "INFO-CONNECTING-MATCH";
    static constexpr std::string_view INFO_PREPARE_MATCH = "INFO-PREPARE-MATCH";
    static constexpr std::string_view INFO_FRIENDS_ONLINE = "INFO-FRIENDS-ONLINE";
    static constexpr std::string_view INFO_AURA_MAX_LEVEL = "INFO-AURA-MAX-LEVEL";
    static constexpr std::string_view INFO_AURA_UPGRADE_AVAILABLE = "INFO-AURA-UPGRADE-AVAILABLE";
    static constexpr std::string_view INFO_NEW_MATCH = "INFO-NEW-MATCH";
    static constexpr std::string_view INFO_CHANGE_CHARACTER = "INFO-CHANGE-CHARACTER";
    static constexpr std::string_view INFO_MAIN_MENU = "INFO-MAIN-MENU";
    static constexpr std::string_view INFO_NEED_HERO_TO_UNLOCK_SKIN = "INFO-NEED-HERO-TO-UNLOCK-SKIN";
    static constexpr std::string_view INFO_CONNECT_TO_SERVICES = "INFO-CONNECT-TO-SERVICES";
    // The state is the end of the key: OFFLINE, AVAILABLE, BUSY, MUTED or UNREQUESTABLE. Nothing
    // in the struct maps a state to its key, so a caller makes that choice itself, including what
    // to show for a state that is not listed.
    static constexpr std::string_view INFO_CHAT_USER_OFFLINE = "INFO-CHAT-USER-OFFLINE";
    static constexpr std::string_view INFO_CHAT_USER_AVAILABLE = "INFO-CHAT-USER-AVAILABLE";
    static constexpr std::string_view INFO_CHAT_USER_BUSY = "INFO-CHAT-USER-BUSY";
    static constexpr std::string_view INFO_CHAT_USER_MUTED = "INFO-CHAT-USER-MUTED";
    static constexpr std::string_view INFO_CHAT_USER_UNREQUESTABLE = "INFO-CHAT-USER-UNREQUESTABLE";
    static constexpr std::string_view INFO_FRIEND_REQUEST_SENT = "INFO-FRIEND-REQUEST-SENT";
    static constexpr std::string_view INFO_FRIEND_REQUEST_APPROVED = "INFO-FRIEND-REQUEST-APPROVED";
    static constexpr std::string_view INFO_POINTS = "INFO-POINTS";
    static constexpr std::string_view INFO_BOSS = "INFO-BOSS";
    static constexpr std::string_view INFO_TRIAL_REWARD = "INFO-TRIAL-REWARD";
    static constexpr std::string_view INFO_TRIAL_COMPLETE = "INFO-TRIAL-COMPLETE";
    static constexpr std::string_view INFO_CONTENT_DOWNLOAD = "INFO-CONTENT-DOWNLOAD";

    // Battle texts.
    static constexpr std::string_view GAME_NO_MORE_MOVES = "GAME-NO-MORE-MOVES";
    // An outcome has two pairs of keys, YOU_WON with YOU_LOST and VICTORY with DEFEAT. Take both
    // halves from the same pair, or winner and loser get texts of different styles.
    static constexpr std::string_view GAME_YOU_WON = "GAME-YOU-WON";
    static constexpr std::string_view GAME_YOU_LOST = "GAME-YOU-LOST";
    static constexpr std::string_view GAME_YOUR_TURN = "GAME-YOUR-TURN";
    static constexpr std::string_view GAME_OPPONENTS_TURN = "GAME-OPPONENTS-TURN";
    static constexpr std::string_view GAME_MATCH_TO_FILL = "GAME-MATCH-TO-FILL";
    static constexpr std::string_view GAME_TIME = "GAME-TIME";
    // The S belongs to the name only: the key is GAME-MOVE. GAME-NO-MORE-MOVES is a different
    // entry.
    static constexpr std::string_view GAME_MOVES = "GAME-MOVE";
    static constexpr std::string_view GAME_SPELL_IMMUNE = "GAME-SPELL-IMMUNE";
    static constexpr std::string_view GAME_VICTORY = "GAME-VICTORY";
    static constexpr std::string_view GAME_DEFEAT = "GAME-DEFEAT";
    static constexpr std::string_view GAME_SWAP_CLEAR_BOARD = "GAME-SWAP-CLEAR-BOARD";
    static constexpr std::string_view GAME_SWAP_CROSS = "GAME-SWAP-CROSS";

    // Statistics labels.
    static constexpr std::string_view STAT_RANK = "STAT-RANK";
    static constexpr std::string_view STAT_TOTAL_GAMES_PLAYED = "STAT-TOTAL-GAMES-PLAYED";
    static constexpr std::string_view STAT_TOTAL_ITEMS_CRAFTED = "STAT-TOTAL-ITEMS-CRAFTED";
    static constexpr std::string_view STAT_TOTAL_QUESTS_COMPLETED = "STAT-TOTAL-QUESTS-COMPLETED";
    static constexpr std::string_view STAT_MAX_DAMAGE_WITH_ONE_BLOW = "STAT-MAX-DAMAGE-WITH-ONE-BLOW";
    // IN-A-SINGLE-TURN here and IN-TURN in STAT_MAX_DAMAGE_IN_TURN are different entries, though
    // they read alike. The constants are labels only: no figure is kept or computed here.
    static constexpr std::string_view STAT_MAX_DAMAGE_IN_A_SINGLE_TURN = "STAT-MAX-DAMAGE-IN-A-SINGLE-TURN";
    static constexpr std::string_view STAT_BEST_CHAIN_COMBO = "STAT-BEST-CHAIN-COMBO";
    static constexpr std::string_view STAT_LONGEST_TIMED_GAME = "STAT-LONGEST-TIMED-GAME";
    static constexpr std::string_view STAT_MOVES_GAME = "STAT-MOVES-GAME";
    static constexpr std::string_view STAT_MATCH_4_DONE = "STAT-MATCH-4-DONE";
    // Match five has three keys: this one names no shape, while two further down tell STRAIGHT
    // from NOT-STRAIGHT. Putting a number into STAT-MATCH-n-DONE therefore gives valid keys for 4
    // and 5 but does not reach the two shape keys.
    static constexpr std::string_view STAT_MATCH_5_DONE = "STAT-MATCH-5-DONE";
    static constexpr std::string_view STAT_TOTAL_PVP_WINS = "STAT-TOTAL-PVP-WINS";
    static constexpr std::string_view STAT_TOTAL_PVP_LOSSES = "STAT-TOTAL-PVP-LOSSES";
    static constexpr std::string_view STAT_RATIO = "STAT-RATIO";
    static constexpr std::string_view STAT_MATCH_5_NOT_STRAIGHT_DONE = "STAT-MATCH-5-NOT-STRAIGHT-DONE";
    static constexpr std::string_view STAT_MATCH_5_STRAIGHT_DONE = "STAT-MATCH-5-STRAIGHT-DONE";
    static constexpr std::string_view STAT_MAX_DAMAGE_IN_CHAIN = "STAT-MAX-DAMAGE-IN-CHAIN";
    static constexpr std::string_view STAT_MAX_DAMAGE = "STAT-MAX-DAMAGE";
    static constexpr std::string_view STAT_MAX_DAMAGE_IN_TURN = "STAT-MAX-DAMAGE-IN-TURN";
    static constexpr std::string_view STAT_GAME_TIME = "STAT-GAME-TIME";
    static constexpr std::string_view STAT_GAME_TURNS = "STAT-GAME-TURNS";
    static constexpr std::string_view STAT_AVG_MATCH_PER_TURN = "STAT-AVG-MATCH-PER-TURN";
    // MATCHES and IN here stand against MATCH and PER in STAT-AVG-MATCH-PER-TURN, so this key
    // cannot be made by putting MAX into the one above.
    static constexpr std::string_view STAT_MAX_AVG_MATCHES_IN_TURN = "STAT-MAX-AVG-MATCHES-IN-TURN";

    // Error texts.
    static constexpr std::string_view ERROR_DEFAULT_REGISTRATION_MESSAGE = "ERROR-DEFAULT-REGISTRATION-MESSAGE";
    // ERROR keys have two shapes: ERROR-MESSAGE- plus a cause, and ERROR- followed directly by the
    // cause, as in ERROR-DB and ERROR-UNKNOWN. Code that builds a key from a cause has to know
    // which shape applies; using the constants avoids that.
    static constexpr std::string_view ERROR_MESSAGE_WRONG_PASSWORD = "ERROR-MESSAGE-WRONG-PASSWORD";
    static constexpr std::string_view ERROR_MESSAGE_WRONG_USERNAME = "ERROR-MESSAGE-WRONG-USERNAME";
    // A user name has three causes with a key each, WRONG, INVALID and MISSING, the last one
    // further down. An e-mail has INVALID and EXISTS, a password only WRONG.
    static constexpr std::string_view ERROR_MESSAGE_INVALID_USERNAME = "ERROR-MESSAGE-INVALID-USERNAME";
    // The only header in the error group: the messages around it have no title key of their own,
    // unlike the popups near the end of the struct, which pair a HEADER with a MESSAGE.
    static constexpr std::string_view ERROR_HEADER = "ERROR-HEADER";
    static constexpr std::string_view ERROR_MESSAGE_REFERRAL_CHECK_FAIL = "ERROR-MESSAGE-REFERRAL-CHECK-FAIL";
    static constexpr std::string_view ERROR_UNKNOWN = "ERROR-UNKNOWN";
    static constexpr std::string_view ERROR_SERVERDOWN = "ERROR-SERVERDOWN";
    static constexpr std::string_view ERROR_DB = "ERROR-DB";
    static constexpr std::string_view ERROR_MESSAGE_INVALID_EMAIL = "ERROR-MESSAGE-INVALID-EMAIL";
    static constexpr std::string_view ERROR_MESSAGE_USER_EXISTS = "ERROR-MESSAGE-USER-EXISTS";
    static constexpr std::string_view ERROR_MESSAGE_EMAIL_EXISTS = "ERROR-MESSAGE-EMAIL-EXISTS";
    static constexpr std::string_view ERROR_MESSAGE_CANT_REROLL = "ERROR-MESSAGE-CANT-REROLL";
    static constexpr std::string_view ERROR_MESSAGE_USER_BANNED = "ERROR-MESSAGE-USER-BANNED";
    static constexpr std::string_view ERROR_MESSAGE_LOGIN_WITH_FACEBOOK = "ERROR-MESSAGE-LOGIN-WITH-FACEBOOK";
    static constexpr std::string_view ERROR_MESSAGE_LOGIN_WITH_TWITCH = "ERROR-MESSAGE-LOGIN-WITH-TWITCH";
    // PURCHASEMAXREACHED is one word in name and key, as SERVERDOWN is above; hyphens between its
    // parts would make a different key.
    static constexpr std::string_view ERROR_MESSAGE_PURCHASEMAXREACHED = "ERROR-MESSAGE-PURCHASEMAXREACHED";
    static constexpr std::string_view ERROR_MESSAGE_MISSING_USERNAME = "ERROR-MESSAGE-MISSING-USERNAME";
    static constexpr std::string_view ERROR_NOT_ENOUGH_RESOURCES = "ERROR-NOT-ENOUGH-RESOURCES";
    static constexpr std::string_view ERROR_ITEM_NOT_FOUND = "ERROR-ITEM-NOT-FOUND";
    static constexpr std::string_view ERROR_MESSAGE_RESULT_TOO_EARLY = "ERROR-MESSAGE-RESULT-TOO-EARLY";
    // ERROR stands twice in this key and in the next, once in the ERROR-MESSAGE- prefix and once
    // in the cause. Dropping the second as a repeat gives a key that is not declared here.
    static constexpr std::string_view ERROR_MESSAGE_ERROR_INTERNAL = "ERROR-MESSAGE-ERROR-INTERNAL";
    static constexpr std::string_view ERROR_MESSAGE_ERROR_FAILED = "ERROR-MESSAGE-ERROR-FAILED";

    // Input prompts.
    static constexpr std::string_view PROMPT_LOGIN_USERNAME = "PROMPT-LOGIN-USERNAME";
    static constexpr std::string_view PROMPT_LOGIN_EMAIL = "PROMPT-LOGIN-EMAIL";
    static constexpr std::string_view PROMPT_LOGIN_PASSWORD = "PROMPT-LOGIN-PASSWORD";
    static constexpr std::string_view PROMPT_LOGIN_CONFIRM_PASSWORD = "PROMPT-LOGIN-CONFIRM-PASSWORD";
    static constexpr std::string_view PROMPT_LOGIN_REFERRER = "PROMPT-LOGIN-REFERRER";
    static constexpr std::string_view PROMPT_CARD_NUMBER = "PROMPT-CARD-NUMBER";
    static constexpr std::string_view PROMPT_CARD_EXPIRE_MONTH = "PROMPT-CARD-EXPIRE-MONTH";
    static constexpr std::string_view PROMPT_CARD_EXPIRE_YEAR = "PROMPT-CARD-EXPIRE-YEAR";
    static constexpr std::string_view PROMPT_CARD_SECURITY = "PROMPT-CARD-SECURITY";
    // The expiry has three keys: month, year and this combined date. Two input fields would take
    // the first two, a single field this one. They are prompts only and set no format for what the
    // user types.
    static constexpr std::string_view PROMPT_CARD_EXPIRE_DATE = "PROMPT-CARD-EXPIRE-DATE";
    static constexpr std::string_view PROMPT_SEND_EMAIL_RECIEVER = "PROMPT-SEND-EMAIL-RECIEVER";

    // Tab labels.
    static constexpr std::string_view TAB_SHARDS_INFO = "TAB-SHARDS-INFO";
    static constexpr std::string_view TAB_SPECIAL = "TAB-SPECIAL";
    static constexpr std::string_view TAB_SHARDS = "TAB-SHARDS";
    // SHOP comes before HEROES here, while the button key is BUTTON-HEROES-SHOP, so exchanging TAB
    // for BUTTON does not lead from one to the other.
    static constexpr std::string_view TAB_SHOP_HEROES = "TAB-SHOP-HEROES";
    static constexpr std::string_view TAB_SHOP_SKINS = "TAB-SHOP-SKINS";
    static constexpr std::string_view TAB_SHOP_AURAS = "TAB-SHOP-AURAS";
    static constexpr std::string_view TAB_SHOP_SHARDS = "TAB-SHOP-SHARDS";
    static constexpr std::string_view TAB_CHAT_GLOBAL = "TAB-CHAT-GLOBAL";
    static constexpr std::string_view TAB_CHAT_FRIENDS = "TAB-CHAT-FRIENDS";
    // The 100 is part of the key's text, not a limit to be read from here. A list cut to 50 would
    // need new wording in the strings file, while the key could stay as it is.
    static constexpr std::string_view TAB_CHAT_TOP_100 = "TAB-CHAT-TOP-100";

    // Tutorial texts; the two screen keys are prefixes completed by a tutorial screen's id.
    static constexpr std::string_view TUTORIAL_SCREEN_HEADER = "TUTORIAL-SCREEN-HEADER-";
    // The closing hyphen belongs to the value, so the id is appended with nothing between: an id
    // of 3 gives TUTORIAL-SCREEN-MESSAGE-3. A string_view cannot grow, so the joined key needs a
    // std::string, which has to stay alive for as long as a view of it is in use.
    static constexpr std::string_view TUTORIAL_SCREEN_MESSAGE = "TUTORIAL-SCREEN-MESSAGE-";
    // From here on the group holds complete keys again; none ends in a hyphen and nothing is
    // appended to them.
    static constexpr std::string_view TUTORIAL_SWORDS_GEM = "TUTORIAL-SWORDS-GEM";
    static constexpr std::string_view TUTORIAL_FIRE_GEM = "TUTORIAL-FIRE-GEM";
    static constexpr std::string_view TUTORIAL_EARTH_GEM = "TUTORIAL-EARTH-GEM";
    static constexpr std::string_view TUTORIAL_AIR_GEM = "TUTORIAL-AIR-GEM";
    static constexpr std::string_view TUTORIAL_VOID_GEM = "TUTORIAL-VOID-GEM";
    static constexpr std::string_view TUTORIAL_WATER_GEM = "TUTORIAL-WATER-GEM";
    // LESSER, GREATER and MEGA name no gem, so there are three effect keys in all, not three for
    // each of the six gems, which would make 18.
    static constexpr std::string_view TUTORIAL_LESSER_EFFECT = "TUTORIAL-LESSER-EFFECT";
    static constexpr std::string_view TUTORIAL_GREATER_EFFECT = "TUTORIAL-GREATER-EFFECT";
    static constexpr std::string_view TUTORIAL_MEGA_EFFECT = "TUTORIAL-MEGA-EFFECT";

    // Store texts.
    static constexpr std::string_view STORE_WELCOME_HEADER = "STORE-WELCOME-HEADER";
    static constexpr std::string_view STORE_WELCOME_DESCRIPTION = "STORE-WELCOME-DESCRIPTION";
    // SKIN is singular here, while SHARDS below and TAB-SHOP-SKINS are plural, so one category
    // word cannot be used to build both the store key and the tab key.
    static constexpr std::string_view STORE_CATEGORY_SKIN = "STORE-CATEGORY-SKIN";
    static constexpr std::string_view STORE_CATEGORY_SHARDS = "STORE-CATEGORY-SHARDS";

    // End-of-battle confirmations.
    static constexpr std::string_view END_GAME_TUTORIAL_CONFIRM_HEADER = "END-GAME-TUTORIAL-CONFIRM-HEADER";
    // HEADER and MESSAGE form a pair, and TUTORIAL or CONCEDE selects which one. Take both from
    // the same pair: a mixed choice compiles just as well and shows a title and a text that do not
    // belong together.
    static constexpr std::string_view END_GAME_TUTORIAL_CONFIRM_MESSAGE = "END-GAME-TUTORIAL-CONFIRM-MESSAGE";
    static constexpr std::string_view END_GAME_CONCEDE_CONFIRM_HEADER = "END-GAME-CONCEDE-CONFIRM-HEADER";
    static constexpr std::string_view END_GAME_CONCEDE_CONFIRM_MESSAGE = "END-GAME-CONCEDE-CONFIRM-MESSAGE";

    // Invitation messages.
    static constexpr std::string_view MESSAGE_INVITE_SMS = "MESSAGE-INVITE-SMS";
    // The channels differ in their parts: SMS has one key, FB has a text and a TITLE, and EMAIL
    // has a TITLE and a BODY but no bare MESSAGE-INVITE-EMAIL. Code that treats them alike has to
    // allow for the absent parts.
    static constexpr std::string_view MESSAGE_INVITE_FB = "MESSAGE-INVITE-FB";
    static constexpr std::string_view MESSAGE_INVITE_FB_TITLE = "MESSAGE-INVITE-FB-TITLE";
    static constexpr std::string_view MESSAGE_INVITE_EMAIL_TITLE = "MESSAGE-INVITE-EMAIL-TITLE";
    static constexpr std::string_view MESSAGE_INVITE_EMAIL_BODY = "MESSAGE-INVITE-EMAIL-BODY";

    // Chat menu buttons.
    static constexpr std::string_view CHAT_BUTTON_PROFILE = "CHAT-BUTTON-PROFILE";
    // These keys begin with CHAT-BUTTON-, not BUTTON-: CHAT-BUTTON-PROFILE and BUTTON-PROFILE are
    // two entries and may be worded differently.
    static constexpr std::string_view CHAT_BUTTON_MUTE = "CHAT-BUTTON-MUTE";
    static constexpr std::string_view CHAT_BUTTON_UNMUTE = "CHAT-BUTTON-UNMUTE";
    static constexpr std::string_view CHAT_BUTTON_ADD_FRIEND = "CHAT-BUTTON-ADD-FRIEND";
    static constexpr std::string_view CHAT_BUTTON_FRIEND_ADDED = "CHAT-BUTTON-FRIEND-ADDED";
    static constexpr std::string_view CHAT_BUTTON_MESSAGE_FRIEND = "CHAT-BUTTON-MESSAGE-FRIEND";

    // Settings labels.
    static constexpr std::string_view SETTINGS_TITLE = "SETTINGS-TITLE";
    static constexpr std::string_view SETTINGS_MUSIC_TITLE = "SETTINGS-MUSIC-TITLE";
    static constexpr std::string_view SETTINGS_SOUNDS_TITLE = "SETTINGS-SOUNDS-TITLE";
    static constexpr std::string_view SETTINGS_VOICEOVER_TITLE = "SETTINGS-VOICEOVER-TITLE";

    // Sign-in service names.
    static constexpr std::string_view SERVICE_FACEBOOK = "SERVICE-FACEBOOK";
    // The service names and the login buttons do not cover the same set: Twitch has
    // BUTTON_LOGIN_WITH_TWITCH but no SERVICE key, while Google Play and Game Center have a
    // SERVICE key but no login button key.
    static constexpr std::string_view SERVICE_GOOGLE_PLAY = "SERVICE-GOOGLE-PLAY";
    static constexpr std::string_view SERVICE_GAME_CENTER = "SERVICE-GAME-CENTER";

    // Large daily-reward popup.
    static constexpr std::string_view BIG_DAILY_POPUP_TITLE_1 = "BIG-DAILY-POPUP-TITLE-1";
    static constexpr std::string_view BIG_DAILY_POPUP_DESC_1 = "BIG-DAILY-POPUP-DESC-1";
    // TITLE-1, TITLE-TOP-1 and the unnumbered TITLE-TOP are three keys. TITLE-TOP has no closing
    // hyphen, so it is complete as it stands and not a prefix like the tutorial screen keys;
    // joining 1 to it directly would give TOP1, not TOP-1.
    static constexpr std::string_view BIG_DAILY_POPUP_TITLE_TOP_1 = "BIG-DAILY-POPUP-TITLE-TOP-1";
    static constexpr std::string_view BIG_DAILY_POPUP_TITLE_TOP = "BIG-DAILY-POPUP-TITLE-TOP";

    // Small daily-reward popup.
    static constexpr std::string_view SMALL_DAILY_POPUP_TITLE_1 = "SMALL-DAILY-POPUP-TITLE-1";
    // The small popup has two numbered titles and no DESC key, while the large one has a DESC for
    // number 1.
    static constexpr std::string_view SMALL_DAILY_POPUP_TITLE_2 = "SMALL-DAILY-POPUP-TITLE-2";

    // Popups, tooltips and other texts.
    static constexpr std::string_view FORGOT_PASS_POPUP_HEADER = "FORGOT-PASS-POPUP-HEADER";
    static constexpr std::string_view FORGOT_PASS_POPUP_MESSAGE = "FORGOT-PASS-POPUP-MESSAGE";
    // POPUP stands in the key between the subject and HEADER or MESSAGE. The FB_IDS_DONT_MATCH and
    // SEND_MAIL_UNAVAILABLE pairs below have no POPUP, so the suffix has to be read off each pair.
    static constexpr std::string_view SERVER_DISCONNECTED_POPUP_HEADER = "SERVER-DISCONNECTED-POPUP-HEADER";
    static constexpr std::string_view SERVER_DISCONNECTED_POPUP_MESSAGE = "SERVER-DISCONNECTED-POPUP-MESSAGE";
    // The name adds INFO_, which the key lacks. The same goes for INFO_SAVE_CARD_CHECK, the
    // INFO_AURA_LABEL constants and the two INFO_ names for the unlock titles: in the strings file
    // they are not found under INFO-.
    static constexpr std::string_view INFO_EXPERIENCE_POINTS = "EXPERIENCE-POINTS";
    // TOOLTIP leads in the name but ends the key, here and in TOOLTIP_TURNS. TOOLTIP_RANKED_LOCKED
    // has it in front in both.
    static constexpr std::string_view TOOLTIP_TIMED = "TIMED-TOOLTIP";
    static constexpr std::string_view TOOLTIP_TURNS = "TURNS-TOOLTIP";
    static constexpr std::string_view TOOLTIP_RANKED_LOCKED = "TOOLTIP-RANKED-LOCKED";
    // This key and the next are in lower case. String comparison is case-sensitive, so
    // SKIN-REMINDER-DESC would be a different key, and upper-casing keys before a lookup would
    // lose these two.
    static constexpr std::string_view SKIN_REMINDER_DESC = "skin-reminder-desc";
    static constexpr std::string_view BOT_LIST_TITLE = "bot-list-title";
    static constexpr std::string_view INFO_SAVE_CARD_CHECK = "SAVE-CARD-CHECK";
    static constexpr std::string_view INFO_AURA_LABEL_UPGRADE_TO = "AURA-LABEL-UPGRADE-TO";
    static constexpr std::string_view INFO_AURA_LABEL_UPGRADE_LOCKED = "AURA-LABEL-UPGRADE-LOCKED";
    static constexpr std::string_view INFO_AURA_LABEL_UPGRADE_LOCKED_DESCRIPTION = "AURA-LABEL-UPGRADE-LOCKED-DESCRIPTION";
    static constexpr std::string_view INFO_UNLOCK_TITLE = "UNLOCK-TITLE";
    // Equal in value to INFO_UNLOCK_TITLE, so both names stand for one entry and compare equal
    // with ==. Changing the text of one alone would split their callers between two keys.
    static constexpr std::string_view UNLOCK_TITLE = "UNLOCK-TITLE";
    static constexpr std::string_view INFO_UNLOCKED_TITLE = "UNLOCKED-TITLE";
    // Shares its value with INFO_UNLOCKED_TITLE, not with UNLOCK_TITLE; the ED is all that
    // separates the two keys, so check it when choosing between them.
    static constexpr std::string_view UNLOCKED_TITLE = "UNLOCKED-TITLE";
    // INFO changes ends: it comes first in the name and last in the key.
    static constexpr std::string_view INFO_HERO_SKINS = "HERO-SKINS-INFO";
    static constexpr std::string_view FB_IDS_DONT_MATCH_HEADER = "FB-IDS-DONT-MATCH-HEADER";
    static constexpr std::string_view FB_IDS_DONT_MATCH_MESSAGE = "FB-IDS-DONT-MATCH-MESSAGE";
    static constexpr std::string_view SEND_MAIL_UNAVAILABLE_HEADER = "SEND-MAIL-UNAVAILABLE-HEADER";
    static constexpr std::string_view SEND_MAIL_UNAVAILABLE_MESSAGE = "SEND-MAIL-UNAVAILABLE-MESSAGE";
    static constexpr std::string_view CONNECTION_ERROR_POPUP_HEADER = "CONNECTION-ERROR-POPUP-HEADER";
    static constexpr std::string_view CONNECTION_ERROR_POPUP_MESSAGE = "CONNECTION-ERROR-POPUP-MESSAGE";
    static constexpr std::string_view GLOBAL_CHAT_HEADER = "GLOBAL-CHAT-HEADER";
    static constexpr std::string_view USER_MENTIONED = "USER-MENTIONED";
    static constexpr std::string_view PRIVATE_MESSAGE_RECEIVED = "PRIVATE-MESSAGE-RECEIVED";
    static constexpr std::string_view LEADERBOARDS_TITLE = "LEADERBOARDS-TITLE";
    // SHORT comes before INFO in this key, so it is not INFO-POINTS with a suffix, in the way that
    // INFO_CREDIT_CARD_SECURITY_LONG extends its shorter form.
    static constexpr std::string_view SHORT_INFO_POINTS = "SHORT-INFO-POINTS";
    static constexpr std::string_view FRIEND_ITEM_RANK_POINTS = "FRIEND-ITEM-RANK-POINTS";
    static constexpr std::string_view UNLOCK_PACK_TITLE = "UNLOCK-PACK-TITLE";
};

}  // namespace vortalis
