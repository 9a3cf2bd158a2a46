// Fuzz driver: baslod on a work file.  Each input is veskaro.dat, read over
// a job already in memory (the default highway job).  A file that is
// refused must leave the job in memory and the file on the disk exactly as
// they were; a file that is taken is replaced by the default job again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Baseline {
  vk::test::TempDir dir;
  vk::JobImage job;
  Baseline() {
    vk::headless_ui().echo = false;
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    if (!vk::baslod(0, 0)) {
      std::fprintf(stderr, "work file fuzz: the default job does not read\n");
      std::abort();
    }
    job = vk::JobImage::current();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Baseline base;
  vk::headless_ui().log.clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  base.dir.write("veskaro.dat", text);
  const vk::JobImage before = vk::JobImage::current();
  if (vk::baslod(0, 0)) {
    base.job.install();
    return 0;
  }
  if (!(vk::JobImage::current() == before)) {
    std::fprintf(stderr, "work file fuzz: a refused work file changed the job in memory\n");
    std::abort();
  }
  if (base.dir.read("veskaro.dat") != text) {
    std::fprintf(stderr, "work file fuzz: a refused work file changed the file on the disk\n");
    std::abort();
  }
  return 0;
}
