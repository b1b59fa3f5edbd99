// The command line of the build tools: "--flag value" pairs read in order, each flag given to
// its own setter, and one usage message for every problem. Each tool's main names only its flags.
#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace tools {

// Takes a flag's value; returns an empty string when taken, else what is wrong with the value.
using FlagSetter = std::function<std::string(const std::string& value)>;

inline FlagSetter into(std::string& target) {
    return [&target](const std::string& value) {
        target = value;
        return std::string();
    };
}

// A flag that may be given several times, each value kept in order.
inline FlagSetter appendTo(std::vector<std::string>& target) {
    return [&target](const std::string& value) {
        target.push_back(value);
        return std::string();
    };
}

// A whole decimal number within [lowest, highest]; anything else is refused.
inline FlagSetter integerInto(int& target, const std::string& name, int lowest, int highest) {
    return [&target, name, lowest, highest](const std::string& value) {
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || number < lowest || number > highest)
            return "bad " + name + " \"" + value + "\"";
        target = int(number);
        return std::string();
    };
}

class FlagArguments {
public:
    FlagArguments(std::string program, std::string usage) : program_(std::move(program)), usage_(std::move(usage)) {}

    // Reads every pair; false after reporting the first problem (a flag without its value, an
    // unknown flag, a value its setter refused).
    bool read(int argc, char** argv, const std::map<std::string, FlagSetter>& flags) const {
        for (int i = 1; i < argc; ++i) {
            const std::string flag = argv[i];
            std::string problem;
            if (i + 1 >= argc) {
                problem = "missing value after " + flag;
            } else if (const auto setter = flags.find(flag); setter == flags.end()) {
                problem = "unknown option " + flag;
            } else {
                problem = setter->second(argv[++i]);
            }
            if (!problem.empty()) {
                fail(problem);
                return false;
            }
        }
        return true;
    }

    // Reports a problem with the command line and the usage; returns what main returns for it.
    int fail(const std::string& problem) const {
        std::cerr << program_ << ": " << problem << "\nusage: " << program_ << ' ' << usage_ << '\n';
        return BAD_USAGE;
    }

    static constexpr int BAD_USAGE = 2;

private:
    std::string program_;
    std::string usage_;
};

}  // namespace tools
