/*
 * Plays fights and walking levels with a bot on the player's side and adds up the outcomes for a
 * table or JSON. Each run builds a new session seeded from the settings and its index, attaches a
 * tally to the world, starts the level, and ticks at a fixed frame time until the tally is over or
 * time runs out. The order of the setup matters: tally and config come before the first tick, and
 * that tick lays out the screen, so the bot can be given the punch area only after it.
 */
#include "app/shared/FightSimulator.hpp"

#include <memory>

#include "ai/AIConfig.hpp"
#include "ai/HealthSetter.hpp"
#include "ai/ShpereAI.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/PunchBot.hpp"
#include "app/shared/WalkTally.hpp"
#include "combat/ShpereFist.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/RoundManager.hpp"
#include "platform/analytics/Analytics.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/HandsButton.hpp"

namespace ff {

namespace {

// Seeds of fight `index`: one for the world, one for the bot, apart for every fight.
uint32_t MixSeed(uint32_t seed, int index, uint32_t salt) {
    // Multiplication binds tighter than ^, so seed and index are each scaled before they are mixed
    // with the salt. The + 1 gives index 0 a term of its own. Unsigned overflow wraps by
    // definition, so the same inputs give the same seed on each platform. A result of 0 is turned
    // into 1.
    uint32_t h = seed * 0x9E3779B1u ^ (static_cast<uint32_t>(index) + 1u) * 0x85EBCA77u ^ salt;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h == 0 ? 1u : h;
}

// Only Plain changes anything, by never sliding; the other style keeps the defaults of
// PunchBotStyle.
PunchBotStyle StyleOf(BotStyle style) {
    PunchBotStyle bot;
    if (style == BotStyle::Plain) bot.slideChance = 0.0f;
    return bot;
}

// Returns an empty string when nothing was logged as an error, which callers must test for before
// adding it to a message.
std::string FirstError(const RecordingLog& log) {
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) return line.text;
    return "";
}

// Sets a config field as the scene file would, before the component's first frame.
template <typename T>
bool SetConfig(T& component, World& world, AssetDatabase& assets, const std::string& key,
               std::string& error) {
    // The one-field JSON goes through the component type's registered reader, and the context
    // collects what went wrong. "--config" is passed as the name of the source. error is touched
    // only on failure.
    LoadContext ctx(&world, &assets, "--config");
    const Json fields = {{"config", key}};
    if (TypeRegistry::Instance().Of<T>()->ReadFields(&component, fields, ctx)) return true;
    error = ctx.Error();
    return false;
}

}  // namespace

// Each call makes new services, so one fight's log, stored progress and analytics do not carry
// over into the next.
WorldServices SimServices(uint32_t seed) {
    WorldServices services;
    services.log = std::make_unique<RecordingLog>();
    services.store = std::make_unique<MemoryProgressStore>();
    services.analytics = std::make_unique<RecordingAnalytics>();
    services.audio = std::make_unique<RecordingAudio>();
    services.randomSeed = seed;
    return services;
}

const char* BotStyleName(BotStyle style) {
    return style == BotStyle::Plain ? "plain" : "mixed";
}

namespace {

// A fresh session of the stop's scene at its stored level, after the tutorial.
std::unique_ptr<GameSession> StartSession(const SimSettings& settings, int index, std::string& error) {
    WorldServices services = SimServices(MixSeed(settings.seed, index, 0x5eedu));
    // Taken before services is moved into the session. The move passes on ownership but leaves the
    // log object where it is, so the pointer can still be read if the scene fails to start. The
    // cast relies on SimServices having made a RecordingLog.
    const RecordingLog* log = static_cast<const RecordingLog*>(services.log.get());
    // A round scene plays its normal round at the stop's level, not the tutorial.
    services.store->SetInt(ProgressKeys::Tutorial, 1);
    services.store->SetInt(ProgressKeys::LevelsComplete, settings.levelsComplete);
    auto session = std::make_unique<GameSession>(std::move(services), ScreenSize{1080, 1920});
    if (!session->StartScene(settings.scene, error)) {
        // StartScene's message comes first and the first logged error, if there is one, follows
        // after a colon, as it often names the cause.
        if (const std::string why = FirstError(*log); !why.empty()) error += ": " + why;
        return nullptr;
    }
    return session;
}

// Also checks for the UiRect, because Play reads it from the returned button without testing it
// again.
HandsButton* PunchButton(World& world, const std::string& scene, std::string& error) {
    HandsButton* button = world.FindFirst<HandsButton>();
    if (!button || !button->GetObject().GetComponent<UiRect>()) {
        error = "scene \"" + scene + "\" has no punch area (a HandsButton with a UiRect)";
        return nullptr;
    }
    return button;
}

// A tap on the start panel's button (GO!), as a player starts a walk: it
// starts the level and takes the panel away from the punch area.
bool TapStartButton(World& world, float frame, const std::string& scene, std::string& error) {
    // Finds the first button in the panel's tree that has a UiRect. A button without one leaves
    // rect null, so the search goes on to the next.
    const UiRect* rect = nullptr;
    if (SceneObject* panel = world.FindObject("StartPanel"))
        panel->ForEachInTree([&rect](SceneObject& o) {
            if (!rect && o.GetComponent<ButtonWidget>()) rect = o.GetComponent<UiRect>();
        });
    if (!rect) {
        error = "scene \"" + scene + "\" has no start panel with a button";
        return false;
    }
    const ScreenRect r = rect->GetScreenRect();
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    // Press and release go to the same point, the middle of the button, but in separate frames, so
    // that each gets a tick of its own as in a real tap. For a button at x 100 that is 200 wide,
    // the point is x 200.
    world.GetUi().QueuePointer({PointerEvent::Kind::Down, 1, x, y});
    world.Tick(frame);
    world.GetUi().QueuePointer({PointerEvent::Kind::Up, 1, x, y});
    world.Tick(frame);
    return true;
}

// The bot plays frame by frame until `tally` is over or the time limit; the
// first frame (the layout) is counted.
template <typename Tally>
void Play(World& world, const SimSettings& settings, int index, HandsButton& button, const Tally& tally,
          float timeLimit, FightResult& result) {
    // Needs a world that has ticked at least once, because the bot is given the punch area's place
    // on screen when it is made. The bot's seed uses another salt than the world's, so the two do
    // not share a random sequence.
    const float frame = 1.0f / settings.fps;
    PunchBot bot(MixSeed(settings.seed, index, 0xb07u),
                 button.GetObject().GetComponent<UiRect>()->GetScreenRect(), StyleOf(settings.bot));
    // Adding 0.5 before the cut to a whole number rounds to the nearest frame: 60 seconds at 60
    // frames a second give 3600. As the count starts at 1, the loop then ticks at most 3599 times.
    const int64_t limit = static_cast<int64_t>(timeLimit * settings.fps + 0.5f);
    int64_t frames = 1;
    while (!tally.Over() && frames < limit) {
        // The bot acts before the tick, so that tick can take up its input. It is also told
        // whether the punch button is disabled at the moment.
        bot.BeforeFrame(world, frame, !button.IsEnabled());
        world.Tick(frame);
        ++frames;
    }
    // Asks the tally and not the frame count, so a fight decided on the very last allowed frame
    // still has a winner.
    result.timedOut = !tally.Over();
    result.winner = tally.Winner();
    result.seconds = static_cast<float>(frames) * frame;
    result.frames = frames;
    result.player = tally.Of(FightSide::Player);
    result.opponent = tally.Of(FightSide::Opponent);
}

}  // namespace

// Returns false with error set when the fight cannot be set up. result is written only from Play
// on, so a failed start leaves it as it was.
bool SimulateFight(const SimSettings& settings, int index, FightResult& result, std::string& error) {
    std::unique_ptr<GameSession> session = StartSession(settings, index, error);
    if (!session) return false;
    World& world = session->GetWorld();
    FightTally tally;
    if (!tally.Attach(world)) {
        error = "scene \"" + settings.scene + "\" has no player fighter against an AI opponent";
        return false;
    }
    if (!settings.config.empty()) {
        // The HealthSetter beside the AI is optional, but when there is one it must get the same
        // key, or the two components would work from different configs.
        ShpereAI& ai = *tally.GetOpponent();
        if (!SetConfig(ai, world, session->Assets(), settings.config, error)) return false;
        if (auto* setter = ai.GetObject().GetComponent<HealthSetter>();
            setter && !SetConfig(*setter, world, session->Assets(), settings.config, error))
            return false;
    }
    HandsButton* button = PunchButton(world, settings.scene, error);
    if (!button) return false;

    const float frame = 1.0f / settings.fps;
    world.Tick(frame);  // lays the UI out, so the punch area has its place on screen
    if (RoundManager* round = world.FindFirst<RoundManager>()) {
        // The start screen: the round manager's start-up takes two frames, then FIGHT!.
        world.Tick(frame);
        world.Tick(frame);
        round->StartGame();
        // StartGame reports nothing itself, so the round's state is checked. Without this a round
        // that never began would be played out and counted as a timeout.
        if (!round->IsRound()) {
            error = "scene \"" + settings.scene + "\" did not start its round";
            return false;
        }
    }
    Play(world, settings, index, *button, tally, settings.timeLimit, result);
    // Read from the opponent and not from the settings, so a fight with the scene's own config is
    // named too.
    if (const auto& config = tally.GetOpponent()->Config()) result.opponentName = config->EnemyName();
    tally.Detach();
    return true;
}

// Like SimulateFight, but one run covers a row of opponents, and the walk is started by a tap on
// the start panel. settings.config is not applied: the opponents keep what the scene gives them.
// result should come in with an empty opponentName, since names are appended to it.
bool SimulateWalk(const SimSettings& settings, int index, FightResult& result, std::string& error) {
    std::unique_ptr<GameSession> session = StartSession(settings, index, error);
    if (!session) return false;
    World& world = session->GetWorld();
    WalkTally tally;
    if (!tally.Attach(world)) {
        error = "scene \"" + settings.scene + "\" is no walking level with an AI opponent at every station";
        return false;
    }
    HandsButton* button = PunchButton(world, settings.scene, error);
    if (!button) return false;
    const float frame = 1.0f / settings.fps;
    world.Tick(frame);  // lays the UI out, so the punch area has its place on screen
    if (!TapStartButton(world, frame, settings.scene, error)) return false;
    // A time scale of 0 after the tap means that game time still stands, so the bot would have
    // nothing to play.
    if (world.GetTime().TimeScale() <= 0.0f) {
        error = "scene \"" + settings.scene + "\" did not start its walk";
        return false;
    }
    // Every station is a fight of its own, each with the time limit.
    const float limit = settings.timeLimit * static_cast<float>(tally.Opponents().size());
    Play(world, settings, index, *button, tally, limit, result);
    // Joins the names in the tally's order, such as "A, B" for two stations. Each reference is
    // tested before use, as is its config.
    for (const Ref<ShpereAI>& ai : tally.Opponents()) {
        if (!result.opponentName.empty()) result.opponentName += ", ";
        if (ai && ai->Config()) result.opponentName += ai->Config()->EnemyName();
    }
    tally.Detach();
    return true;
}

namespace {

// A side without hits gets 0 instead of a division by zero. On summed tallies this weighs by hits:
// 10 damage in one hit and 60 in three give 70 / 4 = 17.5, not the 15 that averaging the two
// fights' means would give.
double PerHit(const SideTally& s) {
    return s.hits > 0 ? static_cast<double>(s.damage) / s.hits : 0.0;
}

Json SideJson(const SideTally& s) {
    return {{"hits", s.hits},
            {"damage", s.damage},
            {"mean_damage_per_hit", PerHit(s)},
            {"knockouts_dealt", s.knockouts}};
}

}  // namespace

// Takes the opponent's name from the first result only, so a summary is meant for fights of one
// scene and config.
void FightSummary::Add(const FightResult& r) {
    if (fights == 0) opponentName = r.opponentName;
    ++fights;
    // A timeout is a win for neither side, so the wins and timeouts add up to the number of
    // fights. The winner is used as an index, and the table and JSON read index 0 as the player
    // and 1 as the opponent.
    if (r.timedOut) {
        ++timeouts;
    } else {
        ++wins[static_cast<size_t>(r.winner)];
    }
    if (r.AnyKnockout()) ++knockoutFights;
    totalSeconds += r.seconds;
    // fights is at least 1 here, so the division is sound, and the mean is up to date after each
    // Add.
    meanSeconds = totalSeconds / fights;
    const SideTally* tallies[2] = {&r.player, &r.opponent};
    for (size_t i = 0; i < 2; ++i) {
        sides[i].hits += tallies[i]->hits;
        sides[i].damage += tallies[i]->damage;
        sides[i].knockouts += tallies[i]->knockouts;
    }
}

void PrintFightTable(std::FILE* out, const SimSettings& settings, const FightSummary& sum) {
    // A summary with no fights divides by 1, so its per-fight rows print 0.0.
    const double n = sum.fights == 0 ? 1.0 : static_cast<double>(sum.fights);
    const SideTally& player = sum.Of(FightSide::Player);
    const SideTally& opponent = sum.Of(FightSide::Opponent);
    std::fprintf(out, "fights: %d  scene: %s  opponent: %s  seed: %u  bot: %s\n", sum.fights,
                 settings.scene.c_str(), settings.config.empty() ? "(scene's)" : settings.config.c_str(),
                 settings.seed, BotStyleName(settings.bot));
    // The rows share a label width of 24 and columns of 10 so that they line up. Rows about the
    // fight as a whole fill only the first column.
    std::fprintf(out, "%-24s %10s %10s\n", "", "player", "opponent");
    std::fprintf(out, "%-24s %10d %10d\n", "wins", sum.wins[0], sum.wins[1]);
    std::fprintf(out, "%-24s %10d %10d\n", "hits landed", player.hits, opponent.hits);
    std::fprintf(out, "%-24s %10.1f %10.1f\n", "hits per fight", player.hits / n, opponent.hits / n);
    std::fprintf(out, "%-24s %10.1f %10.1f\n", "mean damage per hit", PerHit(player), PerHit(opponent));
    std::fprintf(out, "%-24s %10d %10d\n", "knockouts dealt", player.knockouts, opponent.knockouts);
    std::fprintf(out, "%-24s %10.1f s\n", "mean fight length", sum.meanSeconds);
    std::fprintf(out, "%-24s %10d\n", "fights with a knockout", sum.knockoutFights);
    std::fprintf(out, "%-24s %10d\n", "timeouts", sum.timeouts);
}

// Carries both the opponent's name and the config key, where the table shows only the key. An
// empty config here means the scene's own opponent, which the table prints as "(scene's)".
Json FightJson(const SimSettings& settings, const FightSummary& sum) {
    return {{"scene", settings.scene},
            {"opponent", sum.opponentName},
            {"config", settings.config},
            {"seed", settings.seed},
            {"bot", BotStyleName(settings.bot)},
            {"fights", sum.fights},
            {"player_wins", sum.wins[0]},
            {"opponent_wins", sum.wins[1]},
            {"mean_fight_s", sum.meanSeconds},
            {"knockout_fights", sum.knockoutFights},
            {"timeouts", sum.timeouts},
            {"sides",
             {{"player", SideJson(sum.Of(FightSide::Player))},
              {"opponent", SideJson(sum.Of(FightSide::Opponent))}}}};
}

}  // namespace ff
