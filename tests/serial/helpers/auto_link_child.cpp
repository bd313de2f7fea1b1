// A program that auto-links serial devices as the application does at start, for tests that run
// several at once: auto_link_child PORTS DEV SYSFS START. It says it is ready by creating
// START.<pid>, waits until START exists, links, and prints "linked NAME TARGET" and
// "failed DEVICE REASON" lines.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/port_names.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 5)
    return 2;
  PortNames::Roots roots;
  roots.ports = argv[1];
  roots.dev = argv[2];
  roots.sysfs = argv[3];
  const fs::path start = argv[4];
  std::ofstream(start.string() + "." + std::to_string(::getpid()));
  for (int i = 0; !fs::exists(start); ++i) {
    if (i > 100'000)
      return 3;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  PortNames::AutoLinkResult result = PortNames::AutoLink(roots);
  for (const auto& [name, target] : result.linked)
    std::printf("linked %s %s\n", name.c_str(), target.c_str());
  for (const auto& [device, reason] : result.failed)
    std::printf("failed %s %s\n", device.c_str(), reason.c_str());
  return 0;
}
