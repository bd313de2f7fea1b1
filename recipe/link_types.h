#pragma once

#include <string>
#include <string_view>
#include <vector>

class TStdLink;
class ILinkOwner;

// Makes a new element of one type for the given recipe, which takes it over; nullptr when
// it cannot. A plain function, so that a plug-in library can hand one over.
using TLinkFactory = TStdLink* (*)(ILinkOwner* owner);

// The element-type registry: type names with their factories, in the order they registered.
// Recipe files name an element's type by its name and the Add menu lists the names. A name
// registered twice keeps its first registration for look-up. Program-wide (LinkTypeList); the
// element types register at start-up and a plug-in may add one later. Main thread only.
class LinkTypeRegistry {
 public:
  struct Entry {
    std::string name;
    TLinkFactory factory;
  };

  // Appends a type at the end.
  void Add(std::string name, TLinkFactory factory);
  // Position of the first type whose name equals the text ignoring ASCII case; -1 when none.
  int IndexOf(std::string_view name) const;
  // The factory of the first type so named (ASCII case ignored); nullptr when none.
  TLinkFactory Find(std::string_view name) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  // Forgets every type; the factories themselves are not touched.
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

namespace SharedUtils {

extern LinkTypeRegistry LinkTypeList;

}  // namespace SharedUtils

// The registry's start and end: it starts empty, and at the end forgets every type (the
// registered factories are not touched).
namespace LinkTypes {

void Initialization();
void Finalization();

}  // namespace LinkTypes
