// Code page 437, the byte set of every data file and of the DOS screen.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The UTF-8 form of a CP437 byte as a DOS screen shows it.
std::string_view cp437_to_utf8(unsigned char ch);
// A CP437 text as UTF-8, every byte by the table above: the result holds no
// control character.
std::string cp437_text_to_utf8(std::string_view text);
// The CP437 byte of one UTF-8 character; 0 when it has none. A single byte
// is taken as it stands.
int utf8_to_cp437(std::string_view utf8_char);

}  // namespace vk
