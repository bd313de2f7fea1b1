#include "app/mult_inst.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/instance_guard.h"
#include "platform/program_folder.h"

namespace MultInst {
namespace {

std::unique_ptr<InstanceGuard> guard;
TInstanceRole role = TInstanceRole::Unguarded;
bool answered = false;

}  // namespace

void Initialization() {
  guard = std::make_unique<InstanceGuard>(InstanceName, ProgramFolder::Get());
  answered = false;
  switch (guard->Acquire()) {
    case InstanceGuard::Acquired::First:
      role = TInstanceRole::First;
      break;
    case InstanceGuard::Acquired::Second: {
      role = TInstanceRole::Second;
      const std::optional<std::string> answer = guard->Ask(NewInstanceAsks, AnswerTimeoutMs);
      answered = answer && *answer == RunningInstanceAnswers;
      break;
    }
    case InstanceGuard::Acquired::Failed:
      // A folder another user could reach is refused; the program then runs unguarded.
      if (!guard->FolderError().empty())
        std::fprintf(stderr, "Kestrum: single-instance guard not used: %s\n",
                     guard->FolderError().c_str());
      role = TInstanceRole::Unguarded;
      guard.reset();
      break;
  }
}

void Finalization() {
  guard.reset();
  role = TInstanceRole::Unguarded;
  answered = false;
}

TInstanceRole Role() {
  return role;
}

bool Answered() {
  return answered;
}

std::filesystem::path SocketFile() {
  return guard ? guard->SocketFile() : std::filesystem::path();
}

void Unguard() {
  if (role == TInstanceRole::First)
    Finalization();
}

}  // namespace MultInst
