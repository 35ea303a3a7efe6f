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

  // The listener is still in its list (neither reset nor outlived by it).
  bool Active() const { return FId != 0 && !FList.expired(); }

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
  // Not copied nor moved: the subscriptions reach the list where it is.
  TListeners(const TListeners &) = delete;
  TListeners &operator=(const TListeners &) = delete;

  TSubscription Add(Listener listener) {
    if (!FCore) FCore = std::make_shared<Core>(*this);
    const std::uint64_t id = ++FLastId;
    // While a raise runs the entries it walks stay where they are.
    if (FDepth > 0) {
      FAdded.push_back(Entry{id, std::move(listener)});
      FChanged = true;
    } else {
      FEntries.push_back(Entry{id, std::move(listener)});
    }
    ++FLive;
    return TSubscription(FCore, id);
  }

  // Whether anyone listens (raising the event can then be skipped).
  explicit operator bool() const { return FLive > 0; }

  // Raises the event: every listener, in the order they were added.
  void operator()(Args... args) const {
    if (FLive == 0) return;
    ++FDepth;
    struct Leave {
      const TListeners &list;
      ~Leave() {
        if (--list.FDepth == 0 && list.FChanged) list.Settle();
      }
    } leave{*this};
    const std::size_t count = FEntries.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Entry &e = FEntries[i];
      if (e.id != 0) e.fn(args...);
    }
  }

private:
  struct Entry {
    std::uint64_t id; // 0: removed
    Listener fn;
  };
  struct Core : detail::TListenerCore {
    explicit Core(TListeners &list) : owner(list) {}
    void Remove(std::uint64_t id) override { owner.Remove(id); }
    TListeners &owner;
  };

  void Remove(std::uint64_t id) {
    for (std::vector<Entry> *list : {&FEntries, &FAdded}) {
      for (Entry &e : *list) {
        if (e.id != id) continue;
        e.id = 0;
        --FLive;
        FChanged = true;
        if (FDepth == 0) Settle();
        return;
      }
    }
  }
  // After the last raise has returned: the removed entries go (one of them
  // may have been running), the ones added meanwhile join.
  void Settle() const {
    FChanged = false;
    std::erase_if(FEntries, [](const Entry &e) { return e.id == 0; });
    for (Entry &e : FAdded)
      if (e.id != 0) FEntries.push_back(std::move(e));
    FAdded.clear();
  }

  mutable std::vector<Entry> FEntries;
  mutable std::vector<Entry> FAdded; // added while a raise ran
  std::shared_ptr<Core> FCore;       // what the subscriptions reach
  std::uint64_t FLastId = 0;
  std::size_t FLive = 0;
  mutable int FDepth = 0; // raises running
  mutable bool FChanged = false;
};

} // namespace plat
