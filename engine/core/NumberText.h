#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Number <-> text by the rules of the script runtime that the game's data and logs follow.
namespace NumberText {
// Shortest text that reads back to the same number: 3, 0.5, 1e+21, 1e-7, NaN, Infinity, -Infinity.
std::string format(double n);
// A whole text read as a number: blanks around it ignored, "" is 0, 0x.. is hexadecimal,
// else a complete decimal number or [+-]Infinity; anything else is NaN.
double parseWhole(std::string_view text);
// The leading integer of a text (white space skipped, optional sign, 0x.. hexadecimal, digits
// up to the first non-digit), wrapped into 32 bits; no digit gives 0.
std::int32_t parseLeadingInt(std::string_view text);
// The leading decimal number of a text (no hexadecimal); no such prefix gives NaN.
double parseLeadingFloat(std::string_view text);
// A number stored into a 32-bit signed or unsigned field: fraction cut toward zero, wrapped
// modulo 2^32; NaN and the infinities give 0.
std::int32_t toInt32(double n) noexcept;
std::uint32_t toUint32(double n) noexcept;
}  // namespace NumberText

}  // namespace engine
