#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The listeners of one notifier (the command engine, an objects-tree item, the objects tree): the
// objects that asked to be told, known by their listener interface only and not owned. A notice
// goes to the listeners registered when it starts; one that removes itself (or another) while it
// is told is not told again, and one added meanwhile hears the next notice only. Notices may nest.
// A listener must be removed before it goes. Main thread only.
template <class Listener>
class TListeners {
 public:
  TListeners() = default;
  TListeners(const TListeners&) = delete;
  TListeners& operator=(const TListeners&) = delete;

  // Registers listener once; a second Add of the same one changes nothing.
  void Add(Listener& listener) {
    if (!Contains(listener))
      listeners_.push_back(&listener);
  }
  // Takes listener off the list; one that is not on it is ignored.
  void Remove(Listener& listener) {
    const auto at = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (at == listeners_.end())
      return;
    if (walks_ > 0)
      *at = nullptr;  // the walk under way keeps its positions; the gap goes when it ends
    else
      listeners_.erase(at);
  }
  bool Contains(const Listener& listener) const {
    return std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end();
  }
  bool Empty() const {
    return std::none_of(listeners_.begin(), listeners_.end(),
                        [](const Listener* listener) { return listener != nullptr; });
  }

  // Calls notice(listener) for each listener, first registered first.
  template <class Notice>
  void Announce(Notice&& notice) {
    const Walk walk(*this);
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Listener* listener = listeners_[i])
        notice(*listener);
  }
  // The same, last registered first.
  template <class Notice>
  void AnnounceLastFirst(Notice&& notice) {
    const Walk walk(*this);
    for (std::size_t i = listeners_.size(); i-- > 0;)
      if (Listener* listener = listeners_[i])
        notice(*listener);
  }

 private:
  // Counts the walks under way; the last one to end closes the gaps removals left.
  class Walk {
   public:
    explicit Walk(TListeners& owner) : owner_(owner) { ++owner_.walks_; }
    ~Walk() {
      if (--owner_.walks_ == 0)
        std::erase(owner_.listeners_, nullptr);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    TListeners& owner_;
  };

  std::vector<Listener*> listeners_;
  int walks_ = 0;
};
