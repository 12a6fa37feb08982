#pragma once

#include <functional>
#include <memory>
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
    };

    explicit ReadContext(std::string file, Resolver* resolver = nullptr)
        : file_(std::move(file)), resolver_(resolver) {}

    const std::string& file() const { return file_; }
    Resolver* resolver() const { return resolver_; }
    std::string path() const;
    void Push(std::string_view key) { segments_.emplace_back(key); }
    void PushIndex(std::size_t index) { segments_.push_back("[" + std::to_string(index) + "]"); }
    void Pop() { segments_.pop_back(); }
    [[noreturn]] void Fail(const std::string& reason) const;

    // "id" values may be strings or integers; both name the same id space.
    std::string IdOf(const nlohmann::json& value) const;

  private:
    std::string file_;
    Resolver* resolver_;
    std::vector<std::string> segments_;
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

}  // namespace eng
