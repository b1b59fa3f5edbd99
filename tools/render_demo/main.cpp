// Draws the demo scene headless into a PNG file: render_demo [output.png]
#include <iostream>
#include <string>

#include "tools/render_demo/RenderDemo.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "render_demo.png";
    std::string error;
    if (!engine::demo::renderDemo(path, &error)) {
        std::cerr << "render_demo: " << error << '\n';
        return 1;
    }
    std::cout << path << '\n';
    return 0;
}
