#include "admin/key_rebinding.h"

#include "core/menu_keys.h"

namespace ravelin {
namespace {

// The selection that ends the rebinding (lower case only).
inline constexpr unsigned char kEndRebindingKey = 'x';

void write_key(Console& console, unsigned char key) {
  console.write(std::string_view(reinterpret_cast<const char*>(&key), 1));
}

// The entries from `first` to `last` (indexes into kMenuEntries) on one line, then a blank line.
void write_entries(Console& console, const MenuKeys& keys, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last; ++i) {
    const MenuEntry entry = kMenuEntries.at(i);
    console.write("  ");
    write_key(console, keys.key(entry));
    console.write(in_language(entry_label(entry), Language::simplified));
  }
  console.write_line("", 2);
}

void draw(Console& console, const Session& session) {
  using namespace key_rebinding_text;
  console.clear_screen();
  console.write_line(in_language(kHeader, session), 2);
  console.write_line(in_language(kSelection, session), 2);
  write_entries(console, session.keys, 0, 4);
  write_entries(console, session.keys, 5, kMenuEntries.size() - 1);
  console.write_line(in_language(kLeave, session));
}

// Asks for the new key of one entry and takes it unless another entry holds it already.
void change(Console& console, Session& session, MenuEntry entry) {
  using namespace key_rebinding_text;
  console.write(in_language(kOldKey, session));
  write_key(console, session.keys.key(entry));
  console.write(in_language(kNewKey, session));
  const int key = console.read_key();
  // An escape sequence is no byte, so it can be no menu key: refused as a taken key is.
  if (key != kSequenceKey && session.keys.is_free(static_cast<unsigned char>(key))) {
    // Taken as typed: no folding, any byte. The next pass draws the new key at once.
    session.keys.rebind(entry, static_cast<unsigned char>(key));
    console.write(in_language(kChanged, session));
  } else {
    console.write_line("");
    console.write(in_language(kConflict, session));
    console.wait_key();
  }
}

}  // namespace

void rebind_menu_keys(Console& console, Session& session) {
  for (;;) {
    draw(console, session);
    const int selection = console.read_key();
    // The keys are pairwise different, so at most one entry holds the selection.
    for (const MenuEntry entry : kMenuEntries) {
      if (session.keys.selects(entry, selection)) {
        change(console, session, entry);
        break;
      }
    }
    // Checked after the entries: an entry bound to 'x' is offered first, then the screen ends.
    if (selection == kEndRebindingKey) return;
  }
}

}  // namespace ravelin
