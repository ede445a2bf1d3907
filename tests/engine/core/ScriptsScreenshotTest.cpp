// A picture a person can open: one line of text in each script the game ships, drawn by the real UI text
// through the canvas and the software renderer, written to test-output/text_scripts.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CoreTestUtil.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace eng;
using coretest::MakeBox;
using coretest::MakeCanvas;

TEST(ScriptsScreenshot, EveryScriptDrawsIntoAPng) {
    struct Line {
        const char* name;
        const char* text;
    };
    const Line lines[] = {
        {"Latin", "Merge two fish into a bigger one!"},
        {"Chinese", "\xe6\x8b\x96\xe5\x8a\xa8\xe5\xb0\x8f\xe9\xb1\xbc\xef\xbc\x8c\xe5\x90\x88\xe5\xb9\xb6\xe6\x88\x90\xe6\x9b\xb4\xe5\xa4\xa7\xe7\x9a\x84\xe9\xb1\xbc"},
        {"Japanese", "\xe9\xad\x9a\xe3\x82\x92\xe5\x90\x88\xe4\xbd\x93\xe3\x81\x97\xe3\x82\x88\xe3\x81\x86\xef\xbc\x81"},
        {"Korean", "\xeb\xac\xbc\xea\xb3\xa0\xea\xb8\xb0\xeb\xa5\xbc \xed\x95\xa9\xec\xb3\x90 \xeb\xb3\xb4\xec\x84\xb8\xec\x9a\x94"},
        {"Thai", "\xe0\xb8\xa5\xe0\xb8\xb2\xe0\xb8\x81\xe0\xb8\x9b\xe0\xb8\xa5\xe0\xb8\xb2\xe0\xb8\xaa\xe0\xb8\xad\xe0\xb8\x87\xe0\xb8\x95\xe0\xb8\xb1\xe0\xb8\xa7\xe0\xb8\xa1\xe0\xb8\xb2\xe0\xb8\xa3\xe0\xb8\xa7\xe0\xb8\xa1\xe0\xb8\x81\xe0\xb8\xb1\xe0\xb8\x99"},
        {"Cyrillic", "\xd0\xa1\xd0\xbe\xd0\xb5\xd0\xb4\xd0\xb8\xd0\xbd\xd0\xb8\xd1\x82\xd0\xb5 \xd0\xb4\xd0\xb2\xd0\xb5 \xd1\x80\xd1\x8b\xd0\xb1\xd0\xba\xd0\xb8"},
        {"Vietnamese", "Gh\xc3\xa9p hai con c\xc3\xa1 th\xc3\xa0nh m\xe1\xbb\x99t con l\xe1\xbb\x9bn h\xc6\xa1n"},
        {"Mixed", "Level 12 \xc2\xb7 \xe7\xad\x89\xe7\xba\xa7 \xc2\xb7 \xe0\xb8\xa3\xe0\xb8\xb0\xe0\xb8\x94\xe0\xb8\xb1\xe0\xb8\x9a \xc2\xb7 \xd0\xa3\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb5\xd0\xbd\xd1\x8c"},
    };
    Engine e;
    e.clearColor = Color::Hex(0x0b2a4a);
    Node* canvas = MakeCanvas(e);
    const float rowH = 120;
    for (size_t i = 0; i < std::size(lines); ++i) {
        Node* n = MakeBox(canvas, lines[i].name, {20, 60 + rowH * float(i), 680, rowH - 20});
        auto* t = n->AddComponent<Text>();
        t->style.size = 40;
        t->style.align = TextAlign::Center;
        t->color = Color::White();
        t->SetText(lines[i].text);
    }
    e.Step(1.0f / 60);
    Image frame;
    SoftwareRenderer().Render(e.drawList(), frame);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);

    // Every row has white ink on the dark background (a script without a font would be empty or boxes
    // too small to pass for a line of text).
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].name);
        const int y0 = int(60 + rowH * float(i)), y1 = y0 + int(rowH) - 20;
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < frame.width; ++x) ink += frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4] > 200;
        EXPECT_GT(ink, 800);
    }

    const std::string dir = FINMERRY_TEST_OUTPUT;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/text_scripts.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(WritePng(frame, path));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);  // a real picture, not an empty frame
}
