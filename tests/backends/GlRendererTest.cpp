#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GlDriverLeaks.hpp"
#include "platform/render/CameraMath.hpp"
#include "platform/render/gl/GlProgramCache.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/window/sdl/SdlWindow.hpp"

namespace ff {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Pixel {
    int r, g, b;
};

class Image {
  public:
    bool Read(GlRenderer& renderer) { return renderer.ReadPixels(rgba_, width_, height_); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // y counts from the bottom, like the frame's screen coordinates.
    Pixel At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    Pixel At(Vec3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
    const std::vector<uint8_t>& Rgba() const { return rgba_; }

  private:
    std::vector<uint8_t> rgba_;
    int width_ = 0, height_ = 0;
};

bool Near(Pixel p, Rgba c, int tolerance) {
    const auto close = [&](int v, float f) {
        return std::abs(v - static_cast<int>(f * 255.0f + 0.5f)) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

MeshDraw Mesh(MeshShape shape, Vec3 at, Vec3 scale, Rgba color, float emission = 0.0f) {
    MeshDraw m;
    m.shape = shape;
    m.model = Mat4::Trs(at, Quat::Identity(), scale);
    m.color = color;
    m.emission = emission;
    return m;
}

const Rgba kSky{0.2f, 0.3f, 0.5f, 1};
const Rgba kEmissiveRed{0.9f, 0.15f, 0.1f, 1};
const Rgba kPanel{0.95f, 0.75f, 0.1f, 1};
const Rgba kWhite{1, 1, 1, 1};
const Rgba kArm{0.1f, 0.2f, 0.9f, 1};

// Camera a little above and behind the origin, looking down the +z axis.
RenderFrame BaseFrame() {
    RenderFrame f;
    f.viewportWidth = kWidth;
    f.viewportHeight = kHeight;
    f.camera.position = {0, 3, -6};
    f.camera.rotation = Quat::Euler({20, 0, 0});
    f.camera.clearColor = kSky;
    return f;
}

class GlRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    }

    void Open(bool forceGles, const GlRendererOptions& rendererOptions = {}) {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.forceGles = forceGles;
        std::string error;
        window_ = SdlWindow::Create(options, error);
        ASSERT_TRUE(window_) << error;
        PinLoadedLibraries();
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(SdlWindow::GlProcAddress, error, rendererOptions)) << error;
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::error_code ec_;
};

// The scene of the main test: floor, spheres, an arm line, a trail, a panel with a label.
struct Scene {
    RenderFrame frame = BaseFrame();
    Vec3 redCentre{-1.2f, 1.0f, 2.0f};
    Vec3 greenCentre{1.3f, 0.8f, 3.0f};
    Vec3 lineA{-2.0f, 2.4f, 1.0f}, lineB{2.0f, 2.4f, 1.0f};
    UiRectDraw panel{40, 60, 200, 120, 30, kPanel};
    UiTextDraw label{"Hi 42", 300, 800, 200, 80, 48, kWhite, TextAlign::Center};

    Scene() {
        frame.meshes.push_back(Mesh(MeshShape::Box, {0, -0.5f, 4}, {12, 1, 16}, {0.8f, 0.8f, 0.8f}));
        frame.meshes.push_back(Mesh(MeshShape::Sphere, redCentre, {1, 1, 1}, kEmissiveRed, 1.0f));
        frame.meshes.push_back(Mesh(MeshShape::Sphere, greenCentre, {1.2f, 1.2f, 1.2f}, {0.1f, 0.85f, 0.2f}));
        frame.meshes.push_back(Mesh(MeshShape::Sphere, {0, 0.5f, 6}, {1, 1, 1}, {0.2f, 0.3f, 0.9f}));
        frame.shadows.push_back({{1.3f, 0, 3}, 0.8f, 0.4f});
        const Vec3 line[2] = {lineA, lineB};
        frame.AddLine(line, 0.25f, kArm);
        TrailPoint trail[6];
        for (int i = 0; i < 6; ++i) {
            trail[i] = {{-2.5f + 0.5f * static_cast<float>(i), 3.2f, 3}, 1.0f - static_cast<float>(i) / 5.0f};
        }
        frame.AddTrail(trail, 0.4f, kWhite);
        frame.particles.push_back({{0, 2, 2}, 0.3f, {1, 1, 0, 1}});
        frame.AddRect(panel);
        frame.AddText(label);
    }
};

// An unlit sphere shows its exact colour at its projected centre.
void ExpectRedSphereInPlace(const Image& image, const Scene& scene) {
    const Pixel red = image.At(WorldToScreen(scene.frame.camera, kWidth, kHeight, scene.redCentre));
    EXPECT_TRUE(Near(red, kEmissiveRed, 3)) << red.r << "," << red.g << "," << red.b;
}

TEST_F(GlRendererTest, DrawsTheFrameWhereCameraMathPutsIt) {
    Open(false);
    const Scene scene;
    const RenderStats stats = renderer_->Draw(scene.frame);
    Image image;
    ASSERT_TRUE(image.Read(*renderer_));
    ASSERT_EQ(image.Width(), kWidth);
    ASSERT_EQ(image.Height(), kHeight);

    // Shapes, lines, effects and UI each cost one call per kind, not per item.
    EXPECT_LE(stats.drawCalls, 6);
    EXPECT_GT(stats.triangles, 1000);

    int notSky = 0;
    for (int y = 0; y < kHeight; y += 4) {
        for (int x = 0; x < kWidth; x += 4)
            notSky += Near(image.At(x, y), kSky, 3) ? 0 : 1;
    }
    EXPECT_GT(notSky, (kWidth / 4) * (kHeight / 4) / 3) << "frame is (nearly) blank";

    const CameraView& cam = scene.frame.camera;
    ExpectRedSphereInPlace(image, scene);
    // A lit one keeps its hue.
    const Pixel green = image.At(WorldToScreen(cam, kWidth, kHeight, scene.greenCentre));
    EXPECT_GT(green.g, green.r + 60);
    EXPECT_GT(green.g, green.b + 60);
    // The arm ribbon is drawn along its points (midpoint, in front of everything).
    const Pixel arm = image.At(WorldToScreen(cam, kWidth, kHeight, (scene.lineA + scene.lineB) * 0.5f));
    EXPECT_GT(arm.b, arm.r + 80) << arm.r << "," << arm.g << "," << arm.b;

    // The panel: its colour inside, rounded corners outside the curve. Being near
    // the bottom it also shows the read-back rows are top-down.
    const UiRectDraw& p = scene.panel;
    EXPECT_TRUE(
        Near(image.At(static_cast<int>(p.x + p.width / 2), static_cast<int>(p.y + p.height / 2)), kPanel, 2));
    EXPECT_TRUE(Near(image.At(static_cast<int>(p.x + p.width / 2), static_cast<int>(p.y + 2)), kPanel, 2));
    EXPECT_FALSE(Near(image.At(static_cast<int>(p.x + 2), static_cast<int>(p.y + 2)), kPanel, 40));
    EXPECT_FALSE(Near(image.At(static_cast<int>(p.x + p.width / 2), static_cast<int>(p.y - 3)), kPanel, 40));

    // The label: white ink inside its rectangle over the sky, none around it.
    const UiTextDraw& t = scene.label;
    int inkInside = 0, inkAround = 0;
    for (int y = static_cast<int>(t.y) - 20; y < static_cast<int>(t.y + t.height) + 20; ++y) {
        for (int x = static_cast<int>(t.x) - 20; x < static_cast<int>(t.x + t.width) + 20; ++x) {
            const bool inside = x >= t.x && x < t.x + t.width && y >= t.y && y < t.y + t.height;
            const bool ink = Near(image.At(x, y), kWhite, 30);
            (inside ? inkInside : inkAround) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(inkInside, 400);
    EXPECT_EQ(inkAround, 0);

    const std::string png = ::testing::TempDir() + "gl_renderer_frame.png";
    ASSERT_TRUE(renderer_->WritePng(png));
    std::ifstream file(png, std::ios::binary);
    char signature[4] = {};
    file.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(png.c_str());
}

// Ink extents of one band of rows: the columns where any pixel differs from the sky.
void InkExtent(const Image& image, int y0, int y1, int& left, int& right) {
    left = image.Width();
    right = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (Near(image.At(x, y), kSky, 40)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
}

TEST_F(GlRendererTest, AlignsTextInsideItsLabelAndMeasuresIt) {
    Open(false);
    const float size = 40;
    const TextSize measured = renderer_->MeasureText("Align", size);
    EXPECT_GT(measured.width, size * 1.5f);
    EXPECT_LT(measured.width, size * 4.0f);
    EXPECT_FLOAT_EQ(measured.height, size);
    EXPECT_NEAR(renderer_->MeasureText("Align", size * 2).width, measured.width * 2, 0.5f);
    EXPECT_GT(renderer_->MeasureText("Align", size, true).width, measured.width);  // bold is wider
    const TextSize twoLines = renderer_->MeasureText("Align\nAl", size);
    EXPECT_FLOAT_EQ(twoLines.width, measured.width);
    EXPECT_GE(twoLines.height, size * 2);
    EXPECT_LT(twoLines.height, size * 2.5f);

    RenderFrame frame = BaseFrame();
    const float labelX = 60, labelW = 420, rowH = 100;
    const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (int row = 0; row < 3; ++row) {
        frame.AddText(
            {"Align", labelX, 200 + rowH * static_cast<float>(row), labelW, rowH, size, kWhite, aligns[row]});
    }
    // Two lines centred vertically in a tall label.
    frame.AddText({"Align\nAl", labelX, 600, labelW, 300, size, kWhite, TextAlign::Left});
    renderer_->Draw(frame);
    Image image;
    ASSERT_TRUE(image.Read(*renderer_));

    const float inkSlack = size * 0.15f;  // side bearings
    int left = 0, right = 0;
    InkExtent(image, 200, 300, left, right);
    EXPECT_NEAR(static_cast<float>(left), labelX, inkSlack);
    EXPECT_NEAR(static_cast<float>(right - left), measured.width, inkSlack * 2);
    InkExtent(image, 300, 400, left, right);
    EXPECT_NEAR((left + right) * 0.5f, labelX + labelW / 2, inkSlack);
    InkExtent(image, 400, 500, left, right);
    EXPECT_NEAR(static_cast<float>(right), labelX + labelW, inkSlack);

    int top = -1, bottom = kHeight;
    for (int y = 600; y < 900; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Near(image.At(x, y), kSky, 40)) continue;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    }
    ASSERT_GE(top, 0);
    EXPECT_NEAR((top + bottom) * 0.5f, 750.0f, size * 0.25f);
    EXPECT_NEAR(static_cast<float>(top - bottom), twoLines.height, size * 0.4f);
}

// The shaders stay in the GLES 3.0 subset: the same frame on an ES context.
TEST_F(GlRendererTest, DrawsTheSameOnAnEsContext) {
    Open(true);
    EXPECT_TRUE(window_->IsGles());
    EXPECT_TRUE(renderer_->IsGles()) << renderer_->Description();
    const Scene scene;
    renderer_->Draw(scene.frame);
    Image image;
    ASSERT_TRUE(image.Read(*renderer_));
    ExpectRedSphereInPlace(image, scene);
    const UiRectDraw& p = scene.panel;
    EXPECT_TRUE(
        Near(image.At(static_cast<int>(p.x + p.width / 2), static_cast<int>(p.y + p.height / 2)), kPanel, 2));
}

TEST(GlRenderer, TellsSoftwareRenderersFromGpus) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
        {"Adreno (TM) 610", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSoftwareRenderer(c.name), c.software) << c.name;
}

// One unlit disc over the sky: every pixel is one or the other unless edges
// are smoothed.
int EdgePixels(GlRenderer& renderer) {
    RenderFrame f = BaseFrame();
    f.meshes.push_back(Mesh(MeshShape::Sphere, {0, 3, 0}, {3, 3, 3}, kEmissiveRed, 1.0f));
    renderer.Draw(f);
    Image image;
    if (!image.Read(renderer)) return -1;
    int between = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = image.At(x, y);
            between += Near(p, kSky, 3) || Near(p, kEmissiveRed, 3) ? 0 : 1;
        }
    }
    return between;
}

// A software renderer gets no multisampling unless asked; asked, it gets the
// same picture with smoothed edges, through the world's own target.
TEST_F(GlRendererTest, MultisamplesOnlyWhereAskedOnASoftwareRenderer) {
    Open(false);
    ASSERT_TRUE(renderer_->IsSoftware()) << renderer_->Description();
    EXPECT_EQ(renderer_->MsaaSamples(), 0);
    EXPECT_EQ(EdgePixels(*renderer_), 0);
    TearDown();

    GlRendererOptions options;
    options.msaaSamples = 4;
    Open(false, options);
    EXPECT_EQ(renderer_->MsaaSamples(), 4);
    EXPECT_GT(EdgePixels(*renderer_), 100);
    EXPECT_FALSE(renderer_->SceneTargetFailed());
    const Scene scene;
    renderer_->Draw(scene.frame);
    Image image;
    ASSERT_TRUE(image.Read(*renderer_));
    ExpectRedSphereInPlace(image, scene);
}

// At half scale the world keeps its place on the screen (the red sphere's
// centre is still red), loses detail (its edge spreads), and the UI stays
// sharp: the panel is pixel for pixel what it is at full scale.
TEST_F(GlRendererTest, ARenderScaleShrinksTheWorldOnlyNotTheUi) {
    Open(false);
    const Scene scene;
    renderer_->Draw(scene.frame);
    Image full;
    ASSERT_TRUE(full.Read(*renderer_));
    renderer_->SetRenderScale(0.5f);
    EXPECT_FLOAT_EQ(renderer_->RenderScale(), 0.5f);
    renderer_->Draw(scene.frame);
    Image half;
    ASSERT_TRUE(half.Read(*renderer_));
    ASSERT_EQ(half.Width(), kWidth);
    ASSERT_EQ(half.Height(), kHeight);

    ExpectRedSphereInPlace(half, scene);
    const auto differs = [&](int x, int y) {
        const Pixel a = full.At(x, y), b = half.At(x, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    int worldChanged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            worldChanged += differs(x, y) > 24 ? 1 : 0;
    EXPECT_GT(worldChanged, 200);
    // The panel is opaque and drawn at full resolution: nothing of the world
    // shows through it (away from its rounded corners), edges included.
    const UiRectDraw& p = scene.panel;
    int panelChanged = 0;
    for (int y = static_cast<int>(p.y); y < static_cast<int>(p.y + p.height); ++y)
        for (int x = static_cast<int>(p.x + p.cornerRadius);
             x < static_cast<int>(p.x + p.width - p.cornerRadius); ++x)
            panelChanged += differs(x, y) > 0 ? 1 : 0;
    EXPECT_EQ(panelChanged, 0);

    renderer_->SetRenderScale(0.01f);
    EXPECT_FLOAT_EQ(renderer_->RenderScale(), kMinRenderScale);
    renderer_->SetRenderScale(3.0f);
    EXPECT_FLOAT_EQ(renderer_->RenderScale(), 1.0f);
}

// Translucent shapes blend far to near whatever order the frame lists them in.
TEST_F(GlRendererTest, TranslucentShapesBlendFarToNear) {
    Open(false);
    RenderFrame f = BaseFrame();
    const Vec3 nearCentre{0, 3, 0}, farCentre{0, 3, 3};
    f.meshes.push_back(Mesh(MeshShape::Sphere, nearCentre, {1.5f, 1.5f, 1.5f}, {0, 0, 1, 0.5f}, 1.0f));
    f.meshes.push_back(Mesh(MeshShape::Sphere, farCentre, {3, 3, 3}, {1, 0, 0, 0.5f}, 1.0f));
    renderer_->Draw(f);
    Image image;
    ASSERT_TRUE(image.Read(*renderer_));
    // Far red first, near blue over it: blue weighs twice as much as red.
    const Pixel p = image.At(WorldToScreen(f.camera, kWidth, kHeight, nearCentre));
    EXPECT_NEAR(p.b, 0.5 * 255 + 0.25 * kSky.b * 255, 4) << p.r << "," << p.g << "," << p.b;
    EXPECT_NEAR(p.r, 0.25 * 255 + 0.25 * kSky.r * 255, 4) << p.r << "," << p.g << "," << p.b;
}

// Boxes and planes are lit per vertex: an unlit one shows its exact colour, a
// lit one is brighter where it faces the light.
TEST_F(GlRendererTest, FlatShapesShowTheirColourAndTheirLight) {
    Open(false);
    RenderFrame f = BaseFrame();
    const Vec3 unlit{-2, 2, 3}, plane{2, 0.5f, 4};
    f.meshes.push_back(Mesh(MeshShape::Box, unlit, {1.5f, 1.5f, 1.5f}, kEmissiveRed, 1.0f));
    f.lightDirection = {0, -1, 0};  // straight down: a plane facing up is in full light
    f.meshes.push_back(Mesh(MeshShape::Plane, plane, {3, 1, 3}, {0.5f, 0.5f, 0.5f, 1}));
    f.meshes.push_back(Mesh(MeshShape::Box, {2, 1.5f, 8}, {3, 3, 0.2f}, {0.5f, 0.5f, 0.5f, 1}));
    renderer_->Draw(f);
    Image image;
    ASSERT_TRUE(image.Read(*renderer_));
    const Pixel red = image.At(WorldToScreen(f.camera, kWidth, kHeight, unlit + Vec3{0, 0, -0.75f}));
    EXPECT_TRUE(Near(red, kEmissiveRed, 3)) << red.r << "," << red.g << "," << red.b;
    const Pixel up = image.At(WorldToScreen(f.camera, kWidth, kHeight, plane));
    const Pixel side = image.At(WorldToScreen(f.camera, kWidth, kHeight, Vec3{2, 1.5f, 7.9f}));
    EXPECT_GT(up.r + up.g + up.b, side.r + side.g + side.b + 60);
}

// Programs kept in a cache folder load instead of compiling and draw the same
// frame; damaged or foreign files are ignored and replaced by good ones.
TEST_F(GlRendererTest, KeptProgramsDrawTheSameAndBadOnesAreRebuilt) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / ("ff-program-cache-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The driver hands out program binaries only with its own disk cache on.
    setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    setenv("MESA_SHADER_CACHE_DIR", (root / "mesa").c_str(), 1);
    GlRendererOptions options;
    options.programCacheFolder = (root / "shaders").string();
    const Scene scene;
    const auto draw = [&](int expectFromCache) {
        TearDown();
        Open(false, options);
        EXPECT_EQ(renderer_->ProgramsFromCache(), expectFromCache);
        renderer_->Draw(scene.frame);
        Image image;
        EXPECT_TRUE(image.Read(*renderer_));
        return image.Rgba();
    };
    const auto keptFiles = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(options.programCacheFolder, ec_))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<uint8_t> compiled = draw(0);
    const std::vector<fs::path> files = keptFiles();
    if (files.empty()) GTEST_SKIP() << "the driver keeps no program binaries: " << renderer_->Description();
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(draw(5), compiled);

    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto write = [](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    std::string cut = read(files[0]);
    cut.resize(cut.size() / 2);
    write(files[0], cut);
    std::string flipped = read(files[1]);
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 1);
    write(files[1], flipped);
    // Intact files the driver must refuse: a binary that is not one, and one
    // kept under another key (another driver's, at the same name).
    const std::string key = ProgramBinaryKey(read(files[2]));
    ASSERT_FALSE(key.empty());
    write(files[2], EncodeProgramBinary(key, 0x1234, "not a program"));
    write(files[3], EncodeProgramBinary("another driver\n0000", 0, "x"));
    EXPECT_EQ(draw(1), compiled);  // only the one left alone loads
    EXPECT_EQ(draw(5), compiled);  // rebuilt and kept again

    TearDown();
    fs::remove_all(root, ec_);
}

}  // namespace
}  // namespace ff
