/*
 * Turns one shared rig and a set of hero descriptions into a skeleton, two texture atlases and a
 * settings file per hero skin. readHeroArt loads and checks the files, bakeAvatars builds the
 * results in memory, and writeAvatar puts them on disk under the names that avatarAssetPaths
 * gives. That order matters, because bakeAvatar takes the ids checked by readHeroArt for granted.
 * Rig, hero and skin are merged in this order, so a skin overrides its hero and a hero overrides
 * the rig. Named joints drive both the bones and the drawn layers, which keeps the two aligned
 * when a hero's proportions change. Descriptions use y down and the skeleton y up, and faults
 * travel as HeroError up to bakeAvatars, which turns them into false and a message.
 */
#include "tools/art_baker/HeroBaker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/art_baker/ArtBaker.h"

namespace engine::artbaker {

using nlohmann::json;

namespace {

// A description fault; the message names the place.
struct HeroError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, so callers can go on to use an iterator or value right after the check without
// an else branch.
[[noreturn]] void fault(const std::string& where, const std::string& why) { throw HeroError(where + ": " + why); }

// Radians per degree: angles are kept in degrees, so multiply by this before std::cos or std::sin
// and divide by it after std::atan2.
constexpr double DEGREES = std::numbers::pi / 180;
// HD pages carry one pixel per skeleton unit, SD pages half a pixel.
constexpr double HD_SCALE = 1.0;
// Exactly half of HD, which is why boxes, canvas and origin are kept on even units: half of an
// even number is still a whole pixel.
constexpr double SD_SCALE = 0.5;

// Numbers written into the skeleton are rounded so that the file reads cleanly and the same
// description always gives the same text.
double tidy(double value) {
    // Keeps two decimals: 12.3456 becomes 12.35.
    const double rounded = std::round(value * 100) / 100;
    // Negative zero compares equal to 0 and is replaced by plain 0. It does occur: buildBones
    // negates y, so a root bone without "from" gets a worldY of -0, which would otherwise show up
    // in the text as "-0.0".
    return rounded == 0 ? 0 : rounded;
}

// Used for joints (y down) as well as for skeleton positions (y up); the type does not tell which,
// so watch the flip when passing one on.
struct Point2 {
    double x = 0, y = 0;
};

// Gives an empty object for a missing field, so callers can loop over the result without a test.
// The result is a reference into `object` or to the static empty one, so `object` has to outlive
// its use.
const json& objectField(const json& object, const char* field, const std::string& where) {
    static const json empty = json::object();
    const auto found = object.find(field);
    if (found == object.end()) return empty;
    if (!found->is_object()) fault(where, "\"" + std::string(field) + "\" must be an object");
    return *found;
}

// With `required` false a missing field gives an empty text, but a field that is present with
// another type is still a fault.
std::string textField(const json& object, const char* field, const std::string& where, bool required = true) {
    const auto found = object.find(field);
    if (found == object.end()) {
        if (required) fault(where, "\"" + std::string(field) + "\" is missing");
        return {};
    }
    if (!found->is_string()) fault(where, "\"" + std::string(field) + "\" must be a text");
    return found->get<std::string>();
}

// The fallback stands in for a missing field only; a field that is there but null or a text is a
// fault, so a slip in a description is not hidden behind the default.
double numberField(const json& object, const char* field, double fallback, const std::string& where) {
    const auto found = object.find(field);
    if (found == object.end()) return fallback;
    if (!found->is_number() || !std::isfinite(found->get<double>()))
        fault(where, "\"" + std::string(field) + "\" must be a number");
    return found->get<double>();
}

// Joints of the figure in description units: y down, the feet's centre at 0, facing right.
using Joints = std::map<std::string, Point2>;

// Adds to the joints already in the map and replaces those of the same name. bakeAvatar calls it
// for rig, hero and skin in turn, so a hero lists just the joints that differ from the rig's.
void readJoints(const json& source, Joints& joints, const std::string& where) {
    for (const auto& [name, value] : objectField(source, "joints", where).items()) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            fault(where, "joint \"" + name + "\" must be [x, y]");
        joints[name] = {value[0].get<double>(), value[1].get<double>()};
    }
}

// An unknown name is a fault instead of a point at the origin, so a misspelt joint stops the bake
// and does not draw a limb to the feet.
Point2 joint(const Joints& joints, const json& name, const std::string& where) {
    if (!name.is_string()) fault(where, "a joint must be named by a text");
    const auto found = joints.find(name.get<std::string>());
    if (found == joints.end()) fault(where, "names the unknown joint \"" + name.get<std::string>() + "\"");
    return found->second;
}

// The stream keeps six significant digits on top of tidy's two decimals: 12.3456 gives "12.35",
// while 12345.67 gives "12345.7".
std::string pathNumber(double value) {
    std::ostringstream out;
    out.precision(6);
    out << tidy(value);
    return out.str();
}

// A tapered capsule from joint A to joint B: the limb shape. Caps are half circles drawn as two
// cubics each.
std::string limbPath(Point2 a, Point2 b, double widthA, double widthB) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Two joints on the same spot have no direction, and dividing by their distance would give
    // NaN. Pointing along y instead still yields a closed shape, a circle when both widths are
    // equal.
    const Point2 d = length > 0 ? Point2{(b.x - a.x) / length, (b.y - a.y) / length} : Point2{0, 1};
    const Point2 n{-d.y, d.x};
    // k is the usual handle length, as a share of the radius, that makes one cubic follow a
    // quarter circle.
    const double ra = widthA / 2, rb = widthB / 2, k = 0.5523;
    auto at = [](Point2 p, Point2 u, double s, Point2 v = {}, double t = 0) {
        return Point2{p.x + u.x * s + v.x * t, p.y + u.y * s + v.y * t};
    };
    auto put = [](std::string& out, Point2 p) { out += " " + pathNumber(p.x) + " " + pathNumber(p.y); };
    std::string path = "M";
    // The four corners lie sideways of the joints. For A (0, -100), B (0, -60) and widths 20 and
    // 16, d is (0, 1) and n is (-1, 0), so p1 is (-10, -100), p2 (-8, -60), p3 (8, -60) and p4
    // (10, -100).
    const Point2 p1 = at(a, n, ra), p2 = at(b, n, rb), p3 = at(b, n, -rb), p4 = at(a, n, -ra);
    // The tips lie one radius beyond the joints, so the limb is longer than the distance between
    // them: in the same example tipB is (0, -52) and tipA is (0, -110).
    const Point2 tipB = at(b, d, rb), tipA = at(a, d, -ra);
    put(path, p1);
    path += " L";
    put(path, p2);
    path += " C";
    // First quarter of B's cap, from p2 to tipB. The first handle leaves along the limb and the
    // second arrives sideways, so the curve joins the straight edge without a corner: (-8,
    // -55.58), (-4.42, -52), (0, -52) in the example.
    put(path, at(p2, d, rb * k));
    put(path, at(tipB, n, rb * k));
    put(path, tipB);
    path += " C";
    put(path, at(tipB, n, -rb * k));
    put(path, at(p3, d, rb * k));
    put(path, p3);
    path += " L";
    put(path, p4);
    path += " C";
    // A's cap bulges against d, hence the negative steps; it ends at p1 again, where the path
    // started.
    put(path, at(p4, d, -ra * k));
    put(path, at(tipA, n, -ra * k));
    put(path, tipA);
    path += " C";
    put(path, at(tipA, n, ra * k));
    put(path, at(p1, d, -ra * k));
    put(path, p1);
    path += " Z";
    return path;
}

// Turns the figure's own shorthands into plain layers: "limb": [jointA, jointB, widthA, widthB]
// becomes the capsule's path, and "anchor": joint moves the layer onto that joint, so that parts
// follow a hero's proportions.
json resolveLayers(const json& layers, const Joints& joints, const std::string& where) {
    if (!layers.is_array()) fault(where, "\"layers\" must be an array");
    json out = json::array();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Works on a copy, since the rig's layers are resolved anew for every skin, with that
        // skin's own joints.
        json layer = layers[i];
        const std::string layerWhere = where + " layer " + std::to_string(i + 1);
        if (!layer.is_object()) fault(layerWhere, "must be an object");
        if (layer.contains("limb")) {
            const json& limb = layer["limb"];
            if (!limb.is_array() || limb.size() != 4 || !limb[2].is_number() || !limb[3].is_number())
                fault(layerWhere, "\"limb\" must be [jointA, jointB, widthA, widthB]");
            // The path holds joint positions in figure units, and it replaces a "path" the layer
            // may also have.
            layer["path"] = limbPath(joint(joints, limb[0], layerWhere), joint(joints, limb[1], layerWhere),
                                     limb[2].get<double>(), limb[3].get<double>());
            layer.erase("limb");
        }
        // Runs after the limb step, so a layer with both shorthands has its limb drawn between the
        // joints and then moved by the anchor's position on top.
        if (layer.contains("anchor")) {
            const Point2 p = joint(joints, layer["anchor"], layerWhere);
            // Indexing creates a null "transform" when the layer has none, and the next line makes
            // it an object. An existing one keeps its other fields, such as a scale.
            json& transform = layer["transform"];
            if (transform.is_null()) transform = json::object();
            if (!transform.is_object()) fault(layerWhere, "\"transform\" must be an object");
            double dx = 0, dy = 0;
            if (transform.contains("translate")) {
                const json& t = transform["translate"];
                if (!t.is_array() || t.size() != 2 || !t[0].is_number() || !t[1].is_number())
                    fault(layerWhere, "\"transform.translate\" must be [x, y]");
                dx = t[0].get<double>(), dy = t[1].get<double>();
            }
            // The layer's own translate stays as an offset from the joint: [2, 3] with a joint at
            // (10, -50) gives [12, -47].
            transform["translate"] = {dx + p.x, dy + p.y};
            layer.erase("anchor");
        }
        out.push_back(std::move(layer));
    }
    return out;
}

// Colours merged from the rig, the hero and the skin; a colour may name another as "$name".
std::map<std::string, std::string> mergeColors(const std::vector<const json*>& sources, const std::string& where) {
    std::map<std::string, std::string> colors;
    for (const json* source : sources)
        for (const auto& [name, value] : objectField(*source, "colors", where).items()) {
            if (!value.is_string()) fault(where, "colour \"" + name + "\" must be a text");
            // Later sources win by name.
            colors[name] = value.get<std::string>();
        }
    // References are followed after all sources are merged, so a rig colour "$cloth" takes the
    // cloth colour that the hero or the skin sets.
    for (auto& [name, value] : colors) {
        // The hop count ends rings: with a = "$b" and b = "$a" the value keeps starting with '$'
        // and the tenth step faults. A chain of up to nine references still resolves.
        for (int hops = 0; !value.empty() && value[0] == '$'; ++hops) {
            const auto found = colors.find(value.substr(1));
            if (found == colors.end() || hops > 8) fault(where, "colour \"" + name + "\" names " + value + ", which is no colour");
            value = found->second;
        }
    }
    return colors;
}

// The body parts in drawing order after a list of edits: an edit names a part and replaces its
// "bone" and "layers", removes it ("remove": true), or adds a new one "before" or "after" another
// (at the end otherwise).
void applyPartEdits(std::vector<json>& parts, const json& edits, const std::string& where) {
    // The callers pass null for a description without "parts", which means no edits. Edits run in
    // list order, so a later one sees the result of those before it.
    if (edits.is_null()) return;
    if (!edits.is_array()) fault(where, "\"parts\" must be an array");
    for (const json& edit : edits) {
        if (!edit.is_object()) fault(where, "every part must be an object");
        const std::string name = textField(edit, "name", where);
        const std::string partWhere = where + " part '" + name + "'";
        auto found = std::find_if(parts.begin(), parts.end(), [&](const json& p) { return p["name"] == name; });
        // Removal is looked at first, and other fields of such an edit are ignored. To move a
        // part, remove it and then add it again later in the same list.
        if (edit.value("remove", false)) {
            if (found == parts.end()) fault(partWhere, "removes a part that is not there");
            parts.erase(found);
            continue;
        }
        // An existing part keeps its place in the drawing order; "before" and "after" count for
        // new parts only. A field the edit leaves out keeps its former value.
        if (found != parts.end()) {
            for (const char* field : {"bone", "layers"})
                if (edit.contains(field)) (*found)[field] = edit[field];
            continue;
        }
        if (!edit.contains("bone") || !edit.contains("layers")) fault(partWhere, "a new part needs \"bone\" and \"layers\"");
        json part = {{"name", name}, {"bone", edit["bone"]}, {"layers", edit["layers"]}};
        // Without an anchor the part goes to the end, so it is drawn over the others.
        auto at = parts.end();
        for (const char* anchor : {"before", "after"}) {
            if (!edit.contains(anchor)) continue;
            const std::string other = textField(edit, anchor, partWhere);
            at = std::find_if(parts.begin(), parts.end(), [&](const json& p) { return p["name"] == other; });
            if (at == parts.end()) fault(partWhere, "\"" + std::string(anchor) + "\" names no part '" + other + "'");
            // Insertion happens in front of `at`, so "after" steps one further: in [arm, head],
            // after "arm" means in front of "head". If an edit has both anchors, "after" is read
            // last and decides.
            if (std::string(anchor) == "after") ++at;
        }
        parts.insert(at, std::move(part));
    }
}

// A bone in the setup pose, worked out from the joints: world values with y up.
struct RigBone {
    std::string name;
    // Index into the vector built by buildBones, smaller than the bone's own index; -1 marks the
    // root.
    int parent = -1;
    // The rotation is in degrees, counted from the x axis and not from the parent; bakeAvatar
    // turns it into a parent-relative value when it writes the bones.
    double worldX = 0, worldY = 0, worldRotation = 0, length = 0;
};

// Works in one pass: a parent has to be listed before its children, so its world values are ready
// when a child needs them and no cycle can arise. The scale is applied here to positions and
// lengths, so the result is in skeleton units.
std::vector<RigBone> buildBones(const json& rig, const Joints& joints, double scale) {
    const json& bones = rig.value("bones", json());
    if (!bones.is_array() || bones.empty()) fault("rig", "\"bones\" must be a non-empty array");
    std::vector<RigBone> out;
    for (const json& entry : bones) {
        if (!entry.is_object()) fault("rig bones", "every bone must be an object");
        RigBone bone;
        bone.name = textField(entry, "name", "rig bones");
        const std::string where = "rig bone '" + bone.name + "'";
        const std::string parent = textField(entry, "parent", where, false);
        if (!parent.empty()) {
            // Searches just the bones read so far, which is what enforces the order.
            const auto found = std::find_if(out.begin(), out.end(), [&](const RigBone& b) { return b.name == parent; });
            if (found == out.end()) fault(where, "the parent '" + parent + "' is no bone listed before it");
            bone.parent = static_cast<int>(found - out.begin());
        } else if (!out.empty()) {
            fault(where, "only the first bone may lack a parent");
        }
        // A bone without "from" sits at the figure's origin, the feet's centre, and not at its
        // parent.
        Point2 from{};
        if (entry.contains("from")) from = joint(joints, entry["from"], where);
        // Flips y: a joint at (10, -50) becomes the world point (10, 50) at scale 1.
        bone.worldX = from.x * scale, bone.worldY = -from.y * scale;
        if (entry.contains("to")) {
            const Point2 to = joint(joints, entry["to"], where);
            const double dx = (to.x - from.x) * scale, dy = -(to.y - from.y) * scale;
            // A bone from joint (0, -100) to joint (0, -60) has dx 0 and dy -40 at scale 1: it
            // points down at -90 degrees with length 40.
            bone.worldRotation = std::atan2(dy, dx) / DEGREES;
            bone.length = std::hypot(dx, dy);
        } else {
            // Without "to", the direction is the given world angle or else the parent's, which
            // leaves a rotation of 0 relative to the parent.
            bone.worldRotation = numberField(entry, "angle", bone.parent >= 0 ? out[bone.parent].worldRotation : 0, where);
            bone.length = numberField(entry, "length", 0, where) * scale;
        }
        out.push_back(bone);
    }
    return out;
}

// A point of the skeleton's world (y up) in a bone's own space.
Point2 toBone(const RigBone& bone, double x, double y) {
    // Undoes the bone's placement: shift by its origin, then turn by its negative angle. For a
    // bone at (0, 100) turned -90 degrees, the point (0, 60) becomes (40, 0), forty units along
    // the bone.
    const double c = std::cos(-bone.worldRotation * DEGREES), s = std::sin(-bone.worldRotation * DEGREES);
    const double dx = x - bone.worldX, dy = y - bone.worldY;
    return {c * dx - s * dy, s * dx + c * dy};
}

// ----- animations -----

const json SMOOTH = {0.25, 0, 0.75, 1};
// Read as two control points (x1, y1) and (x2, y2) over time and value, this starts flat and ends
// steep, for motion that gathers speed.
const json EASE_IN = {0.55, 0, 1, 0.45};
// The mirror image of EASE_IN: a steep start that settles, for motion that begins with a jolt.
const json EASE_OUT = {0, 0.55, 0.45, 1};

// For a rotation x is the angle in degrees and y is not written. `curve` shapes the stretch from
// this key to the next; it is a borrowed pointer, so it must refer to something that outlives the
// key, like the constants above. Null writes no curve.
struct Key {
    double time;
    double x;
    double y = 0;
    const json* curve = &SMOOTH;
};

// Builds one animation's timelines; keys are deltas from the setup pose.
class AnimationBuilder {
public:
    // Keys are written in the order given, so pass them in rising time. A second call for the same
    // bone and kind replaces the first list and does not extend it.
    void rotate(const std::string& bone, const std::vector<Key>& keys) { add(bone, "rotate", keys, true); }
    void translate(const std::string& bone, const std::vector<Key>& keys) { add(bone, "translate", keys, false); }
    void scale(const std::string& bone, const std::vector<Key>& keys) { add(bone, "scale", keys, false); }
    void color(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys) {
        json list = json::array();
        for (const auto& [time, color] : keys) list.push_back({{"time", tidy(time)}, {"color", color}});
        _animation["slots"][slot]["color"] = list;
    }
    void event(double time, const std::string& name) {
        // Appends, unlike the timelines, so several events can be added; the first push turns the
        // null entry into an array.
        _animation["events"].push_back({{"time", tidy(time)}, {"name", name}});
    }
    // Moves the animation out, so call it last.
    json take() { return std::move(_animation); }

private:
    void add(const std::string& bone, const char* kind, const std::vector<Key>& keys, bool angle) {
        json list = json::array();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            json key = {{"time", tidy(keys[i].time)}};
            if (angle) {
                key["angle"] = tidy(keys[i].x);
            } else {
                key["x"] = tidy(keys[i].x);
                key["y"] = tidy(keys[i].y);
            }
            // The last key has no stretch after it, so it gets no curve.
            if (i + 1 < keys.size() && keys[i].curve) key["curve"] = *keys[i].curve;
            list.push_back(std::move(key));
        }
        _animation["bones"][bone][kind] = std::move(list);
    }
    json _animation = json::object();
};

// A pose: per bone, a rotation delta; the hips also move.
using Pose = std::map<std::string, double>;

// Keys through a list of (time, pose) with the hips' offset in "hipsX"/"hipsY"; every bone any pose
// names gets a key at every time (0 where a pose leaves it out), so that the poses are exact.
void keyPoses(AnimationBuilder& builder, const std::vector<std::pair<double, Pose>>& poses,
              const std::vector<const json*>& curves) {
    // A set, so a bone that several poses name gets one timeline. The names go into the skeleton
    // as they stand, so renaming a bone in the rig means renaming it in the poses too.
    std::set<std::string> bones;
    for (const auto& [time, pose] : poses)
        for (const auto& [bone, value] : pose)
            if (bone != "hipsX" && bone != "hipsY") bones.insert(bone);
    // A bone missing from a pose counts as 0, which is why an empty pose {} means the setup pose.
    auto value = [](const Pose& pose, const std::string& name) {
        const auto found = pose.find(name);
        return found == pose.end() ? 0.0 : found->second;
    };
    for (const std::string& bone : bones) {
        std::vector<Key> keys;
        // curves[i] belongs to the way from pose i to pose i + 1, so n poses need n - 1 curves; a
        // shorter list is filled up with SMOOTH.
        for (std::size_t i = 0; i < poses.size(); ++i)
            keys.push_back({poses[i].first, value(poses[i].second, bone), 0, i < curves.size() ? curves[i] : &SMOOTH});
        builder.rotate(bone, keys);
    }
    std::vector<Key> hips;
    // Without any offset no hips timeline is written at all.
    bool moves = false;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        hips.push_back({poses[i].first, value(poses[i].second, "hipsX"), value(poses[i].second, "hipsY"),
                        i < curves.size() ? curves[i] : &SMOOTH});
        moves = moves || hips.back().x != 0 || hips.back().y != 0;
    }
    if (moves) builder.translate("hips", hips);
}

// The attack styles: wind-up, strike and follow-through poses.
struct AttackStyle {
    const char* name;
    // Angles are degrees added to the setup pose, counterclockwise with y up. An arm hanging at
    // -90 with a delta of 80 ends at -10, nearly level and pointing ahead, as the figure faces
    // right.
    Pose windUp, strike, follow;
};

const std::vector<AttackStyle>& attackStyles() {
    // Built once and returned by reference, so iterators from separate calls belong to the same
    // vector, as the search in buildAnimations needs. In "thrust" the arm and hand angles cancel
    // out in each pose, for example -40 + 95 - 55 = 0 in the wind-up, so keep that sum when
    // changing them.
    static const std::vector<AttackStyle> styles = {
        {"cast",
         {{"torso", 6}, {"frontUpperArm", -25}, {"frontForeArm", 70}, {"frontHand", -30}, {"backUpperArm", -15}, {"head", 4},
          {"hipsX", -6}},
         {{"torso", -8}, {"frontUpperArm", 80}, {"frontForeArm", 5}, {"frontHand", -120}, {"backUpperArm", 25}, {"head", -5},
          {"hipsX", 12}},
         {{"torso", -6}, {"frontUpperArm", 75}, {"frontForeArm", 10}, {"frontHand", -110}, {"backUpperArm", 20}, {"head", -4},
          {"hipsX", 10}}},
        {"swing",
         {{"torso", 10}, {"frontUpperArm", 165}, {"frontForeArm", 25}, {"backUpperArm", -30}, {"head", 6}, {"hipsX", -10}},
         {{"torso", -14}, {"frontUpperArm", 40}, {"frontForeArm", -5}, {"backUpperArm", 20}, {"head", -8}, {"hipsX", 24},
          {"frontThigh", 18}, {"frontShin", -18}},
         {{"torso", -12}, {"frontUpperArm", 20}, {"frontForeArm", -10}, {"backUpperArm", 10}, {"head", -6}, {"hipsX", 20},
          {"frontThigh", 15}, {"frontShin", -15}}},
        {"thrust",
         // The hand turns against the arm so that a spear or a blade keeps pointing at the opponent.
         {{"torso", 5}, {"frontUpperArm", -40}, {"frontForeArm", 95}, {"frontHand", -55}, {"backUpperArm", 30}, {"hipsX", -14}},
         {{"torso", -12}, {"frontUpperArm", 88}, {"frontForeArm", 0}, {"frontHand", -88}, {"backUpperArm", -30}, {"hipsX", 34},
          {"frontThigh", 25}, {"frontShin", -25}},
         {{"torso", -10}, {"frontUpperArm", 85}, {"frontForeArm", 0}, {"frontHand", -85}, {"backUpperArm", -25}, {"hipsX", 30},
          {"frontThigh", 22}, {"frontShin", -20}}},
        {"throw",
         {{"torso", 12}, {"backUpperArm", 170}, {"backForeArm", 30}, {"frontUpperArm", 60}, {"head", 5}, {"hipsX", -8}},
         {{"torso", -14}, {"backUpperArm", 70}, {"backForeArm", 0}, {"frontUpperArm", -20}, {"head", -6}, {"hipsX", 16}},
         {{"torso", -10}, {"backUpperArm", 50}, {"backForeArm", -5}, {"frontUpperArm", -15}, {"head", -4}, {"hipsX", 12}}},
        {"slam",
         {{"torso", 8}, {"frontUpperArm", 170}, {"backUpperArm", 160}, {"frontForeArm", 20}, {"backForeArm", 20},
          {"hipsY", 10}},
         {{"torso", -18}, {"frontUpperArm", 30}, {"backUpperArm", 40}, {"frontForeArm", -5}, {"backForeArm", -5},
          {"hipsX", 10}, {"hipsY", -14}, {"frontThigh", 20}, {"frontShin", -30}},
         {{"torso", -16}, {"frontUpperArm", 25}, {"backUpperArm", 30}, {"frontForeArm", -5}, {"backForeArm", -5},
          {"hipsX", 10}, {"hipsY", -12}, {"frontThigh", 18}, {"frontShin", -26}}}};
    return styles;
}

// The event the attack keys at its moment of impact, and that the settings repeat as
// attack.eventAtTime for the heroes' projectile code.
constexpr const char* STRIKE_EVENT = "strike";

// `slots` must hold the final slot names, since the tints are keyed for each of them. `motion` is
// the merged object, so missing fields fall back to the defaults here.
json buildAnimations(const json& motion, const std::vector<std::string>& slots, const std::string& where) {
    json animations = json::object();
    // Scales the size of the idle motion and not its speed; 0 gives a motionless idle.
    const double amount = numberField(motion, "idleAmount", 1, where);
    const double period = numberField(motion, "idlePeriod", 2, where);
    // The key times are fractions of the period, so a period of zero would put them all on one
    // moment and a negative one would run them backwards.
    if (period <= 0.2) fault(where, "\"idlePeriod\" must be above 0.2 s");
    {
        // Breathing: the chest rises and the arms sway, the feet stay planted.
        AnimationBuilder idle;
        // Scale keys are factors, so rest is 1 and not 0. The first and last keys match, here and
        // in the rotations below, so the idle repeats without a jump.
        idle.scale("torso", {{0, 1, 1}, {period / 2, 1 + 0.02 * amount, 1 + 0.01 * amount}, {period, 1, 1}});
        idle.rotate("torso", {{0, 0}, {period / 2, -1.5 * amount}, {period, 0}});
        // The head peaks later than the chest, so the motion seems to travel through the body:
        // with a period of 2 s the chest turns back at 1 s, the forearms at 1.1 s and the head at
        // 1.2 s.
        idle.rotate("head", {{0, 0}, {period * 0.6, 2.5 * amount}, {period, 0}});
        idle.rotate("frontUpperArm", {{0, 0}, {period / 2, 4 * amount}, {period, 0}});
        idle.rotate("frontForeArm", {{0, 0}, {period * 0.55, 5 * amount}, {period, 0}});
        idle.rotate("backUpperArm", {{0, 0}, {period / 2, -3 * amount}, {period, 0}});
        idle.rotate("backForeArm", {{0, 0}, {period * 0.55, 4 * amount}, {period, 0}});
        idle.rotate("frontHand", {{0, 0}, {period / 2, -3 * amount}, {period, 0}});
        // The idle keys every slot white, so that the hero's idle pose also clears the tint of a
        // flinch that another request cut short.
        for (const std::string& slot : slots) idle.color(slot, {{0, "ffffffff"}, {period, "ffffffff"}});
        animations["idle"] = idle.take();
    }
    {
        const std::string styleName = motion.value("attack", std::string("cast"));
        const auto style = std::find_if(attackStyles().begin(), attackStyles().end(),
                                        [&](const AttackStyle& s) { return styleName == s.name; });
        if (style == attackStyles().end())
            fault(where, "\"attack\" must be cast, swing, thrust, throw or slam, not \"" + styleName + "\"");
        const double strike = numberField(motion, "eventAtTime", 0.45, where);
        // The wind-up pose comes 0.18 s before the strike, so the lower limit keeps its key after
        // the one at time 0: a strike at 0.2 puts it at 0.02.
        if (strike < 0.2 || strike > 2) fault(where, "\"eventAtTime\" must lie from 0.2 to 2 s");
        // With the default strike at 0.45 s the keys fall on 0, 0.27, 0.45, 0.57 and 1.0 s.
        const double windUp = strike - 0.18, follow = strike + 0.12, end = strike + 0.55;
        AnimationBuilder attack;
        // EASE_IN covers the stretch from wind-up to strike, so the blow is fastest when it lands;
        // EASE_OUT then brakes it into the follow-through.
        keyPoses(attack, {{0, {}}, {windUp, style->windUp}, {strike, style->strike}, {follow, style->follow}, {end, {}}},
                 {&SMOOTH, &EASE_IN, &EASE_OUT, &SMOOTH});
        // Keyed at the same time as the strike pose, so the event fires when the blow is fully
        // extended.
        attack.event(strike, STRIKE_EVENT);
        animations["attack"] = attack.take();
    }
    // Shared by both flinches. The pose keys lie at 0, hit, hit + 0.25 and length, so `length`
    // must stay above hit + 0.25: the light one has 0, 0.1, 0.35 and 0.45 s. The flash peaks at
    // 0.8 of `hit`, just ahead of the recoil, and is back to white at hit + 0.3.
    auto flinch = [&](double length, double hit, const Pose& recoil, const Pose& hold, const std::string& flash) {
        AnimationBuilder builder;
        keyPoses(builder, {{0, {}}, {hit, recoil}, {hit + 0.25, hold}, {length, {}}}, {&EASE_OUT, &SMOOTH, &SMOOTH});
        for (const std::string& slot : slots)
            builder.color(slot, {{0, "ffffffff"}, {hit * 0.8, flash}, {hit + 0.3, "ffffffff"}});
        return builder.take();
    };
    animations["flinch_light"] =
        flinch(0.45, 0.1, {{"torso", 8}, {"head", 10}, {"hipsX", -8}, {"frontUpperArm", -10}, {"backUpperArm", -10}},
               {{"torso", 3}, {"head", 4}, {"hipsX", -3}}, "ffb4b4ff");
    animations["flinch_heavy"] = flinch(
        0.8, 0.12,
        {{"torso", 18}, {"head", 16}, {"hipsX", -28}, {"hipsY", 4}, {"frontUpperArm", -35}, {"frontForeArm", 30},
         {"backUpperArm", -40}, {"frontThigh", -10}, {"backThigh", -8}},
        {{"torso", 10}, {"head", 8}, {"hipsX", -20}, {"frontUpperArm", -15}, {"backUpperArm", -20}}, "ff7070ff");
    {
        // A crouch, a jump with the weapon raised, and the raised pose held.
        const Pose crouch = {{"hipsY", -16}, {"frontThigh", 20}, {"frontShin", -35}, {"backThigh", 15}, {"backShin", -30},
                             {"torso", -6}, {"frontUpperArm", -10}, {"backUpperArm", -10}};
        // The hips rise 45 units here; `landed` names no hips offset, which brings them back to 0
        // and the figure to the ground.
        const Pose jump = {{"hipsY", 45}, {"frontUpperArm", 165}, {"frontForeArm", -10}, {"backUpperArm", 140},
                           {"torso", 6}, {"head", 10}};
        const Pose landed = {{"frontUpperArm", 160}, {"frontForeArm", -5}, {"backUpperArm", 60}, {"torso", 4}, {"head", 8}};
        AnimationBuilder victory;
        // EASE_OUT makes the take-off quick and slows it towards the top, EASE_IN speeds up the
        // fall. Two equal poses at the end hold the figure still from 0.75 to 1.2 s, with no
        // return to the setup pose.
        keyPoses(victory, {{0, {}}, {0.25, crouch}, {0.5, jump}, {0.75, landed}, {1.2, landed}},
                 {&SMOOTH, &EASE_OUT, &EASE_IN, &SMOOTH});
        animations["victory"] = victory.take();
    }
    {
        // A recoil, then down on one knee, slumped; the last frame holds.
        const Pose recoil = {{"torso", 10}, {"head", 15}, {"frontUpperArm", -20}, {"backUpperArm", -25}};
        const Pose kneel = {{"hipsY", -85}, {"frontThigh", 70}, {"frontShin", -110}, {"frontFoot", 40},
                            {"backThigh", 10},  {"backShin", -80},   {"backFoot", 20},   {"torso", -30},
                            {"head", -20},      {"frontUpperArm", 15}, {"backUpperArm", 25}, {"frontForeArm", 10}};
        // Starts from the kneeling pose so that legs and hips stay put while torso and head sink
        // further.
        Pose slump = kneel;
        slump["torso"] = -36, slump["head"] = -26;
        AnimationBuilder defeat;
        keyPoses(defeat, {{0, {}}, {0.25, recoil}, {0.7, kneel}, {1.4, slump}}, {&EASE_OUT, &EASE_IN, &SMOOTH});
        // The tint grows during the slump; its times repeat those of the kneel and slump poses
        // above, so change them together.
        for (const std::string& slot : slots) defeat.color(slot, {{0.7, "ffffffff"}, {1.4, "b4b4c8ff"}});
        animations["defeat"] = defeat.take();
    }
    return animations;
}

// ----- drawing the parts -----

struct PartBox {
    // x1 and y1 lie one past the last column and row, so width is x1 - x0.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in figure units, offset into the canvas
};

// Crops the pixels of a box given in canvas units at a scale.
Picture crop(const Picture& full, const PartBox& box, double scale) {
    Picture out;
    out.name = full.name;
    // The atlas must keep the whole box, transparent rim included: the attachment's size and
    // centre are worked out from the box, and trimming would shift the picture on its bone.
    out.trim = false;
    // The same box serves both resolutions: x from 6 to 20 is pixels 6 to 20 in HD and 3 to 10 in
    // SD.
    const int x0 = static_cast<int>(std::lround(box.x0 * scale)), y0 = static_cast<int>(std::lround(box.y0 * scale));
    out.width = std::max(1, static_cast<int>(std::lround((box.x1 - box.x0) * scale)));
    out.height = std::max(1, static_cast<int>(std::lround((box.y1 - box.y0) * scale)));
    // Starts fully transparent, so pixels that fall outside the source and are skipped below stay
    // clear.
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= full.width || sy >= full.height) continue;
            const std::uint8_t* s = &full.pixels[(static_cast<std::size_t>(sy) * full.width + sx) * 4];
            std::copy(s, s + 4, &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4]);
        }
    return out;
}

// The painted box of an HD drawing, grown by two units and snapped to even units so that the SD
// crop falls on whole pixels too.
bool paintedBox(const Picture& full, PartBox& box) {
    // Starts inside out, so the first painted pixel sets all four sides, and x1 still at -1
    // afterwards means that nothing was painted.
    int x0 = full.width, y0 = full.height, x1 = -1, y1 = -1;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x)
            if (full.pixels[(static_cast<std::size_t>(y) * full.width + x) * 4 + 3] != 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return false;
    // Columns 5 to 10 painted give down(5) = 2 and up(10) = 14. The 3 in `up` is the two units of
    // growth plus one, because the end is exclusive.
    auto down = [](int v) { return static_cast<int>(std::floor((v - 2) / 2.0)) * 2; };
    auto up = [](int v) { return static_cast<int>(std::ceil((v + 3) / 2.0)) * 2; };
    // Clamping keeps the sides even, since the canvas size is even. Pixel indices can serve as
    // figure units here because HD_SCALE is 1; another HD scale would need a conversion.
    box = {std::max(0, down(x0)), std::max(0, down(y0)), std::min(full.width, up(x1)), std::min(full.height, up(y1))};
    return true;
}

// Describes a single page, which packPage makes sure of. Since the parts are not trimmed, "orig"
// repeats "size" and the offset is 0. Region names are the part names, the same ones the
// skeleton's attachments carry.
std::string atlasText(const PackedAtlas& packed, const std::string& pageName) {
    std::ostringstream out;
    const auto [w, h] = packed.pageSizes.front();
    out << "\n" << pageName << "\nsize: " << w << "," << h << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Placement& p : packed.placements)
        out << p.name << "\n  rotate: false\n  xy: " << p.x << ", " << p.y << "\n  size: " << p.width << ", " << p.height
            << "\n  orig: " << p.width << ", " << p.height << "\n  offset: 0, 0\n  index: -1\n";
    return out.str();
}

bool packPage(const std::vector<Picture>& pictures, int maxPage, const std::string& pageName, HeroAtlasPage& page) {
    PackedAtlas packed = pack(pictures, maxPage, 2);
    // A second page, or a picture without a placement, counts as a failure, since one avatar gets
    // one texture; bakeAvatar turns the false into a fault.
    if (packed.pages.size() != 1 || packed.placements.size() != pictures.size()) return false;
    page.width = packed.pageSizes.front().first;
    page.height = packed.pageSizes.front().second;
    // Moves just the pixels; atlasText below still reads the page sizes and placements, which stay
    // intact.
    page.rgba = std::move(packed.pages.front());
    page.atlasText = atlasText(packed, pageName);
    return true;
}

json mergedObject(const std::vector<const json*>& sources, const char* field, const std::string& where) {
    json merged = json::object();
    // A merge patch goes into nested objects field by field, while arrays and plain values are
    // replaced whole. A null removes a field, so a hero can drop a rig setting and get the default
    // back.
    for (const json* source : sources) merged.merge_patch(objectField(*source, field, where));
    return merged;
}

// A copy of the layers whose every "use" names its def under the prefix.
json prefixUses(const json& layers, const std::string& prefix) {
    // A list is handled layer by layer; in a layer just its own "use" is changed, and anything
    // that is neither list nor object comes back as it was.
    if (layers.is_array()) {
        json out = json::array();
        for (const json& layer : layers) out.push_back(prefixUses(layer, prefix));
        return out;
    }
    if (!layers.is_object()) return layers;
    json out = layers;
    if (out.contains("use") && out["use"].is_string()) out["use"] = prefix + out["use"].get<std::string>();
    return out;
}

BakedAvatar bakeAvatar(const HeroArt& art, const json& hero, const json& skin) {
    BakedAvatar avatar;
    // Read without a check, because readHeroArt has refused descriptions that lack these ids; do
    // not call this with a hero that has not been through it.
    avatar.hero = hero["hero"].get<std::string>();
    avatar.avatar = skin["avatar"].get<std::string>();
    avatar.folder = skin.value("folder", std::string("default"));
    const std::string where = "hero '" + avatar.hero + "', skin '" + avatar.avatar + "'";
    const json& rig = art.rig;

    Joints joints;
    // All joints have to be merged before the bones and layers are worked out below, since both
    // look up positions in this one map.
    readJoints(rig, joints, "rig");
    readJoints(hero, joints, where);
    readJoints(skin, joints, where);
    const double scale = numberField(hero, "scale", 1, where);
    // The scale is taken from the hero alone, so all skins of a hero have the same size.
    if (scale < 0.5 || scale > 1.5) fault(where, "\"scale\" must lie from 0.5 to 1.5");
    const std::vector<RigBone> bones = buildBones(rig, joints, scale);

    std::vector<json> parts;
    // Each list edits the result of the one before, so a hero can replace or remove the rig's
    // parts, and a skin those of both.
    applyPartEdits(parts, rig.value("parts", json()), "rig");
    applyPartEdits(parts, hero.value("parts", json()), where);
    applyPartEdits(parts, skin.value("parts", json()), where);
    const auto colors = mergeColors({&rig, &hero, &skin}, where);

    ArtSet set;
    // A later def replaces one of the same name. Even the rig's defs are resolved with the merged
    // joints, so shared layers fit this hero's proportions.
    for (const json* source : {&rig, &hero, &skin})
        for (const auto& [name, layers] : objectField(*source, "defs", where).items())
            set.defs[name] = resolveLayers(layers, joints, where + " def '" + name + "'");
    json colorObject = json::object();
    for (const auto& [name, value] : colors) colorObject[name] = value;

    // The canvas every part is drawn on: the figure's area, its origin on even units.
    const json canvas = rig.value("canvas", json());
    if (!canvas.is_array() || canvas.size() != 4) fault("rig", "\"canvas\" must be [x, y, width, height]");
    // Rounds up to even units: a canvas starting at x = -151 at scale 1 gives ceil(75.5) * 2 =
    // 152. The figure's origin then falls on a whole pixel in SD as well.
    const double originX = std::ceil(-canvas[0].get<double>() * scale / 2) * 2;
    const double originY = std::ceil(-canvas[1].get<double>() * scale / 2) * 2;
    const double canvasWidth = std::ceil(canvas[2].get<double>() * scale / 2) * 2;
    const double canvasHeight = std::ceil(canvas[3].get<double>() * scale / 2) * 2;

    std::vector<Picture> hdParts, sdParts;
    std::vector<std::string> slotNames;
    json slots = json::array(), attachments = json::object();
    for (const json& part : parts) {
        const std::string name = part["name"].get<std::string>();
        const std::string partWhere = where + " part '" + name + "'";
        // The name becomes a line of its own in the atlas text as well as the slot and attachment
        // name.
        if (!safeFileName(name)) fault(partWhere, "the name cannot name an atlas region");
        const std::string boneName = textField(part, "bone", partWhere);
        const auto bone = std::find_if(bones.begin(), bones.end(), [&](const RigBone& b) { return b.name == boneName; });
        if (bone == bones.end()) fault(partWhere, "\"bone\" names no bone '" + boneName + "'");
        // The "part " prefix keeps a part's layers apart from a shared def of the same name, so a
        // part "head" can itself use a def "head".
        const std::string defName = "part " + name;
        set.defs[defName] = resolveLayers(part["layers"], joints, partWhere);
        // Each part is drawn on the full canvas with the figure's origin at (originX, originY), so
        // its place in the picture tells its place in the figure.
        const json description = {
            {"name", name},
            {"size", {canvasWidth, canvasHeight}},
            {"layers",
             {{{"use", defName}, {"colors", colorObject}, {"transform", {{"scale", scale}, {"translate", {originX, originY}}}}}}}};
        Picture hd, sd;
        std::string error;
        // SD is drawn afresh from the description and not shrunk from the HD pixels.
        if (!drawPicture(set, description, HD_SCALE, hd, error) || !drawPicture(set, description, SD_SCALE, sd, error))
            fault(where, error);
        PartBox box;
        // The box is measured once, on the HD drawing, and used for both crops. One skeleton can
        // then serve both atlases. A part without a visible pixel has no box and is a fault.
        if (!paintedBox(hd, box)) fault(partWhere, "paints nothing");
        hdParts.push_back(crop(hd, box, HD_SCALE));
        sdParts.push_back(crop(sd, box, SD_SCALE));

        const double width = box.x1 - box.x0, height = box.y1 - box.y0;
        // From canvas to skeleton: take off the origin, then flip y. A box from 100 to 140 across
        // and 50 to 90 down, with the origin at (152, 200), has its centre at (-32, 130).
        const double centreX = (box.x0 + box.x1) / 2.0 - originX, centreY = -((box.y0 + box.y1) / 2.0 - originY);
        const Point2 local = toBone(*bone, centreX, centreY);
        // Slots follow the order of the parts, which is the drawing order, back to front.
        slots.push_back({{"name", name}, {"bone", boneName}, {"attachment", name}});
        // The negative rotation cancels the bone's own, so the picture, drawn upright, stays
        // upright in the setup pose.
        attachments[name][name] = {{"x", tidy(local.x)},     {"y", tidy(local.y)},  {"rotation", tidy(-bone->worldRotation)},
                                   {"width", width},         {"height", height}};
        slotNames.push_back(name);
    }
    if (parts.empty()) fault(where, "has no body parts");
    const std::string prefix = avatar.avatar + "/";
    json figure = json::array();
    // Names are prefixed with the avatar id, both the defs and the "use" entries that point to
    // them, so equal def names of different avatars do not collide.
    for (const auto& [name, layers] : set.defs) avatar.figureDefs[prefix + name] = prefixUses(layers, prefix);
    // Puts the whole figure together from its parts in slot order. There is no translate here,
    // unlike in the drawing above, so the figure's origin stays at 0.
    for (const std::string& name : slotNames)
        figure.push_back({{"use", prefix + "part " + name}, {"colors", colorObject}, {"transform", {{"scale", scale}}}});
    avatar.figureDefs[avatar.avatar] = std::move(figure);
    // Both resolutions name the same texture file, as they live in separate folders; the name must
    // match the one avatarAssetPaths builds.
    if (!packPage(hdParts, 2048, avatar.avatar + "-texture.png", avatar.hd) ||
        !packPage(sdParts, 1024, avatar.avatar + "-texture.png", avatar.sd))
        fault(where, "the parts do not fit on one texture page");

    json boneList = json::array();
    for (const RigBone& bone : bones) {
        json entry = {{"name", bone.name}};
        if (bone.parent >= 0) {
            const RigBone& parent = bones[static_cast<std::size_t>(bone.parent)];
            entry["parent"] = parent.name;
            // The skeleton stores bones relative to their parents, so the world position is
            // converted into the parent's space.
            const Point2 local = toBone(parent, bone.worldX, bone.worldY);
            entry["x"] = tidy(local.x), entry["y"] = tidy(local.y);
            // World angles are subtracted: a child at 80 degrees under a parent at 90 is written
            // as -10.
            entry["rotation"] = tidy(bone.worldRotation - parent.worldRotation);
        } else {
            // The root has no parent, so its world values are its local ones.
            entry["x"] = tidy(bone.worldX), entry["y"] = tidy(bone.worldY), entry["rotation"] = tidy(bone.worldRotation);
        }
        if (bone.length > 0) entry["length"] = tidy(bone.length);
        boneList.push_back(std::move(entry));
    }
    const json motion = mergedObject({&rig, &hero, &skin}, "motion", where);
    // "skins" is a list with one entry, hence its extra pair of braces. The strike event has to be
    // declared under "events" for the attack's event key to refer to it.
    json skeleton = {{"skeleton", {{"spine", "3.8.99"}, {"width", canvasWidth}, {"height", canvasHeight}}},
                     {"bones", boneList},
                     {"slots", slots},
                     {"skins", {{{"name", "default"}, {"attachments", attachments}}}},
                     {"events", {{STRIKE_EVENT, json::object()}}},
                     {"animations", buildAnimations(motion, slotNames, where + " motion")}};
    avatar.skeletonJson = skeleton.dump(1) + "\n";

    json settings = mergedObject({&rig, &hero, &skin}, "settings", where);
    // Set after the merge, so the time from "motion" replaces one given in the settings. The
    // default must equal the one in buildAnimations, or the settings and the keyed event would
    // disagree.
    settings["attack"]["eventAtTime"] = numberField(motion, "eventAtTime", 0.45, where);
    // All three fields are required and must name a bone of the rig, so a rename there shows up as
    // a fault at bake time.
    for (const char* field : {"attachmentBone", "targetBone", "headBone"}) {
        const std::string named = textField(settings, field, where + " settings");
        if (std::none_of(bones.begin(), bones.end(), [&](const RigBone& b) { return b.name == named; }))
            fault(where + " settings", "\"" + std::string(field) + "\" names no bone '" + named + "'");
    }
    avatar.settingsJson = json{{"settings", settings}}.dump(1) + "\n";
    return avatar;
}

}  // namespace

// Checks what bakeAvatar later relies on: usable ids and a non-empty skin list. On false, `art`
// may already hold the rig and the heroes read before the fault, so discard it.
bool readHeroArt(const std::string& rigPath, const std::vector<std::string>& heroPaths, HeroArt& art, std::string& error) {
    if (!readJsonFile(rigPath, art.rig, error)) return false;
    if (!art.rig.is_object()) {
        error = rigPath + ": needs an object";
        return false;
    }
    // Both sets span all files of this call, so an avatar id has to be unique across heroes and
    // not just within one.
    std::set<std::string> avatars, heroes;
    for (const std::string& path : heroPaths) {
        json hero;
        if (!readJsonFile(path, hero, error)) return false;
        const std::string where = path;
        // The id becomes a folder name in the asset paths, so it has to pass as a file name too.
        if (!hero.is_object() || !hero.contains("hero") || !hero["hero"].is_string() ||
            !safeFileName(hero["hero"].get<std::string>())) {
            error = where + ": needs \"hero\", the hero's type id";
            return false;
        }
        if (!heroes.insert(hero["hero"].get<std::string>()).second) {
            error = where + ": the hero '" + hero["hero"].get<std::string>() + "' is described twice";
            return false;
        }
        if (!hero.contains("skins") || !hero["skins"].is_array() || hero["skins"].empty()) {
            error = where + ": needs \"skins\": [{\"avatar\": ...}]";
            return false;
        }
        for (const json& skin : hero["skins"]) {
            // A skin that is no object gives null here, which fails the text test below and ends
            // in the same message as a missing id.
            const json avatar = skin.is_object() ? skin.value("avatar", json()) : json();
            // A missing folder counts as "default", the same fallback that bakeAvatar uses.
            const json folder = skin.is_object() ? skin.value("folder", json("default")) : json();
            if (!avatar.is_string() || !safeFileName(avatar.get<std::string>()) || !folder.is_string() ||
                !safeFileName(folder.get<std::string>())) {
                error = where + ": every skin needs an \"avatar\" id and a \"folder\" that can name files";
                return false;
            }
            if (!avatars.insert(avatar.get<std::string>()).second) {
                error = where + ": the avatar '" + avatar.get<std::string>() + "' is used twice";
                return false;
            }
        }
        hero["source"] = path;
        art.heroes.push_back(std::move(hero));
    }
    return true;
}

// Bakes in the order of the heroes and their skins and stops at the first fault; avatars finished
// before it stay in `avatars`.
bool bakeAvatars(const HeroArt& art, std::vector<BakedAvatar>& avatars, std::string& error) {
    try {
        for (const json& hero : art.heroes)
            for (const json& skin : hero["skins"]) avatars.push_back(bakeAvatar(art, hero, skin));
        return true;
    } catch (const HeroError& e) {
        // Faults found by the checks above arrive here with the place already in their text.
        error = e.what();
    } catch (const json::exception& e) {
        // Catches wrong types met in places without a check of their own, such as "remove": "yes",
        // where a true or false is expected.
        error = std::string("hero descriptions: ") + e.what();
    }
    return false;
}

// Paths are relative to the asset folder. The order is settings, skeleton, atlas, texture, and
// writeAvatar picks them by index, so change both together. Settings and skeleton do not depend on
// the resolution; the other two go into its subfolder.
std::vector<std::string> avatarAssetPaths(const BakedAvatar& avatar, const std::string& resolution) {
    const std::string folder = "battleScene/" + avatar.hero + "/" + avatar.folder + "/";
    return {folder + avatar.avatar + "-settings.json", folder + avatar.avatar + "-json.json",
            folder + resolution + "/" + avatar.avatar + "-atlas.atlas",
            folder + resolution + "/" + avatar.avatar + "-texture.png"};
}

bool writeAvatar(const BakedAvatar& avatar, const std::filesystem::path& assetFolder, std::vector<std::string>& written,
                 std::string& error) {
    for (const auto& [resolution, page] : {std::pair<std::string, const HeroAtlasPage*>{"hd", &avatar.hd}, {"sd", &avatar.sd}}) {
        const std::vector<std::string> paths = avatarAssetPaths(avatar, resolution);
        // Stops at the first file that cannot be written and leaves the earlier ones on disk. The
        // paths are added to `written` once all four files of a resolution are done.
        if (!writeFile(assetFolder / paths[0], avatar.settingsJson, error) ||
            !writeFile(assetFolder / paths[1], avatar.skeletonJson, error) ||
            !writeFile(assetFolder / paths[2], page->atlasText, error) ||
            !writePng(assetFolder / paths[3], page->width, page->height, page->rgba, error))
            return false;
        for (const std::string& path : paths) written.push_back((assetFolder / path).string());
    }
    return true;
}

}  // namespace engine::artbaker
