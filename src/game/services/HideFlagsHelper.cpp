/*
 * Keeps flag bits for engine objects in one table for the whole program, keyed by instance id.
 * Marking adds bits to an object or its whole subtree, and queries read them back; null and
 * destroyed objects are turned away before the table is reached. No method removes a bit, so a
 * mark lasts as long as its object.
 */
#include "game/services/HideFlagsHelper.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

namespace {

struct Mark {
    std::weak_ptr<eng::Lifeline> life;
    std::uint32_t flags = 0;
};

// Instance ids are never reused, so a stale entry can only be told apart by its lifeline;
// those are dropped whenever the table has doubled since the last sweep.
class MarkTable {
  public:
    void Add(const eng::Object& o, std::uint32_t bits) {
        Mark& m = marks_[o.GetInstanceID()];
        m.life = o.lifeline();
        m.flags |= bits;
        // After a sweep that leaves 100 entries the next one comes at 200; the floor of 64 puts
        // the first at 128.
        if (marks_.size() >= 2 * sweptSize_) Sweep();
    }
    std::uint32_t Get(const eng::Object& o) const {
        const auto it = marks_.find(o.GetInstanceID());
        return it == marks_.end() ? 0u : it->second.flags;
    }

  private:
    void Sweep() {
        std::erase_if(marks_, [](const auto& entry) {
            const auto life = entry.second.life.lock();
            return !life || !life->target;
        });
        sweptSize_ = std::max<std::size_t>(64, marks_.size());
    }
    std::unordered_map<int, Mark> marks_;
    std::size_t sweptSize_ = 64;
};

MarkTable& Table() {
    static MarkTable table;
    return table;
}

void MarkTree(eng::GameObject& go) {
    // The cast picks the single-object overload; a GameObject pointer would choose the recursive
    // one, which calls MarkTree again without end.
    HideFlagsHelper::PreventSerialization(static_cast<eng::Object*>(&go));
    for (eng::Transform* child : go.transform().children())
        MarkTree(child->gameObject());
}

}  // namespace

void HideFlagsHelper::PreventSerialization(eng::Object* o) {
    if (!o || !o->IsAlive()) return;
    Table().Add(*o, DONT_SAVE);
}

void HideFlagsHelper::PreventSerialization(eng::GameObject* go, bool recursive) {
    if (!go || !go->IsAlive()) return;
    if (recursive) {
        MarkTree(*go);
    } else {
        PreventSerialization(static_cast<eng::Object*>(go));
    }
}

std::uint32_t HideFlagsHelper::GetHideFlags(const eng::Object* o) {
    if (!o || !o->IsAlive()) return 0;
    return Table().Get(*o);
}

}  // namespace game
