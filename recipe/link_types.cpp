/*
 * The registry is a plain vector searched from the front, so a later duplicate name is never
 * found. LinkTypeList is its one program-wide instance, emptied both at initialization and at
 * finalization.
 */
#include "recipe/link_types.h"

#include <utility>

#include "link/name_tables.h"
#include "platform/ascii_text.h"

void LinkTypeRegistry::Add(std::string name, TLinkFactory factory) {
  entries_.push_back({std::move(name), factory});
}

int LinkTypeRegistry::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (AsciiText::SameText(entries_[i].name, name))
      return static_cast<int>(i);
  return -1;
}

TLinkFactory LinkTypeRegistry::Find(std::string_view name) const {
  const int index = IndexOf(name);
  // An index of -1 from IndexOf becomes a null factory.
  return index < 0 ? nullptr : entries_[static_cast<std::size_t>(index)].factory;
}

namespace SharedUtils {

LinkTypeRegistry LinkTypeList;

}  // namespace SharedUtils

namespace LinkTypes {

void Initialization() {
  SharedUtils::LinkTypeList.Clear();
}

void Finalization() {
  SharedUtils::LinkTypeList.Clear();
}

}  // namespace LinkTypes
