/*
 * Computes where battle interface elements go on the screen, and reduces text to characters the
 * bitmap font can draw. The layout half works from one shared state, which holds either a live
 * stage or a fixed size, together with a cached aspect ratio. setStage and setStageSize choose the
 * source of the size and refresh the ratio, while exchangeStageState swaps the whole state at
 * once. Position methods compute their point anew on each call, so a caller that keeps a point
 * must ask again after the size changes. The text half is removeDiacritics, which decodes UTF-8,
 * then replaces, keeps or masks each character.
 */
#include "minigames/LayoutHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "config/AppConstants.h"
#include "engine/display/Stage.h"

namespace vortalis {

namespace {

using Layout = LayoutHelper::StageState;

// The one state behind the size and ratio methods, built on the first call, so code running during
// static initialisation can use it too.
Layout& layout() {
    static Layout state;
    return state;
}

// The code points of UTF-8 text; a byte that starts no valid sequence counts as U+FFFD, which
// the font lacks, so it ends up as "?" like any other unsupported character.
std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    // Each point consumes at least one byte, so the byte count is an upper bound and the vector
    // never regrows.
    points.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a continuation byte or
        // another byte that cannot start a sequence. For example C5 9A has length 2, keeps 5 from
        // the lead, and becomes (5 << 6) | 0x1A = 0x15A, "Ś".
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        // Checked before the loop reads on, so a sequence cut off by the end of the text never
        // indexes past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            points.push_back(0xFFFD);
            // Skips one byte only, so decoding picks up again at the next valid lead byte. A
            // cut-off E2 82 therefore yields two U+FFFD, one for each byte.
            ++i;
            continue;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// The inverse of decodeUtf8 for a single point: the first byte carries the length mark and the top
// bits, and each later byte six more bits. 0x20AC comes out as E2 82 AC.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Letters the font lacks that have a plain form. Every replacement is ASCII, so applying the
// rules one after the other or all in one pass gives the same text.
const std::map<char32_t, std::string_view>& replacements() {
    static const std::map<char32_t, std::string_view> table = [] {
        std::map<char32_t, std::string_view> rules;
        const std::pair<std::u32string_view, std::string_view> groups[] = {
            {U"ŚŠ", "S"},       {U"Œ", "Oe"},      {U"ŽŹŻ", "Z"},      {U"šś", "s"},       {U"œ", "oe"},
            {U"žżź", "z"},      {U"ÀÁÂÃÄÅĀ", "A"}, {U"Æ", "Ae"},       {U"ÇĆČ", "C"},      {U"ÈÉÊËĒĖĘ", "E"},
            {U"ÌÍÎÏĪĮ", "I"},   {U"Ð", "D"},       {U"ÑŃ", "N"},       {U"ÒÓÔÕÖØŌ", "O"},  {U"ÙÚÛÜŪ", "U"},
            {U"ŸÝ", "Y"},       {U"Þ", "Th"},      {U"ß", "ss"},       {U"àáâãäåā", "a"},  {U"æ", "ae"},
            {U"çćč", "c"},      {U"èéêëēėę", "e"}, {U"ìíîïīį", "i"},   {U"ð", "d"},        {U"ñń", "n"},
            {U"òóôõöøō", "o"},  {U"ùúûüū", "u"},   {U"ýÿ", "y"},       {U"þ", "th"},       {U"ł", "l"},
            {U"Ł", "L"},        {U"×", "x"},
        };
        // emplace keeps the first rule for a character, so listing it again in a later group would
        // have no effect.
        for (const auto& [characters, plain] : groups)
            for (char32_t character : characters) rules.emplace(character, plain);
        return rules;
    }();
    return table;
}

// Tells which characters removeDiacritics may pass through unchanged. The double quote (0x22), the
// backslash (0x5C) and control characters such as a line break are outside the set, so they end up
// as "?". The set has to match the glyphs of the font in use.
bool inBitmapFont(char32_t point) {
    if (point >= 0x20 && point <= 0x7F) return point != 0x22 && point != 0x5C;
    if ((point >= 0xA2 && point <= 0xA5) || (point >= 0xA8 && point <= 0xAE) || (point >= 0xB1 && point <= 0xB4) ||
        point == 0xB7 || (point >= 0xB9 && point <= 0xFF))
        return true;
    static constexpr char32_t singles[] = {0x100,  0x101,  0x106,  0x107,  0x10C,  0x10D,  0x112,  0x113,  0x12A,
                                           0x12B,  0x12E,  0x12F,  0x14C,  0x14D,  0x152,  0x153,  0x15A,  0x15B,
                                           0x160,  0x161,  0x16A,  0x16B,  0x2C6,  0x2DC,  0x2013, 0x2014, 0x2022,
                                           0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};
    for (char32_t single : singles)
        if (point == single) return true;
    return (point >= 0x116 && point <= 0x119) || (point >= 0x141 && point <= 0x144) ||
           (point >= 0x178 && point <= 0x17E) || (point >= 0x2018 && point <= 0x201A) ||
           (point >= 0x201C && point <= 0x201E);
}

// Takes doubles so that callers can pass int sums, which brace initialisation from non-constant
// ints would reject as narrowing.
engine::Point point(double x, double y) { return engine::Point{x, y}; }

}  // namespace

// Only the pointer is stored, so the stage must outlive its use here or be replaced first. With
// nullptr the size falls back to the width and height last held in the state. The ratio is
// refreshed after the pointer is set because it is computed from the new source.
void LayoutHelper::setStage(const engine::Stage* stage) {
    layout().stage = stage;
    recalculateAspec();
}

void LayoutHelper::setStageSize(int width, int height) {
    // A stage takes precedence over the fixed size, so it has to be cleared for the new numbers to
    // count.
    layout().stage = nullptr;
    layout().width = width;
    layout().height = height;
    recalculateAspec();
}

// The cached ratio travels with the size it was computed from, so no recalculation is needed. A
// second call with the same object puts the earlier state back.
void LayoutHelper::exchangeStageState(StageState& other) noexcept { std::swap(layout(), other); }

const engine::Stage* LayoutHelper::stage() { return layout().stage; }

int LayoutHelper::getStageWidth() {
    const Layout& state = layout();
    return state.stage ? static_cast<int>(state.stage->stageWidth()) : state.width;
}

int LayoutHelper::getStageHeight() {
    const Layout& state = layout();
    return state.stage ? static_cast<int>(state.stage->stageHeight()) : state.height;
}

int LayoutHelper::getWidth(bool withoutHud) { return getStageWidth() - (withoutHud ? getMainHudWidth() : 0); }
int LayoutHelper::getHeight() { return getStageHeight(); }
int LayoutHelper::getCenterX() { return getWidth() / 2; }
int LayoutHelper::getCenterY() { return getHeight() / 2; }
// Half of what the stage has beyond 1024 in width: 1366 gives 683 - 512 = 171. A narrower stage
// gives a negative shift, and the cast drops the fraction toward zero.
int LayoutHelper::getShiftX() { return static_cast<int>(getStageWidth() / 2.0 - 512); }

// Computed once and then kept, whereas width and height are read from the stage on each call.
// After a stage changes size, recalculateAspec must run before the ratio follows. A height of 0
// gives 0 instead of a division by zero, and getAspectRatio then reports RATIO_OTHER.
double LayoutHelper::aspect() {
    Layout& state = layout();
    if (!state.aspect) {
        const int height = getStageHeight();
        state.aspect = height == 0 ? 0.0 : static_cast<double>(getStageWidth()) / height;
    }
    return *state.aspect;
}

void LayoutHelper::recalculateAspec() {
    layout().aspect.reset();
    // Called for its side effect of filling the cache just emptied.
    aspect();
}

std::string_view LayoutHelper::getAspectRatio() {
    // The tolerance of 0.01 is relative, so near sizes count too: 1366x768 is 1.7786 and passes as
    // 16:9, while 1280x800 is 1.6 and matches neither ratio.
    const double current = aspect();
    if (nearlyEqual(current, 4.0 / 3.0, 0.01)) return RATIO_4_3;
    if (nearlyEqual(current, 16.0 / 9.0, 0.01)) return RATIO_16_9;
    return RATIO_OTHER;
}

// Linear scale that is about 0 at 4:3 and about 1 at 16:9; 1.6 gives about 0.6. It is not clamped,
// so narrower screens go below 0 and wider ones above 1.
double LayoutHelper::getAspectRatioModifier() { return (aspect() - 1.333333) / 0.444444; }

// Compares the difference with the sum of both magnitudes, so for values close to each other
// epsilon allows about twice that share of either one: 0.01 is roughly 2%.
bool LayoutHelper::nearlyEqual(double a, double b, double epsilon) {
    if (a == b) return true;
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double difference = std::fabs(a - b);
    // A relative error means little next to zero, so here the limit is epsilon times the smallest
    // positive double, which practically only equal values could meet.
    if (a == 0 || b == 0 || difference < smallest) return difference < epsilon * smallest;
    // The cap keeps the sum of two huge values from becoming infinite, which would make the
    // quotient 0 and any such pair equal.
    return difference / std::min(std::fabs(a) + std::fabs(b), std::numeric_limits<double>::max()) < epsilon;
}

std::string_view LayoutHelper::getDeviceFontName() {
    if (AppConstants::isMobile()) return AppConstants::isAndroid() ? "Roboto" : "Helvetica";
    return "Arial";
}

std::string LayoutHelper::removeDiacritics(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    const auto& rules = replacements();
    for (char32_t character : decodeUtf8(text)) {
        // Rules come before the font test, so a letter that inBitmapFont accepts is still replaced
        // when it has a rule: "é" becomes "e". One character may become two, as "ß" becomes "ss",
        // so the result can have more characters than the input.
        if (auto rule = rules.find(character); rule != rules.end()) {
            cleaned += rule->second;
        } else if (inBitmapFont(character)) {
            appendUtf8(cleaned, character);
        } else {
            cleaned += '?';
        }
    }
    return cleaned;
}

engine::Point LayoutHelper::getAvatarPosition(bool leftSidePlayer, bool) {
    // A 4:3 screen adds 20 to y: at a height of 768 that is 384 + 224 + 20 = 628, against 608 on
    // other ratios.
    const double lift = getAspectRatio() == RATIO_4_3 ? 20 : 0;
    return point(getCenterX() + 412 * side(!leftSidePlayer), getCenterY() + 224 + lift);
}

engine::Point LayoutHelper::getBoardPosition(bool) { return point(getCenterX() - 224, getCenterY() - 204); }
engine::Point LayoutHelper::getTimerPosition(bool) { return point(getCenterX(), 30); }
engine::Point LayoutHelper::getHpBarStartPoint(bool rightSidePlayer) {
    return point(getCenterX() + 261 * side(rightSidePlayer), 35);
}
engine::Point LayoutHelper::getSettingsPosition(bool) { return point(32, 22); }
engine::Point LayoutHelper::getSkipTutorialPosition() { return point(getCenterX(), getHeight() - 25); }
// The four spell points share a row 42 above the bottom and stand 68 apart, at 470, 402, 334 and
// 266 from the centre. To change the spacing, adjust all four together.
engine::Point LayoutHelper::getOffensiveSpellChargePoint(bool rightSidePlayer) {
    return point(getCenterX() + 470 * side(rightSidePlayer), getHeight() - 42);
}
engine::Point LayoutHelper::getDefensiveSpellChargePoint(bool rightSidePlayer) {
    return point(getCenterX() + 402 * side(rightSidePlayer), getHeight() - 42);
}
engine::Point LayoutHelper::getControlSpellChargePoint(bool rightSidePlayer) {
    return point(getCenterX() + 334 * side(rightSidePlayer), getHeight() - 42);
}
engine::Point LayoutHelper::getUltiSpellChargePoint(bool rightSidePlayer) {
    return point(getCenterX() + 266 * side(rightSidePlayer), getHeight() - 42);
}
engine::Point LayoutHelper::getFirstPotionChargePoint(bool rightSidePlayer, bool) {
    return point(getCenterX() + 340 * side(rightSidePlayer), getHeight() - 148);
}
// A distance and not a position: it includes no centre, so it has to be added to a point.
engine::Point LayoutHelper::getPotionChargeOffeset(bool rightSidePlayer, bool) { return point(75 * side(rightSidePlayer), 0); }
engine::Point LayoutHelper::getPassiveChargePoint(bool rightSidePlayer, bool) {
    return point(getCenterX() + 368 * side(rightSidePlayer), getHeight() - 100);
}
engine::Point LayoutHelper::getAuraChargePoint(bool rightSidePlayer, bool) {
    return point(getCenterX() + 386 * side(rightSidePlayer), 42);
}
engine::Point LayoutHelper::getFirstIconPoint(bool rightSidePlayer) {
    // The 512 is mirrored by side, but the correction is set separately for each side, so changing
    // -55 leaves the left icon where it is.
    return point(getCenterX() + 512 * side(rightSidePlayer) + (rightSidePlayer ? -55 : 11), 200);
}
engine::Point LayoutHelper::getEmoteBubblePosition(bool left) { return point(left ? 145 : RIGHT - 145, 140); }

// The table holds positions for the left side, and the right side mirrors x as RIGHT - x with the
// same y. The stage size plays no part. Names must match a key exactly; any other hero gets 140,
// 300.
engine::Point LayoutHelper::getHeroHeadPosition(std::string_view heroType, bool rightSidePlayer) {
    static const std::map<std::string_view, std::pair<int, int>> heads = {
        {"emily", {140, 355}},  {"ki", {92, 245}},     {"mudruk", {165, 375}}, {"padrya", {165, 310}},
        {"phasmus", {140, 340}}, {"knight", {105, 300}}, {"sol", {145, 325}},    {"spark", {135, 320}},
        {"susurra", {155, 260}}, {"tarkin", {140, 330}},
    };
    auto head = heads.find(heroType);
    const auto [x, y] = head == heads.end() ? std::pair<int, int>{140, 300} : head->second;
    return point(rightSidePlayer ? RIGHT - x : x, y);
}

// Heroes without an entry get no offset. The value does not depend on the side, so a caller that
// mirrors the hero has to account for the sign of x itself.
engine::Point LayoutHelper::getHeadAnimationOffset(std::string_view heroType) {
    static const std::map<std::string_view, std::pair<int, int>> offsets = {
        {"phasmus", {30, 20}}, {"sol", {30, 0}},   {"mudruk", {-70, 10}},
        {"tarkin", {10, -5}},  {"knight", {60, 20}}, {"ki", {40, -15}},
    };
    auto offset = offsets.find(heroType);
    if (offset == offsets.end()) return point(0, 0);
    return point(offset->second.first, offset->second.second);
}

}  // namespace vortalis
