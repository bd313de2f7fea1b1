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
std::string refusal;

}  // namespace

void Initialization() {
  guard = std::make_unique<InstanceGuard>(InstanceName, ProgramFolder::Get());
  answered = false;
  refusal.clear();
  const InstanceGuard::Acquired acquired = guard->Acquire();
  if (acquired == InstanceGuard::Acquired::Second) {
    role = TInstanceRole::Second;
    const std::optional<std::string> answer = guard->Ask(NewInstanceAsks, AnswerTimeoutMs);
    answered = answer && *answer == RunningInstanceAnswers;
    return;
  }
  // A guard another user could reach is refused; the program folder's own lock still keeps a
  // second program off this folder.
  const bool guarded = acquired == InstanceGuard::Acquired::First;
  if (!guarded)
    std::fprintf(stderr, "Kestrum: single-instance guard not used: %s\n",
                 guard->FolderError().c_str());
  const std::string folder = ProgramFolder::Get().string();
  switch (guard->LockProgramFolder()) {
    case InstanceGuard::FolderLocked::Taken:
      role = guarded ? TInstanceRole::First : TInstanceRole::Unguarded;
      break;
    case InstanceGuard::FolderLocked::Held:
      role = TInstanceRole::Refused;
      refusal = "Kestrum is already running on the program folder " + folder + ".";
      guard.reset();
      break;
    case InstanceGuard::FolderLocked::ReadOnly:
    case InstanceGuard::FolderLocked::Failed:
      if (guarded) {
        // The folder's lock cannot be used here (a folder this program may not write, a link at
        // the lock's name, another user's lock file this user may not open): the guard alone
        // keeps this user's second start away.
        std::fprintf(stderr, "Kestrum: program folder lock not used: %s\n",
                     guard->ProgramFolderError().c_str());
        role = TInstanceRole::First;
        break;
      }
      role = TInstanceRole::Refused;
      refusal = "Kestrum cannot make sure that it runs only once on the program folder " + folder +
                ": " + guard->ProgramFolderError() + ".";
      guard.reset();
      break;
  }
}

void Finalization() {
  guard.reset();
  role = TInstanceRole::Unguarded;
  answered = false;
  refusal.clear();
}

TInstanceRole Role() {
  return role;
}

bool Answered() {
  return answered;
}

bool RunsAlone() {
  return guard != nullptr && guard->ProgramFolderLocked();
}

std::string RefusalText() {
  return refusal;
}

std::filesystem::path SocketFile() {
  return guard && guard->Held() ? guard->SocketFile() : std::filesystem::path();
}

void Unguard() {
  if (role != TInstanceRole::First)
    return;
  guard->Release();
  role = TInstanceRole::Unguarded;
}

}  // namespace MultInst
