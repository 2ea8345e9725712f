#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "prototype/AIFighter.hpp"
#include "prototype/Fighter.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using Names = std::vector<std::string>;

using test::kExactFrame;

// Writes its punch's name each time the punch is thrown.
class PunchRecorder : public Component {
  public:
    Names* thrown = nullptr;
    std::string name;
    void OnThrown() { thrown->push_back(name); }
    Connection connection;
};

// A scripted opponent on a fighter without a driver, so the test alone
// decides when the fighter is idle and which moves end.
struct Opponent {
    Fighter* fighter = nullptr;
    AIFighter* ai = nullptr;
    Names thrown;
};

std::unique_ptr<Opponent> MakeOpponent(TestWorld& world, std::vector<FighterReactions> reactions,
                                       const Names& punches) {
    auto rig = std::make_unique<Opponent>();
    SceneObject& o = world->CreateObject("Opponent", nullptr, false);
    rig->fighter = &o.AddComponent<Fighter>();
    rig->ai = &o.AddComponent<AIFighter>();
    rig->ai->reactions = std::move(reactions);
    for (const std::string& name : punches) {
        FighterPunch punch;
        punch.Name = name;
        punch.Event.resize(2);  // only the first is ever raised
        auto& recorder = world->CreateObject("Punch " + name).AddComponent<PunchRecorder>();
        recorder.thrown = &rig->thrown;
        recorder.name = name;
        recorder.connection = punch.Event[0].AddListener(&recorder, &PunchRecorder::OnThrown);
        auto& never = world->CreateObject("Never " + name).AddComponent<PunchRecorder>();
        never.thrown = &rig->thrown;
        never.name = "second event of " + name;
        never.connection = punch.Event[1].AddListener(&never, &PunchRecorder::OnThrown);
        rig->ai->fighterPunches.push_back(std::move(punch));
    }
    o.SetActive(true);
    return rig;
}

TEST(AIFighter, OpensAfterAFifthOfASecondAndAnswersFromTheTableTheLastEntryWithTheFirsts) {
    TestWorld world;
    auto rig = MakeOpponent(world, {{"Hook", "P"}, {"BodyJabCross", "Q"}}, {"P", "Q"});
    world.RunFor(0.17f, 64.0f);
    EXPECT_TRUE(rig->thrown.empty());
    world.RunFor(0.06f, 64.0f);
    EXPECT_EQ(rig->thrown, Names{"P"});

    struct Case {
        const char* ended;
        const char* thrown;
    };
    for (const Case c : {Case{"Hook", "P"}, Case{"BodyJabCross", "P"}, Case{"Idle", "P"}}) {
        rig->thrown.clear();
        rig->fighter->AnimationEndHandler.Raise(c.ended);
        EXPECT_EQ(rig->thrown, Names{c.thrown}) << c.ended;
        EXPECT_FALSE(rig->ai->IsIdle());
    }
    rig->thrown.clear();
    rig->fighter->AnimationEndHandler.Raise("hook");  // names are exact
    EXPECT_TRUE(rig->thrown.empty());
}

TEST(AIFighter, AnEndedMoveWithoutAReactionStartsIdleCountingAndSpellsAddUp) {
    TestWorld world;
    auto rig = MakeOpponent(world, {{"Hook", "P"}, {"BodyJabCross", "Q"}}, {"P", "Q"});
    world.RunFor(0.25f, 64.0f);
    rig->thrown.clear();

    rig->fighter->AnimationEndHandler.Raise("Uppercut");
    EXPECT_TRUE(rig->ai->IsIdle());  // at once, though the fighter is not idle
    EXPECT_TRUE(rig->thrown.empty());
    world.RunFor(0.3f, 64.0f);
    rig->fighter->AnimationEndHandler.Raise("Hook");  // a reaction ends the spell, not the count
    EXPECT_EQ(rig->thrown, Names{"P"});
    EXPECT_FALSE(rig->ai->IsIdle());
    EXPECT_NEAR(rig->ai->IdleTimeCounted(), 0.3f, 0.01f);

    rig->thrown.clear();
    rig->fighter->AnimationEndHandler.Raise("Uppercut");
    world.RunFor(0.15f, 64.0f);
    EXPECT_TRUE(rig->thrown.empty());
    rig->fighter->IsIdle = true;
    world.RunFor(0.1f, 64.0f);  // 0.55 s counted over two spells
    EXPECT_EQ(rig->thrown, Names{"P"});
    EXPECT_FALSE(rig->fighter->IsIdle);  // cleared, so the opponent waits for the next idle frame
    EXPECT_FALSE(rig->ai->IsIdle());
    EXPECT_FLOAT_EQ(rig->ai->IdleTimeCounted(), 0.0f);

    // The fighter reports idle again: a full idle time from zero this time.
    rig->fighter->IsIdle = true;
    world.Step(kExactFrame);
    EXPECT_TRUE(rig->ai->IsIdle());
    world.RunFor(0.45f, 64.0f);
    EXPECT_EQ(rig->thrown, Names{"P"});
    world.RunFor(0.1f, 64.0f);
    EXPECT_EQ(rig->thrown, (Names{"P", "P"}));
}

TEST(AIFighter, UnknownPunchesAndEmptyTablesThrowNothingAndIdle) {
    {
        TestWorld world;
        auto rig = MakeOpponent(world, {{"Hook", "Missing"}}, {"P"});
        world.RunFor(0.25f, 64.0f);
        EXPECT_TRUE(rig->thrown.empty());
        EXPECT_TRUE(rig->ai->IsIdle());
        world.RunFor(2.0f, 64.0f);  // the idle punch names the missing one again
        EXPECT_TRUE(rig->thrown.empty());
    }
    {
        TestWorld world;
        auto rig = MakeOpponent(world, {}, {"P"});
        world.RunFor(1.0f, 64.0f);
        rig->fighter->AnimationEndHandler.Raise("Hook");
        EXPECT_TRUE(rig->thrown.empty());
        EXPECT_TRUE(rig->ai->IsIdle());
    }
    {
        TestWorld world;
        auto rig = MakeOpponent(world, {{"Hook", "P"}}, {});
        rig->ai->fighterPunches.push_back(FighterPunch{"P", {}});  // no events at all
        world.RunFor(0.25f, 64.0f);
        EXPECT_FALSE(rig->ai->IsIdle());
    }
}

}  // namespace
}  // namespace ff
