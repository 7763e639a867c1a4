// The scroll view: how far a list scrolls, entries outside the view neither drawn nor pressed, a drag
// that starts on a button scrolls instead of clicking, the wheel over the view, and the position bar.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "ui/RecordingUiPainter.h"
#include "ui/ScrollView.h"

namespace tg::test {
namespace {

using Op = RecordingUiPainter::Op;

// A 400 x 300 view in the middle of the 1280 x 720 screen (screen y 210 to 510) with eight 60-unit
// entries 70 apart from its top: 550 units of list, so it scrolls 250.
class ScrollViewTest : public UiTest {
  protected:
    ScrollViewTest() {
        vista =
            &build.AddRect("Vista", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 300.f}));
        scroll = &vista->AddComponent<ScrollView>();
        contenido = &build.AddRect("Contenido", *vista, RectTransformDef::Fill());
        scroll->SetContent(*contenido);
        for (int i = 0; i < 8; ++i) {
            GameObject& b = build.AddButton(
                "Entrada" + std::to_string(i), *contenido,
                RectTransformDef::At({0.5f, 1.f}, {0.f, -30.f - 70.f * float(i)}, {360.f, 60.f}));
            b.GetComponent<Button>()->onClick.push_back([this, i] { clics.push_back(i); });
        }
    }
    Vec2 Centro(int i) { return ui.ScreenPointOf(*world.Find("Entrada" + std::to_string(i))); }

    GameObject* vista = nullptr;
    GameObject* contenido = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<int> clics;
};

TEST_F(ScrollViewTest, ScrollsAsFarAsTheListReachesBelowTheView) {
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 250.f);
    struct Caso {
        float pedido, queda;
    };
    for (const Caso& c : {Caso{100.f, 100.f}, Caso{-50.f, 0.f}, Caso{999.f, 250.f}, Caso{250.f, 250.f}}) {
        scroll->ScrollTo(c.pedido);
        EXPECT_FLOAT_EQ(scroll->offset(), c.queda) << c.pedido;
        EXPECT_FLOAT_EQ(contenido->GetComponent<RectTransform>()->anchoredPosition().y, c.queda) << c.pedido;
    }
    // Fewer entries: the offset comes back inside the shorter list.
    for (int i = 3; i < 8; ++i) world.Find("Entrada" + std::to_string(i))->SetActive(false);
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 0.f);
    scroll->ScrollBy(0.f);
    EXPECT_FLOAT_EQ(scroll->offset(), 0.f);
}

TEST_F(ScrollViewTest, OnlyTheEntriesInTheViewTakeATap) {
    // Entry 5 hangs below the view, entry 0 goes above it once scrolled to the end.
    struct Caso {
        float offset;
        int entrada;
        bool toma;
    };
    for (const Caso& c :
         {Caso{0.f, 0, true}, Caso{0.f, 5, false}, Caso{250.f, 5, true}, Caso{250.f, 0, false}}) {
        scroll->ScrollTo(c.offset);
        clics.clear();
        Tap(1, Centro(c.entrada));
        EXPECT_EQ(clics, c.toma ? std::vector<int>{c.entrada} : std::vector<int>{})
            << "entry " << c.entrada << " at offset " << c.offset;
        EXPECT_EQ(automation.Click("Entrada" + std::to_string(c.entrada)).ok, c.toma);
    }
}

TEST_F(ScrollViewTest, ADragStartingOnAButtonScrollsAndDoesNotClick) {
    // Up the screen by 100 pixels in small steps: the list follows the finger.
    const Vec2 p = Centro(1);
    Down(1, p);
    for (int i = 1; i <= 10; ++i) Move(1, p - Vec2(0.f, 10.f * float(i)));
    Up(1, p - Vec2(0.f, 100.f));
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset(), 100.f);
    EXPECT_TRUE(clics.empty());
    EXPECT_FALSE(world.Find("Entrada1")->GetComponent<Button>()->pressed());
    // And back down past the top: held at 0.
    Down(2, Centro(3));
    Move(2, Centro(3) + Vec2(0.f, 400.f));
    Up(2, Centro(3) + Vec2(0.f, 400.f));
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset(), 0.f);
    // A finger that wobbles less than the threshold still clicks.
    Down(3, Centro(2));
    Move(3, Centro(2) + Vec2(0.f, 5.f));
    Up(3, Centro(2) + Vec2(0.f, 5.f));
    Frame();
    EXPECT_EQ(clics, std::vector<int>{2});
    EXPECT_FLOAT_EQ(scroll->offset(), 0.f);
    // A drag on the view's empty margin scrolls too.
    const Vec2 margen{1280.f * 0.5f + 195.f, 360.f};
    Down(4, margen);
    Move(4, margen - Vec2(0.f, 40.f));
    Up(4, margen - Vec2(0.f, 40.f));
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset(), 40.f);
}

TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderThePointerOnly) {
    EXPECT_TRUE(ui.Scroll({640.f, 360.f}, -2.f));
    EXPECT_FLOAT_EQ(scroll->offset(), 120.f);
    EXPECT_TRUE(ui.Scroll(Centro(3), 1.f)) << "over an entry";
    EXPECT_FLOAT_EQ(scroll->offset(), 60.f);
    EXPECT_FALSE(ui.Scroll({100.f, 100.f}, -1.f)) << "outside the view";
    vista->SetActive(false);
    EXPECT_FALSE(ui.Scroll({640.f, 360.f}, -1.f)) << "hidden";
    vista->SetActive(true);
    EXPECT_FLOAT_EQ(scroll->offset(), 60.f);
}

TEST_F(ScrollViewTest, PaintsInsideTheViewWithABarWhileTheListOverflows) {
    RecordingUiPainter painter;
    ui.Paint(painter);
    EXPECT_TRUE(painter.clipsBalanced());
    const auto& c = painter.commands();
    const auto clip = std::find_if(c.begin(), c.end(), [](const auto& k) { return k.op == Op::PushClip; });
    ASSERT_NE(clip, c.end());
    EXPECT_EQ(clip->rect, (UiRect{440.f, 210.f, 400.f, 300.f}));
    // Every entry is drawn inside the clip; the renderer cuts what lies outside.
    for (int i = 0; i < 8; ++i) {
        const auto entrada = std::find_if(
            c.begin(), c.end(), [i](const auto& k) { return k.source == "Entrada" + std::to_string(i); });
        EXPECT_GT(entrada, clip) << i;
    }
    // The bar: at the right edge, at the top, 300 * 300 / 550 pixels long; at the bottom when scrolled.
    std::vector<const RecordingUiPainter::Command*> bar = painter.From("Vista");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_FLOAT_EQ(bar[0]->rect.x + bar[0]->rect.width, 840.f);
    EXPECT_FLOAT_EQ(bar[0]->rect.y, 210.f);
    EXPECT_NEAR(bar[0]->rect.height, 300.f * 300.f / 550.f, 0.01f);
    scroll->ScrollTo(250.f);
    ui.Paint(painter);
    bar = painter.From("Vista");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_NEAR(bar[0]->rect.y + bar[0]->rect.height, 510.f, 0.01f);
    // No bar once everything fits.
    for (int i = 4; i < 8; ++i) world.Find("Entrada" + std::to_string(i))->SetActive(false);
    ui.Paint(painter);
    EXPECT_TRUE(painter.From("Vista").empty());
    // The dump tells how far it went.
    nlohmann::json entry;
    scroll->DumpState(entry);
    EXPECT_EQ(entry["widget"]["kind"], "scroll");
    EXPECT_EQ(entry["widget"]["offset"], 250.0) << "kept until the next scroll";
    EXPECT_EQ(entry["widget"]["maxOffset"], 0.0);
}

}  // namespace
}  // namespace tg::test
