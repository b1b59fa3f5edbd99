// Bakes one TrueType/OpenType face into a BMFont description and its page picture:
//   font_baker --font FILE --name ID --size PIXELS --out DIR [--padding N] [--chars 32-126,160-255]
#include <iostream>
#include <string>

#include "tools/common/FlagArguments.h"
#include "tools/font_baker/FontBaker.h"

// Returns 0 after a bake, 2 for a problem with the command line and 1 when the bake itself fails.
int main(int argc, char** argv) {
    using namespace engine::fontbaker;
    const tools::FlagArguments arguments("font_baker", "--font FILE --name ID --size PIXELS --out DIR [--padding N] [--chars RANGES]");
    BakeOptions options;
    // Set before the flags are read, so that --chars replaces the default set and leaving it out
    // keeps it.
    options.codePoints = defaultCharacterSet();
    // Adapts the parser to a flag setter, for which an empty string means the value was taken.
    const auto characters = [&options](const std::string& value) {
        std::string error;
        if (!parseCharacterSet(value, options.codePoints, error) && error.empty()) error = "bad --chars \"" + value + "\"";
        return error;
    };
    if (!arguments.read(argc, argv,
                        {{"--font", tools::into(options.fontFile)},
                         {"--name", tools::into(options.name)},
                         {"--out", tools::into(options.outputDirectory)},
                         {"--size", tools::integerInto(options.size, "size", -100000, 100000)},
                         {"--padding", tools::integerInto(options.padding, "padding", -100000, 100000)},
                         {"--chars", characters}}))
        return tools::FlagArguments::BAD_USAGE;
    // Other omissions are left to bake: without --size the size stays 0 and is refused there.
    if (options.fontFile.empty()) return arguments.fail("no --font given");
    const BakeResult result = bake(options);
    if (!result.ok) {
        std::cerr << "font_baker: " << result.error << '\n';
        return 1;
    }
    return 0;
}
