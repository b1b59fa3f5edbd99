/*
 * Resolves deployment settings from static state: overrides, command-line options and a settings
 * file parsed at the first lookup that gets as far as the file. Each lookup asks the sources in
 * turn and stops at the first hit, so the file stays unopened while an earlier source answers.
 * Parsing the command line or resetting drops the loaded file, and the next lookup that needs it
 * chooses its path afresh.
 */
#include "config/AppSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

std::optional<std::string> readEnvironment(std::string_view name) {
    // A variable that is set but empty still counts as found; only an unset one gives nullopt.
    if (const char* value = std::getenv(std::string(name).c_str())) return std::string(value);
    return std::nullopt;
}

// The settings file's path comes from the sources that can name it; the file cannot name itself.
std::optional<std::string> settingsFilePath(const std::map<std::string, std::string, std::less<>>& options) {
    // An empty "--settings=" still wins over the variable, and fileSettings then reads no file at
    // all.
    if (auto it = options.find(AppSettings::SETTINGS_FILE_OPTION); it != options.end()) return it->second;
    return readEnvironment(AppSettings::SETTINGS_FILE_VARIABLE);
}

}  // namespace

void AppSettings::parseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        if (!argument.starts_with("--")) continue;
        const auto equals = argument.find('=');
        if (equals == std::string_view::npos || equals == 2) continue;
        // The first '=' splits name from value, so a value may contain more of them. For
        // "--platform=web", equals is 10: the 8 characters from index 2 give "platform", the rest
        // "web".
        _options[std::string(argument.substr(2, equals - 2))] = std::string(argument.substr(equals + 1));
    }
    // A settings file named on the command line replaces one read before.
    _file.reset();
}

std::string AppSettings::environmentVariableName(std::string_view key) {
    std::string name = "VORTALIS_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        // std::isupper and std::toupper are undefined for negative char values, hence the unsigned
        // type.
        const auto c = static_cast<unsigned char>(key[i]);
        if (std::isupper(c) && i > 0) name += '_';
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

const std::map<std::string, std::string, std::less<>>& AppSettings::fileSettings() {
    if (_file) return *_file;
    // Storing an empty map before reading makes a failure stick: later lookups return it without
    // reopening the file or repeating the warning.
    _file.emplace();
    const auto path = settingsFilePath(_options);
    if (!path || path->empty()) return *_file;

    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Debug::warning("Settings file cannot be read: " + *path);
        return *_file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed = engine::Json::parse(text.str());
    if (!parsed.ok() || !parsed.value.isObject()) {
        Debug::warning("Settings file is not a JSON object: " + *path + (parsed.ok() ? "" : " (" + parsed.error + ")"));
        return *_file;
    }
    for (const auto& [key, value] : parsed.value.asObject()) {
        // Numbers and flags are accepted in their text form; nested data has no meaning here.
        if (value.isString() || value.isNumber() || value.isBoolean()) _file->emplace(key, value.toText());
    }
    return *_file;
}

std::optional<std::string> AppSettings::find(const Setting& setting) {
    if (auto it = _overrides.find(setting.key); it != _overrides.end()) return it->second;
    // Options are keyed by their dashed name, the other sources by the setting's key.
    if (!setting.secret && !setting.option.empty()) {
        if (auto it = _options.find(setting.option); it != _options.end()) return it->second;
    }
    if (auto value = readEnvironment(environmentVariableName(setting.key))) return value;
    const auto& file = fileSettings();
    if (auto it = file.find(setting.key); it != file.end()) return it->second;
    return std::nullopt;
}

std::string AppSettings::get(const Setting& setting, std::string_view defaultValue) {
    if (auto value = find(setting)) return *value;
    return std::string(defaultValue);
}

void AppSettings::setOverride(const Setting& setting, std::string value) {
    _overrides[std::string(setting.key)] = std::move(value);
}

void AppSettings::reset() {
    _overrides.clear();
    _options.clear();
    _file.reset();
}

}  // namespace vortalis
