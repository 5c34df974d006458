// What every screen pays on its way out and in: the main menu drawn into the output buffer,
// and the conversion of long texts between UTF-8 and code page 936 at the terminal's edge.
#include <benchmark/benchmark.h>

#include <string>

#include "app/main_menu.h"
#include "null_console.h"
#include "platform/encoding.h"

namespace ravelin {
namespace {

// A listing of `count` characters, each followed by a blank, as a lookup writes it.
std::string listing(int count) {
  std::string text;
  const std::string characters = "把罢吧八爸巴拔么妈吗马律率绿旅";
  for (int i = 0; i < count; ++i) {
    text.append(characters, static_cast<std::size_t>(i % 15) * 3, 3);
    text += ' ';
  }
  return text;
}

void DrawMainMenu(benchmark::State& state) {
  NullConsole console;
  const MainMenuState loop_state;
  for (auto _ : state) {
    draw_main_menu(console, loop_state);
    console.flush();
  }
  benchmark::DoNotOptimize(console.bytes);
}
BENCHMARK(DrawMainMenu);

void Utf8ToGbk(benchmark::State& state) {
  const std::string text = listing(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(utf8_to_gbk(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(Utf8ToGbk)->Arg(16)->Arg(21000);

void GbkToUtf8(benchmark::State& state) {
  const std::string text = utf8_to_gbk(listing(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(gbk_to_utf8(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(GbkToUtf8)->Arg(16)->Arg(21000);

}  // namespace
}  // namespace ravelin
