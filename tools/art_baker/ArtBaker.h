#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art_baker/Raster.h"

namespace engine::artbaker {

// One picture of the art descriptions, drawn at a scale: `pixels` are straight RGBA of
// ceil(size * scale) pixels.
struct Picture {
    std::string name;
    std::string atlas;        // empty for a picture kept in a file of its own
    bool trim = true;
    std::optional<std::array<double, 4>> grid;  // nine-slice centre, in points
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// What one description file holds once read: its pictures in order, and the shared layer
// lists ("defs") that pictures use by name.
struct ArtSet {
    std::map<std::string, nlohmann::json> defs;
    std::vector<nlohmann::json> pictures;  // each with "atlas" filled in
};

// Reads and merges description files. Any fault (unreadable file, bad JSON, a duplicated
// picture) gives false and a message naming the file or picture.
bool readArt(const std::vector<std::string>& paths, ArtSet& art, std::string& error);

// Draws one described picture. A bad description gives false and an error that names the
// picture, the layer and the field ("picture 'gemRed0', layer 3: \"fill\" ..."); never throws.
bool drawPicture(const ArtSet& art, const nlohmann::json& description, double scale, Picture& out, std::string& error);

// Placement of a picture on an atlas page.
struct Placement {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;         // the trimmed region in the page
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    bool trimmed = false;
};
struct PackedAtlas {
    std::vector<std::pair<int, int>> pageSizes;  // power-of-two widths and heights
    std::vector<Placement> placements;           // in name order
    std::vector<std::vector<std::uint8_t>> pages;  // straight RGBA
};
// Packs pictures on shelves, tallest first, into power-of-two pages no wider or taller than
// `maxPageSize`, each picture `padding` pixels from its neighbours with its outer pixels
// extruded one pixel into the padding. Deterministic for a given list.
PackedAtlas pack(const std::vector<Picture>& pictures, int maxPageSize, int padding);
// The XML description of one page.
std::string atlasXml(const PackedAtlas& atlas, int page, const std::string& imageName);

// File helpers shared by the bakers; each gives false and a message naming the file.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
bool writeFile(const std::filesystem::path& path, const std::string& bytes, std::string& error);
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);
// Whether a name from the descriptions may become a file name: no folders, no hidden files.
bool safeFileName(const std::string& name);

struct BakeOptions {
    std::vector<std::string> artFiles;
    // The heroes' shared rig and one description per hero (empty: no heroes are baked).
    std::string heroRig;
    std::vector<std::string> heroFiles;
    std::string assetListSource;
    std::string fontList;
    std::string soundList;
    // The voice lines' recipes (optional): their "lines" are sounds like the effects and music.
    std::string voiceList;
    // The UI layouts (JSON files in folders); each is copied into the asset folder under its
    // relative path and listed in the scene whose "layoutFolders" names its folder.
    std::string layoutDirectory;
    // The board layouts (level XML files); each is copied into the asset folder's "levels/" and
    // listed like a UI layout of the folder "levels", so the scene that plays them names that folder.
    std::string levelDirectory;
    std::string outputDirectory;  // the asset folder: art/hd, art/sd go into it
    std::string listDirectory;    // where asset_list_hd.json and asset_list_sd.json go
    std::string previewDirectory; // empty for no previews
};
struct BakeReport {
    bool ok = false;
    std::string error;
    std::vector<std::string> written;
};
// Draws every picture at HD (scale 2) and SD (scale 1), packs the atlases, writes pages, XML,
// single pictures, the heroes' skeletons, atlases and settings, the two asset lists (the heroes
// go into the scene "heroSpineScene") and (when asked) the preview sheets.
BakeReport bake(const BakeOptions& options);

// The asset list of one resolution ("hd" or "sd") from the list source, the art (for atlas
// page and single picture files), the font list, the sound list and the layouts (paths relative
// to the layout folder); false with a message for a name that none of them has, and for a
// layout that no scene's "layoutFolders" takes.
bool buildAssetList(const nlohmann::json& source, const std::map<std::string, int>& atlasPages,
                    const std::vector<std::string>& singlePictures, const nlohmann::json& fonts,
                    const nlohmann::json& sounds, const std::string& resolution, nlohmann::json& list,
                    std::string& error, const std::vector<std::string>& layouts = {});

}  // namespace engine::artbaker
