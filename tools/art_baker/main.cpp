// Draws the game's art from its vector descriptions into HD and SD atlases, and writes the
// two asset lists:
//   art_baker --art FILE [--art FILE ...] --lists SOURCE --fonts FILE --sounds FILE [--voices FILE]
//             [--hero-rig FILE --hero FILE ...] --out ASSET_DIR --list-out DIR [--layouts DIR] [--levels DIR] [--preview DIR]
#include <chrono>
#include <iostream>
#include <string>

#include "tools/art_baker/ArtBaker.h"

namespace {
int usage(const std::string& problem) {
    std::cerr << "art_baker: " << problem << "\n"
              << "usage: art_baker --art FILE [--art FILE ...] --lists SOURCE --fonts FILE --sounds FILE [--voices FILE] "
                 "[--hero-rig FILE --hero FILE ...] --out ASSET_DIR --list-out DIR [--layouts DIR] [--levels DIR] [--preview DIR]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace engine::artbaker;
    BakeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return usage("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--art")
            options.artFiles.push_back(value);
        else if (flag == "--lists")
            options.assetListSource = value;
        else if (flag == "--fonts")
            options.fontList = value;
        else if (flag == "--sounds")
            options.soundList = value;
        else if (flag == "--voices")
            options.voiceList = value;
        else if (flag == "--out")
            options.outputDirectory = value;
        else if (flag == "--list-out")
            options.listDirectory = value;
        else if (flag == "--hero-rig")
            options.heroRig = value;
        else if (flag == "--hero")
            options.heroFiles.push_back(value);
        else if (flag == "--layouts")
            options.layoutDirectory = value;
        else if (flag == "--levels")
            options.levelDirectory = value;
        else if (flag == "--preview")
            options.previewDirectory = value;
        else
            return usage("unknown option " + flag);
    }
    if (options.artFiles.empty()) return usage("no --art given");
    if (options.assetListSource.empty() || options.fontList.empty() || options.soundList.empty())
        return usage("--lists, --fonts and --sounds are all needed");
    if (options.heroRig.empty() != options.heroFiles.empty()) return usage("--hero-rig and --hero come together");
    if (options.outputDirectory.empty() || options.listDirectory.empty()) return usage("--out and --list-out are needed");
    // Wall time of the tool itself, reported for the build log only; it never reaches the output.
    const auto start = std::chrono::steady_clock::now();
    const BakeReport report = bake(options);
    if (!report.ok) {
        std::cerr << "art_baker: " << report.error << '\n';
        return 1;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << "art_baker: wrote " << report.written.size() << " files in " << ms << " ms\n";
    return 0;
}
