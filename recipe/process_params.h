#pragma once

#include <cstdint>
#include <string>

// The PMF process parameters of a recipe, edited by the process-parameter dialog. They live only
// in memory: recipe files do not store them.
struct TProcessParams {
  std::string Title = "Unknown";       // at most 255 characters
  std::string RecipeName = "Unknown";  // at most 82 characters
  std::int32_t FlowRate = 0;           // GPM
  std::int32_t Temperature = 0;        // F
  bool Clamp = false;
  std::int32_t RecipeNumber = 0;
  std::int32_t Purge = 0;  // GPM
  std::int32_t GPMMultiplier = 0;
};
