// The dictionary's lookups: latency on the shipped data, throughput on a data file of about
// 100 MB in the same format, each beside a plain token-by-token reader and `grep -c -w -F` on
// the same file, and the peak memory of one lookup on either file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/data_files.h"
#include "dictionary/pinyin_scan.h"
#include "lookup/character_lookup.h"
#include "null_console.h"

// The process environment, handed to posix_spawn so the measuring child runs with the same
// variables as the benchmark.
extern char** environ;

namespace ravelin {
namespace {

// Both paths come from macros set when the benchmark is built; the large file need not exist
// beforehand, since make_large_file writes it.
const std::filesystem::path kDataFolder = RAVELIN_BENCH_DATA_FOLDER;
const std::filesystem::path kLargeFile = RAVELIN_BENCH_LARGE_FILE;
// Decimal megabytes: 100,000,000 bytes, the least size make_large_file leaves the large file at.
constexpr std::uintmax_t kLargeSize = std::uintmax_t{100} * 1000 * 1000;

std::filesystem::path toneless_file() {
  return kDataFolder / std::string(kTonelessFile);
}

// The shipped toneless file over and over, up to about 100 MB; made once and kept.
void make_large_file() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(kLargeFile, error);
  // An existing file of at least kLargeSize is reused as is; a missing one (file_size then sets
  // error) or a short one is written again from the start.
  if (!error && size >= kLargeSize) return;
  std::ifstream in(toneless_file(), std::ios::binary);
  const std::string records{std::istreambuf_iterator<char>(in), {}};
  // Stops here, because with empty records the writing loop below would never advance written.
  if (records.empty()) {
    std::cerr << "no data at " << toneless_file() << '\n';
    std::exit(1);
  }
  std::ofstream out(kLargeFile, std::ios::binary);
  // Whole copies are written until at least kLargeSize bytes are out, so the file ends on a copy's
  // end and overshoots by less than one copy; e.g. 3 MB records give 34 copies, 102 MB.
  for (std::uintmax_t written = 0; written < kLargeSize; written += records.size()) out << records;
}

// The reading the scan replaces: one std::string per token.
std::size_t token_reader(const std::filesystem::path& file, const std::string& query,
                         std::string& written) {
  std::ifstream in(file, std::ios::binary);
  std::string token;
  std::string previous;
  bool selected = false;
  std::size_t records = 0;
  // Tokens are runs of non-blanks as operator>> splits them, each copied into a fresh std::string.
  while (in >> token) {
    if (token == query) selected = true;
    // After a token equal to the query, the next "/" token writes the token just before it plus a
    // blank and counts one record; e.g. tokens "x ba y /" with query "ba" write "y ".
    if (selected && token == "/") {
      written += previous;
      written += ' ';
      ++records;
      selected = false;
    }
    previous = token;
  }
  return records;
}

// grep's count read from a pipe: with its output on /dev/null GNU grep stops at the first match.
long grep_count(const std::filesystem::path& file, const std::string& query) {
  // -c prints only the number of matching lines, -w matches whole words, -F takes the query as a
  // fixed string; fscanf below reads that number back.
  const std::string command = "grep -c -w -F -- '" + query + "' '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  // -1 marks a pipe that could not start or a count that could not be read, and reaches the
  // counter as is.
  if (pipe == nullptr) return -1;
  long count = -1;
  if (std::fscanf(pipe, "%ld", &count) != 1) count = -1;
  pclose(pipe);
  return count;
}

// Throughput is the file's whole size per iteration, the same measure for Scan, TokenReader and
// Grep, so their rates compare directly.
void set_bytes(benchmark::State& state, const std::filesystem::path& file) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

// The program's own lookups, through the console, on the shipped files.
void Lookup(benchmark::State& state, const std::string& query, bool tone, bool all) {
  // A single data folder, the shipped one; each lookup writes through the NullConsole, which
  // counts bytes and shows nothing.
  const DataFolders folders{{kDataFolder.string()}};
  NullConsole console;
  std::size_t characters = 0;
  for (auto _ : state) {
    const CharacterListing listing = tone ? look_up_toned(console, folders, query)
                                          : look_up_toneless(console, folders, query, all);
    characters = listing.count;
    // Flushed each round, so handing the output to emit is timed together with the lookup.
    console.flush();
  }
  // Holds the count from the last iteration; every iteration makes the same lookup.
  state.counters["characters"] = static_cast<double>(characters);
}
// The arguments after the name are the query, tone and all: only zhong1 takes the toned path and
// only vantery sets all.
BENCHMARK_CAPTURE(Lookup, ba, "ba", false, false);
BENCHMARK_CAPTURE(Lookup, zhong1_tone, "zhong1", true, false);
BENCHMARK_CAPTURE(Lookup, not_there, "qqqzzz", false, false);
BENCHMARK_CAPTURE(Lookup, all_characters, "vantery", false, true);

void Scan(benchmark::State& state, const std::filesystem::path& file, const std::string& query) {
  // A query of "all" turns on scan_records' all flag; the string itself is still passed as the
  // query.
  const bool all = query == "all";
  std::size_t records = 0;
  for (auto _ : state) {
    // Reopened each iteration, so every round reads the file from its start and pays for the open.
    std::ifstream in(file, std::ios::binary);
    std::string written;
    records = scan_records(in, query, all, written).records_written;
    // Keeps the written text from being optimized away; only records_written of the scan's result
    // is kept.
    benchmark::DoNotOptimize(written.data());
  }
  set_bytes(state, file);
  state.counters["characters"] = static_cast<double>(records);
}

void TokenReader(benchmark::State& state, const std::filesystem::path& file,
                 const std::string& query) {
  std::size_t records = 0;
  for (auto _ : state) {
    std::string written;
    records = token_reader(file, query, written);
    benchmark::DoNotOptimize(written.data());
  }
  set_bytes(state, file);
  state.counters["characters"] = static_cast<double>(records);
}

void Grep(benchmark::State& state, const std::filesystem::path& file, const std::string& query) {
  long lines = 0;
  // Each iteration starts a shell and grep through popen, so process start-up is part of the time;
  // the counter holds matching lines, not records.
  for (auto _ : state) lines = grep_count(file, query);
  set_bytes(state, file);
  state.counters["lines"] = static_cast<double>(lines);
}

// Peak resident memory of a fresh process that makes one lookup, in kB.
long peak_memory_kb(const std::filesystem::path& file, const std::string& query) {
  // /proc/self/exe names this very binary, so the child is this program run again in its
  // --peak-memory mode; this ties the measure to Linux.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string path = file.string();
  std::vector<char*> arguments{const_cast<char*>(self.c_str()), const_cast<char*>("--peak-memory"),
                               const_cast<char*>(path.c_str()), const_cast<char*>(query.c_str()),
                               nullptr};
  int channel[2];
  if (pipe(channel) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, so the number it prints arrives on
  // channel[0].
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  pid_t child = 0;
  const int failed =
      posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its own copy of the write end first, so fscanf meets end of file if the
  // child exits without printing instead of waiting forever.
  close(channel[1]);
  long kilobytes = -1;
  if (failed == 0) {
    FILE* out = fdopen(channel[0], "r");
    if (std::fscanf(out, "%ld", &kilobytes) != 1) kilobytes = -1;
    std::fclose(out);
    // Reaps the child once its line is read; its exit status is not looked at.
    waitpid(child, nullptr, 0);
  } else {
    // When the spawn fails no FILE owns the read end, so it is closed directly.
    close(channel[0]);
  }
  return kilobytes;
}

void PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    // Each value comes from its own child process, so neither lookup's memory counts toward the
    // other or toward this benchmark process.
    state.counters["shipped_kB"] = static_cast<double>(peak_memory_kb(toneless_file(), "ba"));
    state.counters["100MB_kB"] = static_cast<double>(peak_memory_kb(kLargeFile, "ba"));
  }
}

// Wall time throughout, so that grep's time (spent in its own process) compares with ours.
void register_file_benchmarks() {
  const std::filesystem::path shipped = toneless_file();
  benchmark::RegisterBenchmark("ShippedScan/all", Scan, shipped, "all")->UseRealTime();
  for (const std::string query : {"ba", "qqqzzz"}) {
    benchmark::RegisterBenchmark(("ShippedScan/" + query).c_str(), Scan, shipped, query)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("ShippedTokenReader/" + query).c_str(), TokenReader, shipped,
                                 query)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("ShippedGrep/" + query).c_str(), Grep, shipped, query)
        ->UseRealTime();
  }
  for (const std::string query : {"ba", "qqqzzz"}) {
    benchmark::RegisterBenchmark(("LargeScan/" + query).c_str(), Scan, kLargeFile, query)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("LargeTokenReader/" + query).c_str(), TokenReader, kLargeFile,
                                 query)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("LargeGrep/" + query).c_str(), Grep, kLargeFile, query)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  // One iteration, since each spawns two child processes and reports their peaks as counters.
  benchmark::RegisterBenchmark("PeakMemory", PeakMemory)->Iterations(1);
}

// The child of PeakMemory: one lookup, then its own peak.
int report_peak_memory(const char* file, const char* query) {
  std::ifstream in(file, std::ios::binary);
  std::string written;
  // all is false, as for the parent's "ba"; the result is not needed, only the memory used
  // reaching it.
  scan_records(in, query, false, written);
  rusage usage{};
  // ru_maxrss is the peak resident size over the child's whole life, which Linux reports in
  // kilobytes.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

}  // namespace
}  // namespace ravelin

int main(int argc, char** argv) {
  // The child mode, with exactly a file and a query, returns before any setup, so the child
  // neither builds the large file nor registers benchmarks.
  if (argc == 4 && std::string(argv[1]) == "--peak-memory") {
    return ravelin::report_peak_memory(argv[2], argv[3]);
  }
  // The large file is made before registering, since the large-file benchmarks and PeakMemory read
  // it.
  ravelin::make_large_file();
  ravelin::register_file_benchmarks();
  // Initialize reads the benchmark flags from argv after the registrations, so the benchmarks
  // registered above are among those the flags select.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
