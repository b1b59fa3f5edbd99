/*
 * Parses a skeleton's JSON text, checks it and builds the shared SkeletonData from it. The public
 * read function makes one Reader per call, which walks the top-level parts in dependency order, so
 * that names met in a later part can be turned into indices or pointers into the parts already
 * read. Lengths are multiplied by the read scale on the way in. Malformed input ends in one error
 * message and no data, while features that are recognised but not supported are dropped with a
 * warning and the read goes on.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/core/Json.h"
#include "engine/core/Value.h"

namespace engine {

namespace {

// Radians in one degree: the file's angles are multiplied by it before they go to std::cos and
// std::sin, so 180 becomes pi.
constexpr double DEGREES = std::numbers::pi / 180;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Reads one file into data it owns. Every check that fails keeps the first message; later
// reads then return their fallbacks, so each part is read in one pass and checked once.
class Reader {
public:
    // The reader keeps a view of the source name and a reference to the result, so both must
    // outlive it. The result has to come in without an error, because failed() looks at nothing
    // else.
    Reader(std::string_view source, double scale, std::shared_ptr<const SkeletonAtlas> atlas,
           SkeletonJsonResult& result)
        : _source(source), _scale(scale), _atlas(std::move(atlas)), _result(result) {}

    void read(std::string_view json) {
        // The finite test comes on top of the sign test because NaN compares false with everything
        // and would pass `_scale <= 0`. A zero scale would collapse all positions onto one point.
        if (!std::isfinite(_scale) || _scale <= 0) {
            fail("", "the scale " + Value(_scale).toText() + " is not a positive number");
            return;
        }
        JsonParseResult parsed = Json::parse(json);
        if (!parsed.ok()) {
            // The message is set directly, without fail(), since the parser's own text takes the
            // place of a location inside the file.
            _result.error = std::string(_source) + ": " + parsed.error;
            return;
        }
        const Value& root = parsed.value;
        if (!root.isObject()) {
            fail("", "the top level is not an object");
            return;
        }
        _data = std::make_shared<SkeletonData>();
        _data->source = std::string(_source);
        _data->scale = _scale;
        _data->atlas = _atlas;
        // The order matters. Slots look up bones, skins look up slots, setup attachments need both
        // slots and skins, and animations need all of these plus the event kinds. There is no
        // check between the steps: after an error each one returns early by itself, and the single
        // test below decides.
        readHeader(root);
        readBones(root);
        readSlots(root);
        readSkins(root);
        resolveSetupAttachments();
        readEvents(root);
        readAnimations(root);
        warnAboutConstraints(root);
        if (failed()) return;
        // The last build is the one that takes in the animations; the earlier ones ran before any
        // were stored.
        _data->buildLookups();
        // Data is handed over on success alone; after an error the half-built skeleton goes away
        // with the reader. Moving the shared pointer leaves the object where it is, so the event
        // pointers held by its animations stay valid.
        _result.data = std::move(_data);
    }

private:
    // ----- checks and typed reads -----

    bool failed() const { return !_result.error.empty(); }

    // Messages read like `hero.json: bones[2] "arm": "x" is not a number`. The source and colon
    // are put in front even when there is no location, so the error text is non-empty after any
    // failure, which failed() relies on.
    void fail(const std::string& where, std::string_view what) {
        if (failed()) return;
        _result.error = std::string(_source) + ": " + (where.empty() ? "" : where + ": ") + std::string(what);
    }

    void warn(std::string what) { _result.warnings.push_back(std::string(_source) + ": " + std::move(what)); }

    // The value under a key; absent and null count alike.
    static const Value* present(const Value& object, std::string_view key) {
        const Value* value = object.find(key);
        return value && !value->isNullish() ? value : nullptr;
    }

    // Returns the fallback for an absent or null key, for a wrong type and after an earlier error
    // alike. A caller that has to tell these apart asks failed() afterwards. Infinite and NaN
    // values are refused here, so the arithmetic on the results starts from finite numbers.
    double number(const Value& object, std::string_view key, double fallback, const std::string& where) {
        const Value* value = present(object, key);
        if (!value || failed()) return fallback;
        if (!value->isNumber() || !std::isfinite(value->number())) {
            fail(where, quoted(key) + " is not a number");
            return fallback;
        }
        return value->number();
    }

    int integer(const Value& object, std::string_view key, int fallback, const std::string& where) {
        const double value = number(object, key, fallback, where);
        // 3.0 passes and 2.5 does not. The size limit has to be tested before the cast, since
        // converting a double that does not fit into an int is undefined. After an error number()
        // returns the int fallback, which passes both tests.
        if (value != std::floor(value) || std::abs(value) > 2147483647.0) {
            fail(where, quoted(key) + " is not a whole number");
            return fallback;
        }
        return static_cast<int>(value);
    }

    std::string text(const Value& object, std::string_view key, std::string fallback, const std::string& where) {
        const Value* value = present(object, key);
        if (!value || failed()) return fallback;
        if (!value->isString()) {
            fail(where, quoted(key) + " is not a text");
            return fallback;
        }
        return value->string();
    }

    bool flag(const Value& object, std::string_view key, bool fallback, const std::string& where) {
        const Value* value = present(object, key);
        if (!value || failed()) return fallback;
        if (!value->isBoolean()) {
            fail(where, quoted(key) + " is not true or false");
            return fallback;
        }
        return value->boolean();
    }

    // Gives opaque white for an absent colour and after an error. Each pair of hex digits becomes
    // one channel divided by 255: "FF8000" gives r = 1, g = 128 / 255 = 0.502, b = 0 and keeps a =
    // 1, while "FF800080" also sets a to 0.502.
    SkeletonColor color(const Value& object, std::string_view key, const std::string& where) {
        const std::string hex = text(object, key, "", where);
        if (hex.empty() || failed()) return {};
        const auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Allowing six or eight digits and nothing else keeps the loop below in bounds: the length
        // is even, so hex[i + 1] exists, and i / 2 is at most 3.
        if (hex.size() != 8 && hex.size() != 6) {
            fail(where, quoted(key) + " is not a colour RRGGBBAA: " + quoted(hex));
            return {};
        }
        double channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = digit(hex[i]), low = digit(hex[i + 1]);
            if (high < 0 || low < 0) {
                fail(where, quoted(key) + " is not a colour RRGGBBAA: " + quoted(hex));
                return {};
            }
            channels[i / 2] = (high * 16 + low) / 255.0;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    // A null result means absent, wrong type or an earlier error. For optional parts the callers
    // just return on it, as the error, if there is one, is already recorded. arrayAt follows the
    // same rule.
    const Value* objectAt(const Value& object, std::string_view key, const std::string& where) {
        const Value* value = present(object, key);
        if (!value || failed()) return nullptr;
        if (!value->isObject()) {
            fail(where, quoted(key) + " is not an object");
            return nullptr;
        }
        return value;
    }

    const Value* arrayAt(const Value& object, std::string_view key, const std::string& where) {
        const Value* value = present(object, key);
        if (!value || failed()) return nullptr;
        if (!value->isArray()) {
            fail(where, quoted(key) + " is not a list");
            return nullptr;
        }
        return value;
    }

    // For entries of lists and maps, where something must be there: unlike objectAt, a null value
    // is an error here and not the same as absent.
    bool requireObject(const Value& value, const std::string& where) {
        if (value.isObject()) return true;
        fail(where, "is not an object");
        return false;
    }

    // Reads an entry's "name", which must be there and new among `names`; `where` then names
    // the entry by it.
    bool readNewName(const Value& entry, const std::map<std::string, int, std::less<>>& names, std::string_view kind,
                     std::string& where, std::string& name) {
        // A failed read gives the fallback, so failed() has to be asked before the empty test; an
        // entry whose name has the wrong type is then not taken for one without a name. The name
        // is only checked against `names`, not added: the caller does that once the whole entry
        // has been read.
        name = text(entry, "name", "", where);
        if (failed()) return false;
        if (name.empty()) {
            fail(where, "has no name");
            return false;
        }
        where += " " + quoted(name);
        if (names.contains(name)) {
            fail(where, "the name is used by an earlier " + std::string(kind));
            return false;
        }
        return true;
    }

    // Reads a list of keys in time order: each entry must be an object, and no key may come
    // before the one ahead of it. `readKey(entry, key, where)` fills in the rest of a key.
    template <class Key, class ReadKey>
    void readKeys(const Value& keys, std::vector<Key>& out, const std::string& where, ReadKey readKey) {
        out.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size() && !failed(); ++i) {
            const Value entry = keys.at(i);
            const std::string keyWhere = where + "[" + std::to_string(i) + "]";
            if (!requireObject(entry, keyWhere)) return;
            Key key;
            // A key without a time counts as time 0, so leaving it out works for the first key but
            // is an error after a key at 0.5. Equal times are accepted: 0, 0.5, 0.5 passes, and 0,
            // 0.5, 0.2 fails at the third key.
            key.time = number(entry, "time", 0, keyWhere);
            if (!failed() && !out.empty() && key.time < out.back().time) {
                fail(keyWhere, "the key comes before the one ahead of it");
                return;
            }
            readKey(entry, key, keyWhere);
            // A key is stored only when all of it was read, so `out.back()` in the order test
            // above is a complete key.
            if (failed()) return;
            out.push_back(std::move(key));
        }
    }

    // ----- the parts of the file -----

    void readHeader(const Value& root) {
        const Value* header = objectAt(root, "skeleton", "skeleton");
        if (!header) return;
        _data->version = text(*header, "spine", "", "skeleton");
        // The size is stored as written, without the read scale.
        _data->width = number(*header, "width", 0, "skeleton");
        _data->height = number(*header, "height", 0, "skeleton");
        const std::string& version = _data->version;
        // Without a dot `find` gives npos and the whole text counts as the major part. "3.8" gives
        // 3 and passes; "4.1" gives 4 and is refused.
        const std::size_t dot = version.find('.');
        const std::string major = version.substr(0, dot);
        // std::stoi throws on text without digits and on numbers too large for an int. Demanding
        // one to three digits and nothing else rules out both; a version that does not look like
        // this, or is absent, is let through.
        if (!major.empty() && major.find_first_not_of("0123456789") == std::string::npos && major.size() <= 3 &&
            std::stoi(major) >= 4)
            fail("skeleton", "written by version " + version + ", whose format this reader does not know (3.x only)");
    }

    void readBones(const Value& root) {
        const Value* bones = arrayAt(root, "bones", "bones");
        // arrayAt returns null for an absent list and for an error. Leaving here on an error means
        // that the null handled below stands for a list that is not there, which is refused just
        // like an empty one.
        if (failed()) return;
        if (!bones || bones->size() == 0) {
            fail("bones", "the skeleton has no bones");
            return;
        }
        for (std::size_t i = 0; i < bones->size() && !failed(); ++i) {
            const Value entry = bones->at(i);
            std::string where = "bones[" + std::to_string(i) + "]";
            if (!requireObject(entry, where)) return;
            BoneData bone;
            bone.index = static_cast<int>(i);
            if (!readNewName(entry, _boneNames, "bone", where, bone.name)) return;
            const std::string parent = text(entry, "parent", "", where);
            if (!parent.empty()) {
                // The map holds just the bones read so far, and a bone enters it after its own
                // parent lookup. The parent's index is therefore smaller than the bone's own, and
                // neither a cycle nor a bone that is its own parent can get through. Bones without
                // a parent keep -1, and there may be several of them.
                const auto found = _boneNames.find(parent);
                if (found == _boneNames.end()) {
                    fail(where, "the parent " + quoted(parent) + " is not a bone listed before it");
                    return;
                }
                bone.parent = found->second;
            }
            // The read scale applies to lengths and positions but not to angles or factors. At a
            // scale of 0.5 an x of 100 becomes 50, while a rotation of 90 and a scaleX of 2 stay
            // as they are.
            bone.length = number(entry, "length", 0, where) * _scale;
            BoneTransform& setup = bone.setup;
            setup.x = number(entry, "x", 0, where) * _scale;
            setup.y = number(entry, "y", 0, where) * _scale;
            setup.rotation = number(entry, "rotation", 0, where);
            setup.scaleX = number(entry, "scaleX", 1, where);
            setup.scaleY = number(entry, "scaleY", 1, where);
            setup.shearX = number(entry, "shearX", 0, where);
            setup.shearY = number(entry, "shearY", 0, where);
            bone.transformMode = transformMode(entry, where);
            if (failed()) return;
            // Both the map and the vector grow here, at the end of an entry. An error stops the
            // loop, so no entry is skipped and the stored index equals the bone's position in the
            // vector.
            _boneNames.emplace(bone.name, bone.index);
            _data->bones.push_back(std::move(bone));
        }
    }

    // A "transform" key decides alone, and the two inherit flags are not looked at when it is
    // there. Without it the flags, both true by default, pick the mode: inheritRotation false by
    // itself gives NoRotationOrReflection, and both false give OnlyTranslation.
    BoneTransformMode transformMode(const Value& entry, const std::string& where) {
        if (present(entry, "transform")) {
            const std::string mode = text(entry, "transform", "normal", where);
            if (mode == "normal") return BoneTransformMode::Normal;
            if (mode == "onlyTranslation") return BoneTransformMode::OnlyTranslation;
            if (mode == "noRotationOrReflection") return BoneTransformMode::NoRotationOrReflection;
            if (mode == "noScale") return BoneTransformMode::NoScale;
            if (mode == "noScaleOrReflection") return BoneTransformMode::NoScaleOrReflection;
            fail(where, "unknown transform " + quoted(mode));
            return BoneTransformMode::Normal;
        }
        // The older flags.
        const bool rotation = flag(entry, "inheritRotation", true, where);
        const bool scale = flag(entry, "inheritScale", true, where);
        if (!rotation && !scale) return BoneTransformMode::OnlyTranslation;
        if (!rotation) return BoneTransformMode::NoRotationOrReflection;
        if (!scale) return BoneTransformMode::NoScale;
        return BoneTransformMode::Normal;
    }

    void readSlots(const Value& root) {
        // The slot list is optional, unlike the bones. Without it a skin or timeline that names a
        // slot fails later on the missing name.
        const Value* slots = arrayAt(root, "slots", "slots");
        if (!slots) return;
        // Keeps the warning about dark colours to one for the whole slot list, however many slots
        // have one.
        bool warnedDark = false;
        for (std::size_t i = 0; i < slots->size() && !failed(); ++i) {
            const Value entry = slots->at(i);
            std::string where = "slots[" + std::to_string(i) + "]";
            if (!requireObject(entry, where)) return;
            SlotData slot;
            slot.index = static_cast<int>(i);
            if (!readNewName(entry, _slotNames, "slot", where, slot.name)) return;
            const std::string bone = text(entry, "bone", "", where);
            if (failed()) return;
            // Each slot needs a bone; there is no fallback to the root. The message tells a slot
            // that gives no bone from one that gives an unknown name.
            const auto found = _boneNames.find(bone);
            if (found == _boneNames.end()) {
                fail(where, bone.empty() ? std::string("names no bone") : "the bone " + quoted(bone) + " is not there");
                return;
            }
            slot.bone = found->second;
            slot.color = color(entry, "color", where);
            // Only the name can be kept at this point, because the skins are read later.
            // resolveSetupAttachments turns it into an index.
            slot.attachmentName = text(entry, "attachment", "", where);
            const std::string blend = text(entry, "blend", "normal", where);
            if (blend == "normal")
                slot.blend = SlotBlend::Normal;
            else if (blend == "additive")
                slot.blend = SlotBlend::Additive;
            else if (blend == "multiply")
                slot.blend = SlotBlend::Multiply;
            else if (blend == "screen")
                slot.blend = SlotBlend::Screen;
            else
                fail(where, "unknown blend " + quoted(blend));
            if (present(entry, "dark") && !warnedDark) {
                warn("the dark colour of two-colour tinting is left out");
                warnedDark = true;
            }
            if (failed()) return;
            // The index is the place in the setup draw order. drawOrderFrom counts with these
            // numbers, so they must keep matching the positions in `_data->slots`.
            _slotNames.emplace(slot.name, slot.index);
            _data->slots.push_back(std::move(slot));
        }
    }

    // Takes two layouts. In a list, each skin is an object with a "name" and its slots under
    // "attachments"; in an object, the keys are the skin names and the values hold the slots
    // directly. Both end in readSkinAttachments, and skins other than the default one are passed
    // over with a warning.
    void readSkins(const Value& root) {
        const Value* skins = present(root, "skins");
        if (!skins || failed()) return;
        if (skins->isArray()) {
            for (std::size_t i = 0; i < skins->size() && !failed(); ++i) {
                const Value skin = skins->at(i);
                const std::string where = "skins[" + std::to_string(i) + "]";
                if (!requireObject(skin, where)) return;
                const std::string name = text(skin, "name", "", where);
                if (name != "default") {
                    // A name of the wrong type comes back as the fallback, which is not "default"
                    // either. The test keeps a warning about a nameless skin from being added to
                    // that error; the loop condition then ends the loop.
                    if (!failed()) warn("the skin " + quoted(name) + " is left out; only the default skin is read");
                    continue;
                }
                if (const Value* attachments = objectAt(skin, "attachments", where))
                    readSkinAttachments(*attachments, "skins \"default\"");
            }
            return;
        }
        if (!skins->isObject()) {
            fail("skins", "is neither a list nor an object");
            return;
        }
        for (const auto& [name, skin] : skins->asObject()) {
            if (failed()) return;
            if (name != "default") {
                warn("the skin " + quoted(name) + " is left out; only the default skin is read");
                continue;
            }
            if (!requireObject(skin, "skins \"default\"")) return;
            readSkinAttachments(skin, "skins \"default\"");
        }
    }

    // Goes through two levels, slot name and then attachment name. An attachment belongs to the
    // slot it is listed under, so the same name may turn up under several slots and is looked up
    // per slot.
    void readSkinAttachments(const Value& slots, const std::string& skinWhere) {
        for (const auto& [slotName, attachments] : slots.asObject()) {
            if (failed()) return;
            const std::string slotWhere = skinWhere + " " + quoted(slotName);
            const auto slot = _slotNames.find(slotName);
            if (slot == _slotNames.end()) {
                fail(slotWhere, "no slot of that name");
                return;
            }
            if (!requireObject(attachments, slotWhere)) return;
            for (const auto& [name, entry] : attachments.asObject()) {
                if (failed()) return;
                readAttachment(slot->second, name, entry, slotWhere + " " + quoted(name));
            }
        }
    }

    void readAttachment(int slot, const std::string& name, const Value& entry, const std::string& where) {
        if (!requireObject(entry, where)) return;
        const std::string type = text(entry, "type", "region", where);
        if (failed()) return;
        // Other attachment types are skipped and not refused, so a skeleton that uses them still
        // loads. Nothing is stored for them, so a slot or key naming one finds no index and gets a
        // warning of its own.
        if (type != "region") {
            warn("the " + type + " attachment " + quoted(name) + " of slot " + quoted(_data->slots[slot].name) +
                 " is left out; only region attachments are read");
            return;
        }
        RegionAttachment attachment;
        attachment.name = name;
        attachment.slot = slot;
        // The key is the name the skin and the timelines use; "name" may rename the picture.
        attachment.path = text(entry, "path", text(entry, "name", name, where), where);
        attachment.x = number(entry, "x", 0, where) * _scale;
        attachment.y = number(entry, "y", 0, where) * _scale;
        attachment.rotation = number(entry, "rotation", 0, where);
        attachment.scaleX = number(entry, "scaleX", 1, where);
        attachment.scaleY = number(entry, "scaleY", 1, where);
        // The default size is in the file's units and is scaled like a written one: at a scale of
        // 0.5, a missing width gives 16.
        attachment.width = number(entry, "width", 32, where) * _scale;
        attachment.height = number(entry, "height", 32, where) * _scale;
        attachment.color = color(entry, "color", where);
        if (failed()) return;
        const SkeletonAtlasRegion* region = nullptr;
        // With an atlas, a picture it does not hold is an error. Without one `region` stays null:
        // the corners are still worked out from the attachment's size, but hasRegion stays false
        // and there are no texture corners.
        if (_atlas) {
            region = _atlas->findRegion(attachment.path);
            if (!region) {
                fail(where, "the atlas has no region " + quoted(attachment.path));
                return;
            }
        }
        placeCorners(attachment, region);
        _data->attachments.push_back(std::move(attachment));
    }

    // The packed picture sits in the untrimmed picture as the atlas says; the untrimmed one is
    // stretched over width x height, centred on the attachment's point, then scaled, turned
    // and moved by the attachment's own values.
    static void placeCorners(RegionAttachment& attachment, const SkeletonAtlasRegion* region) {
        // These values stand in when there is no region: a 1 x 1 picture with nothing trimmed,
        // which makes the quad cover the full width x height.
        double packedWidth = 1, packedHeight = 1, originalWidth = 1, originalHeight = 1, offsetX = 0, offsetY = 0;
        if (region) {
            packedWidth = region->width, packedHeight = region->height;
            originalWidth = region->originalWidth, originalHeight = region->originalHeight;
            offsetX = region->offsetX, offsetY = region->offsetY;
            attachment.uvs = region->uvs;
            attachment.hasRegion = true;
        }
        // Attachment units per pixel of the untrimmed picture. A size of zero gives 0 and not a
        // division by zero, and the quad then shrinks to nothing in that direction.
        const double unitX = originalWidth > 0 ? attachment.width / originalWidth : 0;
        const double unitY = originalHeight > 0 ? attachment.height / originalHeight : 0;
        // Edges relative to the picture's centre, with the offset counted from the left and bottom
        // edges. Take an untrimmed picture of 100 x 50, a packed one of 80 x 40 at offset (10, 5)
        // and an attachment of 200 x 100. Both units are 2, so left = (10 - 50) * 2 = -80, right =
        // (10 + 80 - 50) * 2 = 80, bottom = -40 and top = 40. A negative scaleX swaps the signs of
        // left and right and so mirrors the picture.
        const double left = (offsetX - originalWidth / 2) * unitX * attachment.scaleX;
        const double right = (offsetX + packedWidth - originalWidth / 2) * unitX * attachment.scaleX;
        const double bottom = (offsetY - originalHeight / 2) * unitY * attachment.scaleY;
        const double top = (offsetY + packedHeight - originalHeight / 2) * unitY * attachment.scaleY;
        const double cosine = std::cos(attachment.rotation * DEGREES), sine = std::sin(attachment.rotation * DEGREES);
        // Turns a point counter-clockwise, then moves it. The scale is already in x and y, so it
        // acts along the picture's own axes before the turn. At 90 degrees (80, 0) becomes (0,
        // 80), plus the attachment's position.
        const auto place = [&](double x, double y) {
            return Point{attachment.x + cosine * x - sine * y, attachment.y + sine * x + cosine * y};
        };
        // The order has to match that of `uvs`, since corner i is drawn with texture corner i.
        attachment.corners = {place(left, top), place(right, top), place(left, bottom), place(right, bottom)};
    }

    // Fills in the setup attachment index of each slot. findAttachment searches the lookups and
    // not the vectors, so they are built first; they also serve the attachment keys of the
    // animations later. A name that is not found leaves -1 and a warning, not an error.
    void resolveSetupAttachments() {
        if (failed()) return;
        _data->buildLookups();
        for (SlotData& slot : _data->slots) {
            if (slot.attachmentName.empty()) continue;
            slot.attachment = _data->findAttachment(slot.index, slot.attachmentName);
            if (slot.attachment < 0)
                warn("slot " + quoted(slot.name) + " starts with the attachment " + quoted(slot.attachmentName) +
                     ", which the default skin does not hold; it shows nothing");
        }
    }

    void readEvents(const Value& root) {
        const Value* events = objectAt(root, "events", "events");
        if (!events) return;
        _data->events.reserve(events->size());
        for (const auto& [name, entry] : events->asObject()) {
            if (failed()) return;
            const std::string where = "events " + quoted(name);
            if (!requireObject(entry, where)) return;
            SkeletonEventData event;
            // The kind's name is its key in the object. The values read here are the defaults that
            // readEventKeys falls back on.
            event.name = name;
            event.intValue = integer(entry, "int", 0, where);
            event.floatValue = number(entry, "float", 0, where);
            event.stringValue = text(entry, "string", "", where);
            _data->events.push_back(std::move(event));
        }
    }

    void readAnimations(const Value& root) {
        // Leaves before the lookups are rebuilt for data that will be thrown away anyway.
        if (failed()) return;
        // Keys point at their event kinds, so the kinds must not move from here on.
        _data->buildLookups();
        const Value* animations = objectAt(root, "animations", "animations");
        if (!animations) return;
        _data->animations.reserve(animations->size());
        for (const auto& [name, entry] : animations->asObject()) {
            if (failed()) return;
            const std::string where = "animations " + quoted(name);
            if (!requireObject(entry, where)) return;
            // Built up locally and stored after the last check, so an animation with an error in
            // it does not reach the skeleton.
            Animation animation;
            animation.name = name;
            readBoneTimelines(entry, animation, where);
            readSlotTimelines(entry, animation, where);
            readDrawOrder(entry, animation, where);
            readEventKeys(entry, animation, where);
            // Timelines that are recognised but not read. They cost a warning each, while an
            // unknown kind inside "bones" or "slots" is an error.
            for (const char* skipped : {"ik", "transform", "paths", "path", "deform", "ffd"}) {
                if (present(entry, skipped))
                    warn("the " + std::string(skipped) + " timelines of animation " + quoted(name) + " are left out");
            }
            if (failed()) return;
            // Runs when all timelines, draw order keys and events are in, so that it sees the
            // complete animation.
            animation.finish();
            _data->animations.push_back(std::move(animation));
        }
    }

    // Reads how a key leads to the next one. An absent curve and "linear" both give a default
    // AnimationCurve. Bezier control points come in two layouts: a list of four numbers, or the
    // first number under "curve" and the others under "c2", "c3" and "c4" in the same key, where
    // missing ones default to 0, 1 and 1.
    AnimationCurve curve(const Value& key, const std::string& where) {
        AnimationCurve result;
        const Value* curve = present(key, "curve");
        if (!curve || failed()) return result;
        if (curve->isString()) {
            if (curve->string() == "stepped")
                result.kind = AnimationCurve::Kind::Stepped;
            else if (curve->string() != "linear")
                fail(where, "unknown curve " + quoted(curve->string()));
            return result;
        }
        double points[4] = {0, 0, 1, 1};
        if (curve->isArray()) {
            if (curve->size() != 4) {
                fail(where, "\"curve\" is not four numbers");
                return result;
            }
            for (std::size_t i = 0; i < 4; ++i) {
                const Value point = curve->at(i);
                if (!point.isNumber() || !std::isfinite(point.number())) {
                    fail(where, "\"curve\" is not four numbers");
                    return result;
                }
                points[i] = point.number();
            }
        } else if (curve->isNumber()) {
            points[0] = number(key, "curve", 0, where);
            points[1] = number(key, "c2", 0, where);
            points[2] = number(key, "c3", 1, where);
            points[3] = number(key, "c4", 1, where);
        } else {
            fail(where, "\"curve\" is not \"stepped\", four numbers or a number");
            return result;
        }
        result.kind = AnimationCurve::Kind::Bezier;
        // The two x values are held to 0..1, which keeps the curve from running back in time, so
        // each moment has one progress value. The y values are left free, so a curve may
        // overshoot: [0.25, 1.4, 1.2, 1] becomes cx1 = 0.25, cy1 = 1.4, cx2 = 1, cy2 = 1.
        result.cx1 = std::clamp(points[0], 0.0, 1.0);
        result.cy1 = points[1];
        result.cx2 = std::clamp(points[2], 0.0, 1.0);
        result.cy2 = points[3];
        return result;
    }

    void readBoneTimelines(const Value& animationEntry, Animation& animation, const std::string& animationWhere) {
        const Value* bones = objectAt(animationEntry, "bones", animationWhere);
        if (!bones) return;
        for (const auto& [boneName, timelines] : bones->asObject()) {
            if (failed()) return;
            const std::string boneWhere = animationWhere + " bones " + quoted(boneName);
            // Timelines refer to bones by name and store the index. An unknown name is an error,
            // as there is nothing the keys could act on.
            const auto bone = _boneNames.find(boneName);
            if (bone == _boneNames.end()) {
                fail(boneWhere, "no bone of that name");
                return;
            }
            if (!requireObject(timelines, boneWhere)) return;
            for (const auto& [kindName, keys] : timelines.asObject()) {
                if (failed()) return;
                const std::string where = boneWhere + " " + kindName;
                BoneTimeline timeline;
                timeline.bone = bone->second;
                // What a missing x or y means depends on the kind: 1 for a scale key, which leaves
                // the size alone, and 0 for the others. Only translations are lengths and take the
                // read scale, so at 0.5 a translate key with x = 40 stores 20.
                double defaultValue = 0, valueScale = 1;
                if (kindName == "rotate") {
                    timeline.kind = BoneTimeline::Kind::Rotate;
                } else if (kindName == "translate") {
                    timeline.kind = BoneTimeline::Kind::Translate;
                    valueScale = _scale;
                } else if (kindName == "scale") {
                    timeline.kind = BoneTimeline::Kind::Scale;
                    defaultValue = 1;
                } else if (kindName == "shear") {
                    timeline.kind = BoneTimeline::Kind::Shear;
                } else {
                    fail(boneWhere, "unknown timeline " + quoted(kindName));
                    return;
                }
                if (!keys.isArray()) {
                    fail(where, "is not a list");
                    return;
                }
                const bool rotate = timeline.kind == BoneTimeline::Kind::Rotate;
                readKeys(keys, timeline.keys, where,
                         [&](const Value& entry, BoneKey& key, const std::string& keyWhere) {
                             // A rotate key has a single value, "angle", which goes into key.x;
                             // key.y is not touched.
                             if (rotate) {
                                 key.x = number(entry, "angle", 0, keyWhere);
                             } else {
                                 key.x = number(entry, "x", defaultValue, keyWhere) * valueScale;
                                 key.y = number(entry, "y", defaultValue, keyWhere) * valueScale;
                             }
                             key.curve = curve(entry, keyWhere);
                         });
                // Timelines without keys are dropped, so a stored one has at least one key. The
                // slot timelines below do the same.
                if (!timeline.keys.empty()) animation.boneTimelines.push_back(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(const Value& animationEntry, Animation& animation, const std::string& animationWhere) {
        const Value* slots = objectAt(animationEntry, "slots", animationWhere);
        if (!slots) return;
        for (const auto& [slotName, timelines] : slots->asObject()) {
            if (failed()) return;
            const std::string slotWhere = animationWhere + " slots " + quoted(slotName);
            const auto slot = _slotNames.find(slotName);
            if (slot == _slotNames.end()) {
                fail(slotWhere, "no slot of that name");
                return;
            }
            if (!requireObject(timelines, slotWhere)) return;
            for (const auto& [kindName, keys] : timelines.asObject()) {
                if (failed()) return;
                const std::string where = slotWhere + " " + kindName;
                // Unknown kinds are turned away first, which lets the branch at the end treat
                // whatever is not "attachment" as a colour timeline. A two-colour key holds its
                // main colour under "light" and a plain one under "color".
                if (kindName != "attachment" && kindName != "color" && kindName != "twoColor") {
                    fail(slotWhere, "unknown timeline " + quoted(kindName));
                    return;
                }
                if (!keys.isArray()) {
                    fail(where, "is not a list");
                    return;
                }
                if (kindName == "attachment")
                    readAttachmentKeys(slot->second, keys, animation, where);
                else
                    readColorKeys(slot->second, keys, kindName == "twoColor" ? "light" : "color", animation, where);
            }
        }
    }

    void readAttachmentKeys(int slot, const Value& keys, Animation& animation, const std::string& where) {
        SlotAttachmentTimeline timeline;
        timeline.slot = slot;
        readKeys(keys, timeline.keys, where,
                 [&](const Value& entry, SlotAttachmentKey& key, const std::string& keyWhere) {
                     const std::string name = text(entry, "name", "", keyWhere);
                     // A key without a name leaves key.attachment as constructed and gives no
                     // warning, unlike a name that is not found.
                     if (name.empty() || failed()) return;
                     // Searches the slot's own attachments through the lookups built in
                     // resolveSetupAttachments. A miss stores -1 and the key stays in the
                     // timeline, because dropping it would let the key before it go on past this
                     // time.
                     key.attachment = _data->findAttachment(slot, name);
                     if (key.attachment < 0)
                         warn(keyWhere + ": the default skin holds no attachment " + quoted(name) +
                              " for the slot; the key shows nothing");
                 });
        if (!timeline.keys.empty()) animation.attachmentTimelines.push_back(std::move(timeline));
    }

    void readColorKeys(int slot, const Value& keys, std::string_view colorKey, Animation& animation,
                       const std::string& where) {
        SlotColorTimeline timeline;
        timeline.slot = slot;
        readKeys(keys, timeline.keys, where, [&](const Value& entry, SlotColorKey& key, const std::string& keyWhere) {
            key.color = color(entry, colorKey, keyWhere);
            key.curve = curve(entry, keyWhere);
        });
        // colorKey doubles as the mark of a two-colour timeline. The warning is given after the
        // keys, once per timeline, and is skipped if one of them failed.
        if (colorKey == "light" && !failed()) warn(where + ": the dark colour of two-colour tinting is left out");
        if (!timeline.keys.empty()) animation.colorTimelines.push_back(std::move(timeline));
    }

    void readDrawOrder(const Value& animationEntry, Animation& animation, const std::string& animationWhere) {
        // Both spellings of the key are accepted. If both are there, "drawOrder" wins and the
        // other is not read.
        const char* name = present(animationEntry, "drawOrder") ? "drawOrder" : "draworder";
        const Value* keys = arrayAt(animationEntry, name, animationWhere);
        if (!keys) return;
        const std::string where = animationWhere + " " + name;
        const std::size_t count = _data->slots.size();
        readKeys(*keys, animation.drawOrderKeys, where,
                 [&](const Value& entry, DrawOrderKey& key, const std::string& keyWhere) {
                     const Value* offsets = arrayAt(entry, "offsets", keyWhere);
                     // A key without offsets keeps the order it was constructed with; a full list
                     // is worked out only if at least one slot moves.
                     if (offsets && offsets->size() > 0) key.order = drawOrderFrom(*offsets, count, keyWhere);
                 });
    }

    // Slots named in the offsets move that many places from their setup place; the others keep
    // their order in the places left over.
    std::vector<int> drawOrderFrom(const Value& offsets, std::size_t count, const std::string& where) {
        // order[place] is the index of the slot drawn at that place, with -1 for a place still
        // open. With four slots and slot 0 moved by +2, order[2] = 0 and unchanged = 1, 2, 3. The
        // open places are then filled from the end, which gives 1, 2, 0, 3.
        std::vector<int> order(count, -1);
        std::vector<int> unchanged;
        unchanged.reserve(count);
        std::size_t original = 0;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const Value entry = offsets.at(i);
            const std::string entryWhere = where + " offsets[" + std::to_string(i) + "]";
            if (!requireObject(entry, entryWhere)) return {};
            const std::string slotName = text(entry, "slot", "", entryWhere);
            const int offset = integer(entry, "offset", 0, entryWhere);
            if (failed()) return {};
            const auto slot = _slotNames.find(slotName);
            if (slot == _slotNames.end()) {
                fail(entryWhere, "no slot " + quoted(slotName));
                return {};
            }
            const std::size_t index = static_cast<std::size_t>(slot->second);
            // `original` is one past the last slot dealt with. The test therefore catches a slot
            // listed twice as well as one listed too early, and either would put a slot into the
            // order twice.
            if (index < original) {
                fail(entryWhere, "the slots are not listed in their setup order");
                return {};
            }
            while (original < index) unchanged.push_back(static_cast<int>(original++));
            // Worked out in a signed 64-bit type, because a negative offset can lead below zero
            // and a large one past the range of int. The range tests must stay ahead of
            // order[target], which they guard; the last test refuses a second slot at a place
            // already taken.
            const long long target = static_cast<long long>(original) + offset;
            if (target < 0 || target >= static_cast<long long>(count) || order[target] != -1) {
                fail(entryWhere, "the offset moves slot " + quoted(slotName) + " out of the draw order");
                return {};
            }
            order[target] = static_cast<int>(original++);
        }
        while (original < count) unchanged.push_back(static_cast<int>(original++));
        // Each listed slot fills one place and is missing from `unchanged`, so there are exactly
        // as many open places as slots left and back() is not called on an empty vector. Going
        // backwards while taking from the back keeps those slots in their setup order.
        for (std::size_t i = count; i-- > 0;) {
            if (order[i] != -1) continue;
            order[i] = unchanged.back();
            unchanged.pop_back();
        }
        return order;
    }

    void readEventKeys(const Value& animationEntry, Animation& animation, const std::string& animationWhere) {
        const Value* keys = arrayAt(animationEntry, "events", animationWhere);
        if (!keys) return;
        const std::string where = animationWhere + " events";
        readKeys(*keys, animation.events, where,
                 [&](const Value& entry, SkeletonEvent& event, const std::string& keyWhere) {
                     const std::string name = text(entry, "name", "", keyWhere);
                     if (failed()) return;
                     // The pointer goes into `_data->events`, which is complete by now; adding an
                     // event kind after this could leave it dangling. An unknown event is an
                     // error, since the defaults below are read through the pointer.
                     event.data = _data->findEvent(name);
                     if (!event.data) {
                         fail(keyWhere, "no event " + quoted(name));
                         return;
                     }
                     // A value given in the key wins over the kind's default, field by field: a
                     // key with just "int" keeps the default number and text.
                     event.intValue = integer(entry, "int", event.data->intValue, keyWhere);
                     event.floatValue = number(entry, "float", event.data->floatValue, keyWhere);
                     event.stringValue = text(entry, "string", event.data->stringValue, keyWhere);
                 });
    }

    // Constraints sit at the top level, apart from the animation timelines of similar names. An
    // empty list gives no warning, as nothing is lost by leaving it out.
    void warnAboutConstraints(const Value& root) {
        if (failed()) return;
        for (const char* kind : {"ik", "transform", "path"}) {
            const Value* constraints = present(root, kind);
            if (constraints && constraints->size() > 0) warn("the " + std::string(kind) + " constraints are left out");
        }
    }

    std::string_view _source;
    double _scale;
    std::shared_ptr<const SkeletonAtlas> _atlas;
    SkeletonJsonResult& _result;
    // Null until the JSON has been parsed and its top level checked, and null again once handed
    // over; the part readers may use it freely because they run in between.
    std::shared_ptr<SkeletonData> _data;
    // Filled entry by entry during the read, so names can be checked and resolved before
    // SkeletonData has its own lookups. std::less<> lets find take a string view without making a
    // string.
    std::map<std::string, int, std::less<>> _boneNames;
    std::map<std::string, int, std::less<>> _slotNames;
};

}  // namespace

SkeletonJsonResult SkeletonJson::read(std::string_view json, std::string_view source, double scale,
                                      std::shared_ptr<const SkeletonAtlas> atlas) {
    SkeletonJsonResult result;
    Reader reader(source, scale, std::move(atlas), result);
    reader.read(json);
    // A failed read reports its error alone: warnings gathered on the way concern a skeleton that
    // the caller does not get.
    if (!result.ok()) result.warnings.clear();
    return result;
}

}  // namespace engine
