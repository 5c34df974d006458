#include "admin/key_rebinding.h"

#include "core/menu_keys.h"

namespace ravelin {
namespace {

void write_key(Console& console, unsigned char key) {
  console.write(std::string_view(reinterpret_cast<const char*>(&key), 1));
}

// The entries `first` to `last` on one line, then a blank line.
void write_entries(Console& console, int first, int last) {
  for (int number = first; number <= last; ++number) {
    console.write("  ");
    write_key(console, key_of(binding(number)));
    console.write(in_language(main_menu_text::kEntryLabels.at(number - 1), Language::simplified));
  }
  console.write_line("", 2);
}

void draw(Console& console) {
  using namespace key_rebinding_text;
  console.clear_screen();
  console.write_line(in_display_language(kHeader), 2);
  console.write_line(in_display_language(kSelection), 2);
  write_entries(console, 1, 5);
  write_entries(console, 6, kBindingCount);
  console.write_line(in_display_language(kLeave));
}

// Asks for the new key of one entry and takes it unless another binding holds it already.
void change(Console& console, int number) {
  using namespace key_rebinding_text;
  signed char& entry = binding(number);
  console.write(in_display_language(kOldKey));
  write_key(console, key_of(entry));
  console.write(in_display_language(kNewKey));
  const int key = console.read_key();
  // An escape sequence is no byte, so it can be no binding: refused as a taken key is.
  if (key != kSequenceKey && chongtu(static_cast<unsigned char>(key))) {
    // Taken as typed: no folding, any byte. The next pass draws the new key at once.
    entry = static_cast<signed char>(key);
    console.write(in_display_language(kChanged));
  } else {
    console.write_line("");
    console.write(in_display_language(kConflict));
    console.wait_key();
  }
}

}  // namespace

bool chongtu(unsigned char key) {
  for (int number = 1; number <= kBindingCount; ++number) {
    if (key == key_of(binding(number))) return false;
  }
  return true;
}

void geng_gai_an_jian_zu(Console& console) {
  for (;;) {
    draw(console);
    const int selection = console.read_key();
    // The bindings are pairwise different, so at most one entry holds the selection.
    for (int number = 1; number <= kBindingCount; ++number) {
      if (selection == key_of(binding(number))) {
        change(console, number);
        break;
      }
    }
    // Checked after the entries: an entry bound to 'x' is offered first, then the screen ends.
    if (selection == kEndRebindingKey) return;
  }
}

}  // namespace ravelin
