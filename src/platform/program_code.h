#pragma once

// The program's own machine code, brought into its address space at once.
namespace ravelin {

// Maps every page of the program's code in one call, where the system can (Linux 5.14 and
// later): a run would otherwise fault each part in as it first runs it, and a page fault costs
// far more on a virtual machine than mapping a page in a batch. Only advice: where it cannot be
// given, nothing changes.
void map_program_code();

}  // namespace ravelin
