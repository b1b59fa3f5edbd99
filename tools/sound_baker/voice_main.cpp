// Speaks the game's voice lines from their recipes into WAV files, only those that changed:
//   voice_baker --recipes FILE --out DIR [--espeak PROGRAM] [--sox PROGRAM] [--jobs N]
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/sound_baker/SoundBaker.h"
#include "tools/sound_baker/VoiceBaker.h"

namespace {
int usage(const std::string& problem) {
    std::cerr << "voice_baker: " << problem << "\n"
              << "usage: voice_baker --recipes FILE --out DIR [--espeak PROGRAM] [--sox PROGRAM] [--jobs N]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace engine::soundbaker;
    std::string recipesPath, outputDirectory;
    VoiceTools tools;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return usage("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--recipes")
            recipesPath = value;
        else if (flag == "--out")
            outputDirectory = value;
        else if (flag == "--espeak")
            tools.espeak = value;
        else if (flag == "--sox")
            tools.sox = value;
        else if (flag == "--jobs")
            tools.jobs = std::atoi(value.c_str());
        else
            return usage("unknown option " + flag);
    }
    if (recipesPath.empty()) return usage("no --recipes given");
    if (outputDirectory.empty()) return usage("no --out given");
    if (tools.jobs < 1) return usage("--jobs must be at least 1");
    nlohmann::json recipes;
    std::string error;
    if (!readRecipes(recipesPath, recipes, error)) {
        std::cerr << "voice_baker: " << error << '\n';
        return 1;
    }
    const VoiceBakeResult baked = bakeVoices(recipes, tools, outputDirectory);
    if (!baked.ok) {
        std::cerr << "voice_baker: " << recipesPath << ": " << baked.error << '\n';
        return 1;
    }
    std::cout << "voice_baker: spoke " << baked.spoken.size() << " lines, " << baked.kept.size() << " up to date\n";
    return 0;
}
