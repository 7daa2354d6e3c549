// Times the storage sort against the floor of reading and writing the same
// records, for storage files of several sizes and shapes.
//
//   vk-sort-bench [--plain-up-to N] [--repeat R] [N ...]     (default 500 5000 50000)
//
// For every size and shape it prints, in milliseconds (best of R):
//   io      read the file line by line and write the lines to another file
//           (the I/O of the sort, through the same file layer, no fsync)
//   sort    sort_records on the records in memory
//   file    sort_storage_file: the whole sort of the file as /A runs it,
//           with its durable replacement of the file (fsync)
//   plain   the exchange sort as a plain double loop (up to --plain-up-to)
// and the ratio sort/io, which should stay under 10.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board/totals_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run.h"
#include "stats/storage_sort.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double best_of(int repeat, const std::function<double()>& once) {
  double best = 1e300;
  for (int k = 0; k < repeat; ++k) best = std::min(best, once());
  return best;
}

struct Shape {
  const char* name;
  std::function<long(int k, std::mt19937& random)> count;
};

// Callers as a board sees them: most played a few times, a few play daily.
long players(int, std::mt19937& random) {
  double u = std::uniform_real_distribution<>(1e-6, 1.0)(random);
  return std::min(99999L, static_cast<long>(std::pow(u, -1 / 1.1)));
}

const Shape kShapes[] = {
    {"players", players},
    {"random", [](int, std::mt19937& r) { return static_cast<long>(r() % 100000); }},
    {"ascending", [](int k, std::mt19937&) { return static_cast<long>(k); }},
};

std::string storage_text(int n, const Shape& shape) {
  std::mt19937 random(1993);
  std::string text = "01-02-2024\r\n";
  for (int k = 0; k < n; ++k)
    text += "PLAYER NUMBER " + std::to_string(k) + "," + std::to_string(shape.count(k, random)) +
            "\r\n";
  return text;
}

void write_host(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The plain exchange sort, for the comparison column.
void plain_sort(std::vector<std::string>& records) {
  std::vector<vk::Count> counts;
  for (const std::string& r : records) {
    auto record = vk::TotalsRecord::parse(r);
    counts.push_back(record ? record->value() : vk::Count());
  }
  for (size_t i = 0; i + 1 < records.size(); ++i)
    for (size_t j = i; j < records.size(); ++j)
      if (counts[j] > counts[i]) {
        std::swap(counts[i], counts[j]);
        std::swap(records[i], records[j]);
      }
}

}  // namespace

int main(int argc, char** argv) {
  int plain_up_to = 5000, repeat = 5;
  std::vector<int> sizes;
  for (int k = 1; k < argc; ++k) {
    std::string arg = argv[k];
    if (arg == "--plain-up-to" && k + 1 < argc)
      plain_up_to = std::atoi(argv[++k]);
    else if (arg == "--repeat" && k + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++k]));
    else
      sizes.push_back(std::atoi(arg.c_str()));
  }
  if (sizes.empty()) sizes = {500, 5000, 50000};

  char dir_template[] = "/tmp/vk-sort-bench-XXXXXX";
  const std::string dir = ::mkdtemp(dir_template);
  ::setenv("VKMENU_DRIVE_C", dir.c_str(), 1);
  std::filesystem::create_directories(dir + "/LIVECAT");
  vk::Console console(vk::ConsoleOutput::Silent);
  vk::SystemClock system_clock;

  std::printf("%-8s %-10s %9s %9s %9s %9s %9s\n", "records", "shape", "io ms", "sort ms", "file ms",
              "plain ms", "sort/io");
  for (int n : sizes) {
    for (const Shape& shape : kShapes) {
      const std::string text = storage_text(n, shape);
      write_host(dir + "/LIVECAT/IN.STR", text);

      std::vector<std::string> records;
      double io = best_of(repeat, [&] {
        auto start = Clock::now();
        vk::File in = vk::File::open("C:\\LIVECAT\\IN.STR", vk::OpenMode::ReadExclusive);
        vk::File out = vk::File::open("C:\\LIVECAT\\OUT.STR", vk::OpenMode::WriteExclusive);
        std::string first = in.read_line();
        records.clear();
        while (!in.at_end()) records.push_back(in.read_line());
        in.close();
        out.write_line(first);
        for (const std::string& r : records) out.write_line(r);
        out.close();
        return ms_since(start);
      });

      double sort = best_of(repeat, [&] {
        std::vector<std::string> copy = records;
        auto start = Clock::now();
        vk::sort_records(copy);
        return ms_since(start);
      });

      double file = best_of(repeat, [&] {
        write_host(dir + "/LIVECAT/VK-USER.STR", text);
        vk::Run run(console, system_clock, "/A");
        run.config.livecat_dir = "C:\\LIVECAT";
        auto start = Clock::now();
        vk::sort_storage_file(run, "VK-USER.STR", vk::SortMode::ByCount);
        return ms_since(start);
      });

      double plain = -1;
      if (n <= plain_up_to) {
        plain = best_of(std::min(repeat, 2), [&] {
          std::vector<std::string> copy = records;
          auto start = Clock::now();
          plain_sort(copy);
          return ms_since(start);
        });
      }
      char plain_text[32] = "-";
      if (plain >= 0) std::snprintf(plain_text, sizeof plain_text, "%.2f", plain);
      std::printf("%-8d %-10s %9.2f %9.2f %9.2f %9s %9.2f\n", n, shape.name, io, sort, file,
                  plain_text, sort / io);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}
