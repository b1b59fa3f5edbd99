/*
 * Reads an atlas description line by line into pages and regions, then turns each region's pixel
 * rectangle into texture coordinates for its four corners. The first error ends the reading and
 * leaves the result without an atlas. Coordinates are worked out only after the whole text is
 * read, when the page sizes are final. The finished atlas indexes its regions by name for lookup.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <cmath>

#include "engine/text/DescriptionParsing.h"

namespace engine {

namespace {

// Strips '\r' as well, so lines ending in "\r\n" read like the others, and a line of blanks comes
// back empty and counts as a blank line.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A region whose settings are still being read. The flags record which settings were given,
// because 0 is a valid position or size and cannot mark a missing one.
struct PendingRegion {
    SkeletonAtlasRegion region;
    int line = 0;
    bool hasPosition = false;
    bool hasSize = false;
    bool hasOriginal = false;
};

// Holds the state carried from line to line: the open region, the current line number and the
// values last split. _error refers to the caller's string, and its being non-empty is the signal
// that stops the reading. The values are views into the text, so the text has to outlive the read.
class AtlasReader {
public:
    AtlasReader(std::string_view source, std::string& error) : _source(source), _error(error) {}

    bool read(std::string_view text) {
        // Starts true so that the first name in the text is a page.
        bool afterBlank = true;
        std::size_t start = 0;
        // The <= gives a last line without a line break its turn; start then becomes size + 1 and
        // ends the loop. Empty text is read as one blank line.
        while (start <= text.size() && _error.empty()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++_line;
            readLine(trim(text.substr(start, end - start)), afterBlank);
            start = end + 1;
        }
        // Text that ends without a blank line leaves its last region open, so it is checked here.
        return _error.empty() && finishRegion();
    }

    std::vector<SkeletonAtlasPage> pages;
    std::vector<PendingRegion> regions;

private:
    void readLine(std::string_view line, bool& afterBlank) {
        if (line.empty()) {
            if (!finishRegion()) return;
            _inRegion = false;
            afterBlank = true;
            return;
        }
        // A line without a colon is a name: of a page after a blank line, otherwise of a region on
        // the latest page. A line with one is a setting of whatever was named last.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            if (!finishRegion()) return;
            if (afterBlank || pages.empty()) {
                pages.push_back({std::string(line)});
                _inRegion = false;
            } else {
                PendingRegion pending;
                pending.region.name = std::string(line);
                pending.region.page = static_cast<int>(pages.size()) - 1;
                // Remembered because a missing position or size is only noticed when the region
                // ends, lines later.
                pending.line = _line;
                regions.push_back(std::move(pending));
                _inRegion = true;
            }
            afterBlank = false;
            return;
        }
        // A setting also uses up the blank line: it goes to the latest page, and a name after it
        // is a region there.
        afterBlank = false;
        if (pages.empty()) {
            fail("a setting before the first page name");
            return;
        }
        const std::string_view key = trim(line.substr(0, colon));
        if (!splitValues(trim(line.substr(colon + 1)))) return;
        if (_inRegion)
            readRegionSetting(key, regions.back());
        else
            readPageSetting(key, pages.back());
    }

    void readPageSetting(std::string_view key, SkeletonAtlasPage& page) {
        if (key != "size") return;
        double width = 0, height = 0;
        if (!numbers(key, {&width, &height})) return;
        // Checked while still doubles, because converting a value that int cannot hold is
        // undefined.
        if (!wholeSize(key, width) || !wholeSize(key, height)) return;
        page.width = static_cast<int>(width);
        page.height = static_cast<int>(height);
    }

    void readRegionSetting(std::string_view key, PendingRegion& pending) {
        SkeletonAtlasRegion& r = pending.region;
        if (key == "rotate") {
            readRotation(r);
        } else if (key == "xy") {
            pending.hasPosition = numbers(key, {&r.x, &r.y});
        } else if (key == "size") {
            // The && matters: numbers has to fill width and height before the second list copies
            // them for the check.
            pending.hasSize = numbers(key, {&r.width, &r.height}) && notNegative(key, {r.width, r.height});
        } else if (key == "bounds") {
            pending.hasPosition = pending.hasSize =
                numbers(key, {&r.x, &r.y, &r.width, &r.height}) && notNegative(key, {r.width, r.height});
        } else if (key == "orig") {
            pending.hasOriginal = numbers(key, {&r.originalWidth, &r.originalHeight}) &&
                                  notNegative(key, {r.originalWidth, r.originalHeight});
        } else if (key == "offset") {
            // The result can be ignored, since a failure is already recorded in _error. Negative
            // offsets are accepted.
            numbers(key, {&r.offsetX, &r.offsetY});
        } else if (key == "offsets") {
            pending.hasOriginal = numbers(key, {&r.offsetX, &r.offsetY, &r.originalWidth, &r.originalHeight}) &&
                                  notNegative(key, {r.originalWidth, r.originalHeight});
        } else if (key == "index") {
            double index = 0;
            if (numbers(key, {&index})) {
                // NaN differs from its own floor and infinity exceeds the limit, so both are
                // refused before the cast to int.
                if (index != std::floor(index) || index < -1 || index > 1e9)
                    fail("index is not a whole number");
                else
                    r.index = static_cast<int>(index);
            }
        }
    }

    void readRotation(SkeletonAtlasRegion& r) {
        if (_values.size() != 1) {
            fail("rotate takes one value");
            return;
        }
        if (_values[0] == "true") {
            r.degrees = 90;
            return;
        }
        if (_values[0] == "false") {
            r.degrees = 0;
            return;
        }
        double degrees = 0;
        // Infinity and NaN make fmod return NaN, which is not equal to 0, so they are refused too.
        if (!DescriptionParsing::parseNumber(_values[0], degrees) || std::fmod(degrees, 90) != 0) {
            fail("rotate is not true, false or a quarter turn: \"" + std::string(_values[0]) + "\"");
            return;
        }
        // fmod keeps the sign of its first argument: -90 stays -90 and becomes 270, while 450
        // becomes 90.
        const int turned = static_cast<int>(std::fmod(degrees, 360));
        r.degrees = turned < 0 ? turned + 360 : turned;
    }

    bool finishRegion() {
        // With no region open there is nothing to check, and the return value only tells whether
        // an error was recorded earlier.
        if (!_inRegion || !_error.empty()) return _error.empty();
        PendingRegion& pending = regions.back();
        SkeletonAtlasRegion& r = pending.region;
        if (!pending.hasPosition || !pending.hasSize) {
            _error = DescriptionParsing::placeMessage(_source, pending.line,
                                                      "region \"" + r.name + "\" has no position and size");
            return false;
        }
        // Without an original size the picture counts as untrimmed.
        if (!pending.hasOriginal) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        _inRegion = false;
        return true;
    }

    bool splitValues(std::string_view text) {
        _values.clear();
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = text.find(',', start);
            // Empty parts are kept: "2,,3" gives three values and an empty text gives one, so the
            // count checks see them.
            _values.push_back(trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return true;
    }

    bool numbers(std::string_view key, std::initializer_list<double*> targets) {
        if (_values.size() != targets.size()) {
            fail(std::string(key) + " takes " + std::to_string(targets.size()) + " numbers");
            return false;
        }
        std::size_t i = 0;
        // Targets are written one at a time, so a bad second number leaves the first one changed;
        // the recorded error makes the whole read fail, so that value is not used.
        for (double* target : targets) {
            if (!DescriptionParsing::parseNumber(_values[i], *target)) {
                fail(std::string(key) + " is not a number: \"" + std::string(_values[i]) + "\"");
                return false;
            }
            ++i;
        }
        return true;
    }

    bool notNegative(std::string_view key, std::initializer_list<double> values) {
        for (double v : values) {
            if (v < 0) {
                fail(std::string(key) + " is negative");
                return false;
            }
        }
        return true;
    }

    bool wholeSize(std::string_view key, double value) {
        // Zero passes, and placeOnTexture treats it as a size left out. NaN fails the first
        // comparison.
        if (value >= 0 && value <= 1e6 && value == std::floor(value)) return true;
        fail(std::string(key) + " is not a size in whole pixels");
        return false;
    }

    void fail(std::string_view what) {
        // Keeps the first error, so a later one cannot hide the cause.
        if (_error.empty()) _error = DescriptionParsing::placeMessage(_source, _line, what);
    }

    std::string_view _source;
    std::string& _error;
    int _line = 0;
    bool _inRegion = false;
    std::vector<std::string_view> _values;
};

// Where a corner of the upright picture (s across, t down, 0 to 1) lies on the page, in
// pixels: the stored area is the picture turned counter-clockwise by the region's degrees.
Point storedCorner(const SkeletonAtlasRegion& r, double s, double t) {
    switch (r.degrees) {
        case 90:
            // With x=2, y=2, width=40, height=120 the top-left corner lands at (2, 42), the
            // top-right at (2, 2) and the bottom-left at (122, 42): the picture's top edge runs up
            // the left side of the stored area.
            return {r.x + t * r.height, r.y + (1 - s) * r.width};
        case 180:
            return {r.x + (1 - s) * r.width, r.y + (1 - t) * r.height};
        case 270:
            return {r.x + (1 - t) * r.height, r.y + s * r.width};
        default:
            return {r.x + s * r.width, r.y + t * r.height};
    }
}

void placeOnTexture(SkeletonAtlasRegion& r, const SkeletonAtlasPage& page, const Texture* texture) {
    double pageWidth = page.width, pageHeight = page.height;
    // If either side of the page size is missing, both are taken from the texture, so the two come
    // from one source.
    if (texture && (pageWidth <= 0 || pageHeight <= 0)) {
        pageWidth = texture->regionWidth() * texture->scale();
        pageHeight = texture->regionHeight() * texture->scale();
    }
    // With no size from page or texture, dividing by 1 leaves the coordinates in pixels instead of
    // dividing by zero.
    if (pageWidth <= 0) pageWidth = 1;
    if (pageHeight <= 0) pageHeight = 1;
    const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Point p = storedCorner(r, corners[i][0], corners[i][1]);
        const double u = p.x / pageWidth, v = p.y / pageHeight;
        // On a 512 x 256 page the point (2, 42) gives u = 2 / 512 and v = 42 / 256; rootUV then
        // carries this fraction of the page over to the root texture.
        r.uvs[i] = texture ? texture->rootUV(u, v) : Point{u, v};
    }
}

}  // namespace

SkeletonAtlasResult SkeletonAtlas::parse(std::string_view text, std::string_view source,
                                         std::shared_ptr<Texture> texture) {
    SkeletonAtlasResult result;
    AtlasReader reader(source, result.error);
    // The reader wrote its message straight into result.error, so the result can be returned as it
    // is.
    if (!reader.read(text)) return result;
    // Reached by text that holds nothing but blank lines, which the reader accepts.
    if (reader.pages.empty()) {
        result.error = DescriptionParsing::placeMessage(source, 1, "no page");
        return result;
    }
    std::vector<SkeletonAtlasRegion> regions;
    regions.reserve(reader.regions.size());
    for (PendingRegion& pending : reader.regions) {
        // Has to come before the texture and the pages are moved into the atlas below.
        placeOnTexture(pending.region, reader.pages[pending.region.page], texture.get());
        regions.push_back(std::move(pending.region));
    }
    result.atlas = std::make_shared<SkeletonAtlas>(ConstructionToken{}, std::move(texture), std::move(reader.pages),
                                                   std::move(regions));
    return result;
}

SkeletonAtlas::SkeletonAtlas(ConstructionToken, std::shared_ptr<Texture> texture, std::vector<SkeletonAtlasPage> pages,
                             std::vector<SkeletonAtlasRegion> regions)
    : _texture(std::move(texture)), _pages(std::move(pages)), _regions(std::move(regions)) {
    // emplace leaves an existing key alone, so of two regions with one name at 0 and 3, index 0
    // stays.
    for (std::size_t i = 0; i < _regions.size(); ++i) _byName.emplace(_regions[i].name, i);
}

const SkeletonAtlasRegion* SkeletonAtlas::findRegion(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : &_regions[found->second];
}

}  // namespace engine
