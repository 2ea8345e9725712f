// Draws a fight-like portrait frame offscreen many times and prints the cost:
//   bench-render_frame [screenshot.png] [frames] [msaa samples] [WxH (1080x1920)]
// Lines: window_ms, renderer_init_ms, first_frame_ms, cpu_submit_ms (Draw only), frame_ms (Draw + GPU
// finish), draw_calls, triangles.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/gl/GlRenderer.hpp"
#include "platform/window/sdl/SdlWindow.hpp"

namespace {

using ff::Quat;
using ff::Rgba;
using ff::Vec3;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void AddMesh(ff::RenderFrame& f, ff::MeshShape shape, Vec3 at, Vec3 scale, Rgba color, float rim = 0.35f,
             Quat rotation = {}) {
    ff::MeshDraw m;
    m.shape = shape;
    m.model = ff::Mat4::Trs(at, rotation, scale);
    m.color = color;
    m.rim = rim;
    f.meshes.push_back(m);
}

void AddRect(ff::RenderFrame& f, float x, float y, float w, float h, float radius, Rgba color) {
    f.AddRect({x, y, w, h, radius, color});
}

void AddText(ff::RenderFrame& f, const char* text, float x, float y, float w, float h, float size, Rgba color,
             ff::TextAlign align, bool bold) {
    f.AddText({text, x, y, w, h, size, color, align, bold});
}

// Filled by position in BuildFightFrame, so reordering the fields changes what those initialisers
// mean.
struct Fighter {
    Vec3 home;
    float facing;  // +1 looks along +z, -1 along -z
    Rgba body, fist;
    float pull;  // 0..1 how far the right fist is pulled back (negative: thrown)
};

void AddFighter(ff::RenderFrame& f, const Fighter& k, float t) {
    // home.z shifts the phase, so fighters standing at z 0 and 3.6 bob out of step, each by at
    // most 0.05.
    const float bob = 0.05f * std::sin(t * 3.0f + k.home.z);
    const Vec3 base = k.home + Vec3{0, bob, 0};
    AddMesh(f, ff::MeshShape::Capsule, base + Vec3{0, 0.95f, 0}, {1.15f, 0.7f, 1.15f}, k.body);
    // Mixes 60% of the body colour with 40% white: a red of 0.22 becomes 0.532.
    const Rgba head{k.body.r * 0.6f + 0.4f, k.body.g * 0.6f + 0.4f, k.body.b * 0.6f + 0.4f, 1};
    AddMesh(f, ff::MeshShape::Sphere, base + Vec3{0, 2.05f, 0}, {0.78f, 0.78f, 0.78f}, head);
    // Placed at home rather than base, so the shadow stays on the ground while the body bobs.
    f.shadows.push_back({k.home, 0.95f, 0.38f});
    for (int side = -1; side <= 1; side += 2) {
        // Side +1 is the fist driven by pull; the other one only sways by up to 0.15.
        const float reach = side > 0 ? k.pull : 0.15f * std::sin(t * 2.0f);
        // A larger reach brings the fist closer to the body. At 0.6 it is 0.75 - 0.27 = 0.48 in
        // front, and at -1, fully thrown, 1.20. facing flips the direction for the fighter looking
        // along -z.
        const Vec3 fist =
            base + Vec3{0.95f * static_cast<float>(side), 1.25f, k.facing * (0.75f - 0.45f * reach)};
        const Vec3 shoulder = base + Vec3{0.5f * static_cast<float>(side), 1.45f, 0};
        const Vec3 arm[2] = {shoulder, fist};
        f.AddLine(arm, 0.16f, Rgba{k.body.r * 0.7f, k.body.g * 0.7f, k.body.b * 0.7f, 1});
        AddMesh(f, ff::MeshShape::Sphere, fist, {0.6f, 0.6f, 0.6f}, k.fist, 0.5f);
        // Follows the fist in x and z but takes its height from home, so it lies on the ground.
        f.shadows.push_back({{fist.x, k.home.y, fist.z}, 0.34f, 0.3f});
    }
}

// Clears f and refills it completely, so one RenderFrame can serve every iteration. All movement
// comes from t and nothing is random: the same size and t give the same content.
void BuildFightFrame(ff::RenderFrame& f, int width, int height, float t) {
    f.Clear();
    f.viewportWidth = width;
    f.viewportHeight = height;
    f.camera.position = {0, 7.0f, -6.2f};
    f.camera.rotation = Quat::Euler({38, 0, 0});
    f.camera.fieldOfView = 60;
    f.camera.clearColor = {0.56f, 0.74f, 0.92f, 1};

    // Arena: floor, a lighter fighting mat, low walls around it.
    AddMesh(f, ff::MeshShape::Box, {0, -0.5f, 3}, {14, 1, 22}, {0.98f, 0.78f, 0.56f}, 0.1f);
    // The small height lifts the mat off y = 0, where the fighters stand, so it does not compete
    // with the floor for the same depth.
    AddMesh(f, ff::MeshShape::Plane, {0, 0.005f, 1}, {7, 1, 8}, {1.0f, 0.9f, 0.72f}, 0.0f);
    const Rgba wall{0.62f, 0.7f, 0.98f, 1};
    AddMesh(f, ff::MeshShape::Box, {0, 0.6f, 12}, {14, 1.2f, 0.6f}, wall, 0.2f);
    AddMesh(f, ff::MeshShape::Box, {-6.7f, 0.6f, 3}, {0.6f, 1.2f, 18}, wall, 0.2f);
    AddMesh(f, ff::MeshShape::Box, {6.7f, 0.6f, 3}, {0.6f, 1.2f, 18}, wall, 0.2f);
    // Walks the four corners: i < 2 picks the left side and i % 2 the near or far end, giving
    // (-6.7, -5.5), (-6.7, 11.7), (6.7, -5.5) and (6.7, 11.7).
    for (int i = 0; i < 4; ++i) {
        const float x = i < 2 ? -6.7f : 6.7f;
        const float z = (i % 2 == 0) ? -5.5f : 11.7f;
        AddMesh(f, ff::MeshShape::Sphere, {x, 1.5f, z}, {0.9f, 0.9f, 0.9f}, {0.98f, 0.78f, 0.3f}, 0.3f);
    }

    // Swings between 0 and 1. The player gets it negated as pull, which moves the right fist
    // between 0.75 and 1.20 in front of the body; at t = 0 punch is 0.5 and the fist is at 0.975.
    const float punch = 0.5f + 0.5f * std::sin(t * 4.0f);
    AddFighter(f, {{0, 0, 0}, 1, {0.22f, 0.5f, 0.95f}, {0.98f, 0.98f, 1.0f}, -punch}, t);
    AddFighter(f, {{0, 0, 3.6f}, -1, {0.93f, 0.3f, 0.28f}, {0.3f, 0.28f, 0.34f}, 0.6f}, t);

    // The player's right fist has just been thrown: a trail behind it.
    ff::TrailPoint trail[12];
    for (int i = 0; i < 12; ++i) {
        // Runs from 1 at the first point, the faded tail, to 0 at the last. With a = 0 the
        // position below is (0.95, 1.25, 0.75 + 0.45 * punch), the player's right fist without its
        // bob, so changes to the fist offsets in AddFighter have to be repeated here.
        const float a = static_cast<float>(11 - i) / 11.0f;
        trail[i] = {{0.95f + 0.9f * a * a, 1.25f - 0.15f * a, 0.75f + 0.45f * punch - 1.1f * a}, a};
    }
    f.AddTrail(trail, 0.45f, {0.75f, 0.95f, 1.0f, 0.9f});

    // Hit sparks on the opponent.
    for (int i = 0; i < 10; ++i) {
        // Steps of 0.63 are about a tenth of a full turn, so ten sparks go once round the hit
        // point, and adding t makes them circle. Below, sizes cycle through 0.12, 0.17 and 0.22
        // while the colours alternate.
        const float a = static_cast<float>(i) * 0.63f + t;
        f.particles.push_back({{0.6f + 0.45f * std::cos(a), 1.5f + 0.4f * std::sin(a * 1.3f), 2.6f},
                               0.12f + 0.05f * static_cast<float>(i % 3),
                               i % 2 ? Rgba{1, 0.85f, 0.3f, 0.9f} : Rgba{1, 1, 1, 0.9f}});
    }

    // HUD: two health bars with names, timer, score, money, pause, hint.
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const Rgba panel{0.08f, 0.1f, 0.18f, 0.55f};
    const Rgba white{1, 1, 1, 1};
    AddRect(f, 40, H - 150, 420, 56, 28, panel);
    // The bar sits 8 pixels inside its panel on each side: 420 - 16 = 404 wide and 56 - 16 = 40
    // high. The factor 0.72 is the share of health left.
    AddRect(f, 48, H - 142, 404 * 0.72f, 40, 20, {0.3f, 0.85f, 0.45f, 1});
    AddText(f, "YOU", 40, H - 200, 420, 44, 36, white, ff::TextAlign::Left, true);
    AddRect(f, W - 460, H - 150, 420, 56, 28, panel);
    // This bar empties from the left: its start moves by the missing 0.55 and its width is the
    // remaining 0.45, so the right end stays at W - 48.
    AddRect(f, W - 452 + 404 * 0.55f, H - 142, 404 * 0.45f, 40, 20, {0.95f, 0.35f, 0.3f, 1});
    AddText(f, "Brawler Bob", W - 460, H - 200, 420, 44, 36, white, ff::TextAlign::Right, true);
    AddRect(f, W * 0.5f - 90, H - 190, 180, 120, 36, panel);
    AddText(f, "27", W * 0.5f - 90, H - 190, 180, 120, 88, white, ff::TextAlign::Center, true);
    AddText(f, "Score 1250", 40, H - 270, 420, 50, 40, white, ff::TextAlign::Left, false);
    AddRect(f, W - 260, H - 280, 220, 64, 32, {1, 0.8f, 0.25f, 0.95f});
    AddText(f, "$ 340", W - 260, H - 280, 220, 64, 40, {0.25f, 0.16f, 0.02f, 1}, ff::TextAlign::Center, true);
    // A radius of half the side turns the square into a circle.
    AddRect(f, 40, 40, 110, 110, 55, panel);
    AddText(f, "II", 40, 40, 110, 110, 52, white, ff::TextAlign::Center, true);
    AddRect(f, W * 0.5f - 330, 200, 660, 130, 30, {1, 1, 1, 0.82f});
    AddText(f, "Hold to pull a fist back,\nrelease to throw it!", W * 0.5f - 330, 200, 660, 130, 44,
            {0.12f, 0.14f, 0.22f, 1}, ff::TextAlign::Center, false);
    AddText(f, "-24", W * 0.5f + 40, H * 0.52f, 200, 80, 72, {1, 0.9f, 0.25f, 1}, ff::TextAlign::Center,
            true);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string screenshot = argc > 1 ? argv[1] : "";
    // At least one frame, because the averages printed at the end divide by this count.
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    const int samples = argc > 3 ? std::max(0, std::atoi(argv[3])) : 4;
    int width = 1080, height = 1920;
    // Both numbers have to be read: "1080" alone yields 1 and ends the program with code 2.
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "size: expected WxH, got %s\n", argv[4]);
        return 2;
    }
    // The final 0 keeps a driver already chosen in the environment. This has to come before the
    // window is created, when SDL picks its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    const auto initStart = Clock::now();
    std::string error;
    ff::WindowOptions options;
    options.width = width;
    options.height = height;
    // With vsync on, Swap could wait for the display and hold back the frames being measured.
    options.vsync = false;
    auto window = ff::SdlWindow::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return 1;
    }
    const double windowMs = MsSince(initStart);
    const auto rendererStart = Clock::now();
    // Made after the window, since Init loads its GL functions through SdlWindow::GlProcAddress.
    auto renderer = std::make_unique<ff::GlRenderer>();
    ff::GlRendererOptions rendererOptions;
    rendererOptions.msaaSamples = samples;
    if (!renderer->Init(ff::SdlWindow::GlProcAddress, error, rendererOptions)) {
        std::fprintf(stderr, "renderer: %s\n", error.c_str());
        return 1;
    }
    const double rendererMs = MsSince(rendererStart);
    int w = 0, h = 0;
    // The frames are built for the size the window really has, which may differ from the one
    // requested.
    window->DrawableSize(w, h);

    ff::RenderFrame frame;
    ff::RenderStats stats;
    double submitMs = 0, frameMs = 0, firstFrameMs = 0;
    for (int i = 0; i < frames; ++i) {
        // Time advances by 1/60 s per frame whatever the machine's speed, so every run draws the
        // same sequence. Building the frame happens before the clock starts and is not part of the
        // cost.
        BuildFightFrame(frame, w, h, static_cast<float>(i) / 60.0f);
        const auto start = Clock::now();
        stats = renderer->Draw(frame);
        submitMs += MsSince(start);
        renderer->Finish();
        // Measured from the same start as submitMs, so the frame time includes the submit time.
        // After the first round the sum holds that frame alone, which is what firstFrameMs keeps;
        // the frame also stays in the averages.
        frameMs += MsSince(start);
        // The first draw of each pass is where a driver finishes its shaders.
        if (i == 0) firstFrameMs = frameMs;
        // The last frame is not swapped away, so it is still in the drawing buffer when WritePng
        // runs.
        if (i + 1 < frames) window->Swap();
    }
    std::printf("renderer: %s\n", renderer->Description().c_str());
    std::printf("msaa_samples: %d\n", renderer->MsaaSamples());
    std::printf("viewport: %dx%d\n", w, h);
    std::printf("frames: %d\n", frames);
    std::printf("window_ms: %.1f\n", windowMs);
    std::printf("renderer_init_ms: %.1f\n", rendererMs);
    std::printf("first_frame_ms: %.1f\n", firstFrameMs);
    std::printf("cpu_submit_ms: %.3f\n", submitMs / frames);
    std::printf("frame_ms: %.3f\n", frameMs / frames);
    // stats is overwritten by each Draw, so these two counts describe the last frame, not a sum.
    std::printf("draw_calls: %d\n", stats.drawCalls);
    std::printf("triangles: %d\n", stats.triangles);
    if (!screenshot.empty()) {
        if (!renderer->WritePng(screenshot)) {
            std::fprintf(stderr, "could not write %s\n", screenshot.c_str());
            return 1;
        }
        std::printf("screenshot: %s\n", screenshot.c_str());
    }
    // Lets go of the renderer while the window it draws into still exists.
    renderer.reset();
    return 0;
}
