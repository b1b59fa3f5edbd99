// Bakes one TrueType/OpenType face into a BMFont description and its page picture:
//   font_baker --font FILE --name ID --size PIXELS --out DIR [--padding N] [--chars 32-126,160-255]
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/font_baker/FontBaker.h"

namespace {
int usage(const std::string& problem) {
    std::cerr << "font_baker: " << problem << "\n"
              << "usage: font_baker --font FILE --name ID --size PIXELS --out DIR [--padding N] [--chars RANGES]\n";
    return 2;
}

bool readInteger(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < -100000 || value > 100000) return false;
    out = int(value);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace engine::fontbaker;
    BakeOptions options;
    options.codePoints = defaultCharacterSet();
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return usage("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--font") {
            options.fontFile = value;
        } else if (flag == "--name") {
            options.name = value;
        } else if (flag == "--out") {
            options.outputDirectory = value;
        } else if (flag == "--size") {
            if (!readInteger(value, options.size)) return usage("bad size \"" + value + "\"");
        } else if (flag == "--padding") {
            if (!readInteger(value, options.padding)) return usage("bad padding \"" + value + "\"");
        } else if (flag == "--chars") {
            std::string error;
            if (!parseCharacterSet(value, options.codePoints, error)) return usage(error);
        } else {
            return usage("unknown option " + flag);
        }
    }
    if (options.fontFile.empty()) return usage("no --font given");
    const BakeResult result = bake(options);
    if (!result.ok) {
        std::cerr << "font_baker: " << result.error << '\n';
        return 1;
    }
    return 0;
}
