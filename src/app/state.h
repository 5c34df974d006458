#pragma once

// The program state lives in core/state.h. This name stays only for the files that the
// dictionary library is taking off the screens (the lookup adapter, the command line, the
// benchmarks); nothing new includes it.
#include "core/state.h"
