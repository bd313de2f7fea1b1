#pragma once

#include <string>

class IWindowFinder;

// The sibling programs the main window finds or starts: the sampler program and the QPT tool.
// A running one (a top-level window of its class and title) is left as it is, not brought
// forward; otherwise its file is handed to the shell, which resolves the bare name against the
// current folder and reports its own failure. Main thread only.
namespace SiblingPrograms {

struct TSibling {
  const char* WindowClass;
  const char* Title;
  const char* File;
};

inline constexpr TSibling Sampler{"TSamplerForm", "Sampler", "Sampler.exe"};
inline constexpr TSibling QPT{"TQPTForm", "QPT", "QPT.lnk"};

// Starts a file as the shell does.
class IStarter {
 public:
  virtual ~IStarter() = default;
  virtual void Start(const std::string& file) = 0;
};

// The shell: the file opened with no parameters and no working folder.
IStarter& ShellStarter();

void FindOrStart(const TSibling& sibling, IWindowFinder& finder, IStarter& starter);

}  // namespace SiblingPrograms
