#pragma once

// Everything the program does with the terminal and outside its own process, in one include
// for the code above the platform: the terminal's modes, the signal handlers that put it back,
// key reads, other programs, and writes and sleeps carried through to the end.
#include "platform/blocking_calls.h"
#include "platform/child_process.h"
#include "platform/key_reader.h"
#include "platform/keys.h"
#include "platform/signals.h"
#include "platform/terminal_modes.h"
