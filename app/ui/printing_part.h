#pragma once

#include <memory>

#include "app/printing.h"

// Where the program's printing comes from. The program loads it the first time it prints, from
// kestrum-printing.so beside the executable (Qt's print support comes with it, and costs the
// start nothing); a program that links the printing part in (the tests) uses that instead. Main
// thread only.
namespace PrintingPart {

// A new printing; throws std::runtime_error saying why when the part cannot be loaded.
std::unique_ptr<IPrinting> Make();

}  // namespace PrintingPart
