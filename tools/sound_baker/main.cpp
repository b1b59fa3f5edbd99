// Bakes the game's sounds from their recipes into WAV files:
//   sound_baker --recipes FILE --out DIR [--only NAME]
#include <iostream>
#include <string>

#include "tools/sound_baker/SoundBaker.h"

namespace {
int usage(const std::string& problem) {
    std::cerr << "sound_baker: " << problem << "\n"
              << "usage: sound_baker --recipes FILE --out DIR [--only NAME]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace engine::soundbaker;
    std::string recipesPath, outputDirectory, only;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return usage("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--recipes")
            recipesPath = value;
        else if (flag == "--out")
            outputDirectory = value;
        else if (flag == "--only")
            only = value;
        else
            return usage("unknown option " + flag);
    }
    if (recipesPath.empty()) return usage("no --recipes given");
    if (outputDirectory.empty()) return usage("no --out given");
    nlohmann::json recipes;
    std::string error;
    if (!readRecipes(recipesPath, recipes, error)) {
        std::cerr << "sound_baker: " << error << '\n';
        return 1;
    }
    const BakeResult baked = only.empty() ? bakeAll(recipes) : bakeOne(recipes, only);
    if (!baked.ok) {
        std::cerr << "sound_baker: " << recipesPath << ": " << baked.error << '\n';
        return 1;
    }
    if (!writeAll(baked, sampleRateOf(recipes), outputDirectory, error)) {
        std::cerr << "sound_baker: " << error << '\n';
        return 1;
    }
    return 0;
}
