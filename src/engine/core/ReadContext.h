#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class GameObject;
class SharedAsset;

// A level, template or asset file that cannot be read. The message names the file and the
// JSON path of the offending value, e.g. "scenes/Level1.json: objects[2].components[0].speed: ...".
class SceneLoadError : public std::runtime_error {
  public:
    SceneLoadError(std::string file, std::string jsonPath, const std::string& reason);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string jsonPath_;
    std::string reason_;
};

// The sane range of the numbers of one field. Every floating-point number read from a file
// (a float or double field, each component of a Vector2/3 or Color, each element of a list
// of them) must be finite once converted to its stored type and inside the range of the
// field being read, else the load fails naming the field. A field that states no range gets
// WORLD_RANGE; integers are held to their type's limits and to a range only when one is
// stated. The shipped files use nothing beyond 1e4.
struct NumberRange {
    double min = 0.0;
    double max = 0.0;
    constexpr bool Contains(double v) const { return v >= min && v <= max; }
};

// Positions, sizes, offsets, angles: world units (or pixels, degrees).
inline constexpr NumberRange WORLD_RANGE{-1e6, 1e6};
// Scale factors (a transform's scale, a texture's scale): far beyond any sane zoom.
inline constexpr NumberRange SCALE_RANGE{-1e4, 1e4};
// Durations in seconds and rates that cannot be negative (clip lengths, key times, volumes).
inline constexpr NumberRange NON_NEGATIVE_RANGE{0.0, 1e6};

// Where a field is being read from, and how references inside the file are resolved.
class ReadContext {
  public:
    // Resolves ids of the file being read; null when the value being read cannot refer to
    // anything (references then fail with a clear error).
    class Resolver {
      public:
        virtual ~Resolver() = default;
        // `apply` runs once every object of the file exists; it returns an error text or "".
        virtual void DeferObject(const std::string& id, const ReadContext& at,
                                 std::function<std::string(GameObject&)> apply) = 0;
        virtual std::shared_ptr<SharedAsset> FindAsset(const std::string& id) = 0;
        // A shared asset defined in place ({"type": ..., fields}) of an id, read at `at`.
        // Scene loads make one per place in a file per load (the instances of a template
        // and the clones of an object share it); by default a new one is made each time.
        virtual std::shared_ptr<SharedAsset> InlineAsset(const nlohmann::json& definition, ReadContext& at);
    };

    explicit ReadContext(std::string file, Resolver* resolver = nullptr)
        : file_(std::move(file)), resolver_(resolver) {}

    const std::string& file() const { return file_; }
    Resolver* resolver() const { return resolver_; }
    std::string path() const;
    // Keys come from the file: a key a megabyte long is cut in the path (and so in errors).
    void Push(std::string_view key);
    void PushIndex(std::size_t index) { segments_.push_back({"[" + std::to_string(index) + "]", false}); }
    void Pop() { segments_.pop_back(); }
    // Names the object the last segment leads to, so errors read
    // `objects[4] "Lever": components[1]...` rather than an index alone.
    void NameLastSegment(std::string_view name);
    [[noreturn]] void Fail(const std::string& reason) const;

    // Makes the shared asset a {"type": ..., fields} definition describes and reads its
    // fields here (they may name the file's other assets and objects through the resolver).
    std::shared_ptr<SharedAsset> CreateAsset(const nlohmann::json& definition);

    // The range of the field being read (WORLD_RANGE unless the field states one), and the
    // stated range alone (integers are checked against it only when there is one).
    const NumberRange& numberRange() const { return statedRange_ ? *statedRange_ : WORLD_RANGE; }
    const std::optional<NumberRange>& statedRange() const { return statedRange_; }
    void SetStatedRange(std::optional<NumberRange> range) { statedRange_ = range; }

    // "id" values may be strings or integers; both name the same id space.
    std::string IdOf(const nlohmann::json& value) const;

  private:
    std::string file_;
    Resolver* resolver_;
    struct Segment {
        std::string text;
        bool named = false;  // ends in an object's name: the next segment follows ": "
    };
    std::vector<Segment> segments_;
    std::optional<NumberRange> statedRange_;
};

// RAII path segment.
class PathScope {
  public:
    PathScope(ReadContext& ctx, std::string_view key) : ctx_(ctx) { ctx_.Push(key); }
    PathScope(ReadContext& ctx, std::size_t index) : ctx_(ctx) { ctx_.PushIndex(index); }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    ReadContext& ctx_;
};

// RAII range of the numbers read while it lives: a field's own range (or none, for the
// default), restored when the field is read.
class RangeScope {
  public:
    RangeScope(ReadContext& ctx, std::optional<NumberRange> range) : ctx_(ctx), saved_(ctx.statedRange()) {
        ctx_.SetStatedRange(range);
    }
    ~RangeScope() { ctx_.SetStatedRange(saved_); }
    RangeScope(const RangeScope&) = delete;
    RangeScope& operator=(const RangeScope&) = delete;

  private:
    ReadContext& ctx_;
    std::optional<NumberRange> saved_;
};

}  // namespace eng
