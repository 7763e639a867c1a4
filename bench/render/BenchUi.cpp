/*
 * Fills one canvas with a fixed screen of panels, buttons, pictures, controls and multilingual
 * text for the frame benchmark to paint. The blocks run from top to bottom, and each adds what it
 * creates to two running counts, `widgets` and `labels`. Later blocks read those counts for
 * positions and loop limits, so moving a block or adding a widget without counting it changes what
 * follows.
 */
#include "BenchUi.h"

#include <string>

#include "runtime/World.h"
#include "ui/UiBuilder.h"

namespace bench {

using namespace tg;

namespace {

// Takes y as a distance down from the parent's top edge and negates it: Box(16, 16, 470, 64) is
// placed at (16, -16).
RectTransformDef Box(float x, float y, float w, float h) {
    return RectTransformDef::At({0.f, 1.f}, {x, -y}, {w, h}, {0.f, 1.f});
}

TextDef Label(std::string text, float size) {
    TextDef t;
    t.text = std::move(text);
    t.fontSize = size;
    return t;
}

}  // namespace

void BuildUi(World& world) {
    // Stays alive until the function returns, so the whole interface is built inside one scope.
    World::BuildScope scope(world);
    UiBuilder ui(world);
    GameObject& canvas = ui.AddCanvas("BenchCanvas");
    const Color panel{0.06f, 0.1f, 0.18f, 0.82f}, white{1, 1, 1, 1};
    int widgets = 0, labels = 0;

    GameObject& score = ui.AddImage("Score", canvas, Box(16, 16, 470, 64), {panel, "", 18.f});
    ++widgets;
    for (const char* s : {"ROJOS", "2 - 1", "AZULES"}) {
        // `labels` doubles as the column number, giving x = 20, 170 and 320. This works only while
        // no earlier block has counted a label.
        ui.AddText("ScoreText", score, Box(20.f + 150.f * float(labels), 8, 140, 48), Label(s, 24));
        ++labels;
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& b =
            ui.AddButton("Icon", canvas, Box(500.f + 66.f * float(i), 20, 56, 56), {}, {panel, "", 28.f});
        ui.AddImage("Glyph", b, RectTransformDef::Fill(12.f),
                    {white, i % 2 ? "icon_sound" : "icon_settings", 0.f, false});
        // Two per pass, the button and the glyph inside it, so the four icons add 8.
        widgets += 2;
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& card = ui.AddButton("Stadium", canvas, Box(216.f + 186.f * float(i), 430, 172, 128), {},
                                        {panel, "", 14.f});
        ui.AddImage("Picture", card, Box(6, 6, 160, 90),
                    {white, "stadium_" + std::to_string(i), 10.f, false});
        ui.AddText("Caption", card, Box(6, 98, 160, 28), Label("Estadio " + std::to_string(i + 1), 17));
        widgets += 2;
        ++labels;
    }
    InputFieldDef field;
    field.text = "Tacolito";
    ui.AddInputField("Name", canvas, Box(216, 572, 320, 48), field, {{0.96f, 0.96f, 0.98f, 1}, "", 12.f});
    SliderDef slider;
    slider.value = 0.6f;
    ui.AddSlider("Power", canvas, Box(556, 598, 300, 22), slider);
    TextDef play = Label("¡JUGAR!", 28), shop = Label("TIENDA", 24);
    ui.AddButton("Play", canvas, Box(216, 636, 320, 68), {}, {{0.13f, 0.7f, 0.37f, 1}, "", 20.f}, &play);
    ui.AddButton("Shop", canvas, Box(556, 636, 300, 68), {}, {{1, 0.78f, 0.24f, 1}, "", 20.f}, &shop);
    ui.AddJoystick("Stick", canvas, Box(40, 560, 140, 140), {}, {{1, 1, 1, 0.25f}, "", 70.f},
                   {white, "", 30.f});
    widgets += 2 + 2 + 2;  // field, slider, two buttons, joystick base and handle
    labels += 2 + 1;       // button labels, and the input field's text
    GameObject& langs = ui.AddImage("Languages", canvas, Box(884, 12, 384, 696), {panel, "", 20.f});
    ++widgets;
    const char* flags[8] = {"flag_es", "flag_en", "flag_ja", "flag_ar",
                            "flag_ru", "flag_hi", "flag_ko", "flag_fa"};
    const char* lines[8] = {
        "Fútbol billar",     "Pool football", "ビリヤードサッカー", "كرة القدم بالبلياردو",
        "Бильярдный футбол", "बिलियर्ड फ़ुटबॉल", "당구 축구",          "فوتبال بیلیارد"};
    // Each row adds one picture and one label. The blocks above leave `widgets` at 22, so eight
    // rows bring it to 30; the label test stops the rows early if more labels are added above.
    for (int i = 0; i < 8 && labels < 20; ++i) {
        ui.AddImage("Flag", langs, Box(18, 48.f + 40.f * float(i), 42, 28), {white, flags[i], 5.f});
        ui.AddText("Line", langs, Box(72, 42.f + 40.f * float(i), 300, 40), Label(lines[i], 20));
        ++widgets;
        ++labels;
    }
    while (widgets < 30) {
        ui.AddImage("Badge", canvas, Box(16.f + 30.f * float(widgets), 100, 24, 24),
                    {{1, 0.8f, 0.2f, 1}, "icon_star", 0.f});
        ++widgets;
    }
}

}  // namespace bench
