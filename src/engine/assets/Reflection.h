#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/EnumTraits.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The one reflection mechanism of the code base: table rows, the JSON utility form and object-template component
// fields all describe their fields with a FieldList and go through the same codecs.
//
//   struct Row {
//       int32_t id = 0;
//       double price = 0;
//       static const engine::FieldList<Row>& Fields() {
//           static const auto list = engine::FieldList<Row>().Add("id", &Row::id).Add("price", &Row::price);
//           return list;
//       }
//   };

namespace engine {

class ReferenceResolver; // engine/ReferenceResolver.h: object and asset references while objects are built or copied

struct ReadOptions {
    // "ID" binds the field `id`. An exact match is preferred when the object has both.
    bool caseInsensitiveNames = false;
    bool enumsAcceptNames = true;
    bool enumsAcceptNumbers = true;
    bool enumNamesIgnoreCase = false;
    // Hand-written tables leave cells null; with this, a null keeps the field's default instead of failing.
    bool nullMeansMissing = false;
};

struct WriteOptions {
    // Read-only fields are computed values; the JSON utility form leaves them out, as it writes stored fields only.
    bool includeReadOnly = true;
    bool enumsAsNames = false;
    // Set while objects are copied, so references to objects and assets can be written in a form the copy reads.
    ReferenceResolver* references = nullptr;
};

// Carries the options and the path of the value being read, so that a codec deep inside a vector of structs can
// report "field 'rewards[2].amount': ..." without knowing where it is.
class ReadContext {
public:
    explicit ReadContext(const ReadOptions& readOptions) : options(readOptions) {}

    const ReadOptions& Options() const { return options; }
    const std::string& Path() const { return path; }
    // Null outside object building: an object reference then cannot be read.
    ReferenceResolver* References() const { return references; }
    void SetReferences(ReferenceResolver* resolver) { references = resolver; }
    const std::string& Error() const { return error; }
    bool Failed() const { return !error.empty(); }

    // Records a failure at the current path; the first one wins. Returns false so codecs can `return Fail(...)`.
    bool Fail(std::string_view problem);

    class Scope {
    public:
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { context.path.resize(previousLength); }

    private:
        friend class ReadContext;
        Scope(ReadContext& owner, std::size_t length) : context(owner), previousLength(length) {}
        ReadContext& context;
        std::size_t previousLength;
    };

    [[nodiscard]] Scope EnterField(std::string_view name);
    [[nodiscard]] Scope EnterIndex(std::size_t index);

private:
    ReadOptions options; // a copy: callers often pass a temporary
    ReferenceResolver* references = nullptr;
    std::string path;
    std::string error;
};

// How one C++ type is read from and written to JSON. Other modules add types by specialising it after their type,
// e.g. `template <> struct FieldCodec<DateTime> { static bool Read(...); static nlohmann::ordered_json Write(...); }`:
//   static bool Read(const nlohmann::json& in, T& out, ReadContext& context);
//   static nlohmann::ordered_json Write(const T& value, const WriteOptions& options);
template <class T> struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const nlohmann::json& in, T& out, ReadContext& context, const T& value,
                                 const WriteOptions& options) {
    { FieldCodec<T>::Read(in, out, context) } -> std::same_as<bool>;
    { FieldCodec<T>::Write(value, options) } -> std::convertible_to<nlohmann::ordered_json>;
};

template <class T>
concept Reflected = requires {
    { T::Fields() } -> std::convertible_to<const FieldList<T>&>;
};

template <class T> class FieldList {
public:
    using Reader = std::function<bool(const nlohmann::json& value, T& object, ReadContext& context)>;
    using Writer = std::function<nlohmann::ordered_json(const T& object, const WriteOptions& options)>;

    struct Field {
        std::string name;
        Reader read;  // empty for read-only fields
        Writer write; // empty for custom fields that are never written
        bool readOnly = false;
    };

    template <class M, class C>
    requires(std::is_base_of_v<C, T>) FieldList& Add(std::string name, M C::*member) {
        static_assert(!std::is_function_v<M>, "a method is not a field: use ReadOnly or Property");
        static_assert(HasFieldCodec<M>, "no FieldCodec for this field's type");
        return Append({std::move(name),
                       [member](const nlohmann::json& value, T& object, ReadContext& context) {
                           return FieldCodec<M>::Read(value, object.*member, context);
                       },
                       [member](const T& object, const WriteOptions& options) {
                           return nlohmann::ordered_json(FieldCodec<M>::Write(object.*member, options));
                       },
                       false});
    }

    // A computed value: written, never read.
    template <class Getter> FieldList& ReadOnly(std::string name, Getter getter) {
        using V = std::remove_cvref_t<std::invoke_result_t<const Getter&, const T&>>;
        static_assert(HasFieldCodec<V>, "no FieldCodec for this getter's type");
        return Append({std::move(name),
                       {},
                       [getter](const T& object, const WriteOptions& options) {
                           return nlohmann::ordered_json(FieldCodec<V>::Write(std::invoke(getter, object), options));
                       },
                       true});
    }

    // A value behind a getter and a setter (member function pointers or callables). The read starts from the
    // current value, so a nested struct keeps the members the JSON leaves out.
    template <class Getter, class Setter> FieldList& Property(std::string name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<const Getter&, const T&>>;
        static_assert(HasFieldCodec<V>, "no FieldCodec for this property's type");
        return Append({std::move(name),
                       [getter, setter](const nlohmann::json& value, T& object, ReadContext& context) {
                           V current(std::invoke(getter, std::as_const(object)));
                           if (!FieldCodec<V>::Read(value, current, context)) {
                               return false;
                           }
                           std::invoke(setter, object, std::move(current));
                           return true;
                       },
                       [getter](const T& object, const WriteOptions& options) {
                           return nlohmann::ordered_json(FieldCodec<V>::Write(std::invoke(getter, object), options));
                       },
                       false});
    }

    // The fields of a base class's list, read and written on this type, so a base such as a renderer or a
    // selectable states its fields once for every registered subclass.
    template <class Base>
    requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) FieldList& Include(const FieldList<Base>& base) {
        for (const typename FieldList<Base>::Field& field : base.Entries()) {
            Reader read;
            Writer write;
            if (field.read) {
                read = [inner = field.read](const nlohmann::json& value, T& object, ReadContext& context) {
                    return inner(value, static_cast<Base&>(object), context);
                };
            }
            if (field.write) {
                write = [inner = field.write](const T& object, const WriteOptions& options) {
                    return inner(static_cast<const Base&>(object), options);
                };
            }
            Append({field.name, std::move(read), std::move(write), field.readOnly});
        }
        return *this;
    }

    // A hand-made conversion. Either side may be empty: no reader means read-only, no writer means never written.
    FieldList& Custom(std::string name, Reader reader, std::function<nlohmann::ordered_json(const T&)> writer) {
        Writer write;
        if (writer) {
            write = [writer = std::move(writer)](const T& object, const WriteOptions&) { return writer(object); };
        }
        const bool readOnly = !reader;
        return Append({std::move(name), std::move(reader), std::move(write), readOnly});
    }

    const std::vector<Field>& Entries() const { return fields; }

    const Field* Find(std::string_view name) const {
        for (const Field& field : fields) {
            if (field.name == name) {
                return &field;
            }
        }
        return nullptr;
    }

    // Members missing from the object keep their values; keys that name no field are ignored. Stops at the first
    // bad value; `object` may then hold the fields read before it.
    bool Read(const nlohmann::json& json, T& object, ReadContext& context) const {
        if (!json.is_object()) {
            return context.Fail(std::string("expected an object, got ") + json.type_name());
        }
        for (const Field& field : fields) {
            if (!field.read) {
                continue;
            }
            const nlohmann::json* value = Lookup(json, field.name, context.Options().caseInsensitiveNames);
            if (value == nullptr || (value->is_null() && context.Options().nullMeansMissing)) {
                continue;
            }
            const ReadContext::Scope scope = context.EnterField(field.name);
            if (!field.read(*value, object, context)) {
                if (!context.Failed()) {
                    context.Fail("custom reader refused the value");
                }
                return false;
            }
        }
        return true;
    }

    nlohmann::ordered_json Write(const T& object, const WriteOptions& options = {}) const {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const Field& field : fields) {
            if (!field.write || (field.readOnly && !options.includeReadOnly)) {
                continue;
            }
            out[field.name] = field.write(object, options);
        }
        return out;
    }

private:
    FieldList& Append(Field field) {
        if (Find(field.name) != nullptr) {
            throw std::logic_error("field '" + field.name + "' is declared twice");
        }
        fields.push_back(std::move(field));
        return *this;
    }

    static const nlohmann::json* Lookup(const nlohmann::json& object, const std::string& name, bool ignoreCase) {
        if (const auto exact = object.find(name); exact != object.end()) {
            return &*exact;
        }
        if (ignoreCase) {
            for (const auto& [key, value] : object.items()) {
                if (detail::EqualsIgnoreCase(key, name)) {
                    return &value;
                }
            }
        }
        return nullptr;
    }

    std::vector<Field> fields;
};

// Reads `object` into `out` through T's field list. On failure returns false and, if `error` is given, says which
// field was bad and why; the caller adds the file name to its log line.
template <Reflected T>
bool ReadFields(const nlohmann::json& object, T& out, const ReadOptions& options = {}, std::string* error = nullptr) {
    ReadContext context(options);
    const bool ok = T::Fields().Read(object, out, context);
    if (!ok && error != nullptr) {
        *error = context.Error();
    }
    return ok;
}

// Declaration order, enums as numbers unless the options say otherwise.
template <Reflected T> nlohmann::ordered_json WriteFields(const T& value, const WriteOptions& options = {}) {
    return T::Fields().Write(value, options);
}

namespace detail {

// A JSON number that must be whole. Values above int64's range come back as unsigned.
struct WholeNumber {
    bool isUnsigned = false;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
};

bool ReadWholeNumber(const nlohmann::json& in, ReadContext& context, WholeNumber& out);
bool FailOutOfRange(ReadContext& context, const nlohmann::json& in, std::string_view range);
std::string RangeText(std::int64_t min, std::uint64_t max);
bool ReadFloatingNumber(const nlohmann::json& in, ReadContext& context, double& out);
// The double whose shortest text equals the float's shortest text, so 0.1f is written "0.1", not
// "0.10000000149011612".
double ShortestFloatAsDouble(float value);
bool FailWrongType(ReadContext& context, std::string_view expected, const nlohmann::json& in);

} // namespace detail

template <> struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& in, bool& out, ReadContext& context) {
        if (!in.is_boolean()) {
            return detail::FailWrongType(context, "a boolean", in);
        }
        out = in.get<bool>();
        return true;
    }
    static nlohmann::ordered_json Write(bool value, const WriteOptions&) { return value; }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FieldCodec<T> {
    static bool Read(const nlohmann::json& in, T& out, ReadContext& context) {
        detail::WholeNumber number;
        if (!detail::ReadWholeNumber(in, context, number)) {
            return false;
        }
        const bool fits =
            number.isUnsigned ? std::in_range<T>(number.unsignedValue) : std::in_range<T>(number.signedValue);
        if (!fits) {
            return detail::FailOutOfRange(context, in,
                                          detail::RangeText(static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                                            static_cast<std::uint64_t>(std::numeric_limits<T>::max())));
        }
        out = number.isUnsigned ? static_cast<T>(number.unsignedValue) : static_cast<T>(number.signedValue);
        return true;
    }
    static nlohmann::ordered_json Write(T value, const WriteOptions&) { return value; }
};

template <> struct FieldCodec<double> {
    static bool Read(const nlohmann::json& in, double& out, ReadContext& context) {
        return detail::ReadFloatingNumber(in, context, out);
    }
    static nlohmann::ordered_json Write(double value, const WriteOptions&) { return value; }
};

template <> struct FieldCodec<float> {
    static bool Read(const nlohmann::json& in, float& out, ReadContext& context) {
        double value = 0;
        if (!detail::ReadFloatingNumber(in, context, value)) {
            return false;
        }
        // Halfway past FLT_MAX: anything below rounds to FLT_MAX (its shortest text reads back a little above it).
        constexpr double limit = 0x1.ffffffp+127;
        if (value >= limit || value <= -limit) {
            return detail::FailOutOfRange(context, in, "of float");
        }
        out = static_cast<float>(value);
        return true;
    }
    static nlohmann::ordered_json Write(float value, const WriteOptions&) {
        return detail::ShortestFloatAsDouble(value);
    }
};

template <> struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& in, std::string& out, ReadContext& context) {
        if (!in.is_string()) {
            return detail::FailWrongType(context, "a string", in);
        }
        out = in.get_ref<const std::string&>();
        return true;
    }
    static nlohmann::ordered_json Write(const std::string& value, const WriteOptions&) { return value; }
};

template <ReflectedEnum E> struct FieldCodec<E> {
    static bool Read(const nlohmann::json& in, E& out, ReadContext& context) {
        const ReadOptions& options = context.Options();
        if (in.is_string() && options.enumsAcceptNames) {
            const std::string& name = in.get_ref<const std::string&>();
            const std::optional<E> value = EnumFromName<E>(name, options.enumNamesIgnoreCase);
            if (!value) {
                return context.Fail("'" + name + "' is not a name of " + std::string(EnumTypeName<E>()));
            }
            out = *value;
            return true;
        }
        if (in.is_number() && options.enumsAcceptNumbers) {
            detail::WholeNumber number;
            if (!detail::ReadWholeNumber(in, context, number)) {
                return false;
            }
            const std::optional<E> value =
                number.isUnsigned ? EnumFromNumber<E>(number.unsignedValue) : EnumFromNumber<E>(number.signedValue);
            if (!value) {
                return context.Fail(in.dump() + " is not a value of " + std::string(EnumTypeName<E>()));
            }
            out = *value;
            return true;
        }
        const char* expected = options.enumsAcceptNames && options.enumsAcceptNumbers ? "a name or number"
                               : options.enumsAcceptNames                             ? "a name"
                                                                                      : "a number";
        return detail::FailWrongType(context, std::string(expected) + " of " + std::string(EnumTypeName<E>()), in);
    }

    static nlohmann::ordered_json Write(E value, const WriteOptions& options) {
        if (options.enumsAsNames) {
            if (const std::string_view name = EnumToName(value); !name.empty()) {
                return std::string(name);
            }
        }
        return static_cast<std::underlying_type_t<E>>(value);
    }
};

template <class X> struct FieldCodec<std::vector<X>> {
    static_assert(HasFieldCodec<X>, "no FieldCodec for this vector's element type");

    // Replaces the whole vector; each element starts from its default before its members are read.
    static bool Read(const nlohmann::json& in, std::vector<X>& out, ReadContext& context) {
        if (!in.is_array()) {
            return detail::FailWrongType(context, "an array", in);
        }
        std::vector<X> result;
        result.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            const ReadContext::Scope scope = context.EnterIndex(i);
            X element{};
            if (!FieldCodec<X>::Read(in[i], element, context)) {
                return false;
            }
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    }

    static nlohmann::ordered_json Write(const std::vector<X>& value, const WriteOptions& options) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const X& element : value) {
            out.push_back(FieldCodec<X>::Write(element, options));
        }
        return out;
    }
};

template <Reflected T> struct FieldCodec<T> {
    static bool Read(const nlohmann::json& in, T& out, ReadContext& context) {
        return T::Fields().Read(in, out, context);
    }
    static nlohmann::ordered_json Write(const T& value, const WriteOptions& options) {
        return T::Fields().Write(value, options);
    }
};

} // namespace engine
