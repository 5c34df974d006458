#include "platform/program_code.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Where the linker put the program's first byte and the end of its code (its names, which the
// program cannot choose).
extern "C" char __executable_start;  // NOLINT(bugprone-reserved-identifier)
extern "C" char etext;
#endif

namespace ravelin {

void map_program_code() {
#if defined(__linux__) && defined(MADV_POPULATE_READ)
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(&__executable_start) & ~(page - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(&etext);
  if (end > start) {
    // An older kernel refuses the advice (EINVAL); the code then comes in as it runs.
    void* const first = reinterpret_cast<void*>(start);  // NOLINT(performance-no-int-to-ptr)
    static_cast<void>(madvise(first, end - start, MADV_POPULATE_READ));
  }
#endif
}

}  // namespace ravelin
