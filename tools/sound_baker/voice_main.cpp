// Speaks the game's voice lines from their recipes into WAV files, only those that changed:
//   voice_baker --recipes FILE --out DIR [--espeak PROGRAM] [--sox PROGRAM] [--jobs N]
#include <iostream>
#include <string>

#include "tools/common/FlagArguments.h"
#include "tools/sound_baker/SoundBaker.h"
#include "tools/sound_baker/VoiceBaker.h"

// Turns the command line into a VoiceTools and hands it to bakeVoices together with the recipes
// and the output directory. There is no separate write step here, because bakeVoices puts the WAV
// files in place itself and reports which lines it spoke and which it kept. A failed read or bake
// prints its reason and returns 1.
int main(int argc, char** argv) {
    using namespace engine::soundbaker;
    const tools::FlagArguments arguments("voice_baker", "--recipes FILE --out DIR [--espeak PROGRAM] [--sox PROGRAM] [--jobs N]");
    std::string recipesPath, outputDirectory;
    // The struct's own defaults, espeak-ng, sox and 4 jobs, stand for the flags that are not
    // given.
    VoiceTools voiceTools;
    if (!arguments.read(argc, argv,
                        {{"--recipes", tools::into(recipesPath)},
                         {"--out", tools::into(outputDirectory)},
                         {"--espeak", tools::into(voiceTools.espeak)},
                         {"--sox", tools::into(voiceTools.sox)},
                         {"--jobs", tools::integerInto(voiceTools.jobs, "--jobs", 1, 256)}}))
        return tools::FlagArguments::BAD_USAGE;
    if (recipesPath.empty()) return arguments.fail("no --recipes given");
    if (outputDirectory.empty()) return arguments.fail("no --out given");
    nlohmann::json recipes;
    std::string error;
    if (!readRecipes(recipesPath, recipes, error)) {
        std::cerr << "voice_baker: " << error << '\n';
        return 1;
    }
    const VoiceBakeResult baked = bakeVoices(recipes, voiceTools, outputDirectory);
    if (!baked.ok) {
        std::cerr << "voice_baker: " << recipesPath << ": " << baked.error << '\n';
        return 1;
    }
    // A second run with nothing changed reports 0 spoken and counts the lines under up to date.
    std::cout << "voice_baker: spoke " << baked.spoken.size() << " lines, " << baked.kept.size() << " up to date\n";
    return 0;
}
