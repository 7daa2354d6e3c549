/*
 * Drives edit_field_area with scripted keys on a silent console and checks the cells, cursor and
 * end word it leaves, then checks the text write_field_area saves. The fixture paints the settings
 * area in foreground 0 on background 15 before each test. In these tests every edit starts at the
 * area's top-left cell and ends on Tab (Continue), on F1 (Redo), or with a Fault when the script
 * runs out. Rows and columns are 1-based.
 */
#include "config/field_editor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fault.h"

namespace vk {
namespace {

// Rows 7 to 21 and columns 33 to 68, given as top, bottom, left, right.
constexpr FieldArea kSettings{7, 21, 33, 68};
constexpr FieldArea kHeaders{9, 11, 42, 60};

class FieldEditorTest : public testing::Test {
 protected:
  void SetUp() override { paint_field_area(console_, kSettings, 0, 15); }
  // The characters of `row` from `left` to `right`, as they stand.
  std::string cells(int row, int left, int right) const {
    // Columns are 1-based, hence left - 1, and the length counts both ends, so 33 to 68 is 36
    // cells.
    return console_.row_text(row).substr(left - 1, right - left + 1);
  }
  std::vector<std::string> area_text(FieldArea area) const {
    std::vector<std::string> rows;
    for (int row = area.top; row <= area.bottom; ++row)
      rows.push_back(cells(row, area.left, area.right));
    return rows;
  }
  EndWord edit(FieldArea area = kSettings) { return edit_field_area(console_, keyboard_, area); }

  Console console_{ConsoleOutput::Silent};
  ScriptedKeyboard keyboard_{console_};
};

const std::string k36 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";

// clear() runs on colours 7 and 0, so column 61, just outside the area, keeps background 0.
TEST_F(FieldEditorTest, PaintBlanksTheAreaAndLeavesItsColoursSet) {
  console_.set_colour(7, 0);
  console_.clear();
  paint_field_area(console_, kHeaders, 0, 15);
  EXPECT_EQ(console_.cell(9, 42), (Cell{' ', 0, 15}));
  EXPECT_EQ(console_.cell(11, 60), (Cell{' ', 0, 15}));
  EXPECT_EQ(console_.cell(11, 61).bg, 0);
  EXPECT_EQ(console_.fg(), 0);
  EXPECT_EQ(console_.bg(), 15);
}

// The first 35 characters fill columns 33 to 67. The 36th skips column 68 and lands at 8,33, which
// leaves the cursor at 8,34.
TEST_F(FieldEditorTest, ThirtySixthCharacterOfARowRunsOnIntoTheNextRow) {
  keyboard_.type(k36).press(keys::kTab);
  EXPECT_EQ(edit(), EndWord::Continue);
  EXPECT_EQ(cells(7, 33, 67), k36.substr(0, 35));
  EXPECT_EQ(console_.cell(7, 68), (Cell{' ', 0, 15}));
  EXPECT_EQ(console_.cell(8, 33), (Cell{'j', 0, 15}));
  EXPECT_EQ(console_.row(), 8);
  EXPECT_EQ(console_.col(), 34);
}

TEST_F(FieldEditorTest, BottomRowKeepsItsLastCharacterAndOverwritesIt) {
  // 20 Downs stop on row 21, the bottom row, which takes all 36 characters out to column 68; the
  // cursor stays there.
  keyboard_.press(keys::kDown, 20).type(k36).press(keys::kTab);
  edit();
  EXPECT_EQ(cells(21, 33, 68), k36);
  EXPECT_EQ(console_.row(), 21);
  EXPECT_EQ(console_.col(), 68);

  // The next edit starts on row 7 again: 14 Downs reach row 21, End gives 67, Right gives 68, and
  // '!' overwrites the 'j' there.
  keyboard_.press(keys::kDown, 14)
      .press(keys::kEnd)
      .press(keys::kRight)
      .type("!")
      .press(keys::kTab);
  edit();
  EXPECT_EQ(console_.cell(21, 68).ch, '!');
  EXPECT_EQ(console_.col(), 68);
  EXPECT_EQ(cells(22, 33, 68), std::string(36, ' '));  // nothing ran below the area
}

struct MoveCase {
  const char* name;
  std::vector<Key> keys;
  int row, col;
};

TEST_F(FieldEditorTest, CursorKeysStopAtTheAreaEdges) {
  // Worked cases: two Rights then Enter go to 8,33. 40 Rights stop at 68, though End stops at 67.
  // Home after End returns to 7,33, the area's top-left, not the start of the row.
  const std::vector<MoveCase> cases = {
      {"Enter on the last row",
       {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
        keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
        keys::kRight, keys::kEnter},
       21,
       34},
      {"Down on the last row", std::vector<Key>(20, keys::kDown), 21, 33},
      {"Enter goes to the next row's left column",
       {keys::kRight, keys::kRight, keys::kEnter},
       8,
       33},
      {"Up on the first row", {keys::kRight, keys::kUp}, 7, 34},
      {"Left in the first column", {keys::kDown, keys::kLeft}, 8, 33},
      {"Backspace in the first column", {keys::kDown, keys::kBackspace}, 8, 33},
      {"Right stops at the right column", std::vector<Key>(40, keys::kRight), 7, 68},
      {"End", {keys::kDown, keys::kDown, keys::kEnd}, 9, 67},
      {"Home", {keys::kDown, keys::kEnd, keys::kHome}, 7, 33},
      {"PgUp, PgDn and Ins do nothing",
       {keys::kRight, keys::kPgUp, keys::kPgDn, keys::kIns},
       7,
       34},
  };
  // Each case repaints a cleared area and must leave its text unchanged, Backspace included.
  for (const MoveCase& c : cases) {
    console_.clear();
    paint_field_area(console_, kSettings, 0, 15);
    std::vector<std::string> before = area_text(kSettings);
    for (Key key : c.keys) keyboard_.press(key);
    keyboard_.press(keys::kTab);
    edit();
    EXPECT_EQ(console_.row(), c.row) << c.name;
    EXPECT_EQ(console_.col(), c.col) << c.name;
    EXPECT_EQ(area_text(kSettings), before) << c.name;
  }
}

// Header rows span columns 42 to 60. With RowEnd::Stops the first row keeps 18 characters and
// drops the 19th and the '!', while the bottom row takes all 19.
TEST_F(FieldEditorTest, WhereRowsStopTypingPastTheEndOfARowIsNotTaken) {
  paint_field_area(console_, kHeaders, 0, 15);
  const std::string k19 = "Nineteen characters";
  keyboard_.type(k19).type("!").press(keys::kEnter).type("next").press(keys::kEnter);
  keyboard_.type(k19).press(keys::kTab);
  edit_field_area(console_, keyboard_, kHeaders, RowEnd::Stops);
  EXPECT_EQ(area_text(kHeaders),
            (std::vector<std::string>{k19.substr(0, 18) + " ", "next" + std::string(15, ' '), k19}))
      << "the first row holds 18 characters, the bottom row 19, and none runs on";
  EXPECT_EQ(console_.row(), 11);
  EXPECT_EQ(console_.col(), 60);

  // Delete in the right column still goes on to the next row.
  keyboard_.press(keys::kEnd).press(keys::kRight).press(keys::kDel).type("N").press(keys::kTab);
  // This edit starts on row 9: End gives 59 and Right 60, then Delete carries to 10,42, where 'N'
  // overwrites the 'n'.
  edit_field_area(console_, keyboard_, kHeaders, RowEnd::Stops);
  EXPECT_EQ(cells(10, 42, 45), "Next");
}

// The two sequences are expected to write characters 133 and 134, moving the cursor two columns.
TEST_F(FieldEditorTest, F11AndF12WriteTheCharactersOfTheirScanCodes) {
  keyboard_.type("\x1b[23~\x1b[24~").press(keys::kTab);
  edit();
  EXPECT_EQ(console_.cell(7, 33).ch, 133);
  EXPECT_EQ(console_.cell(7, 34).ch, 134);
  EXPECT_EQ(console_.col(), 35);
}

TEST_F(FieldEditorTest, EndOnTheHeaderScreenGoesToColumn59) {
  paint_field_area(console_, kHeaders, 0, 15);
  keyboard_.press(keys::kEnd).press(keys::kTab);
  edit(kHeaders);
  EXPECT_EQ(console_.row(), 9);
  EXPECT_EQ(console_.col(), 59);
}

TEST_F(FieldEditorTest, BackspaceBlanksTheCellToTheLeftAndStaysOnIt) {
  // After 'abc' the cursor is on 36; Backspace moves it to 35 and blanks that cell.
  keyboard_.type("abc\b").press(keys::kTab);
  edit();
  EXPECT_EQ(cells(7, 33, 36), "ab  ");
  EXPECT_EQ(console_.col(), 35);
}

TEST_F(FieldEditorTest, DeleteInTheRightColumnMovesToTheNextRowWritingNothing) {
  console_.locate(8, 33);
  console_.print("keep");
  console_.locate(7, 68);
  console_.print("Z");
  // End gives 67 and Right 68; Delete blanks the 'Z' and moves to 8,33 without touching 'keep'.
  keyboard_.press(keys::kEnd).press(keys::kRight).press(keys::kDel).press(keys::kTab);
  edit();
  EXPECT_EQ(console_.cell(7, 68), (Cell{' ', 0, 15}));
  EXPECT_EQ(cells(8, 33, 36), "keep");
  EXPECT_EQ(console_.row(), 8);
  EXPECT_EQ(console_.col(), 33);
}

TEST_F(FieldEditorTest, DeleteBlanksTheCellAndMovesRight) {
  console_.locate(7, 33);
  console_.print("word");
  keyboard_.press(keys::kRight).press(keys::kDel).press(keys::kTab);
  edit();
  EXPECT_EQ(cells(7, 33, 36), "w rd");
  EXPECT_EQ(console_.col(), 35);
}

TEST_F(FieldEditorTest, ExtendedKeyMarkBelongsToTheKeyJustRead) {
  // F4 and F2 are expected to leave '>' and '<' around the typed ';', and F1 ends the edit with
  // Redo.
  keyboard_.press(keys::kF4).type(";").press(keys::kF2).press(keys::kF1);
  EXPECT_EQ(edit(), EndWord::Redo);
  EXPECT_EQ(cells(7, 33, 35), ">;<");
}

TEST_F(FieldEditorTest, EditAfterRedoStartsAfreshAndKeepsTheScreen) {
  // The cursor's move before F1 does not carry over, so 'X' lands at 7,33 over the 'a'.
  keyboard_.type("ab").press(keys::kDown).press(keys::kF1);
  EXPECT_EQ(edit(), EndWord::Redo);
  keyboard_.type("X").press(keys::kTab);
  EXPECT_EQ(edit(), EndWord::Continue);
  EXPECT_EQ(cells(7, 33, 34), "Xb");
  EXPECT_EQ(console_.row(), 7);
  EXPECT_EQ(console_.col(), 34);
}

TEST_F(FieldEditorTest, TypedTextTakesTheColoursCurrentAtTheCall) {
  // Typed text takes the colours 14 on 4, not the area's. The escape and 0x01 bytes write nothing
  // and leave the cursor on 34.
  console_.set_colour(14, 4);
  keyboard_.type("q\x1b\x01").pause().press(keys::kTab);
  edit();
  EXPECT_EQ(console_.cell(7, 33), (Cell{'q', 14, 4}));
  EXPECT_EQ(console_.cell(7, 34), (Cell{' ', 0, 15}));  // control characters write nothing
  EXPECT_EQ(console_.col(), 34);
  EXPECT_TRUE(console_.cursor_visible());
}

TEST_F(FieldEditorTest, UTF8TypedCharactersLandAsCodePage437) {
  // Each UTF-8 sequence fills one cell, expected as 130 and 176.
  keyboard_.type("\xc3\xa9\xe2\x96\x91").press(keys::kTab);
  edit();
  EXPECT_EQ(console_.cell(7, 33).ch, 130);
  EXPECT_EQ(console_.cell(7, 34).ch, 176);
}

TEST_F(FieldEditorTest, EditEndsWithTheKeyboardFault) {
  // Nothing ends the edit after 'abc', so the exhausted script makes it throw Fault.
  keyboard_.type("abc");
  EXPECT_THROW(edit(), Fault);
}

class WriteFieldAreaTest : public FieldEditorTest {
 protected:
  void SetUp() override {
    FieldEditorTest::SetUp();
    dir_ = std::filesystem::path(testing::TempDir()) / "vk-field-editor";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Drive C: maps to dir_, so C:\OUT.TXT is the file saved() reads back.
    setenv("VKMENU_DRIVE_C", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string saved() const {
    std::ifstream in(dir_ / "OUT.TXT", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path dir_;
};

TEST_F(WriteFieldAreaTest, SavesTrimmedRowsWithFillerAsBlankAndClosesTheFile) {
  const FieldArea saved_area{7, 11, 33, 69};
  console_.locate(7, 33);
  console_.print("  word  ");
  console_.locate(8, 33);
  console_.print(
      "a\x04"
      "b");
  console_.locate(10, 33);
  console_.print(k36 + "+-");  // runs to column 70
  console_.locate(11, 33);
  console_.print("\x04\x04x");
  File out = File::open("C:\\OUT.TXT", OpenMode::WritePlain);
  write_field_area(console_, saved_area, out);
  // Rows are trimmed at both ends and the \x04 filler is saved as a blank. So 'a\x04b' gives 'a
  // b', '\x04\x04x' gives 'x' and empty row 9 gives an empty line. Row 10 loses the '-' at column
  // 70, outside the area.
  EXPECT_EQ(saved(), "word\r\na b\r\n\r\n" + k36 + "+\r\nx\r\n");
  // write_field_area closes the file, so any further write throws.
  EXPECT_THROW(out.write_line("more"), Fault);
  // The area ends painted 14 on 1 through column 69, while column 70 keeps its earlier background.
  for (int row = 7; row <= 11; ++row) {
    EXPECT_EQ(console_.cell(row, 33).fg, 14);
    EXPECT_EQ(console_.cell(row, 33).bg, 1);
    EXPECT_EQ(console_.cell(row, 69).bg, 1);
    EXPECT_EQ(console_.cell(row, 70).bg, row == 10 ? 15 : 0);
  }
  EXPECT_EQ(console_.cell(8, 34).ch, 4);  // the screen keeps the character; only the file blanks it
}

}  // namespace
}  // namespace vk
