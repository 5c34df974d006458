#pragma once

#include <string>
#include <string_view>

// Pinyin as people write it, and as the data files key it.
namespace ravelin {

// A syllable typed with a tone mark or with ü, spelt as the data files key it: "bā" -> "ba1",
// "lǜ" -> "lv4", "lüè" -> "lve4", "nü" -> "nv", "lu:4" -> "lv4", "ḿ" -> "m2". The mark may be
// precomposed or a combining one; letters may be capitals. It is read as any typed pinyin is
// (parse_pinyin). A word that is not one syllable (two tone marks, a mark and a tone digit,
// letters that are no syllable of Mandarin) comes back unchanged, so that it is looked up as
// typed.
std::string key_from_typed(std::string_view word);

// Whether `word` is one Chinese character (a CJK ideograph, radical or ideographic mark), which
// the command line answers with the character's readings and gloss.
bool is_chinese_character(std::string_view word);

// A data key written with its tone mark: "hao3" -> "hǎo", "lv4" -> "lǜ", "ma5" -> "ma",
// "ng2" -> "ńg". Anything that is not a key comes back unchanged.
std::string reading_from_key(std::string_view key);

}  // namespace ravelin
