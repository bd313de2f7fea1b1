#pragma once

// What a plug-in library that adds an element type includes. The library is built as a shared
// module named plugin.so and put in the program folder; Options|Extensions loads it. Its element
// class derives from TStdLink (recipe/std_link.h), which the program exports, and it exports one
// function with C linkage:
//
//   extern "C" void AddLinkType(unsigned char* NameBuffer, std::int32_t MaxLength,
//                               const std::type_info* RecipeWindowClass, void* AppWindow,
//                               TLinkFactory* FactoryOut);
//
// The program calls it once, right after loading. NameBuffer holds PluginNameBufferSize bytes,
// all zero: the library writes its type's name as a length byte (at most MaxLength, which is 255)
// followed by that many Windows-1252 bytes. RecipeWindowClass identifies the program's recipe
// window type (typeid(TMDIChild)), AppWindow the main window (opaque). *FactoryOut starts null;
// the library stores its factory there, which makes a new element for the given owner. A null
// factory registers nothing. The library stays loaded until the main window is destroyed, after
// every element of its type is gone.

#include <cstdint>
#include <typeinfo>

#include "recipe/link_types.h"

inline constexpr char PluginFileName[] = "plugin.so";
inline constexpr char AddLinkTypeExport[] = "AddLinkType";
inline constexpr int PluginNameBufferSize = 256;
inline constexpr std::int32_t PluginNameMaxLength = 255;

extern "C" {
using TAddLinkTypeProc = void (*)(unsigned char* NameBuffer, std::int32_t MaxLength,
                                  const std::type_info* RecipeWindowClass, void* AppWindow,
                                  TLinkFactory* FactoryOut);
}
