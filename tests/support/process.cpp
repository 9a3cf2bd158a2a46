#include "tests/support/process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vk::test {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t start_process(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& logs,
                    const std::vector<std::string>& env, int gate, int gate_writer) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (gate >= 0) {
    ::close(gate_writer);
    char c;
    while (::read(gate, &c, 1) > 0) {
    }
  }
  for (const std::string& v : env) {
    const auto eq = v.find('=');
    if (eq == std::string::npos)
      ::unsetenv(v.c_str());
    else
      ::setenv(v.substr(0, eq).c_str(), v.substr(eq + 1).c_str(), 1);
  }
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
  const int o = ::open((logs.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open((logs.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(o, 1);
  ::dup2(e, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

Ran finish_process(pid_t pid, const fs::path& logs) {
  Ran r;
  int st = 0;
  if (::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = slurp(logs.string() + ".out");
  r.err = slurp(logs.string() + ".err");
  return r;
}

Ran run_process(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env) {
  static std::atomic<int> serial{0};
  const fs::path logs =
      fs::temp_directory_path() / ("vk_process_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
  Ran r = finish_process(start_process(argv, cwd, logs, env), logs);
  fs::remove(logs.string() + ".out");
  fs::remove(logs.string() + ".err");
  return r;
}

}  // namespace vk::test
