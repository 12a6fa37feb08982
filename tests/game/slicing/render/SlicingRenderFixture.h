/*
 * Supplies render tests for slicing with a running runtime and, when a test needs its own
 * templates, a throwaway asset folder. The fixture starts the virtual clock before it creates the
 * block, and InitRenderer hands the template constants to the renderer. PrivateAssets copies the
 * current slicing assets, points the loaders at the copy for its lifetime and points them back
 * when destroyed.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "game/slicing/render/SlicingLineRenderer.h"

namespace slicingrendertest {

inline const eng::TemplateAsset LINE{"slicing/SliceLine"};
inline const eng::TemplateAsset START{"slicing/SliceStart"};
inline const eng::TemplateAsset END{"slicing/SliceEnd"};
inline const eng::TemplateAsset PRESLICE{"slicing/PreSlicingLine"};

// A runtime on the virtual clock with the shipped slicing templates and one block.
class SlicingRenderFixture : public ::testing::Test {
  protected:
    SlicingRenderFixture() {
        runtime.UseVirtualClock();
        block = eng::GameObject::Create("Block");
    }

    void InitRenderer(game::SlicingLineRenderer& r, eng::GameObject* go) { r.Init(go, LINE, START, END); }

    // Direct children of `go` named `name` exactly.
    static int ChildrenNamed(const eng::GameObject& go, const std::string& name) {
        int n = 0;
        for (const eng::Transform* child : go.transform().children())
            n += child->gameObject().name == name ? 1 : 0;
        return n;
    }

    eng::Runtime runtime;
    eng::GameObject* block = nullptr;
};

// An asset folder of the test's own: the shipped slicing templates and art, plus templates
// the test writes. Restores the default folder afterwards.
class PrivateAssets {
  public:
    PrivateAssets() {
        // Read before Use() changes the root, because afterwards AssetRoot() would name the copy.
        const std::filesystem::path shipped = eng::Resources::AssetRoot();
        // The process id keeps parallel test processes apart, and the counter keeps instances
        // within one process apart.
        root_ = std::filesystem::temp_directory_path() /
                ("icefall_slicingrender_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        // Without overwrite options the copy fails on files that already exist, so a leftover
        // folder must go first.
        std::filesystem::remove_all(root_);
        for (const char* dir : {"templates/slicing", "sprites/slicing"}) {
            std::filesystem::create_directories(root_ / dir);
            std::filesystem::copy(shipped / dir, root_ / dir, std::filesystem::copy_options::recursive);
        }
        Use(root_);
    }
    ~PrivateAssets() {
        Use({});
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

  private:
    static void Use(const std::filesystem::path& root) {
        eng::Resources::SetAssetRoot(root);
        // Changing the root alone would let assets cached from the previous folder be served
        // again, so the caches are emptied on every switch, in both directions.
        eng::Resources::ClearCache();
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
    }
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

}  // namespace slicingrendertest
