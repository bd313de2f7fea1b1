#include "recipe/waveform.h"

#include <gtest/gtest.h>
