#pragma once

#include <filesystem>

// The helpers every part of the program shares: name tables, key=value readers, texts for
// charges, durations and versions, the start log, the element-type registry, the chain drawing
// measures, a delay and the shell. This header brings them all; each also has its own header.
#include "link/chain_layout.h"
#include "link/delay.h"
#include "link/key_value_readers.h"
#include "link/link_types.h"
#include "link/log_list.h"
#include "link/name_tables.h"
#include "link/quantity_texts.h"
#include "link/shared_texts.h"
#include "link/shell_open.h"
#include "link/version_numbers.h"

namespace SharedUtils {

// The folder "logs" in the program folder, ending in a separator; set by Initialization.
extern std::filesystem::path LogFolder;

// Runs once at start-up before any window exists: empties the element-type registry and the
// start log, sets LogFolder and creates that folder when it is missing (one level; a failure is
// ignored: later writes into it fail and report on their own). Throws std::runtime_error when the
// program folder itself cannot be determined.
void Initialization();

// Runs at the end: empties the start log and the registry (the registered factories are not
// touched) and forgets LogFolder.
void Finalization();

}  // namespace SharedUtils
