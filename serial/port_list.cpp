/*
 * Lists the installed port names sorted for display. The caller's list is left untouched when the
 * source throws or reports that the listing was not opened.
 */
#include "serial/port_list.h"

#include <algorithm>
#include <exception>

#include "platform/ascii_text.h"

namespace SerialPort {
namespace {

// Compares ASCII-uppercased bytes and uses plain byte order only to break ties. For example,
// "com1" and "COM1" are equal when folded, then "COM1" comes first since 'C' < 'c'. Digits compare
// as characters, so "COM10" sorts before "COM2".
bool ComesBefore(const std::string& a, const std::string& b) {
  auto folded = [](unsigned char x, unsigned char y) {
    return static_cast<unsigned char>(AsciiText::Upper(static_cast<char>(x))) <
           static_cast<unsigned char>(AsciiText::Upper(static_cast<char>(y)));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
    return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
    return false;
  return a < b;
}

}  // namespace

void EnumComPorts(std::vector<std::string>& list) {
  EnumComPorts(list, [] { return PortNames::ListInstalled(PortNames::SystemRoots()); });
}

void EnumComPorts(std::vector<std::string>& list, const PortListSource& source) {
  PortNames::Listing listing;
  try {
    listing = source();
  } catch (const std::exception&) {
    return;  // no program folder: nothing can be read
  }
  if (!listing.opened)
    return;
  std::sort(listing.names.begin(), listing.names.end(), ComesBefore);
  // The caller's list is replaced as a whole, and only after a successful listing.
  list = std::move(listing.names);
}

}  // namespace SerialPort
