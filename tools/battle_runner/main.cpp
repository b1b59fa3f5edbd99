/*
 * Turns the command line into options and runs a battle with them.
 */
#include <iostream>
#include <string>
#include <vector>

#include "BattleRunner.h"
#include "RunnerOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = vortalis::runner::parseOptions(arguments);
    // Requested help goes to standard output with code 0, a refusal to standard error with 2.
    if (!parsed.options) {
        (parsed.help ? std::cout : std::cerr) << parsed.message << (parsed.message.ends_with('\n') ? "" : "\n");
        return parsed.help ? 0 : 2;
    }
    vortalis::runner::BattleRunner runner(*parsed.options, std::cout, std::cerr);
    return runner.run();
}
