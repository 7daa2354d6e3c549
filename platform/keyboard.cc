// Key decoding, line input and the scripted keyboard: the parts of the
// keyboard that do not touch the terminal.
#include "platform/keyboard.h"

#include "platform/fault.h"

namespace vk {

namespace {

constexpr char kEsc = 27;

DecodedKey key_of(size_t used, Key key) {
  return {used, key};
}
DecodedKey no_key(size_t used) {
  return {used, std::nullopt};
}

// Final byte of an SS3 sequence (ESC O x) or of a CSI sequence without a
// number (ESC [ x, ESC [ 1 ; 5 x).
struct LetterKey {
  char final;
  Key key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', keys::kUp},   {'B', keys::kDown}, {'C', keys::kRight}, {'D', keys::kLeft},
    {'H', keys::kHome}, {'F', keys::kEnd},  {'P', keys::kF1},    {'Q', keys::kF2},
    {'R', keys::kF3},   {'S', keys::kF4},
};

// The number of an ESC [ n ~ sequence (xterm, VT220 and rxvt numbering).
struct TildeKey {
  int number;
  Key key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, keys::kHome},    {7, keys::kHome},    {2, keys::kIns},     {3, keys::kDel},
    {4, keys::kEnd},     {8, keys::kEnd},     {5, keys::kPgUp},    {6, keys::kPgDn},
    {11, keys::kF1},     {12, keys::kF2},     {13, keys::kF3},     {14, keys::kF4},
    {15, keys::kF5},     {17, Key{64, true}}, {18, Key{65, true}}, {19, Key{66, true}},
    {20, Key{67, true}}, {21, keys::kF10},    {23, keys::kF11},    {24, keys::kF12},
};

std::optional<Key> letter_key(char final) {
  for (const LetterKey& entry : kLetterKeys)
    if (entry.final == final) return entry.key;
  return std::nullopt;
}

std::optional<Key> tilde_key(int number) {
  for (const TildeKey& entry : kTildeKeys)
    if (entry.number == number) return entry.key;
  return std::nullopt;
}

// ESC [ parameters intermediates final, from `bytes[0] == ESC`.
DecodedKey decode_csi(std::string_view bytes, MoreInput more) {
  // The Linux console sends F1-F5 as ESC [ [ A to ESC [ [ E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return more == MoreInput::MayFollow ? no_key(0) : no_key(3);
    char c = bytes[3];
    if (c >= 'A' && c <= 'E') return key_of(4, Key{59 + (c - 'A'), true});
    return no_key(4);
  }
  size_t i = 2;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;  // parameters
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;  // intermediates
  if (i >= bytes.size()) return more == MoreInput::MayFollow ? no_key(0) : no_key(bytes.size());
  char final = bytes[i];
  size_t used = i + 1;
  if (final < 0x40 || final > 0x7E) return no_key(i);  // broken sequence: drop what came so far
  std::string_view params = bytes.substr(2, i - 2);
  if (final == '~') {
    int number = 0;
    for (char c : params) {
      if (c == ';') break;  // modifiers after the semicolon are ignored
      if (c < '0' || c > '9') return no_key(used);
      number = number * 10 + (c - '0');
    }
    return {used, tilde_key(number)};
  }
  return {used, letter_key(final)};
}

// Length of the UTF-8 character that starts with `lead`, 0 when `lead`
// cannot start one.
size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, MoreInput more) {
  if (bytes.empty()) return no_key(0);
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == kEsc) {
    if (bytes.size() == 1)
      return more == MoreInput::MayFollow ? no_key(0) : key_of(1, keys::kEscape);
    if (bytes[1] == '[') return decode_csi(bytes, more);
    if (bytes[1] == 'O') {
      if (bytes.size() == 2)
        return more == MoreInput::MayFollow ? no_key(0) : key_of(1, keys::kEscape);
      if (bytes[2] == 'M') return key_of(3, keys::kEnter);  // keypad Enter in application mode
      return {3, letter_key(bytes[2])};
    }
    return key_of(1, keys::kEscape);  // Escape, or Alt held with the next key
  }
  if (first == '\r' || first == '\n') return key_of(1, keys::kEnter);
  if (first == 8 || first == 127) return key_of(1, keys::kBackspace);
  if (first == 0) return no_key(1);
  if (first < 0x80) return key_of(1, Key{first, false});
  size_t length = utf8_length(first);
  if (length == 0) return key_of(1, Key{first, false});  // not UTF-8: take the byte as it is
  if (bytes.size() < length) {
    for (size_t k = 1; k < bytes.size(); ++k)
      if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80)
        return key_of(1, Key{first, false});
    return more == MoreInput::MayFollow ? no_key(0) : key_of(1, Key{first, false});
  }
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return key_of(1, Key{first, false});
  int code = utf8_to_cp437(bytes.substr(0, length));
  if (code <= 0) return no_key(length);  // a character code page 437 cannot show
  return key_of(length, Key{code, false});
}

std::string Keyboard::read_line() {
  std::string line;
  for (;;) {
    console_.flush();
    std::optional<Key> key = poll();
    if (!key) continue;
    if (*key == keys::kEnter) return line;
    if (*key == keys::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      console_.locate(console_.row(), console_.col() - 1);
      console_.print(" ");
      console_.locate(console_.row(), console_.col() - 1);
      continue;
    }
    // Only printable characters, and never past the last column, so the
    // echo cannot wrap or scroll the screen.
    if (key->extended || key->code < 32 || console_.col() >= Screen::kCols) continue;
    char ch = static_cast<char>(key->code);
    line.push_back(ch);
    console_.print(std::string_view(&ch, 1));
  }
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view bytes) {
  while (!bytes.empty()) {
    DecodedKey decoded = decode_key(bytes, MoreInput::NoneWaiting);
    if (decoded.key) script_.push_back(decoded.key);
    bytes.remove_prefix(decoded.used);
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(Key key, int times) {
  for (int k = 0; k < times; ++k) script_.push_back(key);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::pause() {
  script_.push_back(std::nullopt);
  return *this;
}

std::optional<Key> ScriptedKeyboard::poll() {
  if (script_.empty()) throw Fault(kReadPastEnd, std::string(kInputEnded));
  std::optional<Key> key = script_.front();
  script_.pop_front();
  return key;
}

}  // namespace vk
