/*
 * Holds one table of reflected types and uses it to fill objects from JSON, copy their fields into
 * clones and find their methods by name. The table is created on first use with the engine's own
 * types, and Add puts in the rest. Searches for fields and methods start at the given type and
 * climb through BaseOf, so a derived type's entry hides one of the same name in its base.
 * ReadFields hands each value to its field's reader, and the checked number readers further down
 * take the allowed range from the same ReadContext. Code following a Fail call relies on that call
 * not returning.
 */
#include "engine/core/Reflect.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/SharedAsset.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

// byName owns the entries. Each sits behind a unique_ptr, so its address stays the same as the
// maps grow, and byType and callers can hold plain pointers. The std::less<> comparison allows
// lookup by string_view without building a string.
struct Table {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

void AddBuiltIns(Table& t);

Table& TheTable() {
    // Built on the first call, so a registration that runs during static initialisation finds a
    // ready table, whatever the order of the source files.
    static Table table = [] {
        Table t;
        // Receives the table as an argument, since calling TheTable() at this point would re-enter
        // the initialisation of its own static.
        AddBuiltIns(t);
        return t;
    }();
    return table;
}

TypeInfo& Insert(Table& t, TypeInfo info) {
    if (t.byName.contains(info.name)) {
        throw std::logic_error("Type '" + info.name + "' is registered twice");
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& ref = *owned;
    // info has been moved from by now, so type and name are read through ref. Moving the
    // unique_ptr into the map leaves the TypeInfo where it is, which keeps ref valid.
    t.byType[ref.type] = &ref;
    t.byName.emplace(ref.name, std::move(owned));
    return ref;
}

// The engine's own types, registered with the table itself so no link order can lose them.
void AddBuiltIns(Table& t) {
    TypeInfo component;
    component.name = "Component";
    component.type = typeid(Component);
    component.kind = TypeKind::Component;
    Insert(t, std::move(component));

    // This entry lists no fields, so CopyFields copies nothing of a Transform's position, rotation
    // or scale.
    TypeInfo transform;
    transform.name = "Transform";
    transform.type = typeid(Transform);
    transform.base = std::type_index(typeid(Component));
    transform.kind = TypeKind::Component;
    Insert(t, std::move(transform));

    TypeInfo behaviour;
    behaviour.name = "Behaviour";
    behaviour.type = typeid(Behaviour);
    behaviour.base = std::type_index(typeid(Component));
    behaviour.kind = TypeKind::Component;
    // Insert returns the stored entry, so the property added through the builder lands in the
    // table and not in a temporary.
    TypeInfo& b = Insert(t, std::move(behaviour));
    TypeBuilder<Behaviour>(b).Property<bool>("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);

    TypeInfo asset;
    asset.name = "SharedAsset";
    asset.type = typeid(SharedAsset);
    asset.kind = TypeKind::Asset;
    Insert(t, std::move(asset));
}

}  // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    return Insert(TheTable(), std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const auto& m = TheTable().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const auto& m = TheTable().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

// A base that is not registered gives null, just like no base at all, so climbing loops simply end
// there.
const TypeInfo* TypeRegistry::BaseOf(const TypeInfo& info) {
    return info.base ? Find(*info.base) : nullptr;
}

// Matches the exact dynamic type: an object of an unregistered subclass gives null, not the entry
// of its registered base.
const TypeInfo* TypeRegistry::Of(const Object& object) {
    return Find(std::type_index(typeid(object)));
}

bool TypeRegistry::IsA(const TypeInfo& info, std::string_view name) {
    for (const TypeInfo* t = &info; t; t = BaseOf(*t)) {
        if (t->name == name) return true;
    }
    return false;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo& info, std::string_view name) {
    for (const TypeInfo* t = &info; t; t = BaseOf(*t)) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

const std::function<void(Object&)>* TypeRegistry::FindMethod(const TypeInfo& info, std::string_view name) {
    for (const TypeInfo* t = &info; t; t = BaseOf(*t)) {
        for (const auto& [n, fn] : t->methods) {
            if (n == name) return &fn;
        }
    }
    return nullptr;
}

const std::function<void(Object&, int)>* TypeRegistry::FindIntMethod(const TypeInfo& info,
                                                                     std::string_view name) {
    for (const TypeInfo* t = &info; t; t = BaseOf(*t)) {
        for (const auto& [n, fn] : t->intMethods) {
            if (n == name) return &fn;
        }
    }
    return nullptr;
}

void TypeRegistry::ReadFields(const TypeInfo& info, void* owner, const nlohmann::json& fields,
                              ReadContext& ctx, std::initializer_list<std::string_view> skip) {
    // Only keys present in the JSON are visited, so a field left out keeps its current value.
    // nlohmann::json stores object keys sorted, so fields are set in key order, not in the order
    // of the file or of registration.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (std::string_view s : skip)
            skipped = skipped || key == s;
        if (skipped) continue;
        // Opened before the lookup so that the error for an unknown field also carries the key in
        // its path.
        PathScope at(ctx, key);
        const FieldInfo* field = FindField(info, key);
        if (!field) ctx.Fail("unknown field '" + ClipText(key) + "' of " + info.name);
        // Puts the field's range in force for the whole read, which is how ReadCheckedNumber and
        // ReadCheckedInteger get it without a parameter.
        RangeScope range(ctx, field->range);
        try {
            field->read(owner, it.value(), ctx);
        } catch (const nlohmann::json::exception& e) {
            // A reader that asked the value for the wrong kind (get<> on a string, at() of a
            // missing key): still a load error at this field, never an escape past the loader.
            ctx.Fail(std::string("unreadable value ") + QuoteJson(it.value()) + " (" + e.what() + ")");
        } catch (const SceneLoadError&) {
            // Passed on unchanged, so a failure already reported deeper inside the value is not
            // wrapped again as a refused value by the next handler.
            throw;
        } catch (const std::exception& e) {
            // A setter that refuses the value (a mass of 0, a count out of range) names the file
            // and the field like any other bad value.
            ctx.Fail(std::string("refused ") + QuoteJson(it.value()) + ": " + e.what());
        }
    }
}

// Recurses into the base before copying its own fields, so a derived field is applied last. Both
// pointers are untyped and must refer to owners of the type that info describes.
void TypeRegistry::CopyFields(const TypeInfo& info, void* dst, const void* src, CloneContext& ctx) {
    if (const TypeInfo* base = BaseOf(info)) CopyFields(*base, dst, src, ctx);
    for (const FieldInfo& f : info.fields)
        f.copy(dst, src, ctx);
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (const TypeInfo* info = Find(type)) return info->name;
    return Demangle(type.name());
}

// --- field kinds ---

const char* JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

std::string DescribeJson(const nlohmann::json& value) {
    // Null has only one value, so naming both kind and value would say it twice.
    if (value.is_null()) return "null";
    return std::string(JsonKindName(value)) + " " + QuoteJson(value);
}

namespace {

std::string FormatLimit(double d) {
    char buf[32];
    // Ten significant digits with no trailing zeros: 0.5 prints as 0.5 and 100000 as 100000.
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

// A range of 0 to 100 reads "0 or more and at most 100", and 1 to 10 reads "within 1 to 10".
std::string RangeText(const NumberRange& r) {
    if (r.min == 0.0) return "0 or more and at most " + FormatLimit(r.max);
    return "within " + FormatLimit(r.min) + " to " + FormatLimit(r.max);
}

}  // namespace

// Checks kind, then size, then range, so the message names the first thing that is wrong. asFloat
// only tightens the size limit; the result is still a double, and the caller narrows it.
double ReadCheckedNumber(const nlohmann::json& v, bool asFloat, ReadContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, got ") + DescribeJson(v));
    // Every JSON number converts to a finite double (the parser refuses 1e400); a float holds
    // less, and converting a double beyond it to float is undefined, so check before storing.
    const double d = v.get<double>();
    if (!std::isfinite(d) ||
        (asFloat && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())))
        ctx.Fail(QuoteJson(v) + " is too large for a " + (asFloat ? "32-bit float" : "double"));
    const NumberRange& range = ctx.numberRange();
    if (!range.Contains(d)) ctx.Fail("must be " + RangeText(range) + ", got " + QuoteJson(v));
    return d;
}

// The caller's min and max are the limits of the target type; a range stated for the field can
// narrow them but not widen them.
long long ReadCheckedInteger(const nlohmann::json& v, long long min, long long max, ReadContext& ctx) {
    if (const auto& stated = ctx.statedRange()) {
        // Fractional bounds round inwards: 0.5 to 3.7 allows 1 to 3. Capping at 9.2e18 keeps an
        // unbounded side within long long, which ends near 9.22e18, so the cast is defined.
        min = std::max(min, static_cast<long long>(std::ceil(std::max(stated->min, -9.2e18))));
        max = std::min(max, static_cast<long long>(std::floor(std::min(stated->max, 9.2e18))));
    }
    const auto outOfRange = [&] {
        ctx.Fail("integer out of range (" + std::to_string(min) + " to " + std::to_string(max) + "), got " +
                 QuoteJson(v));
    };
    if (v.is_number_unsigned()) {
        // Read as unsigned: 18446744073709551615 is not -1.
        const auto u = v.get<unsigned long long>();
        // A negative max is tested first, because cast to unsigned it would become a huge limit
        // that lets values through. Past this line the value is at most max, so it fits a long
        // long.
        if (max < 0 || u > static_cast<unsigned long long>(max)) outOfRange();
        const auto i = static_cast<long long>(u);
        if (i < min) outOfRange();
        return i;
    }
    // Also true for unsigned values, so this test has to follow the unsigned one. From parsed
    // text, negative whole numbers arrive here.
    if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        if (i < min || i > max) outOfRange();
        return i;
    }
    if (!v.is_number_float()) ctx.Fail(std::string("expected an integer, got ") + DescribeJson(v));
    const double d = v.get<double>();
    // Whole numbers written with a point or exponent, such as 3.0 or 1e3, are parsed as floating
    // point and accepted here; 2.5 is refused.
    if (std::floor(d) != d) ctx.Fail("expected an integer, got " + QuoteJson(v));
    // Compared as doubles before any conversion: a double beyond long long converts undefined.
    if (d < static_cast<double>(min) || d > static_cast<double>(max)) outOfRange();
    return static_cast<long long>(d);
}

// Fills out from a list in order, or from an object by key. Entries that are not given stay as
// they were, so the caller must load defaults into out first. The required count applies to lists
// only: an object may name a single key.
void ReadNumbers(const nlohmann::json& v, float* out, const char* const* keys, std::size_t required,
                 std::size_t n, ReadContext& ctx, const char* what) {
    if (v.is_array()) {
        if (v.size() < required || v.size() > n)
            ctx.Fail(std::string("expected ") + what + ", got " + QuoteJson(v));
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Tested here, ahead of ReadCheckedNumber, so that the message shows the whole
            // expected form and the whole value, not just one entry.
            if (!v[i].is_number()) ctx.Fail(std::string("expected ") + what + ", got " + QuoteJson(v));
            PathScope at(ctx, i);
            out[i] = static_cast<float>(ReadCheckedNumber(v[i], /*asFloat=*/true, ctx));
        }
        return;
    }
    if (!v.is_object()) ctx.Fail(std::string("expected ") + what + ", got " + DescribeJson(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        std::size_t i = 0;
        // Stops at the matching key's index; reaching n means that no key matched.
        while (i < n && it.key() != keys[i])
            ++i;
        PathScope at(ctx, it.key());
        if (i == n) ctx.Fail("unknown key '" + ClipText(it.key()) + "' in " + what);
        out[i] = static_cast<float>(ReadCheckedNumber(it.value(), /*asFloat=*/true, ctx));
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because std::tolower is undefined for a negative char. Both B and b give
    // 11, and a character that is not a hex digit ends as -1.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Takes a hex string, a list or an object. The output is assigned only after the whole value has
// been read, so a failed read leaves the old colour untouched.
void FieldTraits<Color>::Read(const nlohmann::json& v, Color& out, ReadContext& ctx) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + QuoteJson(v));
        // Alpha starts at 1, so the six-digit form gives an opaque colour.
        float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Runs three times for 7 characters and four times for 9, reading one pair of digits each
        // time. For #FF8000 the channels are 255/255 = 1, 128/255 = about 0.502, and 0.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]);
            const int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0)
                ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
            channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return;
    }
    static constexpr const char* kKeys[] = {"r", "g", "b", "a"};
    // An object changes only the channels it names, while a list of three resets alpha: over a
    // colour with alpha 0.5, {"r": 1} keeps 0.5 and [1, 0, 0] gives 1.
    float f[4] = {out.r, out.g, out.b, v.is_array() ? 1.0f : out.a};
    ReadNumbers(v, f, kKeys, 3, 4, ctx,
                "a colour ([r, g, b, a], {\"r\", \"g\", \"b\", \"a\"} or \"#RRGGBB\")");
    out = {f[0], f[1], f[2], f[3]};
}

}  // namespace eng
