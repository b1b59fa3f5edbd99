/*
 * Builds, reads, compares, copies and converts the loose value, a variant whose active alternative
 * is its kind. Containers and functions sit behind shared pointers, so the const writers change
 * the shared instance and not the handle. Raw accessors throw on a wrong kind, lookups answer with
 * an absent result, and conversions switch on the kind. Numbers and texts convert through
 * NumberText, and an array reaches a number by way of its text. Objects keep their entries in a
 * vector and, past a threshold, a hash index of positions that must be kept in step with it.
 */
#include "engine/core/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/NumberText.h"

namespace engine {

namespace {
// Never returns, which is why the accessors can end on this call without a return after it.
[[noreturn]] void wrongKind(const char* wanted) {
    throw std::logic_error(std::string("Value is not ") + wanted);
}

// Objects grow an index once linear search stops being the cheaper choice.
constexpr std::size_t INDEX_THRESHOLD = 12;
}  // namespace

// A null pointer becomes the null value, so asArray and size can dereference what is held without
// a check.
Value::Value(std::shared_ptr<ValueArray> a) {
    if (a) _data = std::move(a);
    else _data = Null{};
}

Value::Value(std::shared_ptr<ValueObject> o) {
    if (o) _data = std::move(o);
    else _data = Null{};
}

Value Value::array(std::initializer_list<Value> entries) {
    return Value(std::make_shared<ValueArray>(std::vector<Value>(entries)));
}

Value Value::array(std::vector<Value> entries) { return Value(std::make_shared<ValueArray>(std::move(entries))); }

// Entries go in through set, so a repeated key keeps its first place and takes its last value:
// a=1, b=2, a=3 gives a=3, b=2.
Value Value::object(std::initializer_list<std::pair<std::string, Value>> entries) {
    auto object = std::make_shared<ValueObject>();
    object->reserve(entries.size());
    for (const auto& [key, value] : entries) object->set(key, value);
    return Value(std::move(object));
}

// An empty function still makes a value of kind Function; call then throws std::bad_function_call
// and not the wrong-kind error.
Value Value::function(ValueFunction fn) {
    Value v;
    v._data = std::make_shared<ValueFunction>(std::move(fn));
    return v;
}

bool Value::boolean() const {
    if (auto b = std::get_if<bool>(&_data)) return *b;
    wrongKind("a boolean");
}

double Value::number() const {
    if (auto n = std::get_if<double>(&_data)) return *n;
    wrongKind("a number");
}

const std::string& Value::string() const {
    if (auto s = std::get_if<std::string>(&_data)) return *s;
    wrongKind("a text");
}

ValueArray& Value::asArray() const {
    if (auto a = std::get_if<std::shared_ptr<ValueArray>>(&_data)) return **a;
    wrongKind("an array");
}

ValueObject& Value::asObject() const {
    if (auto o = std::get_if<std::shared_ptr<ValueObject>>(&_data)) return **o;
    wrongKind("an object");
}

std::shared_ptr<ValueArray> Value::arrayRef() const {
    if (auto a = std::get_if<std::shared_ptr<ValueArray>>(&_data)) return *a;
    return nullptr;
}

std::shared_ptr<ValueObject> Value::objectRef() const {
    if (auto o = std::get_if<std::shared_ptr<ValueObject>>(&_data)) return *o;
    return nullptr;
}

Value Value::call(const std::vector<Value>& args) const {
    if (auto f = std::get_if<std::shared_ptr<ValueFunction>>(&_data)) return (**f)(args);
    wrongKind("a function");
}

bool Value::has(std::string_view key) const { return find(key) != nullptr; }

// The pointer aims into the object's entry vector, so adding or erasing a key can leave it
// dangling. Use it before the next write, or take a copy with get.
const Value* Value::find(std::string_view key) const {
    if (auto o = std::get_if<std::shared_ptr<ValueObject>>(&_data)) return (*o)->find(key);
    return nullptr;
}

// A key holding undefined and an absent key look the same here; has or find tells them apart.
Value Value::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value();
}

void Value::set(std::string key, Value value) const { asObject().set(std::move(key), std::move(value)); }

bool Value::erase(std::string_view key) const {
    if (auto o = std::get_if<std::shared_ptr<ValueObject>>(&_data)) return (*o)->erase(key);
    return false;
}

std::size_t Value::size() const {
    if (auto a = std::get_if<std::shared_ptr<ValueArray>>(&_data)) return (*a)->entries.size();
    if (auto o = std::get_if<std::shared_ptr<ValueObject>>(&_data)) return (*o)->size();
    return 0;
}

Value Value::at(std::size_t index) const {
    if (auto a = std::get_if<std::shared_ptr<ValueArray>>(&_data); a && index < (*a)->entries.size())
        return (*a)->entries[index];
    return Value();
}

void Value::push(Value value) const { asArray().entries.push_back(std::move(value)); }

bool Value::strictEquals(const Value& other) const {
    // The index is the kind, so the number 1 and the text "1" differ here without any conversion,
    // and the cases below can read both sides as one kind.
    if (_data.index() != other._data.index()) return false;
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return true;
        case Kind::Boolean: return boolean() == other.boolean();
        case Kind::Number: return number() == other.number();  // NaN never equals itself
        case Kind::String: return string() == other.string();
        case Kind::Array: return arrayRef() == other.arrayRef();
        case Kind::Object: return objectRef() == other.objectRef();
        case Kind::Function:
            return std::get<std::shared_ptr<ValueFunction>>(_data) == std::get<std::shared_ptr<ValueFunction>>(other._data);
        case Kind::Native: return std::get<Native>(_data).ref == std::get<Native>(other._data).ref;
    }
    return false;
}

bool Value::looseEquals(const Value& other) const {
    // Settled before any conversion: null would convert to 0, yet null must not equal 0 or false.
    if (isNullish() || other.isNullish()) return isNullish() && other.isNullish();
    auto scalar = [](Kind k) { return k == Kind::Boolean || k == Kind::Number || k == Kind::String; };
    if (scalar(kind()) && scalar(other.kind())) {
        // Two texts never go through numbers: "1" and "1.0" differ, although each equals the
        // number 1.
        if (isString() && other.isString()) return string() == other.string();
        // A text that is no number becomes NaN and so equals no number or boolean, while true
        // equals "1".
        return toNumber() == other.toNumber();
    }
    if (kind() == other.kind()) return strictEquals(other);
    // A reference against a scalar compares the reference's text form, as the runtime does.
    if (scalar(kind()) || scalar(other.kind())) {
        const Value& ref = scalar(kind()) ? other : *this;
        const Value& prim = scalar(kind()) ? *this : other;
        // The text is a scalar, so the second call ends in the scalar branch. An array holding
        // just 5 becomes "5" and equals 5; an empty array becomes "" and equals 0 and false.
        Value asText(ref.toText());
        return asText.looseEquals(prim);
    }
    // Two references of different kinds, such as an array and an object, end here.
    return false;
}

namespace {

// A value that holds itself (an array or object reached again on the way down from it) has no
// finite copy: without this check the copy recurses until the stack runs out.
Value cloneAlong(const Value& value, std::vector<const void*>& open) {
    const void* container = value.isArray() ? static_cast<const void*>(&value.asArray())
                            : value.isObject() ? static_cast<const void*>(&value.asObject())
                                               : nullptr;
    // Scalars are copied by value; functions and natives come back as handles on the same
    // instance.
    if (!container) return value;
    // The list holds just the containers on the path from the root to this one, not all those seen
    // so far, so a match means a real cycle.
    if (std::find(open.begin(), open.end(), container) != open.end())
        throw std::invalid_argument("Value::clone: the value contains itself, so it has no finite copy");
    open.push_back(container);
    Value copy;
    if (auto a = value.arrayRef()) {
        auto entries = std::make_shared<ValueArray>();
        entries->entries.reserve(a->entries.size());
        for (const auto& entry : a->entries) entries->entries.push_back(cloneAlong(entry, open));
        copy = Value(std::move(entries));
    } else {
        auto o = value.objectRef();
        auto entries = std::make_shared<ValueObject>();
        entries->reserve(o->size());
        for (const auto& [key, entry] : *o) entries->set(key, cloneAlong(entry, open));
        copy = Value(std::move(entries));
    }
    // Leaving the path lets a sibling hold the same container again. An array listed twice is
    // therefore no error, but it comes out as two separate copies.
    open.pop_back();
    return copy;
}

}  // namespace

Value Value::clone() const {
    std::vector<const void*> open;
    return cloneAlong(*this, open);
}

Value Value::shallowCopy() const {
    // Only the outer container is new: nested arrays and objects stay shared with the source.
    if (auto a = arrayRef()) return Value(std::make_shared<ValueArray>(a->entries));
    if (auto o = objectRef()) return Value(std::make_shared<ValueObject>(*o));
    return *this;
}

std::int32_t Value::toInt32() const {
    switch (kind()) {
        case Kind::Boolean: return boolean() ? 1 : 0;
        case Kind::Number: return NumberText::toInt32(number());
        // The whole text must be a number: "0x10" gives 16, but "12px" is NaN and so gives 0.
        case Kind::String: return NumberText::toInt32(NumberText::parseWhole(string()));
        // An array counts as its joined text: one entry 7 gives 7, while 1 and 2 give "1,2", which
        // is NaN and so 0.
        case Kind::Array: return NumberText::toInt32(NumberText::parseWhole(toText()));
        default: return 0;
    }
}

// The conversion keeps the value modulo 2^32, so -1 becomes 4294967295.
std::uint32_t Value::toUint32() const { return static_cast<std::uint32_t>(toInt32()); }

double Value::toNumber() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Boolean: return boolean() ? 1 : 0;
        case Kind::Number: return number();
        case Kind::String: return NumberText::parseWhole(string());
        case Kind::Array: return NumberText::parseWhole(toText());
        // Undefined, objects, functions and natives are NaN here but 0 in toInt32; null is 0 in
        // both.
        default: return std::numeric_limits<double>::quiet_NaN();
    }
}

bool Value::toBoolean() const {
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Boolean: return boolean();
        // NaN needs its own test, since NaN != 0 holds.
        case Kind::Number: return number() != 0 && !std::isnan(number());
        // Only the length counts: "0" and "false" are both true.
        case Kind::String: return !string().empty();
        default: return true;
    }
}

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Undefined: return "undefined";
        case Kind::Null: return "null";
        case Kind::Boolean: return boolean() ? "true" : "false";
        case Kind::Number: return NumberText::format(number());
        case Kind::String: return string();
        case Kind::Array: {
            std::string out;
            const auto& entries = asArray().entries;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i) out += ',';
                // A null or undefined entry leaves a blank but keeps its comma: 1, null, 3 gives
                // "1,,3". Nested arrays flatten, so 1 and an array of 2 and 3 give "1,2,3".
                if (!entries[i].isNullish()) out += entries[i].toText();
            }
            return out;
        }
        case Kind::Object: return "[object Object]";
        case Kind::Function: return "function Function() {}";
        case Kind::Native: return "[object Native]";
    }
    return {};
}

std::optional<std::string> Value::toTextOrNull() const {
    if (isNullish()) return std::nullopt;
    return toText();
}

// ValueObject

const Value* ValueObject::find(std::string_view key) const {
    // An empty index means the object is small, not that it has no keys, so the search falls back
    // to the scan below.
    if (!_index.empty()) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    for (const auto& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

Value* ValueObject::find(std::string_view key) {
    // Dropping const is sound because this overload runs on a non-const object.
    return const_cast<Value*>(static_cast<const ValueObject*>(this)->find(key));
}

Value ValueObject::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value();
}

void ValueObject::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    _entries.emplace_back(std::move(key), std::move(value));
    // The key was moved into the entry, so it is read back from there. The thirteenth entry is the
    // one that first builds the index.
    if (!_index.empty()) _index.emplace(_entries.back().first, _entries.size() - 1);
    else if (_entries.size() > INDEX_THRESHOLD) rebuildIndex();
}

bool ValueObject::erase(std::string_view key) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].first == key) {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing keeps the order by moving later entries down one place, which makes their
            // indexed positions stale.
            if (!_index.empty()) rebuildIndex();
            return true;
        }
    }
    return false;
}

void ValueObject::clear() {
    _entries.clear();
    // A leftover index would send find to positions that no longer exist.
    _index.clear();
}

void ValueObject::rebuildIndex() {
    _index.clear();
    // Shrinking from 13 entries to 12 leaves the index empty, which returns find to the scan.
    if (_entries.size() <= INDEX_THRESHOLD) return;
    _index.reserve(_entries.size());
    // Positions, unlike pointers, stay right when the vector grows and moves its entries.
    for (std::size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
}

}  // namespace engine
