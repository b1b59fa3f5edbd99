/*
 * Bakes JSON picture descriptions into game assets: PNG files, packed atlas pages with XML, and
 * one asset list per resolution. The flow in bake is: read and check the art files, copy layouts
 * and levels, add hero figures to the shared defs, then for "hd" and "sd" draw, pack, write and
 * list. Drawing turns a layer into an outline in canvas pixels, the outline into a coverage mask,
 * and blends a paint through that mask onto a canvas with premultiplied colours. Description
 * errors travel as exceptions inside the drawing code and become error strings at drawPicture and
 * buildAssetList; the file-level helpers return false with an error text. Defs must be complete
 * before the first picture is drawn, because layers look them up by name while drawing.
 */
#include "tools/art_baker/ArtBaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/display/PixelBuffer.h"
#include "engine/render/PngFile.h"
#include "tools/art_baker/HeroBaker.h"

namespace engine::artbaker {

using nlohmann::json;

namespace {

// A description fault; the message names the field, the drawing code adds picture and layer.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Coordinates beyond this would only overflow pixel arithmetic; no picture needs them.
constexpr double LIMIT = 1e6;

// Being noreturn lets value-returning helpers end a failing branch here without a dummy return,
// and lets callers use an iterator straight after the check that it is valid.
[[noreturn]] void fault(const std::string& field, const std::string& why) {
    throw DescriptionError("\"" + field + "\" " + why);
}

// Without a fallback the field is required. A fallback only stands in for an absent field: one
// that is present with the wrong type, null included, is still an error.
double number(const json& object, const char* field, std::optional<double> fallback = std::nullopt) {
    const auto found = object.find(field);
    if (found == object.end()) {
        if (fallback) return *fallback;
        fault(field, "is missing");
    }
    if (!found->is_number()) fault(field, "must be a number");
    const double value = found->get<double>();
    // The comparison is negated so that a NaN, for which every comparison is false, is refused
    // together with values that are too large.
    if (!(std::abs(value) <= LIMIT)) fault(field, "must lie within -1e6 and 1e6");
    return value;
}

// A non-zero `exactly` replaces `minimum` in both the check and the message, so (4, 4) demands
// four numbers, while (6) accepts six or more. Each entry passes the same range check as in
// number().
std::vector<double> numbers(const json& object, const char* field, std::size_t minimum, std::size_t exactly = 0) {
    const auto found = object.find(field);
    if (found == object.end()) fault(field, "is missing");
    if (!found->is_array()) fault(field, "must be an array of numbers");
    std::vector<double> values;
    for (const json& entry : *found) {
        if (!entry.is_number()) fault(field, "must be an array of numbers");
        values.push_back(entry.get<double>());
        if (!(std::abs(values.back()) <= LIMIT)) fault(field, "must lie within -1e6 and 1e6");
    }
    if (values.size() < minimum || (exactly && values.size() != exactly))
        fault(field, "needs " + std::to_string(exactly ? exactly : minimum) + (exactly ? "" : " or more") + " numbers");
    return values;
}

using ColorMap = std::map<std::string, std::string>;

// Accepts #rgb, #rrggbb, #rrggbbaa or "$name", and returns the colour premultiplied by its alpha,
// the form composite() and the gradients work in. "#ff000080" has alpha 128/255, about 0.502, and
// becomes (0.502, 0, 0, 0.502).
Color parseColor(const std::string& text, const ColorMap& colors, const std::string& field) {
    std::string hex = text;
    if (!hex.empty() && hex[0] == '$') {
        // A name is looked up once only. If the map's value itself starts with '$', it fails the
        // '#' test below, so overrides have to be resolved when the map is built, as drawLayer
        // does for "use".
        const auto found = colors.find(hex.substr(1));
        if (found == colors.end()) fault(field, "names the colour " + text + " that no \"colors\" map gives");
        hex = found->second;
    }
    if (hex.size() < 2 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        fault(field, "must be a colour \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    hex = hex.substr(1);
    // Each short digit is doubled and a missing alpha becomes ff: "f80" turns into "ff8800" and
    // then "ff8800ff". Lengths other than 3, 6 or 8 digits are left over for the size check after
    // this.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6) hex += "ff";
    if (hex.size() != 8) fault(field, "must be a colour \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    // The digits were checked above and the length is now 8, so stoi gets two hex digits for each
    // index 0 to 3 and cannot throw.
    const auto channel = [&](int i) { return static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f; };
    const float a = channel(3);
    return {channel(0) * a, channel(1) * a, channel(2) * a, a};
}

// A fill: one colour or a gradient through stops, in pixels of the picture.
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color solid;
    Vec from, to;       // linear ends, or the radial centre in `from`
    double radius = 1;  // radial
    // Filled for gradients only: at least two entries, offsets within 0 to 1 and not decreasing.
    // at() relies on this, as it reads front() and back() without a check.
    std::vector<std::pair<float, Color>> stops;

    // Returns the premultiplied colour at a canvas position. Blending between stops in
    // premultiplied form means a fully transparent stop adds no tint of its own: fading to
    // "#ffffff00" gives the same result as fading to "#00000000".
    Color at(double x, double y) const {
        if (kind == Kind::Solid) return solid;
        double t;
        if (kind == Kind::Linear) {
            const double dx = to.x - from.x, dy = to.y - from.y;
            const double len2 = dx * dx + dy * dy;
            // Projects the point onto the line between the ends, as a fraction of its length. With
            // ends (0,0) and (10,0) the point (2.5, 7) gives 0.25. Ends that coincide would divide
            // by zero, so the whole area takes the first stop instead.
            t = len2 > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / len2 : 0;
        } else {
            t = std::hypot(x - from.x, y - from.y) / radius;
        }
        const float u = static_cast<float>(std::clamp(t, 0.0, 1.0));
        if (u <= stops.front().first) return stops.front().second;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            // The first stop at or beyond u closes the interval. Two stops with the same offset
            // therefore make a hard edge: u equal to that offset still gets the earlier colour,
            // anything above it starts from the later one.
            if (u <= stops[i].first) {
                const auto& [p0, c0] = stops[i - 1];
                const auto& [p1, c1] = stops[i];
                const float k = p1 > p0 ? (u - p0) / (p1 - p0) : 1.0f;
                return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k, c0.b + (c1.b - c0.b) * k,
                        c0.a + (c1.a - c0.a) * k};
            }
        }
        return stops.back().second;
    }
};

// Gradient geometry is written in the layer's own coordinates and is mapped here once, so
// Paint::at can be asked directly in canvas pixels. If both "linear" and "radial" are present,
// "linear" wins.
Paint parsePaint(const json& value, const ColorMap& colors, const Affine& map, const std::string& field) {
    Paint paint;
    if (value.is_string()) {
        paint.solid = parseColor(value.get<std::string>(), colors, field);
        return paint;
    }
    if (!value.is_object()) fault(field, "must be a colour or a gradient object");
    const auto stops = value.find("stops");
    if (stops == value.end() || !stops->is_array() || stops->size() < 2)
        fault(field + ".stops", "needs two or more [offset, colour] pairs");
    float previous = 0;
    for (const json& stop : *stops) {
        if (!stop.is_array() || stop.size() != 2 || !stop[0].is_number() || !stop[1].is_string())
            fault(field + ".stops", "entries must be [offset, colour]");
        // Clamping comes before the order check, so offsets such as 1.2 followed by 1.1 both count
        // as 1 and pass, while 0.6 followed by 0.4 is an error.
        const float offset = std::clamp(stop[0].get<float>(), 0.0f, 1.0f);
        if (offset < previous) fault(field + ".stops", "offsets must not decrease");
        previous = offset;
        paint.stops.emplace_back(offset, parseColor(stop[1].get<std::string>(), colors, field + ".stops"));
    }
    if (value.contains("linear")) {
        const auto ends = numbers(value, "linear", 4, 4);
        paint.kind = Paint::Kind::Linear;
        paint.from = map.apply({ends[0], ends[1]});
        paint.to = map.apply({ends[2], ends[3]});
    } else if (value.contains("radial")) {
        const auto circle = numbers(value, "radial", 3, 3);
        if (circle[2] <= 0) fault(field + ".radial", "needs a radius above 0");
        paint.kind = Paint::Kind::Radial;
        paint.from = map.apply({circle[0], circle[1]});
        // A radial gradient stays a circle under an uneven layer scale: only its centre follows
        // the full map, its radius grows by the mean scale.
        paint.radius = circle[2] * map.meanScale();
    } else {
        fault(field, "gradient needs \"linear\": [x0, y0, x1, y1] or \"radial\": [cx, cy, r]");
    }
    return paint;
}

// Composes the steps in a fixed order, whatever the order of the keys in the JSON: move the origin
// to zero, scale, rotate, move back, then translate. With origin (10,10) and scale 2, the point
// (12,10) goes to (2,0), (4,0) and finally (14,10).
Affine parseTransform(const json& layer) {
    const auto found = layer.find("transform");
    if (found == layer.end()) return {};
    if (!found->is_object()) fault("transform", "must be an object");
    const json& t = *found;
    Vec origin{};
    if (t.contains("origin")) {
        const auto o = numbers(t, "origin", 2, 2);
        origin = {o[0], o[1]};
    }
    Affine m = Affine::translate(-origin.x, -origin.y);
    if (t.contains("scale")) {
        if (t["scale"].is_number()) {
            const double s = t["scale"].get<double>();
            m = Affine::scale(s, s).after(m);
        } else {
            const auto s = numbers(t, "scale", 2, 2);
            m = Affine::scale(s[0], s[1]).after(m);
        }
    }
    if (t.contains("rotate")) m = Affine::rotate(number(t, "rotate")).after(m);
    m = Affine::translate(origin.x, origin.y).after(m);
    // Translation comes last, so its distances are neither scaled nor rotated by this layer's own
    // transform; the parent's map still applies to them.
    if (t.contains("translate")) {
        const auto d = numbers(t, "translate", 2, 2);
        m = Affine::translate(d[0], d[1]).after(m);
    }
    return m;
}

// "M x y L x y Q cx cy x y C c1x c1y c2x c2y x y Z", absolute coordinates, commas allowed.
void parsePathText(const std::string& text, OutlineBuilder& builder) {
    // Letters are set apart by spaces and commas become spaces, so "M10,20L30,40" can be read as
    // plain tokens. This also splits the e from a number such as 1e2, so coordinates cannot use
    // exponent notation.
    std::string spaced;
    for (char ch : text) {
        if (std::isalpha(static_cast<unsigned char>(ch))) {
            spaced += ' ';
            spaced += ch;
            spaced += ' ';
        } else {
            spaced += ch == ',' ? ' ' : ch;
        }
    }
    std::istringstream in(spaced);
    std::string token;
    char command = 0;
    // Reads the coordinates of one command and faults if the text ends or a letter comes too
    // early, so the cases below can index the result without checking its size.
    auto read = [&](int count) {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            double v;
            if (!(in >> v)) fault("path", std::string("command ") + command + " lacks coordinates");
            values.push_back(v);
        }
        return values;
    };
    // Skipping white space first means trailing blanks end the loop, rather than being taken for
    // another command that lacks coordinates.
    while (in >> std::ws && !in.eof()) {
        const int next = in.peek();
        // A letter starts a new command; a number repeats the one before it. "L 1 2 3 4" is thus
        // two lines. Numbers right after Z reach the default case and are an error, because Z
        // takes none.
        if (std::isalpha(next)) {
            in >> command;
            if (command == 'Z' || command == 'z') {
                builder.close();
                continue;
            }
        } else if (command == 0) {
            fault("path", "must start with a command letter");
        }
        switch (command) {
            case 'M': {
                const auto v = read(2);
                builder.moveTo({v[0], v[1]});
                // Further pairs after a move are lines, as in SVG paths: "M 0 0 10 0 10 10" moves
                // once and draws two lines.
                command = 'L';
                break;
            }
            case 'L': {
                const auto v = read(2);
                builder.lineTo({v[0], v[1]});
                break;
            }
            case 'Q': {
                const auto v = read(4);
                builder.quadTo({v[0], v[1]}, {v[2], v[3]});
                break;
            }
            case 'C': {
                const auto v = read(6);
                builder.cubicTo({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
                break;
            }
            // Lower-case letters other than z end here too, since relative coordinates are not
            // supported.
            default:
                fault("path", std::string("has the unknown command '") + command + "' (M, L, Q, C, Z)");
        }
    }
}

// Builds the layer's outline already mapped to canvas pixels. The first shape key found in the
// order of these branches decides, and others on the same layer are ignored. `closed` receives the
// builder's flags for the contours, which drawLayer hands on to strokeOutline.
Outline layerOutline(const json& layer, const Affine& map, std::vector<bool>& closed) {
    OutlineBuilder builder(map);
    if (layer.contains("circle")) {
        const auto c = numbers(layer, "circle", 3, 3);
        builder.ellipse({c[0], c[1]}, c[2], c[2]);
    } else if (layer.contains("ellipse")) {
        const auto e = numbers(layer, "ellipse", 4, 4);
        builder.ellipse({e[0], e[1]}, e[2], e[3]);
    } else if (layer.contains("rect")) {
        const auto r = numbers(layer, "rect", 4, 4);
        builder.roundedRect(r[0], r[1], r[2], r[3], number(layer, "radius", 0.0));
    } else if (layer.contains("polygon")) {
        // Six numbers are three corners, the least that encloses an area; an odd count such as 7
        // would leave an x without its y.
        const auto p = numbers(layer, "polygon", 6);
        if (p.size() % 2) fault("polygon", "needs x, y pairs");
        std::vector<Vec> points;
        for (std::size_t i = 0; i + 1 < p.size(); i += 2) points.push_back({p[i], p[i + 1]});
        builder.polygon(points);
    } else if (layer.contains("star") || layer.contains("regular")) {
        const bool star = layer.contains("star");
        const auto s = numbers(layer, star ? "star" : "regular", star ? 4 : 3, star ? 4 : 3);
        // A fraction is cut off, so 5.9 points make a five-pointed star. The range check in
        // number() keeps the value within what an int can hold before the cast.
        const int corners = static_cast<int>(number(layer, star ? "points" : "sides", star ? 5.0 : 6.0));
        if (corners < 3 || corners > 64) fault(star ? "points" : "sides", "must be from 3 to 64");
        const double rotation = number(layer, "rotation", 0.0) * std::numbers::pi / 180;
        std::vector<Vec> points;
        // A star alternates outer and inner corners, so it takes two steps per point: five points
        // give ten steps of 36 degrees, even ones at the radius s[2] and odd ones at s[3].
        const int steps = star ? corners * 2 : corners;
        for (int i = 0; i < steps; ++i) {
            const double radius = star && (i % 2) ? s[3] : s[2];
            // Subtracting a quarter turn puts the first corner straight above the centre, towards
            // smaller y, so a shape without "rotation" stands upright.
            const double angle = rotation - std::numbers::pi / 2 + 2 * std::numbers::pi * i / steps;
            points.push_back({s[0] + radius * std::cos(angle), s[1] + radius * std::sin(angle)});
        }
        builder.polygon(points);
    } else if (layer.contains("path")) {
        if (!layer["path"].is_string()) fault("path", "must be a text of path commands");
        parsePathText(layer["path"].get<std::string>(), builder);
    } else {
        fault("shape", "is missing: a layer needs circle, ellipse, rect, polygon, star, regular, path or use");
    }
    Outline outline = builder.take();
    closed = builder.closedContours();
    if (outline.empty()) fault("shape", "encloses nothing");
    return outline;
}

// Shared by all layers of one picture, including those of its base pictures and of nested defs. A
// layer may therefore clip to a layer that came from a base or a def. drawPicture makes a new one
// for each picture, so nothing carries over between pictures.
struct DrawContext {
    const ArtSet& art;
    Canvas& canvas;
    std::shared_ptr<CoverageMask> clipMask;  // the last unclipped layer's coverage
    // How many "use" layers are currently open; it bounds recursion and shapes the error text in
    // drawLayers.
    int depth = 0;
};

enum class Blend { Normal, Add };

// Blends the paint into the canvas wherever the mask has coverage. The masks are made with the
// canvas's size, so the same x and y address all of them. Normal is source-over for premultiplied
// colours: opaque red at coverage 0.5 over opaque blue keeps 0.5 of the blue and gives (0.5, 0,
// 0.5, 1).
void composite(Canvas& canvas, const CoverageMask& mask, const Paint& paint, float opacity, Blend blend,
               const CoverageMask* clip) {
    const auto box = mask.bounds();
    // The box's right and lower ends are exclusive. Only this part of the canvas is visited, so a
    // mask's bounds must enclose everything that is meant to show.
    for (int y = box[1]; y < box[3]; ++y) {
        for (int x = box[0]; x < box[2]; ++x) {
            float coverage = mask.at(x, y) * opacity;
            if (clip) coverage *= clip->at(x, y);
            if (coverage <= 0) continue;
            // Paint is sampled at the pixel's centre, hence the half.
            const Color src = paint.at(x + 0.5, y + 0.5);
            Color& dst = canvas.at(x, y);
            if (blend == Blend::Add) {
                // Adding can exceed full brightness, so each channel is capped at 1. Alpha grows
                // as well, which lets added light show on parts of the canvas that are still
                // transparent.
                dst.r = std::min(1.0f, dst.r + src.r * coverage);
                dst.g = std::min(1.0f, dst.g + src.g * coverage);
                dst.b = std::min(1.0f, dst.b + src.b * coverage);
                dst.a = std::min(1.0f, dst.a + src.a * coverage);
            } else {
                const float keep = 1 - src.a * coverage;
                dst.r = src.r * coverage + dst.r * keep;
                dst.g = src.g * coverage + dst.g * keep;
                dst.b = src.b * coverage + dst.b * keep;
                dst.a = src.a * coverage + dst.a * keep;
            }
        }
    }
}

// Declared ahead because the two functions call each other: drawLayers draws each layer, and a
// "use" layer draws a whole list.
void drawLayers(DrawContext& context, const json& layers, const ColorMap& colors, const Affine& map,
                const std::string& where);

// Draws one layer, from back to front: shadow, outer glow, fill, inner glow, stroke. A "use" layer
// instead draws the def's list under the combined map and returns early, so of its keys only
// "transform" and "colors" count; opacity, blend and clip are not read there.
void drawLayer(DrawContext& context, const json& layer, const ColorMap& colors, const Affine& parent) {
    if (!layer.is_object()) fault("layers", "entries must be objects");
    const Affine map = parent.after(parseTransform(layer));
    if (layer.contains("use")) {
        if (!layer["use"].is_string()) fault("use", "must name a def");
        const std::string name = layer["use"].get<std::string>();
        const auto def = context.art.defs.find(name);
        if (def == context.art.defs.end()) fault("use", "names the unknown def '" + name + "'");
        // Also stops a def that uses itself, directly or through others, which would otherwise
        // recurse without end. Depth is 0 for a picture's own layers, so nine levels of defs can
        // be open at once.
        if (context.depth > 8) fault("use", "nests defs too deeply");
        // The def sees the caller's colours plus the overrides. Working on a copy keeps the
        // overrides from reaching the caller's later layers.
        ColorMap inner = colors;
        if (layer.contains("colors")) {
            if (!layer["colors"].is_object()) fault("colors", "must map names to colours");
            for (const auto& [key, value] : layer["colors"].items()) {
                if (!value.is_string()) fault("colors." + key, "must be a colour");
                const std::string text = value.get<std::string>();
                // "$name" is resolved against the caller's map, not the one being built, so the
                // order of keys does not matter. With a red and b blue, {"a": "$b", "b": "$a"}
                // swaps them. An unknown name stays as text and faults in parseColor once a layer
                // of the def uses it.
                inner[key] = !text.empty() && text[0] == '$' && colors.count(text.substr(1)) ? colors.at(text.substr(1)) : text;
            }
        }
        ++context.depth;
        drawLayers(context, def->second, inner, map, "def '" + name + "'");
        --context.depth;
        return;
    }
    const float opacity = static_cast<float>(std::clamp(number(layer, "opacity", 1.0), 0.0, 1.0));
    Blend blend = Blend::Normal;
    if (layer.contains("blend")) {
        const json& b = layer["blend"];
        if (b == "add")
            blend = Blend::Add;
        else if (b != "normal")
            fault("blend", "must be \"normal\" or \"add\"");
    }
    const bool clipped = layer.value("clip", false);
    // The clip mask is empty until the first unclipped layer has been drawn, so the first shape
    // drawn in a picture cannot be clipped.
    if (clipped && !context.clipMask) fault("clip", "needs an earlier layer to clip to");
    const CoverageMask* clip = clipped ? context.clipMask.get() : nullptr;
    // Stroke widths, blurs and offsets are given in the layer's units; this one factor turns them
    // into pixels. In an untransformed layer it comes from the picture's scale alone, so effects
    // grow with the resolution.
    const double pixelScale = map.meanScale();
    std::vector<bool> closed;
    const Outline outline = layerOutline(layer, map, closed);
    // Held by a shared pointer because an unclipped layer hands its mask to the context at the
    // end, where it outlives this call.
    auto mask = std::make_shared<CoverageMask>(context.canvas.width(), context.canvas.height());
    mask->fill(outline);
    // Glows and shadows follow what the layer paints: its area, or its line when it only strokes.
    Outline strokeLine;
    double strokeWidth = 0;
    if (layer.contains("stroke")) {
        const json& stroke = layer["stroke"];
        if (!stroke.is_object()) fault("stroke", "must be an object with width and fill");
        strokeWidth = number(stroke, "width");
        if (strokeWidth <= 0) fault("stroke.width", "must be above 0");
        if (!stroke.contains("fill")) fault("stroke.fill", "is missing");
        // The stroke is built from the outline that is already mapped, with its width multiplied
        // by the mean scale, so an uneven layer scale does not enter the width separately for each
        // axis.
        strokeLine = strokeOutline(outline, strokeWidth * pixelScale, closed);
    }
    // Effects follow the filled area unless the layer only strokes. With neither fill nor stroke,
    // as for a layer that is just a shadow, strokeLine is empty and the area is used again.
    const Outline& painted = layer.contains("fill") || strokeLine.empty() ? outline : strokeLine;

    // Makes the blurred coverage for a shadow or an outer glow. The offset is scaled but not
    // rotated, so shadows of rotated layers still fall in the same direction: an offset of (0, 2)
    // at a scale of 2 moves the shape down by 4 pixels.
    auto effectMask = [&](double blurPoints, Vec offset) {
        CoverageMask shifted(mask->width(), mask->height());
        // With no offset and the area as source, the finished mask can be copied instead of
        // rasterised again. Comparing addresses works because `painted` is a reference to one of
        // the two outlines.
        if (offset.x == 0 && offset.y == 0 && &painted == &outline) {
            shifted = *mask;
        } else {
            Outline moved = painted;
            for (Contour& c : moved)
                for (Vec& p : c) p = {p.x + offset.x * pixelScale, p.y + offset.y * pixelScale};
            shifted.fill(moved);
        }
        blur(shifted, blurPoints * pixelScale);
        return shifted;
    };
    if (layer.contains("shadow")) {
        const json& shadow = layer["shadow"];
        if (!shadow.is_object()) fault("shadow", "must be an object");
        std::vector<double> offset{0, 2};
        if (shadow.contains("offset")) offset = numbers(shadow, "offset", 2, 2);
        // Shadows have defaults for offset, blur and colour, so an empty object is enough to get
        // one. They are blended normally even when the layer itself uses "add", because adding
        // could not darken what lies beneath.
        const CoverageMask shade = effectMask(number(shadow, "blur", 2.0), {offset[0], offset[1]});
        Paint paint;
        paint.solid = parseColor(shadow.value("color", std::string("#00000099")), colors, "shadow.color");
        composite(context.canvas, shade, paint, opacity, Blend::Normal, clip);
    }
    const json* glow = layer.contains("glow") ? &layer["glow"] : nullptr;
    if (glow && !glow->is_object()) fault("glow", "must be an object");
    // "inner" decides the glow's place as well as its shape: an outer glow goes under the fill, an
    // inner one over it.
    const bool innerGlow = glow && glow->value("inner", false);
    if (glow && !innerGlow) {
        CoverageMask halo = effectMask(number(*glow, "blur"), {});
        const float strength = static_cast<float>(number(*glow, "strength", 1.0));
        // Strength thickens the blurred edge: at 2, coverage 0.3 becomes 0.6 and 0.7 is capped at
        // 1. Coverage above 1 would make the factor for the old colour negative in composite().
        for (float& v : halo.values()) v = std::min(1.0f, v * strength);
        Paint paint;
        paint.solid = parseColor(glow->value("color", std::string("#ffffff")), colors, "glow.color");
        composite(context.canvas, halo, paint, opacity, Blend::Normal, clip);
    }
    if (layer.contains("fill")) {
        composite(context.canvas, *mask, parsePaint(layer["fill"], colors, map, "fill"), opacity, blend, clip);
    }
    if (innerGlow) {
        // The blurred outside of the shape, kept inside it: light that creeps in from the edge.
        CoverageMask inside(mask->width(), mask->height());
        auto box = mask->bounds();
        inside.setBounds(box);
        const double sigma = number(*glow, "blur") * pixelScale;
        // The blur needs the empty surroundings as its source of light, so the box grows by three
        // sigmas, beyond which a Gaussian is close to nothing, and 2 pixels more. Blur 3 at scale
        // 2 gives sigma 6 and a margin of 20. The box is then cut to the mask so that indices stay
        // valid.
        const int grow = static_cast<int>(std::ceil(3 * sigma)) + 2;
        box = {std::max(0, box[0] - grow), std::max(0, box[1] - grow), std::min(mask->width(), box[2] + grow),
               std::min(mask->height(), box[3] + grow)};
        inside.setBounds(box);
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x) inside.at(x, y) = 1 - mask->at(x, y);
        blur(inside, sigma);
        const float strength = static_cast<float>(number(*glow, "strength", 1.0));
        // Multiplying by the shape's own mask removes the light outside it and keeps the soft
        // edge.
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x) inside.at(x, y) = std::min(1.0f, inside.at(x, y) * strength) * mask->at(x, y);
        // Only the shape itself can still have coverage, so composite() is given the smaller box
        // again instead of the grown one.
        inside.setBounds(mask->bounds());
        Paint paint;
        paint.solid = parseColor(glow->value("color", std::string("#ffffff")), colors, "glow.color");
        composite(context.canvas, inside, paint, opacity, blend, clip);
    }
    // The stroke comes last, so it covers the inner half of its own line where fill and inner glow
    // have already painted.
    if (!strokeLine.empty()) {
        CoverageMask line(mask->width(), mask->height());
        line.fill(strokeLine);
        composite(context.canvas, line, parsePaint(layer["stroke"]["fill"], colors, map, "stroke.fill"), opacity, blend, clip);
    }
    if (!layer.contains("fill") && !layer.contains("stroke") && !glow && !layer.contains("shadow"))
        fault("fill", "is missing: a layer needs fill, stroke, glow or shadow");
    // Clipped layers leave the mask alone, so several in a row all clip to the same earlier shape.
    // What is kept is the shape's area, even if the layer painted only a line or a shadow.
    if (!clipped) context.clipMask = std::move(mask);
}

void drawLayers(DrawContext& context, const json& layers, const ColorMap& colors, const Affine& map,
                const std::string& where) {
    // Tested outside the try, so this fault takes the position of the layer that used the def, not
    // of a layer within the list.
    if (!layers.is_array()) fault("layers", "must be an array");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Every level of nesting catches and rethrows with its own position in front, counted from
        // 1, so the message leads from the outermost layer to the faulty one.
        try {
            drawLayer(context, layers[i], colors, map);
        } catch (const DescriptionError& e) {
            if (context.depth > 0) throw DescriptionError(where + " layer " + std::to_string(i + 1) + ": " + e.what());
            throw DescriptionError("layer " + std::to_string(i + 1) + ": " + e.what());
        }
    }
}

// Returns the first match, which is the only one because readArt refuses duplicate names. The
// pointer refers into art.pictures and holds only as long as that vector is not changed.
const json* findPicture(const ArtSet& art, const std::string& name) {
    for (const json& picture : art.pictures)
        if (picture.value("name", std::string()) == name) return &picture;
    return nullptr;
}

// Paints the base picture's layers first and the description's own on top, in the same
// coordinates. Only the layers of a base are taken; its size, filter, grid and trim have no effect
// here. A picture with a base and no layers shows the base's layers alone.
void drawPictureLayers(DrawContext& context, const json& description, const Affine& map, int depth) {
    if (description.contains("base")) {
        if (!description["base"].is_string()) fault("base", "must name a picture");
        const std::string baseName = description["base"].get<std::string>();
        const json* base = findPicture(context.art, baseName);
        if (!base) fault("base", "names the unknown picture '" + baseName + "'");
        // Ends chains that lead back to a picture already being drawn, which would otherwise
        // recurse without end.
        if (depth > 8) fault("base", "chains pictures too deeply");
        drawPictureLayers(context, *base, map, depth + 1);
    }
    // Pictures start with an empty colour map, so "$name" works only inside a def whose "use"
    // layer gave that name.
    if (description.contains("layers")) drawLayers(context, description["layers"], {}, map, "");
}

// Runs on the finished canvas, after all layers, and so treats the picture as a whole. An empty
// name means no filter; an unknown one is an error rather than being ignored.
void applyFilter(Canvas& canvas, const std::string& filter) {
    if (filter.empty()) return;
    if (filter != "drained") fault("filter", "must be \"drained\"");
    // A drained gem: its colour gone to a cool, darker grey.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            Color& c = canvas.at(x, y);
            // Weighted brightness, darkened to 80 percent. The channels are premultiplied, so
            // transparent pixels stay dark in proportion. Opaque white gives a grey of 0.8 and the
            // result (0.76, 0.784, 0.864, 1); the cap on blue keeps it from exceeding alpha.
            const float grey = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * 0.8f;
            c = {grey * 0.95f, grey * 0.98f, std::min(c.a, grey * 1.08f), c.a};
        }
}


}  // namespace

bool readJsonFile(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // The false turns parser exceptions off; a syntax error then yields a "discarded" value,
    // tested next.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        error = path + " is not valid JSON";
        return false;
    }
    return true;
}

// Names become file names (single pictures, atlas pages): no folders, no hidden files.
bool safeFileName(const std::string& name) {
    // Characters are compared as unsigned, so the bytes of UTF-8 letters count as 0x80 and above
    // and pass; as signed values they would be negative and look like control characters.
    return !name.empty() && name.size() <= 200 && name.front() != '.' &&
           name.find_first_of("/\\:*?\"<>|") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

// Merges all art files into one set. Picture names must be unique across the files, since base
// references and output files go by name. Defs are shared as well, but there a later file's def
// replaces an earlier one of the same name. On failure `art` may be partly filled.
bool readArt(const std::vector<std::string>& paths, ArtSet& art, std::string& error) {
    std::set<std::string> names;
    for (const std::string& path : paths) {
        json file;
        if (!readJsonFile(path, file, error)) return false;
        const std::string stem = std::filesystem::path(path).stem().string();
        if (!file.is_object() || !file.contains("pictures") || !file["pictures"].is_array()) {
            error = path + ": needs an object with \"pictures\": [...]";
            return false;
        }
        const json atlas = file.value("atlas", json());
        if (!atlas.is_null() && !atlas.is_string()) {
            error = path + ": \"atlas\" must be a name";
            return false;
        }
        if (atlas.is_string() && !atlas.get<std::string>().empty() && !safeFileName(atlas.get<std::string>())) {
            error = path + ": the atlas name '" + atlas.get<std::string>() + "' cannot name a file";
            return false;
        }
        if (file.contains("defs")) {
            if (!file["defs"].is_object()) {
                error = path + ": \"defs\" must map names to layer lists";
                return false;
            }
            for (const auto& [name, layers] : file["defs"].items()) art.defs[name] = layers;
        }
        // Taken by copy, because the keys "atlas" and "source" are set on it before it is moved
        // into the set.
        for (json picture : file["pictures"]) {
            if (!picture.is_object() || !picture.contains("name") || !picture["name"].is_string()) {
                error = path + ": every picture needs a \"name\"";
                return false;
            }
            const std::string name = picture["name"].get<std::string>();
            if (!safeFileName(name)) {
                error = path + ": picture '" + name + "' has a name that cannot name a file";
                return false;
            }
            if (picture.contains("atlas") && (!picture["atlas"].is_string() ||
                                              (!picture["atlas"].get<std::string>().empty() &&
                                               !safeFileName(picture["atlas"].get<std::string>())))) {
                error = path + ": picture '" + name + "' names an atlas that cannot name a file";
                return false;
            }
            if (!names.insert(name).second) {
                error = path + ": picture '" + name + "' is described twice";
                return false;
            }
            // A picture's own "atlas" overrides the file's. An empty name, given or defaulted,
            // means that the picture is written as a single PNG, so a picture can opt out of its
            // file's atlas with "".
            if (!picture.contains("atlas")) picture["atlas"] = atlas.is_string() ? atlas : json("");
            // The file's stem groups the pictures into preview sheets in bake; it replaces any
            // "source" key in the description.
            picture["source"] = stem;
            art.pictures.push_back(std::move(picture));
        }
    }
    return true;
}

// Draws one picture at `scale` pixels per point into straight RGBA bytes. It returns false with a
// message naming the picture, and `out` may then be partly filled.
bool drawPicture(const ArtSet& art, const json& description, double scale, Picture& out, std::string& error) {
    const std::string name = description.value("name", std::string("?"));
    try {
        const auto size = numbers(description, "size", 2, 2);
        if (size[0] <= 0 || size[1] <= 0 || size[0] > 4096 || size[1] > 4096) fault("size", "must be from 1 to 4096 points");
        out = Picture{};
        out.name = name;
        out.atlas = description.value("atlas", std::string());
        // A partial pixel gets a whole one: 12.25 points at scale 1 become 13 pixels. The small
        // subtraction keeps rounding noise from adding a pixel when the product lands just above a
        // whole number.
        out.width = static_cast<int>(std::ceil(size[0] * scale - 1e-9));
        out.height = static_cast<int>(std::ceil(size[1] * scale - 1e-9));
        if (description.contains("grid")) {
            const auto g = numbers(description, "grid", 4, 4);
            if (g[0] < 0 || g[1] < 0 || g[2] <= 0 || g[3] <= 0 || g[0] + g[2] > size[0] || g[1] + g[3] > size[1])
                fault("grid", "must lie inside the picture");
            // Kept in points, unlike width and height, so the same values apply at both
            // resolutions.
            out.grid = std::array<double, 4>{g[0], g[1], g[2], g[3]};
        }
        // Sliced pictures keep their full size so that the grid stays where it was drawn.
        out.trim = description.value("trim", !out.grid.has_value());
        Canvas canvas(out.width, out.height);
        DrawContext context{art, canvas, nullptr, 0};
        // The scale is the root of every layer's map, so shapes are rasterised at the target
        // resolution instead of being drawn once and resized.
        drawPictureLayers(context, description, Affine::scale(scale, scale), 0);
        applyFilter(canvas, description.value("filter", std::string()));
        out.pixels = canvas.toStraightRgba();
        return true;
    } catch (const DescriptionError& e) {
        error = "picture '" + name + "', " + e.what();
    } catch (const json::exception& e) {
        // Raised by the JSON library when a value has the wrong type for a lookup, such as text
        // for "clip". drawLayers does not catch these, so this message names no layer.
        error = "picture '" + name + "': " + e.what();
    }
    return false;
}

namespace {
// A box within a picture, in its pixels.
struct Trimmed {
    int x = 0, y = 0, width = 1, height = 1;
};

// Finds the smallest box around all pixels that are not fully transparent, or the whole picture if
// it must not be trimmed. Content in columns 3 to 7 gives x 3 and width 5.
Trimmed trimBox(const Picture& picture) {
    if (!picture.trim) return {0, 0, picture.width, picture.height};
    int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    // A fully transparent picture still gets one pixel, so that it has an entry in the atlas and
    // can be found by name.
    if (x1 < 0) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Shelf placement into one page of the given size; false when something does not fit.
bool shelve(const std::vector<std::size_t>& order, const std::vector<Trimmed>& boxes, int pageWidth, int pageHeight,
            int padding, std::vector<std::pair<int, int>>& positions, std::vector<std::size_t>& placed, bool partial) {
    // x and y are where the next box goes, and shelfHeight is the tallest box on the current
    // shelf. pack() passes the boxes tallest first, so the first one on a shelf sets its height
    // and little space is lost above the later ones.
    int x = 0, y = 0, shelfHeight = 0;
    for (std::size_t index : order) {
        // Padding is counted on both sides of each box, so two neighbours end up twice the padding
        // apart.
        const int w = boxes[index].width + 2 * padding, h = boxes[index].height + 2 * padding;
        if (w > pageWidth || h > pageHeight) {
            // When filling a page partially, a box that does not fit is passed over, and smaller
            // ones later in the order may still find room.
            if (partial) continue;
            return false;
        }
        // With a page 64 wide, padding 2 and boxes 20 wide, each takes 24: two fit, and the third
        // would reach 72, so it opens a new shelf.
        if (x + w > pageWidth) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        if (y + h > pageHeight) {
            if (partial) continue;
            return false;
        }
        // Stores where the content starts, inside the padding. A failed attempt may leave values
        // here as well, so only indices listed in `placed` have a meaningful position.
        positions[index] = {x + padding, y + padding};
        placed.push_back(index);
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    return true;
}
}  // namespace

// Trims the pictures, spreads them over as many pages as needed and copies their pixels. A picture
// that fits no page gets no placement, so the caller must compare the number of placements with
// the number of pictures.
PackedAtlas pack(const std::vector<Picture>& pictures, int maxPageSize, int padding) {
    PackedAtlas atlas;
    std::vector<Trimmed> boxes;
    for (const Picture& picture : pictures) boxes.push_back(trimBox(picture));
    std::vector<std::size_t> remaining(pictures.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
    // Tallest first suits the shelves. The final comparison by name makes the order, and with it
    // the pages, the same on each run for the same pictures, which std::sort alone does not
    // promise for equal sizes.
    std::sort(remaining.begin(), remaining.end(), [&](std::size_t a, std::size_t b) {
        if (boxes[a].height != boxes[b].height) return boxes[a].height > boxes[b].height;
        if (boxes[a].width != boxes[b].width) return boxes[a].width > boxes[b].width;
        return pictures[a].name < pictures[b].name;
    });
    std::vector<std::pair<int, int>> positions(pictures.size());
    // -1 marks a picture not placed yet; it decides both what is left for the next page and what
    // is skipped when pixels are copied.
    std::vector<int> pageOf(pictures.size(), -1);
    while (!remaining.empty()) {
        // The smallest page (by area, then squarer) that takes everything left; else a full page.
        std::vector<std::pair<int, int>> sizes;
        // Sides double from 64 and neither may be more than twice the other. A maximum of 128
        // gives 64x64, 64x128, 128x64 and 128x128.
        for (int w = 64; w <= maxPageSize; w *= 2)
            for (int h = 64; h <= maxPageSize; h *= 2)
                if (h <= w * 2 && w <= h * 2) sizes.emplace_back(w, h);
        std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
            const long long areaA = 1LL * a.first * a.second, areaB = 1LL * b.first * b.second;
            if (areaA != areaB) return areaA < areaB;
            // With these sizes a tie is between a wide page and its tall twin, and the wide one is
            // tried first: 128x64 before 64x128.
            return a.first > b.first;
        });
        std::vector<std::size_t> placed;
        std::pair<int, int> chosen{maxPageSize, maxPageSize};
        bool all = false;
        for (const auto& size : sizes) {
            placed.clear();
            if (shelve(remaining, boxes, size.first, size.second, padding, positions, placed, false)) {
                chosen = size;
                all = true;
                break;
            }
        }
        if (!all) {
            placed.clear();
            // The return value says nothing in partial mode, where it is true even if boxes were
            // passed over; `placed` tells what went in.
            shelve(remaining, boxes, maxPageSize, maxPageSize, padding, positions, placed, true);
            // Without this exit the loop would never end, as nothing would leave `remaining`.
            // Otherwise each round places at least one picture.
            if (placed.empty()) break;  // a picture larger than any page; the caller checks
        }
        const int page = static_cast<int>(atlas.pageSizes.size());
        atlas.pageSizes.push_back(chosen);
        for (std::size_t index : placed) pageOf[index] = page;
        std::vector<std::size_t> rest;
        for (std::size_t index : remaining)
            if (pageOf[index] < 0) rest.push_back(index);
        remaining = std::move(rest);
    }
    // Pages start as all zeros, so the gaps between pictures are fully transparent.
    for (const auto& [w, h] : atlas.pageSizes) atlas.pages.emplace_back(static_cast<std::size_t>(w) * h * 4, 0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pageOf[i] < 0) continue;
        const Picture& picture = pictures[i];
        const Trimmed& box = boxes[i];
        Placement placement;
        placement.name = picture.name;
        placement.page = pageOf[i];
        placement.x = positions[i].first, placement.y = positions[i].second;
        placement.width = box.width, placement.height = box.height;
        placement.trimmed = box.x != 0 || box.y != 0 || box.width != picture.width || box.height != picture.height;
        // The frame describes the untrimmed picture relative to the stored box, hence the minus. A
        // 20x20 picture whose content starts at (3,4) gets frameX -3, frameY -4 and a frame of
        // 20x20, so it can be shown in its original place.
        placement.frameX = -box.x, placement.frameY = -box.y;
        placement.frameWidth = picture.width, placement.frameHeight = picture.height;
        std::vector<std::uint8_t>& page = atlas.pages[static_cast<std::size_t>(placement.page)];
        const int pageWidth = atlas.pageSizes[static_cast<std::size_t>(placement.page)].first;
        const int pageHeight = atlas.pageSizes[static_cast<std::size_t>(placement.page)].second;
        // Coordinates outside the box are pulled to its nearest edge, which is what fills the
        // extruded ring: x = -1 reads column 0, and x = width reads the last column.
        auto source = [&](int x, int y) {
            x = std::clamp(x, 0, box.width - 1), y = std::clamp(y, 0, box.height - 1);
            const int sx = box.x + x, sy = box.y + y;
            if (sx >= picture.width || sy >= picture.height) return static_cast<const std::uint8_t*>(nullptr);
            return &picture.pixels[(static_cast<std::size_t>(sy) * picture.width + sx) * 4];
        };
        // One ring of extruded edge pixels keeps filtering at the region's border from reaching
        // its neighbours' colours.
        const int extrude = std::min(1, padding);
        for (int y = -extrude; y < box.height + extrude; ++y)
            for (int x = -extrude; x < box.width + extrude; ++x) {
                const int px = placement.x + x, py = placement.y + y;
                if (px < 0 || py < 0 || px >= pageWidth || py >= pageHeight) continue;
                if (const std::uint8_t* p = source(x, y))
                    std::copy(p, p + 4, &page[(static_cast<std::size_t>(py) * pageWidth + px) * 4]);
            }
        atlas.placements.push_back(placement);
    }
    // Ordered by name, so the XML does not depend on the order in which the pictures were
    // described.
    std::sort(atlas.placements.begin(), atlas.placements.end(),
              [](const Placement& a, const Placement& b) { return a.name < b.name; });
    return atlas;
}

namespace {
// Covers what would end or break a double-quoted attribute or start a tag. An apostrophe may stand
// as it is, because atlasXml writes its attributes in double quotes.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}
}  // namespace

// Describes a single page; placements on other pages are passed over. The frame attributes are
// written only for trimmed pictures, as for the others they would just repeat the size.
std::string atlasXml(const PackedAtlas& atlas, int page, const std::string& imageName) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << escapeXml(imageName) << "\">\n";
    for (const Placement& p : atlas.placements) {
        if (p.page != page) continue;
        xml << "  <SubTexture name=\"" << escapeXml(p.name) << "\" x=\"" << p.x << "\" y=\"" << p.y << "\" width=\""
            << p.width << "\" height=\"" << p.height << "\"";
        if (p.trimmed)
            xml << " frameX=\"" << p.frameX << "\" frameY=\"" << p.frameY << "\" frameWidth=\"" << p.frameWidth
                << "\" frameHeight=\"" << p.frameHeight << "\"";
        xml << "/>\n";
    }
    xml << "</TextureAtlas>\n";
    return xml.str();
}

// Turns the hand-written scene list into file paths for one resolution and checks each atlas,
// picture, font and sound name against what was baked or listed, so a misspelt name fails the
// bake. Layouts are checked the other way round: each one must be claimed by a scene.
bool buildAssetList(const json& source, const std::map<std::string, int>& atlasPages,
                    const std::vector<std::string>& singlePictures, const json& fonts, const json& sounds,
                    const std::string& resolution, json& list, std::string& error,
                    const std::vector<std::string>& layouts) {
    if (!source.is_object() || !source.contains("scenes") || !source["scenes"].is_array()) {
        error = "asset list source: needs \"scenes\": [...]";
        return false;
    }
    std::set<std::string> fontIds, soundNames;
    const json fontEntries = fonts.value("fonts", json::array());
    // Faces baked at further sizes for small text, "<id>@<size>" (the font list's "extraSizes").
    std::map<std::string, std::vector<std::string>> extraFaces;
    for (const json& font : fontEntries) {
        const std::string id = font.value("id", std::string());
        fontIds.insert(id);
        for (const json& size : font.value("extraSizes", json::array())) {
            if (!size.is_number_integer()) throw DescriptionError("the font list: " + id + "'s extraSizes must be whole numbers");
            // A font "body" with the extra size 14 gives the face "body@14", which is listed
            // further down as its own .png and .fnt pair next to the font itself.
            extraFaces[id].push_back(id + "@" + std::to_string(size.get<int>()));
        }
    }
    for (const char* section : {"effects", "music", "lines"}) {
        // Copied into a named variable so that the object outlives the loop over items(), which
        // only refers to it.
        const json entries = sounds.value(section, json::object());
        for (const auto& [name, recipe] : entries.items()) soundNames.insert(name);
    }
    const std::set<std::string> pictures(singlePictures.begin(), singlePictures.end());
    // Starts with all layouts and loses those that a scene's folder matches; whatever remains at
    // the end is an error.
    std::set<std::string> unlistedLayouts(layouts.begin(), layouts.end());
    list = json{{"scenes", json::array()}};
    for (const json& scene : source["scenes"]) {
        const std::string sceneName = scene.value("sceneName", std::string());
        if (sceneName.empty()) {
            error = "asset list source: a scene lacks \"sceneName\"";
            return false;
        }
        const std::string where = "asset list source, scene '" + sceneName + "'";
        // Reads one list of names from the scene. An absent field counts as an empty list, so a
        // scene gives only the fields it needs.
        auto names = [&](const char* field) {
            std::vector<std::string> out;
            const json value = scene.value(field, json::array());
            if (!value.is_array()) throw DescriptionError(where + ": \"" + field + "\" must be an array");
            for (const json& entry : value) {
                if (!entry.is_string()) throw DescriptionError(where + ": \"" + field + "\" must hold names");
                out.push_back(entry.get<std::string>());
            }
            return out;
        };
        try {
            json assets = json::array(), optional = json::array();
            for (const std::string& atlas : names("atlases")) {
                const auto found = atlasPages.find(atlas);
                if (found == atlasPages.end()) throw DescriptionError(where + ": no atlas '" + atlas + "' is drawn");
                for (int page = 0; page < found->second; ++page) {
                    // Must match the file names that bake writes. An atlas "ui" with two pages at
                    // hd gives art/hd/ui0-hd and art/hd/ui1-hd, each as .png and .xml.
                    const std::string base = "art/" + resolution + "/" + atlas + std::to_string(page) + "-" + resolution;
                    assets.push_back(base + ".png");
                    assets.push_back(base + ".xml");
                }
            }
            for (const std::string& picture : names("pictures")) {
                if (!pictures.count(picture)) throw DescriptionError(where + ": no single picture '" + picture + "' is drawn");
                assets.push_back("art/" + resolution + "/" + picture + ".png");
            }
            for (const std::string& font : names("fonts")) {
                if (!fontIds.count(font)) throw DescriptionError(where + ": the font '" + font + "' is not in the font list");
                assets.push_back("fonts/" + font + ".png");
                assets.push_back("fonts/" + font + ".fnt");
                for (const std::string& face : extraFaces[font]) {
                    assets.push_back("fonts/" + face + ".png");
                    assets.push_back("fonts/" + face + ".fnt");
                }
            }
            // The slash is added before the prefix test so that the folder "menu" does not also
            // take "menus/a.json". Subfolders are included, and several scenes may list the same
            // folder, since erasing a layout twice does no harm.
            for (const std::string& folder : names("layoutFolders"))
                for (const std::string& layout : layouts)
                    if (layout.rfind(folder + "/", 0) == 0) {
                        assets.push_back(layout);
                        unlistedLayouts.erase(layout);
                    }
            // Required and optional sounds go through the same check; they differ only in the
            // array that receives the path.
            auto soundPaths = [&](const char* field, json& into) {
                for (const std::string& sound : names(field)) {
                    if (!soundNames.count(sound))
                        throw DescriptionError(where + ": the sound '" + sound + "' is not in the sound list");
                    into.push_back("sounds/" + sound + ".wav");
                }
            };
            soundPaths("sounds", assets);
            soundPaths("optionalSounds", optional);
            json entry{{"sceneName", sceneName}, {"assets", assets}};
            // Left out when empty. bake may still add to this key later, as the JSON library
            // creates the array on the first push.
            if (!optional.empty()) entry["optional"] = optional;
            if (scene.contains("lazy")) entry["lazy"] = scene["lazy"];
            // A raw picture named by a single picture's name is that picture's file at this
            // resolution; any other entry is a path already and is kept as it is.
            if (scene.contains("raw")) {
                // Works on a copy, because the source is read again for the next resolution, where
                // the same names turn into other paths.
                json raw = scene["raw"];
                if (raw.is_array())
                    for (json& item : raw)
                        if (item.is_string() && pictures.count(item.get<std::string>()))
                            item = "art/" + resolution + "/" + item.get<std::string>() + ".png";
                entry["raw"] = raw;
            }
            list["scenes"].push_back(entry);
        } catch (const DescriptionError& e) {
            error = e.what();
            return false;
        }
    }
    if (!unlistedLayouts.empty()) {
        error = "asset list source: the layout '" + *unlistedLayouts.begin() + "' is in no scene's \"layoutFolders\"";
        return false;
    }
    return true;
}

namespace {
// The layouts under the folder, as sorted "/"-separated relative paths; each must parse.
bool findLayouts(const std::string& directory, std::vector<std::string>& layouts, std::string& error) {
    // An empty directory name means the option is not used, which is not an error.
    if (directory.empty()) return true;
    std::error_code ec;
    // The error-code forms are used so that an unreadable folder ends the loop with `ec` set
    // instead of throwing. The loop ends the same way on success, so `ec` has to be checked after
    // it.
    for (auto it = std::filesystem::recursive_directory_iterator(directory, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        json parsed;
        if (!readJsonFile(it->path().string(), parsed, error)) return false;
        if (!parsed.is_object()) {
            error = it->path().string() + ": a layout's root must be an object";
            return false;
        }
        // The path relative to the folder serves three purposes in bake: where to copy from, where
        // to write to, and the entry in the asset list. The generic form uses "/" on Windows too.
        layouts.push_back(std::filesystem::relative(it->path(), directory).generic_string());
    }
    if (ec) {
        error = "cannot read the layout folder " + directory + ": " + ec.message();
        return false;
    }
    // Directory iteration has no fixed order; sorting keeps the asset lists the same from run to
    // run.
    std::sort(layouts.begin(), layouts.end());
    return true;
}
}  // namespace

// Creates missing parent folders and replaces an existing file.
bool writeFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given, so copied layouts and generated text have the same
    // bytes on every platform.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Expects width * height * 4 bytes of RGBA, row by row from the top, which is how pictures, atlas
// pages and preview sheets are laid out.
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    std::filesystem::create_directories(path.parent_path());
    PixelBuffer buffer(width, height);
    buffer.rgba = rgba;
    std::string why;
    if (!PngFile::save(buffer, path.string(), &why)) {
        error = "cannot write " + path.string() + ": " + why;
        return false;
    }
    return true;
}

namespace {
// A review sheet: the pictures on a dark slate, in rows, with gaps.
void writePreview(const std::vector<const Picture*>& pictures, const std::filesystem::path& path, std::string& error) {
    const int gap = 12, maxWidth = 1600;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    std::vector<std::pair<int, int>> at;
    for (const Picture* p : pictures) {
        // The second condition keeps a picture wider than the sheet on the row it would start,
        // instead of leaving an empty row before it. The sheet then grows beyond maxWidth.
        if (x + p->width + gap > maxWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        at.emplace_back(x, y);
        x += p->width + gap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, p->height);
    }
    const int height = y + rowHeight + gap;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            std::uint8_t* d = &sheet[(static_cast<std::size_t>(py) * width + px) * 4];
            // Squares of 16 pixels in two shades make transparent parts of a picture visible.
            const bool check = ((px / 16) + (py / 16)) % 2;
            d[0] = check ? 46 : 38, d[1] = check ? 50 : 42, d[2] = check ? 62 : 54, d[3] = 255;
        }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = *pictures[i];
        for (int py = 0; py < p.height; ++py)
            for (int px = 0; px < p.width; ++px) {
                const std::uint8_t* s = &p.pixels[(static_cast<std::size_t>(py) * p.width + px) * 4];
                std::uint8_t* d = &sheet[(static_cast<std::size_t>(at[i].second + py) * width + at[i].first + px) * 4];
                const int a = s[3];
                // Straight-alpha blending in whole numbers; adding 127 rounds to the nearest value
                // instead of down. A value of 200 at alpha 128 over 38 gives (25600 + 4826 + 127)
                // / 255 = 119.
                for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            }
    }
    // The result is not returned; the caller learns of a failure from the error text.
    writePng(path, width, height, sheet, error);
}
// The asset folder's home of the board layouts, and the "layoutFolders" name that lists them.
const std::string LEVEL_FOLDER = "levels/";

// The board layouts of the folder (no subfolders), as "levels/<file>.xml", sorted; each is a level
// file the game's level parser reads, so only its name is checked here.
bool findLevels(const std::string& directory, std::vector<std::string>& layouts, std::string& error) {
    if (directory.empty()) return true;
    std::error_code ec;
    // Gathered separately so that sorting leaves the layouts already in the list in place, and so
    // that the test for an empty folder looks at level files alone.
    std::vector<std::string> levels;
    for (auto it = std::filesystem::directory_iterator(directory, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".xml") continue;
        const std::string name = it->path().filename().string();
        if (!safeFileName(name)) {
            error = it->path().string() + ": not a name a level file may have";
            return false;
        }
        levels.push_back(LEVEL_FOLDER + name);
    }
    if (ec) {
        error = directory + ": " + ec.message();
        return false;
    }
    // A level folder that was given but holds no level is taken as a wrong path, unlike a layout
    // folder, which may be empty.
    if (levels.empty()) {
        error = directory + ": no level file";
        return false;
    }
    std::sort(levels.begin(), levels.end());
    layouts.insert(layouts.end(), levels.begin(), levels.end());
    return true;
}

}  // namespace

// Runs the whole bake and stops at the first error, with the reason in report.error. `ok` becomes
// true only at the very end. Files written before an error stay on disk, and those recorded so far
// are in report.written.
BakeReport bake(const BakeOptions& options) {
    BakeReport report;
    ArtSet art;
    if (!readArt(options.artFiles, art, report.error)) return report;
    json listSource, fonts, sounds;
    if (!readJsonFile(options.assetListSource, listSource, report.error) ||
        !readJsonFile(options.fontList, fonts, report.error) || !readJsonFile(options.soundList, sounds, report.error))
        return report;
    if (!options.voiceList.empty()) {
        json voices;
        if (!readJsonFile(options.voiceList, voices, report.error)) return report;
        // Voice lines take the place of any "lines" in the sound list, so buildAssetList finds
        // them as one more section of sound names.
        sounds["lines"] = voices.value("lines", json::object());
    }
    const std::filesystem::path out(options.outputDirectory);
    std::vector<std::string> layouts;
    if (!findLayouts(options.layoutDirectory, layouts, report.error)) return report;
    if (!findLevels(options.levelDirectory, layouts, report.error)) return report;
    for (const std::string& layout : layouts) {
        // Both kinds share one list; the prefix added by findLevels tells which source folder a
        // file comes from and is cut off again to find it there.
        const bool level = layout.rfind(LEVEL_FOLDER, 0) == 0;
        const std::filesystem::path source = level
            ? std::filesystem::path(options.levelDirectory) / layout.substr(LEVEL_FOLDER.size())
            : std::filesystem::path(options.layoutDirectory) / layout;
        std::ifstream in(source, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        // A file that could not be opened has its fail bit set without being at its end, and this
        // test catches it.
        if (!in.good() && !in.eof()) {
            report.error = source.string() + ": cannot be read";
            return report;
        }
        if (!writeFile(out / layout, content.str(), report.error)) return report;
        report.written.push_back((out / layout).string());
    }
    std::vector<BakedAvatar> avatars;
    if (!options.heroRig.empty()) {
        HeroArt heroes;
        if (!readHeroArt(options.heroRig, options.heroFiles, heroes, report.error) ||
            !bakeAvatars(heroes, avatars, report.error))
            return report;
        for (const BakedAvatar& avatar : avatars) {
            if (!writeAvatar(avatar, out, report.written, report.error)) return report;
            // Pictures may show a hero: its figure joins the shared layer lists.
            for (const auto& [name, layers] : avatar.figureDefs) {
                // emplace leaves an existing entry untouched and reports it, so a figure that
                // clashes with a def from the art files is an error. This has to happen before the
                // drawing loop below, where the figures can be named by "use".
                if (!art.defs.emplace(name, layers).second) {
                    report.error = "hero '" + avatar.hero + "': the def '" + name + "' is defined twice";
                    return report;
                }
            }
        }
    }
    // One point is two pixels in hd and one in sd. Each round draws all pictures anew from their
    // descriptions and writes its own atlases, singles and asset list.
    for (const auto& [resolution, scale] : {std::pair<std::string, double>{"hd", 2.0}, {"sd", 1.0}}) {
        std::map<std::string, std::vector<Picture>> byAtlas;
        std::vector<Picture> singles;
        for (const json& description : art.pictures) {
            Picture picture;
            if (!drawPicture(art, description, scale, picture, report.error)) return report;
            if (picture.atlas.empty())
                singles.push_back(std::move(picture));
            else
                byAtlas[picture.atlas].push_back(std::move(picture));
        }
        std::map<std::string, int> atlasPages;
        // The limit doubles with the scale, so a page holds about the same content in both. The
        // padding of 2 stays in pixels: the largest trimmed side is 1024 - 4 = 1020 pixels in sd
        // and 2048 - 4 = 2044 in hd.
        const int maxPage = resolution == "hd" ? 2048 : 1024;
        for (const auto& [name, pictures] : byAtlas) {
            const PackedAtlas packed = pack(pictures, maxPage, 2);
            if (packed.placements.size() != pictures.size()) {
                report.error = "atlas '" + name + "': a picture is larger than a page";
                return report;
            }
            // Page counts can differ between the resolutions, so the asset list is built inside
            // this loop from the counts of the same round.
            atlasPages[name] = static_cast<int>(packed.pages.size());
            for (std::size_t page = 0; page < packed.pages.size(); ++page) {
                const std::string base = name + std::to_string(page) + "-" + resolution;
                const auto [w, h] = packed.pageSizes[page];
                const std::filesystem::path png = out / "art" / resolution / (base + ".png");
                const std::filesystem::path xml = out / "art" / resolution / (base + ".xml");
                if (!writePng(png, w, h, packed.pages[page], report.error) ||
                    !writeFile(xml, atlasXml(packed, static_cast<int>(page), base + ".png"), report.error))
                    return report;
                report.written.push_back(png.string());
                report.written.push_back(xml.string());
            }
        }
        std::vector<std::string> singleNames;
        for (const Picture& picture : singles) {
            const std::filesystem::path png = out / "art" / resolution / (picture.name + ".png");
            if (!writePng(png, picture.width, picture.height, picture.pixels, report.error)) return report;
            report.written.push_back(png.string());
            singleNames.push_back(picture.name);
        }
        json list;
        if (!buildAssetList(listSource, atlasPages, singleNames, fonts, sounds, resolution, list, report.error, layouts))
            return report;
        if (!avatars.empty()) {
            // Hero files are added after the list is built, because they come from the avatars and
            // not from the scene source; that source must still define the scene they belong to.
            auto scene = std::find_if(list["scenes"].begin(), list["scenes"].end(),
                                      [](const json& entry) { return entry["sceneName"] == "heroSpineScene"; });
            if (scene == list["scenes"].end()) {
                report.error = "asset list source: the heroes need the scene \"heroSpineScene\"";
                return report;
            }
            for (const BakedAvatar& avatar : avatars)
                // Optional: a battle loads only its two fighters' files, by asset id.
                for (const std::string& path : avatarAssetPaths(avatar, resolution)) (*scene)["optional"].push_back(path);
        }
        const std::filesystem::path listPath = std::filesystem::path(options.listDirectory) / ("asset_list_" + resolution + ".json");
        if (!writeFile(listPath, list.dump(2) + "\n", report.error)) return report;
        report.written.push_back(listPath.string());

        if (!options.previewDirectory.empty() && resolution == "hd") {
            std::map<std::string, std::vector<const Picture*>> bySource;
            // Points into byAtlas and singles, which are complete by now; adding to either vector
            // afterwards could leave these pointers dangling.
            std::map<std::string, const Picture*> byName;
            for (const auto& [name, pictures] : byAtlas)
                for (const Picture& p : pictures) byName[p.name] = &p;
            for (const Picture& p : singles) byName[p.name] = &p;
            // Going through the descriptions, not the atlases, shows the pictures in the order in
            // which their file lists them. A file whose pictures are all too wide gets no sheet.
            for (const json& description : art.pictures) {
                const Picture* p = byName[description["name"].get<std::string>()];
                // Full-screen pictures are reviewed at SD size; sheets of them would be huge.
                if (p->width > 1200) continue;
                bySource[description["source"].get<std::string>()].push_back(p);
            }
            for (const auto& [source, pictures] : bySource) {
                const std::filesystem::path sheet = std::filesystem::path(options.previewDirectory) / (source + ".png");
                writePreview(pictures, sheet, report.error);
                if (!report.error.empty()) return report;
                report.written.push_back(sheet.string());
            }
        }
    }
    report.ok = true;
    return report;
}

}  // namespace engine::artbaker
