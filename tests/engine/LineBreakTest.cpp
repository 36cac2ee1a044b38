// Where wrapped texts break: Chinese between characters but never before closing punctuation or
// after opening punctuation, Latin at spaces and never inside a word.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"

using engine::Fonts;

namespace {

// A line's width: 2 per Chinese character (and full-width punctuation), 1 per other character.
int Width(const std::string& s) {
    int w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
            w += 1;
        else if ((c & 0xC0) != 0x80)
            w += 2;
    }
    return w;
}

struct BreakCase {
    const char* text;
    int width;
    const char* lines;
};

TEST(LineBreakTest, LinesBreakWhereTheyMay) {
    const BreakCase cases[] = {
        // Four characters of width 2 fit a line of 8, but the comma may not lead the next line.
        {"一二三四，五六", 8, "一二三\n四，五六"},
        {"一二三四五六", 8, "一二三四\n五六"},
        {"一二三。", 6, "一二\n三。"},
        {"一二三“四”", 8, "一二三\n“四”"},
        {"评级看最高连击和一次消除的格子数，连击越长", 16, "评级看最高连击和\n一次消除的格子\n数，连击越长"},
        {"grows with your combo", 10, "grows with\nyour combo"},
        {"a verylongword b", 6, "a\nverylongword\nb"},
        {"第1关 Level 12", 8, "第1关\nLevel 12"},
        {"一二\n三四", 20, "一二\n三四"},
        {"一二三", 0, "一二三"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fonts::BreakLines(c.text, c.width, Width), c.lines) << c.text << " in " << c.width;
}

}  // namespace
