/*
 * Defines the one program-wide settings record, starting from its defaults.
 */
#include "link/options.h"

TOptions Options;
