#include "app/shared/FightSimulator.hpp"

#include <memory>

#include "ai/AIConfig.hpp"
#include "ai/HealthSetter.hpp"
#include "ai/ShpereAI.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/PunchBot.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/analytics/Analytics.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/ProgressStore.hpp"
#include "player/HandsButton.hpp"

namespace ff {

namespace {

// Seeds of fight `index`: one for the world, one for the bot, apart for every fight.
uint32_t MixSeed(uint32_t seed, int index, uint32_t salt) {
    uint32_t h = seed * 0x9E3779B1u ^ (static_cast<uint32_t>(index) + 1u) * 0x85EBCA77u ^ salt;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h == 0 ? 1u : h;
}

WorldServices HeadlessServices(uint32_t seed) {
    WorldServices services;
    services.log = std::make_unique<RecordingLog>();
    services.store = std::make_unique<MemoryProgressStore>();
    services.analytics = std::make_unique<RecordingAnalytics>();
    services.audio = std::make_unique<RecordingAudio>();
    services.randomSeed = seed;
    return services;
}

std::string FirstError(const RecordingLog& log) {
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) return line.text;
    return "";
}

// Sets a config field as the scene file would, before the component's first frame.
template <typename T>
bool SetConfig(T& component, World& world, AssetDatabase& assets, const std::string& key,
               std::string& error) {
    LoadContext ctx(&world, &assets, "--config");
    const Json fields = {{"config", key}};
    if (TypeRegistry::Instance().Of<T>()->ReadFields(&component, fields, ctx)) return true;
    error = ctx.Error();
    return false;
}

}  // namespace

bool SimulateFight(const SimSettings& settings, int index, FightResult& result, std::string& error) {
    WorldServices services = HeadlessServices(MixSeed(settings.seed, index, 0x5eedu));
    const RecordingLog* log = static_cast<const RecordingLog*>(services.log.get());
    GameSession session(std::move(services), ScreenSize{1080, 1920});
    World& world = session.GetWorld();
    if (!session.StartScene(settings.scene, error)) {
        if (const std::string why = FirstError(*log); !why.empty()) error += ": " + why;
        return false;
    }
    FightTally tally;
    if (!tally.Attach(world)) {
        error = "scene \"" + settings.scene + "\" has no player fighter against an AI opponent";
        return false;
    }
    if (!settings.config.empty()) {
        ShpereAI& ai = *tally.GetOpponent();
        if (!SetConfig(ai, world, session.Assets(), settings.config, error)) return false;
        if (auto* setter = ai.GetObject().GetComponent<HealthSetter>();
            setter && !SetConfig(*setter, world, session.Assets(), settings.config, error))
            return false;
    }
    HandsButton* button = world.FindFirst<HandsButton>();
    const UiRect* area = button ? button->GetObject().GetComponent<UiRect>() : nullptr;
    if (!area) {
        error = "scene \"" + settings.scene + "\" has no punch area (a HandsButton with a UiRect)";
        return false;
    }

    const float frame = 1.0f / settings.fps;
    world.Tick(frame);  // lays the UI out, so the punch area has its place on screen
    PunchBot bot(MixSeed(settings.seed, index, 0xb07u), area->GetScreenRect());
    const int64_t limit = static_cast<int64_t>(settings.timeLimit * settings.fps + 0.5f);
    int64_t frames = 1;
    while (!tally.Over() && frames < limit) {
        bot.BeforeFrame(world, frame, !button->IsEnabled());
        world.Tick(frame);
        ++frames;
    }
    result.timedOut = !tally.Over();
    result.winner = tally.Winner();
    result.seconds = static_cast<float>(frames) * frame;
    result.frames = frames;
    result.player = tally.Of(FightSide::Player);
    result.opponent = tally.Of(FightSide::Opponent);
    tally.Detach();
    return true;
}

namespace {

double PerHit(const SideTally& s) {
    return s.hits > 0 ? static_cast<double>(s.damage) / s.hits : 0.0;
}

}  // namespace

void PrintFightTable(std::FILE* out, const SimSettings& settings, const std::vector<FightResult>& results) {
    int wins[2] = {0, 0};
    int timeouts = 0;
    double seconds = 0.0;
    SideTally sum[2];
    for (const FightResult& r : results) {
        if (r.timedOut) {
            ++timeouts;
        } else {
            ++wins[static_cast<int>(r.winner)];
        }
        seconds += r.seconds;
        const SideTally* sides[2] = {&r.player, &r.opponent};
        for (int i = 0; i < 2; ++i) {
            sum[i].hits += sides[i]->hits;
            sum[i].damage += sides[i]->damage;
            sum[i].knockouts += sides[i]->knockouts;
        }
    }
    const double n = results.empty() ? 1.0 : static_cast<double>(results.size());
    std::fprintf(out, "fights: %zu  scene: %s  opponent: %s  seed: %u\n", results.size(),
                 settings.scene.c_str(), settings.config.empty() ? "(scene's)" : settings.config.c_str(),
                 settings.seed);
    std::fprintf(out, "%-24s %10s %10s\n", "", "player", "opponent");
    std::fprintf(out, "%-24s %10d %10d\n", "wins", wins[0], wins[1]);
    std::fprintf(out, "%-24s %10d %10d\n", "hits landed", sum[0].hits, sum[1].hits);
    std::fprintf(out, "%-24s %10.1f %10.1f\n", "hits per fight", sum[0].hits / n, sum[1].hits / n);
    std::fprintf(out, "%-24s %10.1f %10.1f\n", "mean damage per hit", PerHit(sum[0]), PerHit(sum[1]));
    std::fprintf(out, "%-24s %10d %10d\n", "knockouts dealt", sum[0].knockouts, sum[1].knockouts);
    std::fprintf(out, "%-24s %10.1f s\n", "mean fight length", seconds / n);
    std::fprintf(out, "%-24s %10d\n", "timeouts", timeouts);
}

}  // namespace ff
