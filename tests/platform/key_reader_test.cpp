#include "platform/key_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/escape_sequence.h"
#include "platform/keys.h"

namespace ravelin::terminal {
namespace {

// A pipe holding `bytes`; its writing end stays open unless `closed`, so that a read finds
// nothing more instead of the end.
class FilledPipe {
 public:
  explicit FilledPipe(const std::string& bytes, bool closed = false) {
    if (pipe(ends_) != 0) ADD_FAILURE() << "no pipe";
    if (write(ends_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      ADD_FAILURE() << "short write";
    }
    if (closed) close_writing_end();
  }
  ~FilledPipe() {
    close(ends_[0]);
    close_writing_end();
  }
  FilledPipe(const FilledPipe&) = delete;
  FilledPipe& operator=(const FilledPipe&) = delete;

  int reading_end() const { return ends_[0]; }

 private:
  void close_writing_end() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }
  int ends_[2] = {-1, -1};
};

// One read through the reader, and what it gives: a key, or input bytes.
struct Read {
  enum class Kind { key, timed_key, input } kind;
  // What a key read gives, or what an input read takes.
  int key = 0;
  std::string bytes;
};

Read key(int k) {
  return {Read::Kind::key, k, {}};
}
Read timed_key(int k) {
  return {Read::Kind::timed_key, k, {}};
}
Read input(std::string bytes) {
  return {Read::Kind::input, 0, std::move(bytes)};
}

struct Session {
  const char* name;
  std::string typed;
  std::vector<Read> reads;
};

void PrintTo(const Session& session, std::ostream* os) {
  *os << session.name;
}

class KeyReaderSession : public ::testing::TestWithParam<Session> {};

// The byte a key read looks at and leaves belongs to the next read, of keys or of input alike.
TEST_P(KeyReaderSession, KeptByteComesFirstAtTheNextRead) {
  FilledPipe typed(GetParam().typed);
  KeyReader reader(typed.reading_end());
  for (std::size_t at = 0; at < GetParam().reads.size(); ++at) {
    const Read& read = GetParam().reads[at];
    SCOPED_TRACE("read " + std::to_string(at));
    if (read.kind == Read::Kind::input) {
      std::string buffer(64, '\0');
      const ssize_t count = reader.read_input(buffer.data(), buffer.size());
      ASSERT_GE(count, 0);
      EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(count)), read.bytes);
    } else if (read.kind == Read::Kind::timed_key) {
      EXPECT_EQ(reader.wait_key(1000), read.key);
    } else {
      EXPECT_EQ(reader.read_key(), read.key);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, KeyReaderSession,
    ::testing::Values(
        Session{"EscapeThenWord", "\x1bhello\n", {key(kEscape), input("h"), input("ello\n")}},
        Session{"EscapeThenKey", "\x1bq", {key(kEscape), key('q')}},
        Session{"EscapeThenTimedKey", "\x1bq", {key(kEscape), timed_key('q')}},
        Session{"EscapeThenSequence", "\x1b\x1b[A", {key(kEscape), key(kSequenceKey)}},
        Session{"SequenceThenWord", "\x1b[Aword\n", {key(kSequenceKey), input("word\n")}},
        Session{"KeysThenLine", "ab line\n", {key('a'), key('b'), input(" line\n")}},
        Session{"HighBytes", "\xe4\xb8\xad", {key(0xE4), input("\xb8\xad")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyReader, EndOfInputAtEveryRead) {
  FilledPipe typed("\x1b", /*closed=*/true);
  KeyReader reader(typed.reading_end());
  EXPECT_EQ(reader.read_key(), kEscape);
  EXPECT_EQ(reader.read_key(), kEndOfInput);
  EXPECT_EQ(reader.wait_key(1000), kEndOfInput);
  char byte = 0;
  EXPECT_EQ(reader.read_input(&byte, 1), 0);
}

TEST(KeyReader, TimedWaitWithoutKeyTakesNothing) {
  FilledPipe typed("");
  KeyReader reader(typed.reading_end());
  EXPECT_EQ(reader.wait_key(10), kNoKey);
}

}  // namespace
}  // namespace ravelin::terminal
