/*
 * Gives the match-3 engine's failures one exception type, which handlers for std::runtime_error
 * also catch.
 */
#pragma once

#include <stdexcept>
#include <string_view>

namespace vortalis {

// The texts of the engine's programming and data errors, thrown as Match3Error.
struct InitializationErrors {
    static constexpr std::string_view UNKNOWN_BLOCK_TYPE = "Unknown block type in factory";
    static constexpr std::string_view BLOCK_CLASS_NOT_IBLOCK = "Block class must implement IBlock interface!";
    static constexpr std::string_view PROBABILITY_TABLE_NOT_VALIDATE = "Propability table does not validate!";
    // Ends in a separator, so the thrower can append the offending value.
    static constexpr std::string_view INCORRECT_BOARD_SIZE = "Incorrect board size : ";
    static constexpr std::string_view INCORRECT_BLOCK_SIZE = "Incorrect block size : ";
    static constexpr std::string_view PARAMETER_MISSING = "Parameter missing : ";
};

class Match3Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Takes the constants above directly. The text is copied, so the view need not outlive the
    // throw.
    explicit Match3Error(std::string_view text) : std::runtime_error(std::string(text)) {}
};

}  // namespace vortalis
