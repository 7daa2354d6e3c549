#include "config/field_editor.h"

#include <algorithm>

#include "run/text.h"

namespace vk {

namespace {

// Code 4 fills a cell that holds no character of a value.
constexpr unsigned char kFiller = 4;

void put_char(Screen& screen, int row, int col, unsigned char ch) {
  screen.locate(row, col);
  char byte = static_cast<char>(ch);
  screen.print(std::string_view(&byte, 1));
}

// The editing cursor and the cell operations of one edit.
class FieldEdit {
 public:
  FieldEdit(Screen& screen, FieldArea area, RowEnd row_end)
      : screen_(screen), area_(area), row_end_(row_end), row_(area.top), col_(area.left) {}

  int row() const { return row_; }
  int col() const { return col_; }

  // Applies one key; returns the end word when the key ends the edit.
  std::optional<EndWord> apply(Key key) {
    if (key == keys::kTab) return EndWord::Continue;
    if (key == keys::kF1) return EndWord::Redo;
    if (key == keys::kEnter) {
      if (row_ < area_.bottom) {
        ++row_;
        col_ = area_.left;
      }
    } else if (key == keys::kBackspace) {
      if (col_ > area_.left) {
        --col_;
        put_char(screen_, row_, col_, ' ');
      }
    } else if (key == keys::kLeft) {
      col_ = std::max(col_ - 1, area_.left);
    } else if (key == keys::kRight) {
      col_ = std::min(col_ + 1, area_.right);
    } else if (key == keys::kUp) {
      row_ = std::max(row_ - 1, area_.top);
    } else if (key == keys::kDown) {
      row_ = std::min(row_ + 1, area_.bottom);
    } else if (key == keys::kHome) {
      row_ = area_.top;
      col_ = area_.left;
    } else if (key == keys::kEnd) {
      col_ = area_.right - 1;
    } else if (key == keys::kDel) {
      put_char(screen_, row_, col_, ' ');
      advance(std::nullopt);
    } else if (key == keys::kPgUp || key == keys::kPgDn || key == keys::kIns) {
      // no meaning in a field
    } else if (!key.extended && key.code < 32) {
      // Control characters (Escape among them) are not written: they would
      // end up as stray bytes in the saved configuration.
    } else {
      // Any other extended key writes the character of its scan code.
      unsigned char ch = static_cast<unsigned char>(key.code);
      put_char(screen_, row_, col_, ch);
      advance(ch);
    }
    keep_inside();
    return std::nullopt;
  }

 private:
  // Moves one column right after a write; past the right column of any row
  // but the bottom one the write moves on to the next row's left column. A
  // typed character there, where rows stop, is not taken and the cursor
  // stays.
  void advance(std::optional<unsigned char> typed) {
    if (col_ < area_.right) {
      ++col_;
      return;
    }
    if (row_ == area_.bottom) return;  // the next write overwrites the last cell
    put_char(screen_, row_, area_.right, ' ');
    if (typed && row_end_ == RowEnd::Stops) return;
    ++row_;
    col_ = area_.left;
    if (typed) {
      put_char(screen_, row_, col_, *typed);
      ++col_;
    }
  }

  // A cursor outside the area comes back to its nearest edge.
  void keep_inside() {
    row_ = std::clamp(row_, area_.top, area_.bottom);
    col_ = std::clamp(col_, area_.left, std::max(area_.left, area_.right));
  }

  Screen& screen_;
  FieldArea area_;
  RowEnd row_end_;
  int row_, col_;
};

}  // namespace

void paint_field_area(Screen& screen, FieldArea area, int fg, int bg) {
  for (int row = area.top; row <= area.bottom; ++row) {
    screen.locate(row, area.left);
    screen.set_colour(fg, bg);
    screen.print(std::string(static_cast<size_t>(std::max(0, area.right - area.left + 1)), ' '));
  }
}

EndWord edit_field_area(Console& console, Keyboard& keyboard, FieldArea area, RowEnd row_end) {
  FieldEdit edit(console, area, row_end);
  console.locate(edit.row(), edit.col());
  console.show_cursor(true);
  for (;;) {
    console.flush();
    std::optional<Key> key = keyboard.poll();
    if (!key) continue;
    std::optional<EndWord> end = edit.apply(*key);
    console.locate(edit.row(), edit.col());
    if (end) return *end;
  }
}

std::string field_row_text(const Screen& screen, int row, int left, int right) {
  std::string text;
  for (int col = left; col <= right; ++col) {
    unsigned char ch = screen.cell(row, col).ch;
    text.push_back(ch == kFiller ? ' ' : static_cast<char>(ch));
  }
  return trim(text);
}

std::vector<std::string> field_area_lines(Screen& screen, FieldArea area) {
  std::vector<std::string> lines;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) {
      unsigned char ch = screen.cell(row, col).ch;
      screen.set_colour(1, 14);
      put_char(screen, row, col, '*');
      screen.set_colour(14, 1);
      put_char(screen, row, col, ch);
    }
    lines.push_back(field_row_text(screen, row, area.left, area.right));
  }
  return lines;
}

std::string field_area_text(Screen& screen, FieldArea area) {
  std::string text;
  for (const std::string& line : field_area_lines(screen, area)) text += line + "\r\n";
  return text;
}

void write_field_area(Screen& screen, FieldArea area, File& output) {
  output.write(field_area_text(screen, area));
  output.close();
}

}  // namespace vk
