#pragma once

#include <filesystem>
#include <string_view>

// The single-instance guard: one running program per program folder. A second start of the same
// user finds the guard taken, asks the running program to come forward, and ends without showing
// its window; any other start on that program folder finds the folder's own lock taken and is
// refused. Program-wide; set up during the module start-up steps, before any window exists, and
// given back by Finalization. Main thread only.
namespace MultInst {

// The name the guard is known by.
inline constexpr char InstanceName[] = "ZAV.I_am_the_Eggman!";
// The guard's messages: a new instance asks the running one to come forward, which answers.
inline constexpr std::string_view NewInstanceAsks = "1";
inline constexpr std::string_view RunningInstanceAnswers = "2";
// How long a second instance waits for the answer.
inline constexpr int AnswerTimeoutMs = 5000;

enum class TInstanceRole {
  Unguarded,  // the guard could not be set up: the program runs alone on its program folder but
              // cannot be asked to come forward
  First,      // this is the running instance; it listens at SocketFile()
  Second,     // another instance runs; see Answered()
  Refused,    // another program runs on this program folder, or nothing can tell: this one must
              // not run (RefusalText says why)
};

// Takes the guard, or, when another instance holds it, asks that one to come forward and waits
// up to AnswerTimeoutMs for its answer.
void Initialization();
// Removes the socket and gives the guard up.
void Finalization();

TInstanceRole Role();
// Second instance: the running instance answered.
bool Answered();
// No other program runs on this program folder: this one holds the folder's lock (a first or
// unguarded instance that could take it).
bool RunsAlone();
// Refused: the message for the user.
std::string RefusalText();
// First instance: where the running instance listens for new ones.
std::filesystem::path SocketFile();
// First instance whose listener could not be set up: gives the guard up, so that the program
// runs unguarded rather than blocking every later start; the program folder stays locked.
void Unguard();

}  // namespace MultInst
