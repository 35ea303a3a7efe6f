// Small listener lists for events: any number of listeners, called in the
// order they were added. Add returns a handle (TSubscription); destroying
// or resetting the handle removes its listener, so an object that listens
// keeps its handles and stops listening when it goes. A listener may add or
// remove listeners (itself too) while the event is being raised: removed
// ones are not called again, added ones are called from the next raise on.
// Arguments passed by reference reach every listener, so an answer (a `var`
// argument) is what the last listener left in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

namespace detail {

// What a subscription needs of its list: the removal of one listener.
class TListenerCore {
public:
  virtual ~TListenerCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};

} // namespace detail

// One listener's place in a list. Move-only; removes the listener when it
// is destroyed or reset (nothing once the list itself is gone).
class [[nodiscard]] TSubscription {
public:
  TSubscription() = default;
  TSubscription(std::weak_ptr<detail::TListenerCore> list, std::uint64_t id)
      : FList(std::move(list)), FId(id) {}
  TSubscription(TSubscription &&other) noexcept
      : FList(std::move(other.FList)), FId(std::exchange(other.FId, 0)) {}
  TSubscription &operator=(TSubscription &&other) noexcept {
    if (this != &other) {
      reset();
      FList = std::move(other.FList);
      FId = std::exchange(other.FId, 0);
    }
    return *this;
  }
  TSubscription(const TSubscription &) = delete;
  TSubscription &operator=(const TSubscription &) = delete;
  ~TSubscription() { reset(); }

  void reset() {
    if (const auto list = FList.lock()) list->Remove(FId);
    FList.reset();
    FId = 0;
  }

private:
  std::weak_ptr<detail::TListenerCore> FList;
  std::uint64_t FId = 0;
};

template <class Signature> class TListeners;

template <class... Args> class TListeners<void(Args...)> {
public:
  using Listener = std::function<void(Args...)>;

  TListeners() = default;
  TListeners(const TListeners &) = delete;
  TListeners &operator=(const TListeners &) = delete;

  TSubscription Add(Listener listener) {
    if (!FCore) FCore = std::make_shared<Core>();
    const std::uint64_t id = ++FCore->lastId;
    FCore->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
    ++FCore->live;
    return TSubscription(FCore, id);
  }

  // Whether anyone listens (raising the event can then be skipped).
  explicit operator bool() const { return FCore && FCore->live > 0; }

  // Raises the event: every listener, in the order they were added.
  void operator()(Args... args) const {
    if (!*this) return;
    Core &core = *FCore;
    ++core.depth;
    struct Leave {
      Core &core;
      ~Leave() {
        if (--core.depth == 0) core.Sweep();
      }
    } leave{core};
    // By index, and the entries stay where they are: a listener added now
    // does not move the one running.
    const std::size_t count = core.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry &e = *core.entries[i];
      if (e.id != 0) e.fn(args...);
    }
  }

private:
  struct Entry {
    std::uint64_t id; // 0: removed
    Listener fn;
  };
  struct Core : detail::TListenerCore {
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t lastId = 0;
    std::size_t live = 0;
    int depth = 0; // raises running
    bool removed = false;

    void Remove(std::uint64_t id) override {
      for (auto &e : entries) {
        if (e->id != id) continue;
        e->id = 0;
        --live;
        removed = true;
        break;
      }
      if (depth == 0) Sweep();
    }
    // Drops removed entries, never while a raise runs (one of them may be
    // the listener that is running).
    void Sweep() {
      if (!removed) return;
      removed = false;
      std::erase_if(entries, [](const std::unique_ptr<Entry> &e) { return e->id == 0; });
    }
  };

  std::shared_ptr<Core> FCore;
};

} // namespace plat
