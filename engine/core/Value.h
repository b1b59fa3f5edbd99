#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value;
class ValueArray;
class ValueObject;

// A callable carried inside loose data (argument objects hold callbacks).
using ValueFunction = std::function<Value(const std::vector<Value>&)>;

// The loose value that arguments, events, server replies, game data and ability parameters
// travel as. It keeps apart an absent key (find() gives nullptr), a key holding undefined,
// null, false, 0 and "". Arrays, objects, functions and native references have reference
// semantics: copies of a Value share the one instance, so every holder sees every write;
// clone() makes an independent deep copy.
class Value {
public:
    enum class Kind : std::uint8_t { Undefined, Null, Boolean, Number, String, Array, Object, Function, Native };

    Value() noexcept = default;  // undefined
    Value(std::nullptr_t) noexcept : _data(Null{}) {}
    Value(bool b) noexcept : _data(b) {}
    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T n) noexcept : _data(static_cast<double>(n)) {}
    Value(const char* s) : _data(std::string(s)) {}
    Value(std::string s) : _data(std::move(s)) {}
    Value(std::string_view s) : _data(std::string(s)) {}
    Value(std::shared_ptr<ValueArray> a);
    Value(std::shared_ptr<ValueObject> o);

    static Value array(std::initializer_list<Value> entries = {});
    static Value array(std::vector<Value> entries);
    static Value object(std::initializer_list<std::pair<std::string, Value>> entries = {});
    static Value function(ValueFunction fn);
    template <class T>
    static Value native(std::shared_ptr<T> ref) {
        Value v;
        v._data = Native{std::static_pointer_cast<void>(std::move(ref)), &typeid(T)};
        return v;
    }

    Kind kind() const noexcept { return static_cast<Kind>(_data.index()); }
    bool isUndefined() const noexcept { return kind() == Kind::Undefined; }
    bool isNull() const noexcept { return kind() == Kind::Null; }
    bool isNullish() const noexcept { return kind() <= Kind::Null; }
    bool isBoolean() const noexcept { return kind() == Kind::Boolean; }
    bool isNumber() const noexcept { return kind() == Kind::Number; }
    bool isString() const noexcept { return kind() == Kind::String; }
    bool isArray() const noexcept { return kind() == Kind::Array; }
    bool isObject() const noexcept { return kind() == Kind::Object; }
    bool isFunction() const noexcept { return kind() == Kind::Function; }
    bool isNative() const noexcept { return kind() == Kind::Native; }

    // Raw access; asking for the wrong kind is a programming error (std::logic_error).
    bool boolean() const;
    double number() const;
    const std::string& string() const;
    ValueArray& asArray() const;
    ValueObject& asObject() const;
    std::shared_ptr<ValueArray> arrayRef() const;    // nullptr unless an array
    std::shared_ptr<ValueObject> objectRef() const;  // nullptr unless an object

    // The native reference when it holds one of type T, else nullptr.
    template <class T>
    std::shared_ptr<T> native() const {
        if (auto n = std::get_if<Native>(&_data); n && *n->type == typeid(T)) return std::static_pointer_cast<T>(n->ref);
        return nullptr;
    }

    // Calls a held function; calling anything else is a programming error.
    Value call(const std::vector<Value>& args = {}) const;

    // Object access. On a value that is not an object every key is absent and set() is an error.
    bool has(std::string_view key) const;
    const Value* find(std::string_view key) const;  // nullptr when absent
    Value get(std::string_view key) const;          // undefined when absent
    void set(std::string key, Value value) const;   // writes into the shared object
    bool erase(std::string_view key) const;

    // Array access. size() is also an object's key count; 0 for anything else.
    std::size_t size() const;
    Value at(std::size_t index) const;  // undefined out of range or on a non-array
    void push(Value value) const;

    // Identity for arrays, objects, functions and native references; strict equality otherwise.
    bool strictEquals(const Value& other) const;
    // Loose equality: null equals undefined; numbers, numeric texts and booleans compare by
    // numeric value; texts by their characters; references by identity.
    bool looseEquals(const Value& other) const;

    // Deep copy of arrays and objects; functions and natives shared. A value that contains
    // itself has no finite copy: std::invalid_argument.
    Value clone() const;
    Value shallowCopy() const;  // a new array or object with the same entries; others as is

    // The typed use of a held value: how it converts when stored into a typed field.
    std::int32_t toInt32() const;
    std::uint32_t toUint32() const;
    double toNumber() const;
    bool toBoolean() const;
    std::string toText() const;                   // "null", "undefined", the number's shortest text …
    std::optional<std::string> toTextOrNull() const;  // no text for null and undefined

private:
    struct Undefined {};
    struct Null {};
    struct Native {
        std::shared_ptr<void> ref;
        const std::type_info* type;
    };
    using Data = std::variant<Undefined, Null, bool, double, std::string, std::shared_ptr<ValueArray>,
                              std::shared_ptr<ValueObject>, std::shared_ptr<ValueFunction>, Native>;
    Data _data;
};

// An ordered list of values, shared by every Value that holds it.
class ValueArray {
public:
    ValueArray() = default;
    explicit ValueArray(std::vector<Value> entries) : entries(std::move(entries)) {}
    std::vector<Value> entries;
};

// Text keys to values, in insertion order; shared by every Value that holds it.
// Lookup is linear for small objects and hashed once an object grows.
class ValueObject {
public:
    using Entry = std::pair<std::string, Value>;

    std::size_t size() const noexcept { return _entries.size(); }
    bool empty() const noexcept { return _entries.empty(); }
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    Value get(std::string_view key) const;
    void set(std::string key, Value value);  // an existing key keeps its place
    bool erase(std::string_view key);
    void clear();
    void reserve(std::size_t n) { _entries.reserve(n); }

    const std::vector<Entry>& entries() const noexcept { return _entries; }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    void rebuildIndex();

    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;  // empty while small
};

}  // namespace engine
