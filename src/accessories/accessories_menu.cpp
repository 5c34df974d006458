#include "accessories/accessories_menu.h"

#include "accessories/calculator.h"
#include "accessories/practice.h"

namespace ravelin {
namespace {

void draw_menu(Console& console) {
  using namespace accessories_text;
  console.write_line(in_display_language(kHeader), 2);
  console.write_line(in_display_language(kCalculatorItem), 2);
  console.write_line(in_display_language(kPracticeItem), 2);
  console.write_line(in_display_language(kExitHint));
}

}  // namespace

void accessories_menu(Console& console, MainLoopState& state) {
  for (;;) {
    console.clear_screen();
    draw_menu(console);
    switch (console.read_key()) {
      case '1':
        calculator(console);
        break;
      case '2':
        arithmetic_practice(console);
        break;
      case 'e':
        state.menu_handled = 1;
        return;
      default:
        console.write_line("");
        console.write_line(in_display_language(accessories_text::kReEnter), 2);
        console.wait_key();
        break;
    }
  }
}

}  // namespace ravelin
