/*
 * Lays out a fixed game interface from literal texts, colours and rects. BuildUi creates one
 * canvas and hangs the score bar, icon buttons, languages panel, stadium cards, input widgets and
 * joystick from it. Panels and buttons then serve as parents, so a child's Box is measured from
 * its parent's corner, not the screen's. Small helpers turn hex colours, screen rects and strings
 * into the definitions UiBuilder takes.
 */
#include "TestCardUi.h"

#include <string>
#include <string_view>

#include "runtime/World.h"
#include "ui/UiBuilder.h"

namespace testcard {

using namespace tg;

namespace {

// Takes 0xRRGGBB and scales each byte to 0..1, so 0xffc83d gives about (1.0, 0.78, 0.24). Bits
// above the low 24 are masked off; opacity comes only from `a`.
Color Hex(uint32_t rgb, float a = 1.f) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}

// A rect given as on screen: top-left corner (x, y) and size, in reference pixels of the 1280 x 720
// canvas, anchored to the top left of the parent.
RectTransformDef Box(float x, float y, float w, float h) {
    // Anchored at the top, a rect moves down with negative y, hence the sign flip: Box(16, 16,
    // 470, 64) passes the offset (16, -16).
    return RectTransformDef::At({0.f, 1.f}, {x, -y}, {w, h}, {0.f, 1.f});
}

const Color kPanel = Hex(0x0f1b2d, 0.82f);
const Color kAccent = Hex(0xffc83d);
const Color kGreen = Hex(0x22b35e);
const Color kWhite = Hex(0xffffff);

TextDef Label(std::string text, float size, Color c = kWhite, bool bold = false,
              UiHAlign h = UiHAlign::Left) {
    TextDef t;
    t.text = std::move(text);
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    t.hAlign = h;
    return t;
}

// `flag` is both the picture name and the key that decides text direction in BuildUi. Neither
// pointer may be null, since BuildUi makes strings from both.
struct Line {
    const char* flag;
    const char* text;
};

// "Pool football - Play!" in each language of the game.
const Line kLines[16] = {
    {"flag_es", "Fútbol billar — ¡Jugar!"},     {"flag_en", "Pool football — Play!"},
    {"flag_pt", "Futebol de sinuca — Jogar!"},  {"flag_ja", "ビリヤードサッカー — プレイ！"},
    {"flag_zh", "台球足球 — 开始游戏！"},       {"flag_fr", "Football billard — Jouer !"},
    {"flag_it", "Calcio biliardo — Gioca!"},    {"flag_de", "Billardfußball — Spielen!"},
    {"flag_ru", "Бильярдный футбол — Играть!"}, {"flag_ar", "كرة القدم بالبلياردو — العب!"},
    {"flag_hi", "बिलियर्ड फ़ुटबॉल — खेलें!"},         {"flag_ko", "당구 축구 — 플레이!"},
    {"flag_nl", "Biljartvoetbal — Spelen!"},    {"flag_pl", "Piłka bilardowa — Graj!"},
    {"flag_tr", "Bilardo futbolu — Oyna!"},     {"flag_fa", "فوتبال بیلیارد — بازی کن!"},
};

}  // namespace

void BuildUi(World& world) {
    // Stays open until the function returns, so everything below is created inside it.
    World::BuildScope scope(world);
    UiBuilder ui(world);
    GameObject& canvas = ui.AddCanvas("TestCardCanvas");

    // Score bar: flags, team names and the score.
    GameObject& score = ui.AddImage("ScorePanel", canvas, Box(16, 16, 470, 64), {kPanel, "", 18.f});
    // Relative to the panel at (16, 16), so this flag lands at (30, 30) on the canvas.
    ui.AddImage("FlagHome", score, Box(14, 14, 54, 36), {kWhite, "flag_es", 6.f});
    ui.AddText("Home", score, Box(78, 8, 130, 48), Label("ROJOS", 24, kWhite, true));
    ui.AddImage("ScoreBox", score, Box(190, 8, 90, 48), {kAccent, "", 12.f});
    // Repeats ScoreBox's rect so that the centred text falls in the middle of the box.
    ui.AddText("Score", score, Box(190, 8, 90, 48),
               Label("2 - 1", 28, Hex(0x1e2230), true, UiHAlign::Center));
    ui.AddText("Away", score, Box(290, 8, 110, 48), Label("AZULES", 24, kWhite, true, UiHAlign::Right));
    ui.AddImage("FlagAway", score, Box(404, 14, 54, 36), {kWhite, "flag_pt", 6.f});

    // Round icon buttons.
    const char* icons[4] = {"icon_settings", "icon_sound", "icon_music", "icon_pause"};
    // A step of 66 leaves 10 between buttons 56 wide; the last ends at 754, short of the logo at
    // 772. The radius 28 is half the side, which makes them round.
    for (int i = 0; i < 4; ++i) {
        GameObject& b = ui.AddButton(std::string("IconButton") + std::to_string(i), canvas,
                                     Box(500.f + float(i) * 66.f, 20, 56, 56), {}, {kPanel, "", 28.f});
        ui.AddImage("Icon", b, RectTransformDef::Fill(12.f), {kWhite, icons[i], 0.f, false});
    }
    ui.AddImage("Logo", canvas, Box(772, 12, 84, 84), {kWhite, "logo", 0.f});

    // Languages panel.
    GameObject& langs = ui.AddImage("LanguagesPanel", canvas, Box(884, 12, 384, 696), {kPanel, "", 20.f});
    ui.AddText("LanguagesTitle", langs, Box(18, 8, 348, 36), Label("IDIOMAS", 22, kAccent, true));
    for (int i = 0; i < 16; ++i) {
        // The last row starts at 48 + 15 * 40.5 = 655.5 and ends at 695.5, just inside the panel's
        // 696. Another language needs a smaller step as well as a new count in the array and this
        // loop.
        const float y = 48.f + float(i) * 40.5f;
        ui.AddImage(std::string("Flag") + std::to_string(i), langs, Box(18, y + 6, 42, 28),
                    {kWhite, kLines[i].flag, 5.f});
        // Arabic and Persian read right to left: their lines sit against the right edge.
        const bool rtl =
            std::string_view(kLines[i].flag) == "flag_ar" || std::string_view(kLines[i].flag) == "flag_fa";
        // The direction test above goes through string_view to compare characters; a plain == on
        // the pointers would compare addresses.
        ui.AddText(std::string("Line") + std::to_string(i), langs, Box(72, y, 296, 40),
                   Label(kLines[i].text, 20, kWhite, false, rtl ? UiHAlign::Right : UiHAlign::Left));
    }

    // Stadium picker: three pictures with captions.
    const char* names[3] = {"Estadio Sol", "Estadio Ocaso", "Estadio Noche"};
    for (int i = 0; i < 3; ++i) {
        // Cards start at 216, 402 and 588. Index 0 is drawn as the selected one, with an accent
        // background and a dark caption.
        const float x = 216.f + float(i) * 186.f;
        GameObject& card = ui.AddButton(std::string("Stadium") + std::to_string(i), canvas,
                                        Box(x, 430, 172, 128), {}, {i == 0 ? kAccent : kPanel, "", 14.f});
        ui.AddImage("Picture", card, Box(6, 6, 160, 90),
                    {kWhite, "stadium_" + std::to_string(i), 10.f, false});
        ui.AddText("Caption", card, Box(6, 98, 160, 28),
                   Label(names[i], 17, i == 0 ? Hex(0x1e2230) : kWhite, true, UiHAlign::Center));
    }

    // Name field and power slider.
    InputFieldDef field;
    field.placeholder = "Nombre del jugador";
    field.text = "Tacolito";
    field.fontSize = 22.f;
    ui.AddInputField("NameField", canvas, Box(216, 572, 320, 48), field, {Hex(0xf4f6fa), "", 12.f});
    ui.AddText("PowerLabel", canvas, Box(556, 566, 200, 24), Label("POTENCIA  68%", 16, kWhite, true));
    SliderDef slider;
    // The percentage in PowerLabel is a separate literal, so change both together.
    slider.value = 0.68f;
    slider.fillColor = kAccent;
    slider.trackColor = Hex(0x0f1b2d, 0.85f);
    ui.AddSlider("PowerSlider", canvas, Box(560, 596, 292, 20), slider);

    // Main buttons.
    ButtonDef bd;
    // The label is passed by address, so it needs a named variable that outlives the AddButton
    // call.
    TextDef play = Label("¡JUGAR!", 28, kWhite, true, UiHAlign::Center);
    ui.AddButton("PlayButton", canvas, Box(216, 636, 320, 68), bd, {kGreen, "", 20.f}, &play);
    TextDef shop = Label("TIENDA", 24, Hex(0x1e2230), true, UiHAlign::Center);
    GameObject& shopButton =
        ui.AddButton("ShopButton", canvas, Box(556, 636, 300, 68), bd, {kAccent, "", 20.f}, &shop);
    ui.AddImage("ShopIcon", shopButton, Box(22, 16, 36, 36), {Hex(0x1e2230), "icon_cart", 0.f, false});

    // A drag area over the table and the joystick in the corner.
    ui.AddDragArea("AimArea", canvas, Box(16, 100, 180, 300));
    // Spans y 560 to 700, below the drag area that ends at 400 and left of the widgets starting at
    // 216.
    ui.AddJoystick("Joystick", canvas, Box(40, 560, 140, 140), {}, {Hex(0xffffff, 0.25f), "", 70.f},
                   {Hex(0xffffff), "", 30.f});
}

}  // namespace testcard
