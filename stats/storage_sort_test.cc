/*
 * Checks the storage sort at two levels. The first tests call sort_records and exchange_sort_order
 * on tables in memory and compare them with a plain exchange sort, which moves tied records when a
 * larger count swaps past them, so the expected output is not a stable sort. One test checks that
 * the busy callback runs once per record. The StorageSortFile tests run sort_storage_file on a
 * scratch board and check the rewritten file, the /ZERO reset, the faults, and that the file stays
 * locked from the first read until it is replaced.
 */
#include "stats/storage_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "stats/stats_test_board.h"

namespace vk {
namespace {

using Records = std::vector<std::string>;

// Third case traced: [A1,B2,C1,D3] becomes [B,A,C,D] at j=1, then [D,A,C,B] at j=3; with i=1, B2
// swaps past A1 to give D,B,C,A.
TEST(StorageSort, OrdersByTheExchangeSequence) {
  const struct {
    Records in;
    Records out;
  } cases[] = {
      // ANN and CY swap first, which reverses the two equal records.
      {{"ANN,1", "BOB,1", "CY,2"}, {"CY,2", "BOB,1", "ANN,1"}},
      {{"A,9", "B,10"}, {"B,10", "A,9"}},
      {{"A,1", "B,2", "C,1", "D,3"}, {"D,3", "B,2", "C,1", "A,1"}},
      // A record without a comma counts 0.
      {{"LOOSE", "A,1", "B,0"}, {"A,1", "LOOSE", "B,0"}},
      {{"ONLY,5"}, {"ONLY,5"}},
      // Counts past the digits a double holds still rank by their last digit.
      {{"A,99999999999999999998", "B,99999999999999999999", "C,100000000000000000000"},
       {"C,100000000000000000000", "B,99999999999999999999", "A,99999999999999999998"}},
      {{"A,9007199254740992", "B,9007199254740993"}, {"B,9007199254740993", "A,9007199254740992"}},
      {{}, {}},
  };
  // Each case sorts a copy, passing only the records, so no busy callback is given.
  for (const auto& c : cases) {
    Records records = c.in;
    sort_records(records);
    EXPECT_EQ(records, c.out);
  }
}

// The exchange sort as the board has always run it: n(n+1)/2 - 1
// comparisons. Returns where each record ends up, as exchange_sort_order.
std::vector<size_t> plain_exchange_order(std::vector<double> counts) {
  // The order starts as the identity, so afterwards order[i] is the input index of the record that
  // ends at position i.
  std::vector<size_t> order(counts.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The i + 1 < size test keeps an empty table out of the loop. Because j starts at i, each pass
  // also compares a count with itself. For n = 3 that gives 3 + 2 = 5 = 6 - 1 comparisons.
  for (size_t i = 0; i + 1 < counts.size(); ++i) {
    for (size_t j = i; j < counts.size(); ++j) {
      // The test is strict, so equal counts never swap directly. A tie changes order only when a
      // larger count is swapped over one of its records.
      if (counts[j] > counts[i]) {
        // The counts move with the indices, so the later comparisons of pass i use the larger
        // value that now sits at i.
        std::swap(counts[i], counts[j]);
        std::swap(order[i], order[j]);
      }
    }
  }
  return order;
}

TEST(StorageSort, RandomTablesComeOutInTheExchangeOrder) {
  // A fixed seed makes a failing table come back on every run.
  std::mt19937 random(1993);
  // Few distinct counts make many ties, which the exchanges reorder.
  for (int distinct : {1, 2, 3, 5, 10, 1000}) {
    std::uniform_int_distribution<int> count(0, distinct - 1);
    for (int table = 0; table < 400; ++table) {
      // Table sizes cycle through 0 to 59, so the empty table and the single record are included.
      std::vector<double> counts(static_cast<size_t>(table % 60));
      for (double& c : counts) c = count(random);
      // ASSERT stops at the first mismatch and names the count range and the table.
      ASSERT_EQ(exchange_sort_order(counts), plain_exchange_order(counts))
          << distinct << " distinct counts, table " << table;
    }
  }
}

TEST(StorageSort, ShapedTablesComeOutInTheExchangeOrder) {
  std::mt19937 random(2026);
  // Each shape gives the count of record k out of n.
  const struct {
    const char* shape;
    std::function<double(int k, int n)> count;
  } shapes[] = {
      {"ascending", [](int k, int) { return k; }},
      {"descending", [](int k, int n) { return n - k; }},
      {"all equal", [](int, int) { return 7; }},
      {"ascending pairs", [](int k, int) { return k / 2; }},
      {"ascending between zeros", [](int k, int) { return k % 2 ? k : 0; }},
      {"sawtooth", [](int k, int) { return k % 17; }},
      {"organ pipe", [](int k, int n) { return std::min(k, n - k); }},
      {"few players who play daily",
       [&random](int, int) {
         // floor(1 / u^1.1) with u drawn from [0.001, 1) is at least 1 and mostly small. Only a u
         // near 0.001 gives a value near 1995, so a few records dominate.
         return std::floor(1 / std::pow(std::uniform_real_distribution<>(0.001, 1)(random), 1.1));
       }},
      {"random", [&random](int, int) { return std::uniform_int_distribution<>(0, 40)(random); }},
      {"fractions and signs",
       [&random](int, int) { return std::uniform_int_distribution<>(-6, 6)(random) * 0.5; }},
  };
  for (const auto& s : shapes) {
    // At 1200 records the plain reference makes 1200*1201/2 - 1 = 720,599 comparisons.
    for (int n : {2, 3, 50, 333, 1200}) {
      std::vector<double> counts(static_cast<size_t>(n));
      // The random shapes draw a fresh value for every record and every size.
      for (int k = 0; k < n; ++k) counts[static_cast<size_t>(k)] = s.count(k, n);
      ASSERT_EQ(exchange_sort_order(counts), plain_exchange_order(counts)) << s.shape << ", " << n;
    }
  }
}

TEST(StorageSort, RecordsOfEveryKindOfCountComeOutInTheExchangeOrder) {
  // Counts close together, spread far apart, and a table with one count
  // that is no small whole number (which takes the exact comparison) each
  // come out as the plain exchange sort of their values leaves them.
  std::mt19937 random(7);
  const struct {
    const char* kind;
    // Each lambda stores the count's numeric value through its argument and returns the text
    // written after the comma.
    std::function<std::string(double&)> count;  // the count's text; its value in the argument
  } kinds[] = {
      {"close together",
       [&random](double& v) { return std::to_string(static_cast<long>(v = random() % 40)); }},
      {"far apart",
       [&random](double& v) {
         return std::to_string(
             static_cast<long>(v = static_cast<double>(random() % 1000000000000)));
       }},
      {"written loosely",
       [&random](double& v) {
         v = static_cast<double>(random() % 30);
         // This gives texts such as "  7.0" or "007.0", which must rank the same as the plain
         // value 7.
         return (random() % 2 ? "  " : "00") + std::to_string(static_cast<long>(v)) + ".0";
       }},
  };
  for (const auto& kind : kinds)
    for (bool with_fraction : {false, true})
      for (int n : {1, 7, 300, 3000}) {
        Records records;
        std::vector<double> values;
        for (int k = 0; k < n; ++k) {
          double value = 0;
          records.push_back("P" + std::to_string(k) + "," + kind.count(value));
          values.push_back(value);
        }
        if (with_fraction) {
          // The last record gets the count 2.5. When n = 1, this makes the whole table the
          // fraction.
          records.back() = "HALF,2.5";
          values.back() = 2.5;
        }
        Records expected;
        // expected[i] = records[order[i]] lays the records out in the order that the plain sort of
        // the same values gives.
        for (size_t from : plain_exchange_order(values)) expected.push_back(records[from]);
        sort_records(records);
        ASSERT_EQ(records, expected) << kind.kind << (with_fraction ? ", a fraction, " : ", ") << n;
      }
}

TEST(StorageSort, ZeroAndMinusZeroAreEqualCounts) {
  const std::vector<double> counts = {0.0, -0.0, 1, -0.0, 0.0};
  EXPECT_EQ(exchange_sort_order(counts), plain_exchange_order(counts));
  // Traced: at i=0, only 1 > 0 swaps (j=2), giving order {2,1,0,3,4}. After that -0.0 and 0.0
  // compare equal, so nothing else moves.
  EXPECT_EQ(exchange_sort_order(counts), (std::vector<size_t>{2, 1, 0, 3, 4}));
}

TEST(StorageSort, TurnsTheBusyIndicatorOncePerRecord) {
  for (size_t n : {0, 1, 2, 10, 500}) {
    Records records(n, "X,1");
    // Every third record gets a different count, so the sort has swaps to make. The callback count
    // must still equal the record count, and it is 0 for an empty table.
    for (size_t k = 0; k < n; k += 3) records[k] = "Y," + std::to_string(k);
    int seen = 0;
    sort_records(records, [&seen] { ++seen; });
    EXPECT_EQ(seen, static_cast<int>(n));
  }
}

class StorageSortFile : public ::testing::Test {
 protected:
  testing::StatsBoard board;
  // The scratch path LIVECAT/VK-USER.STR is the file that the run reaches as
  // C:\LIVECAT\VK-USER.STR through the board's livecat_dir.
  void store(const std::string& bytes) { board.drive.write("LIVECAT/VK-USER.STR", bytes); }
  std::string stored() { return board.drive.read("LIVECAT/VK-USER.STR"); }
};

TEST_F(StorageSortFile, SortsInPlaceAndLeavesNoTemporary) {
  store("01-15-2026\r\nANN,1\r\nBOB,1\r\nCY,2\r\nDAN,9\r\nEVE,10\r\n");
  vk::Run& run = board.start("/A");
  sort_storage_file(run, "VK-USER.STR", SortMode::ByCount);
  // Traced through the exchanges, EVE, DAN and CY rise in turn, and CY2 finally swaps past ANN1.
  // That is why BOB ends up ahead of ANN even though they tie.
  EXPECT_EQ(stored(), "01-15-2026\r\nEVE,10\r\nDAN,9\r\nCY,2\r\nBOB,1\r\nANN,1\r\n");
  // No VK-USER.SRT is left beside the file once the replacement has been committed.
  EXPECT_FALSE(board.drive.exists("LIVECAT/VK-USER.SRT"));
  // After a successful sort, the status text is also what run.pending_error holds.
  EXPECT_EQ(run.pending_error, "Sorting Storage File VK-USER.STR");
  EXPECT_NE(board.console.row_text(7).find("Sorting Storage File VK-USER.STR"), std::string::npos);
}

TEST_F(StorageSortFile, ZeroResetsEveryCountFromTodayAndKeepsTheOrder) {
  // The date line becomes today, taken from the fixed clock. "  GO ,3" loses its leading blanks as
  // it is reparsed. "LOOSE LINE" has no comma to parse, so it is written back as it was.
  store("01-15-2026\r\nCHESS,17\r\n  GO ,3\r\nLOOSE LINE\r\nBRIDGE,40\r\n");
  sort_storage_file(board.start("/ZERO"), "VK-USER.STR", SortMode::ZeroCounts);
  EXPECT_EQ(stored(), "07-04-2026\r\nCHESS,0\r\nGO ,0\r\nLOOSE LINE\r\nBRIDGE,0\r\n");
}

TEST_F(StorageSortFile, FileOfOnlyItsDateLineSurvives) {
  store("01-15-2026\r\n");
  sort_storage_file(board.start("/B"), "VK-USER.STR", SortMode::ByCount);
  EXPECT_EQ(stored(), "01-15-2026\r\n");
  // The second start replaces the board's Run; the fixed clock supplies the new date line.
  sort_storage_file(board.start("/ZERO"), "VK-USER.STR", SortMode::ZeroCounts);
  EXPECT_EQ(stored(), "07-04-2026\r\n");
}

TEST_F(StorageSortFile, MoreRecordsThanTheOldTableHeldAreAllKept) {
  std::string bytes = "01-15-2026\r\n", expected = "01-15-2026\r\n";
  for (int i = 1; i <= 600; ++i)
    bytes += "P" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  for (int i = 600; i >= 1; --i)
    expected += "P" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  store(bytes);
  // Each of the 600 records must come back, in descending order of count.
  sort_storage_file(board.start("/A"), "VK-USER.STR", SortMode::ByCount);
  EXPECT_EQ(stored(), expected);
}

TEST_F(StorageSortFile, FileInUseElsewhereFaultsAndStaysAsItWas) {
  const std::string bytes = "01-15-2026\r\nANN,1\r\nCY,2\r\n";
  store(bytes);
  vk::Run& run = board.start("/A");
  // The test holds a shared open, so the sort's exclusive open, tried through open_retrying, ends
  // in a Fault.
  File holder = File::open("C:\\LIVECAT\\VK-USER.STR", OpenMode::ReadShared);
  try {
    sort_storage_file(run, "VK-USER.STR", SortMode::ByCount);
    FAIL() << "a held file was sorted";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), kSharingViolation);
  }
  holder.close();
  // The holder is closed first so the file can be read. Its bytes must be exactly what was stored.
  EXPECT_EQ(stored(), bytes);
  EXPECT_EQ(run.pending_error, "Sorting Storage File VK-USER.STR");
}

TEST_F(StorageSortFile, MissingOrEmptyFileFaults) {
  vk::Run& run = board.start("/A");
  // The first call has no file at all; the second has a file without even a date line.
  EXPECT_THROW(sort_storage_file(run, "VK-USER.STR", SortMode::ByCount), Fault);
  store("");
  EXPECT_THROW(sort_storage_file(run, "VK-USER.STR", SortMode::ByCount), Fault);
}

// A console that tries another node's exclusive open of the storage file
// whenever the screen changes while the busy indicator is up.
class ProbingConsole : public Console {
 public:
  ProbingConsole() : Console(ConsoleOutput::Silent) {}
  int taken = 0, refused = 0;

 protected:
  // changed() runs on every screen change. The probe acts only while row 1 shows "Busy", which is
  // between the sort's lock and its commit.
  void changed() override {
    if (row_text(1).find("Busy") == std::string::npos) return;
    try {
      // An exclusive open that succeeds here means another node could have taken the file
      // mid-sort, so it counts in `taken`.
      File::open("C:\\LIVECAT\\VK-USER.STR", OpenMode::ReadExclusive).close();
      ++taken;
    } catch (const Fault& fault) {
      if (fault.code() == kSharingViolation) ++refused;
    }
  }
};

TEST_F(StorageSortFile, NoOtherNodeGetsTheFileBetweenReadAndReplacement) {
  store("01-15-2026\r\nANN,1\r\nBOB,1\r\nCY,2\r\n");
  ProbingConsole console;
  // The run is built on the probing console directly, with livecat_dir as its only setting.
  vk::Run run(console, board.clock, "/A");
  run.config.livecat_dir = "C:\\LIVECAT";
  sort_storage_file(run, "VK-USER.STR", SortMode::ByCount);
  EXPECT_EQ(console.taken, 0);
  // More than five refusals show that the probe really ran during several busy steps, not just
  // once.
  EXPECT_GT(console.refused, 5);
  EXPECT_EQ(stored(), "01-15-2026\r\nCY,2\r\nBOB,1\r\nANN,1\r\n");
}

}  // namespace
}  // namespace vk
