#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::soundbaker {

// The heroes' and the coach's voice lines are spoken at build time from their text
// (content/sounds/voices.json): espeak-ng says each line in its speaker's voice, and sox trims
// the silence around it, gives the speaker a room and a colour (its effects), resamples it and
// brings its peak to the document's "peak". The result is the same mono 16-bit PCM WAV as the
// other baked sounds.
//
// A line is spoken again only when its key changes: the key holds the line, its speaker's
// recipe, the output format and both tools' versions, and is kept beside the WAV file. Both
// tools are deterministic for a given input (sox is run without dither and in its repeatable
// mode), so the same recipe and tools give the same bytes.

struct VoiceTools {
    std::string espeak = "espeak-ng";
    std::string sox = "sox";
    int jobs = 4;  // lines spoken at once
};

struct VoiceLine {
    std::string name;
    std::string speaker;
    std::string text;
};

struct VoiceBakeResult {
    bool ok = false;
    std::string error;               // names the line or the speaker and what is wrong
    std::vector<std::string> spoken;  // lines made anew
    std::vector<std::string> kept;    // lines whose file was already up to date
};

// The lines of a voice document, checked: every line has a text and a known speaker, every
// speaker a voice, a pitch of 0 to 99, a speed of 80 to 450 words a minute and known effects.
// False (and why) when the document is unusable.
bool readVoiceLines(const nlohmann::json& recipes, std::vector<VoiceLine>& lines, std::string& error);

// Speaks every line that is missing or out of date into "<directory>/<name>.wav".
VoiceBakeResult bakeVoices(const nlohmann::json& recipes, const VoiceTools& tools, const std::string& directory);

// The voice lines' names, to check the content against (empty when the document is unusable).
std::vector<std::string> voiceLineNames(const nlohmann::json& recipes);

}  // namespace engine::soundbaker
