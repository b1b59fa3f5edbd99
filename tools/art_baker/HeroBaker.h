#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::artbaker {

// The heroes' descriptions once read: the shared rig (joints, bones, the template body parts,
// colours, default settings) and one description per hero with its skins.
struct HeroArt {
    nlohmann::json rig;
    std::vector<nlohmann::json> heroes;  // each with "source" (the file) filled in
};

// Reads the rig and the hero files. A fault (unreadable file, bad JSON, a hero without
// "hero" or "skins", an avatar id used twice, a name that cannot name a file) gives false and a
// message naming the file and the field.
bool readHeroArt(const std::string& rigPath, const std::vector<std::string>& heroPaths, HeroArt& art,
                 std::string& error);

// One texture page of an avatar and the atlas text that describes it.
struct HeroAtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight RGBA
    std::string atlasText;
};

// Everything one avatar (a hero in one skin) ships with. The skeleton and the settings are the
// same at both resolutions: the skeleton's attachments have their size in skeleton units, and
// each page's regions are stretched over them.
struct BakedAvatar {
    std::string hero;    // the hero's type id, the settings' folder
    std::string folder;  // the skin's folder, "default" for the default skin
    std::string avatar;  // the avatar id that names the four assets
    std::string skeletonJson;
    std::string settingsJson;
    HeroAtlasPage hd;
    HeroAtlasPage sd;
    // The whole figure in its setup pose as shared layer lists for the other pictures: the def
    // named after the avatar draws every part in order, the feet's centre at 0, facing right, in
    // description units. Every def it uses is named "<avatar>/<name>", so two heroes' part and
    // def names never meet.
    std::map<std::string, nlohmann::json> figureDefs;
};

// Draws every skin of every hero: the body parts at HD (one pixel per skeleton unit) and SD (half
// that), one atlas page each, the skeleton with its bones, slots, attachments, events and the
// battle's animations, and the settings file. A bad description gives false and a message naming
// the hero, the skin and the part.
bool bakeAvatars(const HeroArt& art, std::vector<BakedAvatar>& avatars, std::string& error);

// Asset paths of an avatar (relative to the asset folder) for "hd" or "sd": the settings, the
// skeleton, the atlas text and the texture.
std::vector<std::string> avatarAssetPaths(const BakedAvatar& avatar, const std::string& resolution);

// Writes the avatar's files of both resolutions under the asset folder.
bool writeAvatar(const BakedAvatar& avatar, const std::filesystem::path& assetFolder,
                 std::vector<std::string>& written, std::string& error);

}  // namespace engine::artbaker
