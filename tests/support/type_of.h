#pragma once

#include <typeinfo>

// The dynamic type of an object reached through a smart pointer or a call: typeid(*p) on such an
// expression would evaluate it inside typeid, which compilers rightly warn about.
template <class T>
const std::type_info& TypeOf(const T& object) {
  return typeid(object);
}
