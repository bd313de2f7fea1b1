#pragma once

#include <filesystem>
#include <string_view>

// The single-instance guard: one running program per user and program folder. A second start
// finds the guard taken, asks the running program to come forward, and ends without showing its
// window. Program-wide; set up during the module start-up steps, before any window exists, and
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
  Unguarded,  // the guard could not be set up: the program runs without it
  First,      // this is the running instance; it listens at SocketFile()
  Second,     // another instance runs; see Answered()
};

// Takes the guard, or, when another instance holds it, asks that one to come forward and waits
// up to AnswerTimeoutMs for its answer.
void Initialization();
// Removes the socket and gives the guard up.
void Finalization();

TInstanceRole Role();
// Second instance: the running instance answered.
bool Answered();
// First instance: where the running instance listens for new ones.
std::filesystem::path SocketFile();
// First instance whose listener could not be set up: gives the guard up, so that the program
// runs unguarded rather than blocking every later start.
void Unguard();

}  // namespace MultInst
