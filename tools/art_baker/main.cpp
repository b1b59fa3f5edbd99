// Draws the game's art from its vector descriptions into HD and SD atlases, and writes the
// two asset lists:
//   art_baker --art FILE [--art FILE ...] --lists SOURCE --fonts FILE --sounds FILE [--voices FILE]
//             [--hero-rig FILE --hero FILE ...] --out ASSET_DIR --list-out DIR [--layouts DIR] [--levels DIR] [--preview DIR]
#include <chrono>
#include <iostream>
#include <string>

#include "tools/art_baker/ArtBaker.h"
#include "tools/common/FlagArguments.h"

int main(int argc, char** argv) {
    using namespace engine::artbaker;
    const tools::FlagArguments arguments(
        "art_baker",
        "--art FILE [--art FILE ...] --lists SOURCE --fonts FILE --sounds FILE [--voices FILE] "
        "[--hero-rig FILE --hero FILE ...] --out ASSET_DIR --list-out DIR [--layouts DIR] [--levels DIR] [--preview DIR]");
    BakeOptions options;
    if (!arguments.read(argc, argv,
                        {{"--art", tools::appendTo(options.artFiles)},
                         {"--lists", tools::into(options.assetListSource)},
                         {"--fonts", tools::into(options.fontList)},
                         {"--sounds", tools::into(options.soundList)},
                         {"--voices", tools::into(options.voiceList)},
                         {"--out", tools::into(options.outputDirectory)},
                         {"--list-out", tools::into(options.listDirectory)},
                         {"--hero-rig", tools::into(options.heroRig)},
                         {"--hero", tools::appendTo(options.heroFiles)},
                         {"--layouts", tools::into(options.layoutDirectory)},
                         {"--levels", tools::into(options.levelDirectory)},
                         {"--preview", tools::into(options.previewDirectory)}}))
        return tools::FlagArguments::BAD_USAGE;
    if (options.artFiles.empty()) return arguments.fail("no --art given");
    if (options.assetListSource.empty() || options.fontList.empty() || options.soundList.empty())
        return arguments.fail("--lists, --fonts and --sounds are all needed");
    if (options.heroRig.empty() != options.heroFiles.empty()) return arguments.fail("--hero-rig and --hero come together");
    if (options.outputDirectory.empty() || options.listDirectory.empty()) return arguments.fail("--out and --list-out are needed");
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
