// Bakes the game's sounds from their recipes into WAV files:
//   sound_baker --recipes FILE --out DIR [--only NAME]
#include <iostream>
#include <string>

#include "tools/common/FlagArguments.h"
#include "tools/sound_baker/SoundBaker.h"

// Reads the recipes, bakes all of them or the one that --only names, then writes the result as the
// last step, so a failed bake leaves the output directory as it was. Missing paths end through the
// flag helper's own return value, while a failed read, bake or write prints its reason and returns
// 1.
int main(int argc, char** argv) {
    using namespace engine::soundbaker;
    const tools::FlagArguments arguments("sound_baker", "--recipes FILE --out DIR [--only NAME]");
    std::string recipesPath, outputDirectory, only;
    if (!arguments.read(argc, argv,
                        {{"--recipes", tools::into(recipesPath)},
                         {"--out", tools::into(outputDirectory)},
                         {"--only", tools::into(only)}}))
        return tools::FlagArguments::BAD_USAGE;
    if (recipesPath.empty()) return arguments.fail("no --recipes given");
    if (outputDirectory.empty()) return arguments.fail("no --out given");
    nlohmann::json recipes;
    std::string error;
    if (!readRecipes(recipesPath, recipes, error)) {
        std::cerr << "sound_baker: " << error << '\n';
        return 1;
    }
    // An empty name counts as no name, so --only with an empty text bakes everything.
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
