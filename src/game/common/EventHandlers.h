#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

// The subscriber side of one event: what a listener may do with it. Handlers are called in
// subscription order with (sender, arguments); Subscribe returns a handle for Unsubscribe.
template <class Sender, class Args>
class EventSource {
  public:
    using Handler = std::function<void(Sender&, Args&)>;
    int Subscribe(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    bool empty() const { return handlers_.empty(); }

  protected:
    void RaiseToHandlers(Sender& sender, Args& args) const {
        // A copy: a handler may unsubscribe itself.
        const auto list = handlers_;
        for (const auto& [id, h] : list)
            h(sender, args);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

// Handlers of one event as its owner holds them: listeners see it as an EventSource, the owner
// also raises it.
template <class Sender, class Args>
class EventHandlers : public EventSource<Sender, Args> {
  public:
    void Raise(Sender& sender, Args& args) const { this->RaiseToHandlers(sender, args); }
};

}  // namespace game
