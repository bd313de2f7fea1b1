/*
 * The default behaviours: a plug-in handle goes back through DynamicLibrary, and each sibling
 * program is looked for among X11 windows or started through the shell.
 */
#include "app/program_parts.h"

#include "app/sibling_programs.h"
#include "platform/dynamic_library.h"
#include "platform/window_finder.h"

void IProgramParts::ReleasePlugin(void* handle) {
  DynamicLibrary::Release(handle);
}

void IProgramParts::StartQPT() {
  X11WindowFinder finder;
  SiblingPrograms::FindOrStart(SiblingPrograms::QPT, finder, SiblingPrograms::ShellStarter());
}

void IProgramParts::StartSampler() {
  X11WindowFinder finder;
  SiblingPrograms::FindOrStart(SiblingPrograms::Sampler, finder, SiblingPrograms::ShellStarter());
}
