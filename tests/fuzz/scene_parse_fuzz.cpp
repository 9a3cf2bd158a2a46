// Fuzz driver: a scene file through the scene runner's reading alone, in
// memory, beside the script driver that runs each input as a process.
// Each line is split into words as the runner splits it; a `var` line is
// declared; an operation's arguments (name=value) are read by every reader
// an operation reads them with: numbers, integers, words, reals, truths,
// texts, lists of numbers, references to variables and their elements; and
// the variables are printed as after a call.  Nothing is run.
//
// A line is taken or refused (Refused, as the runner says "line N: ...");
// any other exception (std::out_of_range from a conversion, say) or a
// crash is a fault, as it would end tessel-scene without naming the line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_failure.hpp"
#include "tools/scene/scene.hpp"

namespace {

using namespace vk::scene;

// Each reader of an argument, each refusal taken as the runner takes it.
void read_argument(const Args& a, const std::string& k) {
  const auto refused_or = [](auto&& read) {
    try {
      read();
    } catch (const Refused&) {
    }
  };
  refused_or([&] { (void)number(a, k); });
  refused_or([&] { (void)oint(a, k); });
  refused_or([&] { (void)ou32(a, k); });
  refused_or([&] { (void)oreal(a, k); });
  refused_or([&] { (void)obool(a, k); });
  refused_or([&] { (void)otext(a, k); });
  refused_or([&] { (void)oreals(a, k); });
  refused_or([&] { (void)oints(a, k); });
  refused_or([&] { (void)oups(a, k); });
  refused_or([&] { (void)oref_int(a, k); });
  refused_or([&] { store_number(a, k, 1.5); });
  refused_or([&] { store_text(a, k, "text"); });
}

void read_line(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string> w = words(line);
  if (w.empty() || w[0][0] == '#') return;
  if (w[0] == "var") {
    (void)declare(w);
    return;
  }
  const std::size_t k = operation_at(w);
  if (k >= w.size()) return;
  const Args args = arguments(w, k);
  for (const auto& [key, value] : args.raw) read_argument(args, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::fuzz::current_input() = std::string_view(reinterpret_cast<const char*>(data), size);
  vars.clear();
  var_order.clear();
  for (const std::string& line : vk::text_lines(std::string_view(reinterpret_cast<const char*>(data), size))) {
    try {
      read_line(line);
    } catch (const Refused&) {
      // The runner ends here with status 2, naming the line.
      break;
    } catch (const std::exception& x) {
      vk::fuzz::fail("scene_parse", "a line ended the runner without naming itself", x.what());
    }
  }
  (void)snapshot();
  vars.clear();
  var_order.clear();
  return 0;
}
