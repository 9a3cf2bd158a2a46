// The project's own mutation loop: the main() of a fuzz driver when it is
// not built with libFuzzer.  It reads a seed corpus (files, or folders of
// files), and runs LLVMFuzzerTestOneInput on the seeds and then on
// mutations of them, drawn from a fixed seed, so that a run is repeated
// exactly: a failing run K is run alone again with --only K.
//
//   driver [--runs N] [--seed S] [--time-limit-ms T] [--only K [--save FILE]] corpus...
//
// --save writes input K to FILE before it runs, to keep it as a seed.
//
// An input that runs longer than the time limit is a hang: the driver
// prints its run number and aborts.  A crash or a sanitizer report ends
// the program as they do.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/time.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

volatile std::sig_atomic_t g_run = -1;

void on_alarm(int) {
  char text[96];
  const int n = std::snprintf(text, sizeof text, "fuzz: run %ld exceeded the time limit (a hang)\n",
                              static_cast<long>(g_run));
  if (n > 0) (void)!::write(2, text, static_cast<std::size_t>(n));
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

// A driver's failed assertion (abort): the run to repeat with
// --only is named before the program ends as it would have.
void on_fault(int sig) {
  char text[96];
  const int n = std::snprintf(text, sizeof text, "fuzz: run %ld ended by signal %d (repeat it with --only %ld)\n",
                              static_cast<long>(g_run), sig, static_cast<long>(g_run));
  if (n > 0) (void)!::write(2, text, static_cast<std::size_t>(n));
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void arm(long ms) {
  itimerval t{};
  t.it_value.tv_sec = ms / 1000;
  t.it_value.tv_usec = (ms % 1000) * 1000;
  ::setitimer(ITIMER_REAL, &t, nullptr);
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Values that probe the edges of counts, sizes and fields.
const char* const kTokens[] = {"-2147483648", "2147483647", "-1", "0", "1E38", "-1E38", "1E-38", "99999",
                               "-700000000", "4294967296", "1E400", "-", ",", "*", "/", "'", "\"", " ", "\n",
                               "\r\n", "   0.000", "  -0.5", "9*", "3*1", "E", "FINISH\n", "SOLVE\n"};

class Mutator {
 public:
  Mutator(std::uint64_t seed, const std::vector<std::string>& corpus) : rng_(seed), corpus_(corpus) {}

  std::string next() {
    std::string s = corpus_[pick(corpus_.size())];
    const int steps = 1 + static_cast<int>(pick(4));
    for (int k = 0; k < steps; ++k) mutate(s);
    if (s.size() > 200000) s.resize(200000);
    return s;
  }

 private:
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }

  // The span of the line holding position at.
  std::pair<std::size_t, std::size_t> line_at(const std::string& s, std::size_t at) {
    std::size_t b = s.rfind('\n', at == 0 ? 0 : at - 1);
    b = b == std::string::npos ? 0 : b + 1;
    std::size_t e = s.find('\n', at);
    e = e == std::string::npos ? s.size() : e + 1;
    return {b, e};
  }

  void mutate(std::string& s) {
    if (s.empty()) {
      s = kTokens[pick(std::size(kTokens))];
      return;
    }
    const std::size_t at = pick(s.size());
    switch (pick(9)) {
      case 0:  // flip a bit
        s[at] = static_cast<char>(s[at] ^ (1 << pick(8)));
        break;
      case 1:  // a byte from the card alphabet
        s[at] = " -0123456789.,E*/'\n"[pick(19)];
        break;
      case 2:  // delete a run
        s.erase(at, 1 + pick(16));
        break;
      case 3:  // duplicate a run
        s.insert(at, s.substr(at, 1 + pick(32)));
        break;
      case 4:  // insert a probing value
        s.insert(at, kTokens[pick(std::size(kTokens))]);
        break;
      case 5: {  // replace the number at or after `at` by a probing value
        const std::size_t b = s.find_first_of("0123456789", at);
        if (b == std::string::npos) break;
        std::size_t e = s.find_first_not_of("0123456789.E+-", b);
        if (e == std::string::npos) e = s.size();
        s.replace(b, e - b, kTokens[pick(10)]);
        break;
      }
      case 6: {  // delete a line
        const auto [b, e] = line_at(s, at);
        s.erase(b, e - b);
        break;
      }
      case 7: {  // duplicate a line somewhere else
        const auto [b, e] = line_at(s, at);
        const std::string l = s.substr(b, e - b);
        s.insert(line_at(s, pick(s.size())).first, l);
        break;
      }
      default: {  // splice a line of another seed
        const std::string& o = corpus_[pick(corpus_.size())];
        if (o.empty()) break;
        const auto [b, e] = line_at(o, pick(o.size()));
        s.insert(line_at(s, at).first, o.substr(b, e - b));
        break;
      }
    }
  }

  std::mt19937_64 rng_;
  const std::vector<std::string>& corpus_;
};

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000, only = -1, limit_ms = 10000;
  std::uint64_t seed = 1;
  std::string save;
  std::vector<std::string> corpus;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    auto value = [&] { return a + 1 < argc ? std::strtoll(argv[++a], nullptr, 10) : 0LL; };
    if (arg == "--runs") {
      runs = static_cast<long>(value());
    } else if (arg == "--seed") {
      seed = static_cast<std::uint64_t>(value());
    } else if (arg == "--time-limit-ms") {
      limit_ms = static_cast<long>(value());
    } else if (arg == "--only") {
      only = static_cast<long>(value());
    } else if (arg == "--save" && a + 1 < argc) {
      save = argv[++a];
    } else if (std::filesystem::is_directory(arg)) {
      std::vector<std::filesystem::path> files;
      for (const auto& e : std::filesystem::directory_iterator(arg))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) corpus.push_back(slurp(f));
    } else if (std::filesystem::is_regular_file(arg)) {
      corpus.push_back(slurp(arg));
    } else {
      std::fprintf(stderr, "fuzz: %s is neither an option nor a corpus file\n", arg.c_str());
      return 2;
    }
  }
  if (corpus.empty()) {
    std::fprintf(stderr, "usage: %s [--runs N] [--seed S] [--time-limit-ms T] [--only K [--save FILE]] corpus...\n", argv[0]);
    return 2;
  }
  std::signal(SIGALRM, on_alarm);
  std::signal(SIGABRT, on_fault);
  Mutator m(seed, corpus);
  const long total = static_cast<long>(corpus.size()) + runs;
  for (long k = 0; k < total; ++k) {
    const std::string input = k < static_cast<long>(corpus.size()) ? corpus[static_cast<std::size_t>(k)] : m.next();
    if (only >= 0 && k != only) continue;
    if (!save.empty()) std::ofstream(save, std::ios::binary) << input;
    g_run = static_cast<std::sig_atomic_t>(k);
    arm(limit_ms);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    arm(0);
  }
  std::printf("fuzz: %ld inputs (%zu seeds, %ld mutations, seed %llu), no crash, no hang\n", only >= 0 ? 1 : total,
              corpus.size(), runs, static_cast<unsigned long long>(seed));
  return 0;
}
