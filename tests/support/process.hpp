// The project's programs run as processes, as a user runs them: argument
// vector, working directory, standard output and error caught in files.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

struct Ran {
  int status = -1;  // exit status, or -1 when the process did not exit
  std::string out;
  std::string err;
};

// The whole of a file ("" when it cannot be read).
std::string slurp(const std::filesystem::path& p);

// Starts argv[0] with its arguments in `cwd` (the current directory when
// empty), its output into `logs`.out and `logs`.err; `env` sets variables
// ("NAME=value") or removes them ("NAME") in the child first.  The child
// waits until `gate` (a pipe's read end, or -1) is closed, so that several
// can be let go together.
pid_t start_process(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                    const std::filesystem::path& logs, const std::vector<std::string>& env = {}, int gate = -1,
                    int gate_writer = -1);
// Waits for it and reads its output.
Ran finish_process(pid_t pid, const std::filesystem::path& logs);
// Both, with log files of its own in the temporary directory, removed after.
Ran run_process(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {},
                const std::vector<std::string>& env = {});

}  // namespace vk::test
