#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(Cp437, TextsBecomeUtf8WithoutControlCharacters) {
  EXPECT_EQ(cp437_text_to_utf8("Trade Wars 2002"), "Trade Wars 2002");
  EXPECT_EQ(cp437_text_to_utf8("Caf\x82 \xc9\xcd\xbb"),
            "Caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97");
  // A name with an escape or a NUL in it shows glyphs, never a sequence.
  EXPECT_EQ(cp437_text_to_utf8(std::string("\x1b[2J\0", 5)), "\xe2\x86\x90[2J ");
  for (int ch = 0; ch < 256; ++ch) {
    const std::string utf8 = cp437_text_to_utf8(std::string(1, static_cast<char>(ch)));
    ASSERT_EQ(utf8, cp437_to_utf8(static_cast<unsigned char>(ch)));
    for (unsigned char b : utf8) ASSERT_TRUE(b >= 32 && b != 127) << ch;
  }
}

}  // namespace
}  // namespace vk
