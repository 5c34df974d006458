#pragma once

#include <string>
#include <string_view>

// Text from the user and from the data, made safe for where it goes: the arguments checked
// before they are looked up, and JSON made harmless on a terminal.
namespace ravelin {

// Whether `text` is well-formed UTF-8 throughout. An argument that is not (bytes typed in
// another encoding, or none at all) is refused: compared raw with the files' code page 936, it
// could match a character it does not spell.
bool is_utf8_text(std::string_view text);

// A line of JSON as a terminal may be given it: DEL and the C1 controls (U+0080 to U+009F),
// which JSON allows raw in a string but a terminal obeys, written as \u escapes (\u007f,
// \u009b). The C0 controls are escaped by JSON itself. Outside strings JSON holds only ASCII
// punctuation, digits and letters, so the line stays the same JSON value.
std::string json_for_terminal(std::string_view json);

}  // namespace ravelin
