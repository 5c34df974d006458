/*
 * Draws the three-entry accessories menu and acts on one key per pass: an entry with a run
 * function is called with the console and session, the entry without one ends the menu, and any
 * other key shows the re-entry message and waits. Every pass starts from a cleared screen, so the
 * menu is drawn afresh after the calculator or the practice returns.
 */
#include "accessories/accessories_menu.h"

#include <algorithm>
#include <array>

#include "accessories/calculator.h"
#include "accessories/practice.h"

namespace ravelin {
namespace {

struct AccessoriesEntry {
  unsigned char key;
  // Bound to one of the inline constants in accessories_text, which live for the whole program.
  const Text& label;
  int line_ends;                          // after the label
  void (*run)(Console&, const Session&);  // none for the exit
};

// The menu in the order it is drawn; the keys are compared exactly.
const std::array<AccessoriesEntry, 3> kAccessoriesEntries{{
    {'1', accessories_text::kCalculatorItem, 2, calculator},
    {'2', accessories_text::kPracticeItem, 2, arithmetic_practice},
    {'e', accessories_text::kExitHint, 1, nullptr},
}};

void draw_menu(Console& console, const Session& session) {
  console.write_line(in_language(accessories_text::kHeader, session), 2);
  for (const AccessoriesEntry& entry : kAccessoriesEntries) {
    console.write_line(in_language(entry.label, session), entry.line_ends);
  }
}

}  // namespace

void accessories_menu(Console& console, const Session& session) {
  for (;;) {
    console.clear_screen();
    draw_menu(console, session);
    const int key = console.read_key();
    const auto* entry =
        std::find_if(kAccessoriesEntries.begin(), kAccessoriesEntries.end(),
                     [key](const AccessoriesEntry& candidate) { return candidate.key == key; });
    // An unmatched key waits for a keypress and then loops, so the menu is redrawn rather than
    // left.
    if (entry == kAccessoriesEntries.end()) {
      console.write_line("");
      console.write_line(in_language(accessories_text::kReEnter, session), 2);
      console.wait_key();
    } else if (entry->run == nullptr) {
      return;
    } else {
      entry->run(console, session);
    }
  }
}

}  // namespace ravelin
