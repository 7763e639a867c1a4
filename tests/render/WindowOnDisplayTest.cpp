// The window and the renderer on a real display (run under Xvfb by the window_on_display test; skipped
// where there is none): a frame that would show what is on screen is not drawn again, anything that
// changes the picture is, pictures drawn ahead of the GL reach the first frame, and the window carries
// its icon in every size it was given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/MeshRenderer.h"
#include "render/Pictures.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "ui/Image.h"
#include "ui/UiBuilder.h"

namespace tg {
namespace {

class WindowOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display (the window_on_display test runs this under Xvfb)";
        ASSERT_TRUE(window.Open(WindowOptions{.width = 640, .height = 360, .vsync = false}))
            << window.error();
    }
    Window window;
};

TEST_F(WindowOnDisplay, AFrameIsDrawnOnlyWhenItsPictureChanges) {
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(window, RendererOptions{.quality = GraphicsQuality::Low}));
    World world(1);
    GameObject* ball = nullptr;
    Image* panel = nullptr;
    {
        World::BuildScope scope(world);
        GameObject& cam = world.CreateObject("Camera");
        cam.SetLocalPosition({0.f, 6.f, -6.f});
        cam.LookAt({0.f, 0.f, 0.f}, Vec3(0.f, 1.f, 0.f));
        cam.AddComponent<Camera>();
        ball = &world.CreateObject("Ball");
        ball->AddComponent<MeshRenderer>(MeshKind::Sphere, Material::Plastic({0.9f, 0.2f, 0.2f, 1.f}));
        UiBuilder ui(world);
        GameObject& canvas = ui.AddCanvas("Canvas");
        panel = ui.AddImage("Panel", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {100.f, 50.f}))
                    .GetComponent<Image>();
    }
    world.SetScreenSize({640.f, 360.f});
    auto frame = [&] {
        world.Advance(1.0 / 60.0);
        return renderer.RenderIfChanged(world);
    };
    EXPECT_TRUE(frame());   // the first frame
    EXPECT_TRUE(frame());   // the settled scene, drawn once at its best
    EXPECT_FALSE(frame());  // nothing changed: nothing drawn
    EXPECT_FALSE(frame());
    EXPECT_TRUE(renderer.timings().skipped);

    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"a mesh moves",
         [&] {
             ball->SetLocalPosition({0.5f, 0.f, 0.f});
         }},
        {"a widget changes colour",
         [&] {
             panel->SetColor({0.2f, 0.4f, 1.f, 1.f});
         }},
        {"a widget is hidden", [&] { panel->gameObject().SetActive(false); }},
        {"the picture was lost", [&] { renderer.Invalidate(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_TRUE(frame());
        for (int i = 0; i < 3 && frame();) ++i;  // a moved scene settles within a frame or two
        EXPECT_FALSE(frame());
    }
    // Render always draws (screenshots).
    renderer.Render(world);
    EXPECT_FALSE(renderer.timings().skipped);
}

// The program makes its renderer before the game adds its pictures, and starts drawing the first
// frame's pictures while the window is still opening: a picture added after the renderer was made, and
// drawn ahead before Init, is still known to the frame (a missing one is logged, and drawn blank).
TEST_F(WindowOnDisplay, APictureAddedAfterTheRendererAndDrawnAheadIsKnownToTheFirstFrame) {
    std::vector<std::string> logged;
    Renderer renderer;
    Pictures::Add("test_ahead", [](PixelImage& out) { out = PixelImage(8, 8); });
    const std::vector<std::string> names = {"test_ahead"};
    renderer.PreparePictures(names);
    ASSERT_TRUE(
        renderer.Init(window, RendererOptions{.quality = GraphicsQuality::Low,
                                              .log = [&](std::string_view l) { logged.emplace_back(l); }}));
    World world(1);
    {
        World::BuildScope scope(world);
        UiBuilder ui(world);
        GameObject& canvas = ui.AddCanvas("Canvas");
        ui.AddImage("Picture", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f}))
            .GetComponent<Image>()
            ->SetPicture("test_ahead");
    }
    world.SetScreenSize({640.f, 360.f});
    world.Advance(1.0 / 60.0);
    renderer.Render(world);
    EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(WindowOnDisplay, TheIconCarriesEverySizeGiven) {
    std::vector<PixelImage> icons;
    for (int size : {16, 32, 48, 64, 128}) icons.emplace_back(size, size);
    icons.emplace_back(20, 10);  // not square: left out
    window.SetIcon(icons);
    EXPECT_EQ(window.IconSizes(), (std::vector<int>{16, 32, 48, 64, 128}));
}

}  // namespace
}  // namespace tg
