/*
 * Exercises the reuse of spawned template copies: a destroyed copy goes back to its template's
 * pool, the next spawn takes it out again, and neither its callbacks, its fields nor its motion
 * may differ from those of a fresh build. PoolProbe writes its lifecycle into a journal reached
 * through a static pointer, which the SpawnPoolTest fixture sets and clears. Ready counts the
 * copies waiting in a pool, and OneLife turns one run from spawn to destruction into lines that
 * can be compared between lives. The tests without the fixture use the coin template to check
 * reserved loot, spare physics bodies and allocations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AllocationCounter.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/scene/SpawnPool.hpp"
#include "platform/sequence/SequenceFramePool.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/SceneText.hpp"
#include "support/TempAssets.hpp"

namespace ff {

// Writes down its lifecycle and keeps state no field describes.
class PoolProbe : public Component {
  public:
    // Static because copies are built from template text, which has no way to name a journal;
    // while it is null the probes write nothing.
    static inline std::vector<std::string>* journal = nullptr;

    int32_t power = 1;
    std::string label;
    std::vector<int32_t> steps;
    Ref<PoolProbe> partner;
    NodeRef tip;
    BoundEvent onSpawn;
    int frames = 0;  // described nowhere: a reset copy must start from 0 again

    static void Describe(TypeBuilder<PoolProbe>& type) {
        type.Field("power", &PoolProbe::power);
        type.Field("label", &PoolProbe::label);
        type.Field("steps", &PoolProbe::steps);
        type.Field("partner", &PoolProbe::partner);
        type.Field("tip", &PoolProbe::tip);
        type.Field("onSpawn", &PoolProbe::onSpawn);
    }

  protected:
    void WhenCreated() override { Note("created"); }
    void WhenActive() override { Note("active"); }
    void BeforeFirstFrame() override { Note("first frame"); }
    void EveryFrame() override { ++frames; }
    void WhenInactive() override { Note("inactive"); }
    void WhenDestroyed() override { Note("destroyed"); }

  private:
    // Writes one line made of frame number, label, event and frames lived, such as "12 root active
    // 0". OneLife relies on the number coming first, followed by a space.
    void Note(const char* what) {
        if (journal)
            journal->push_back(std::to_string(GetTime().FrameCount()) + " " + label + " " + what + " " +
                               std::to_string(frames));
    }
};
FF_REGISTER_COMPONENT(PoolProbe)

namespace {

// The two probes refer to each other, so a test can tell whether the references of a reused copy
// stay inside that copy. The tip starts inactive with its probe disabled, and the expected journal
// accordingly has lines from the root alone.
constexpr const char* kSpark = R"({"type": "Template", "pool": 1, "object": {
    "name": "Spark", "id": "root", "tag": "Fx",
    "components": [{"type": "PoolProbe", "label": "root", "power": 3, "steps": [1, 2],
                    "partner": "#tip:PoolProbe", "tip": "#tip"}],
    "children": [{"name": "Tip", "id": "tip", "position": [0, 1, 0], "active": false,
                  "components": [{"type": "PoolProbe", "label": "tip", "enabled": false, "partner": "#root"}]}]}})";

class SpawnPoolTest : public ::testing::Test {
  protected:
    SpawnPoolTest() {
        // The templates are written before the world is made, since the world takes this directory
        // as its asset root.
        temp.Write("templates/Spark", kSpark);
        temp.Write("templates/Bound", R"({"type": "Template", "object": {"name": "Bound", "id": "b",
            "components": [{"type": "PoolProbe", "onSpawn": [{"target": "#b", "call": "SetActive", "args": [true]}]}]}})");
        // 257 copies is one more than the largest pool allowed, so this template must fail to
        // load.
        temp.Write("templates/Crowd", R"({"type": "Template", "pool": 257, "object": {"name": "Crowd"}})");
        world = std::make_unique<TestWorld>(TestWorld::Options{.assetRoot = temp.Root()});
        PoolProbe::journal = &journal;
        spark = (*world).LoadTemplate("templates/Spark");
    }
    // Members are destroyed in reverse order, so the journal goes before the world. Clearing the
    // pointer first keeps probes torn down with the world from writing into a dead vector.
    ~SpawnPoolTest() override { PoolProbe::journal = nullptr; }

    // A template that has no pool counts as 0 ready copies.
    size_t Ready(const TemplateRef& pattern) {
        const SpawnPool* pool = (*world)->PoolOf(*pattern);
        return pool ? pool->Ready() : 0;
    }
    // Spawns a copy, lets it live two frames, destroys it 0.05 s later and
    // runs until it is gone: the journal of that life, frames counted from the spawn.
    std::vector<std::string> OneLife() {
        journal.clear();
        const int64_t born = (*world)->GetTime().FrameCount();
        SceneObject* copy = (*world)->Spawn(*spark, {1, 2, 3});
        EXPECT_TRUE(copy);
        world->Steps(2);
        (*world)->Destroy(*copy, 0.05f);
        // Six steps outlast the 0.05 s delay: the expected journal has the copy go in the fifth
        // frame after its spawn.
        world->Steps(6);
        std::vector<std::string> relative;
        for (const std::string& line : journal) {
            // Rebases the frame number on the spawn so that lives begun at different frames
            // compare equal: with born at 10, "15 root destroyed 5" becomes "5 root destroyed 5".
            const size_t space = line.find(' ');
            relative.push_back(std::to_string(std::stoll(line.substr(0, space)) - born) + line.substr(space));
        }
        return relative;
    }

    // Declared before the world that reads from it, and therefore destroyed after it.
    test::TempAssets temp;
    std::unique_ptr<TestWorld> world;
    std::vector<std::string> journal;
    TemplateRef spark;
};

TEST_F(SpawnPoolTest, AReusedCopyLivesExactlyTheLifeOfAFreshOne) {
    ASSERT_TRUE(spark);
    EXPECT_EQ(Ready(spark), 1u);  // the template's own "pool"
    const std::vector<std::string> first = OneLife();
    EXPECT_EQ(first, (std::vector<std::string>{"0 root created 0", "0 root active 0", "1 root first frame 0",
                                               "5 root inactive 5", "5 root destroyed 5"}));
    EXPECT_EQ(Ready(spark), 1u);  // back in the pool
    // These lives take the copy that came back from the one before. Equality covers the last
    // number of each line too, so frames must have restarted from 0 although no field describes
    // it.
    for (int life = 0; life < 3; ++life)
        EXPECT_EQ(OneLife(), first) << "life " << life + 2;
}

// Alters a copy in many ways, returns it to the pool and compares the next spawn with an object
// that the template builds directly, without the pool.
TEST_F(SpawnPoolTest, AReusedCopyComesBackAsTheTemplateBuildsIt) {
    SceneObject* used = (*world)->Spawn(*spark, {});
    world->Steps(3);
    // Change what a life may change: fields, hidden state, names, flags, placements, references.
    auto* probe = used->GetComponent<PoolProbe>();
    SceneObject& tip = *used->Children()[0];
    probe->power = 99;
    probe->label = "a label longer than any short string buffer";
    probe->steps.push_back(7);
    probe->partner = nullptr;
    // Points the reference at an object outside the copy; after the reuse it must lead to the
    // copy's own tip again.
    probe->tip = &(*world)->CreateObject("Elsewhere").GetNode();
    used->name = "Renamed";
    used->tag = "Other";
    used->GetNode().SetLocalScale({2, 2, 2});
    tip.SetActive(true);
    tip.GetComponent<PoolProbe>()->SetEnabled(true);
    tip.GetNode().SetLocalPosition({5, 5, 5});
    const Ref<SceneObject> oldRoot = used;
    const Ref<PoolProbe> oldProbe = probe;
    (*world)->Destroy(*used);
    world->Step();
    EXPECT_FALSE(oldRoot);
    ASSERT_EQ(Ready(spark), 1u);

    SceneObject* reused = (*world)->Spawn(*spark, {});
    EXPECT_EQ(Ready(spark), 0u);
    EXPECT_FALSE(oldRoot);  // handles to the old copy never find the new one
    EXPECT_FALSE(oldProbe);
    std::string error;
    const std::unique_ptr<SceneObject> fresh = spark->Build(world->GetWorld(), error);
    ASSERT_TRUE(fresh) << error;
    // The lambda receives itself as its last argument so that it can walk down the children,
    // because it cannot name itself while its own type is still being deduced. ASSERT_EQ needs the
    // void return type and leaves just the current call.
    const auto expectSame = [](const SceneObject& a, const SceneObject& b, const auto& self) -> void {
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.tag, b.tag);
        EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf()) << a.name;
        EXPECT_EQ(a.GetNode().LocalPosition(), b.GetNode().LocalPosition()) << a.name;
        EXPECT_EQ(a.GetNode().LocalScale(), b.GetNode().LocalScale()) << a.name;
        // Stops here if the counts differ, so that the loop below cannot index past the end of the
        // shorter list.
        ASSERT_EQ(a.Components().size(), b.Components().size());
        for (size_t i = 0; i < a.Components().size(); ++i) {
            const Component& ca = *a.Components()[i];
            EXPECT_EQ(ca.IsEnabled(), b.Components()[i]->IsEnabled()) << a.name;
            const TypeInfo* type = TypeRegistry::Instance().Find(typeid(ca));
            // Compares the described fields in their written form. The frames counter is not among
            // them, which is why it has a check of its own at the end.
            EXPECT_EQ(type->WriteFields(&ca), type->WriteFields(b.Components()[i].get())) << a.name;
        }
        ASSERT_EQ(a.Children().size(), b.Children().size());
        for (size_t i = 0; i < a.Children().size(); ++i)
            self(*a.Children()[i], *b.Children()[i], self);
    };
    reused->GetNode().SetLocalPosition({});
    expectSame(*reused, *fresh, expectSame);
    // References point into the copy itself, and hidden state starts over.
    const auto* again = reused->GetComponent<PoolProbe>();
    EXPECT_EQ(again->partner.Get(), reused->Children()[0]->GetComponent<PoolProbe>());
    EXPECT_EQ(again->tip.Get(), &reused->Children()[0]->GetNode());
    EXPECT_EQ(reused->Children()[0]->GetComponent<PoolProbe>()->partner.Get(), again);
    EXPECT_EQ(again->frames, 0);
}

// Goes through three reasons to turn a destroyed copy away: a lost child, an added component and
// an event binding. The first spawn uses up the one ready copy, so the later Spark copies are
// built on demand.
TEST_F(SpawnPoolTest, CopiesThatLostOrGainedPartsOrCarryBindingsAreFreedNotReused) {
    SceneObject* lost = (*world)->Spawn(*spark, {});
    (*world)->Destroy(*lost->Children()[0]);
    world->Step();
    (*world)->Destroy(*lost);
    world->Step();
    EXPECT_EQ(Ready(spark), 0u);

    SceneObject* gained = (*world)->Spawn(*spark, {});
    gained->AddComponent<PoolProbe>();
    (*world)->Destroy(*gained);
    world->Step();
    EXPECT_EQ(Ready(spark), 0u);

    // Bindings' fixed arguments may name the copy's objects: never carried over.
    const TemplateRef bound = world->LoadTemplate("templates/Bound");
    ASSERT_TRUE(bound);
    (*world)->Destroy(*(*world)->Spawn(*bound, {}));
    world->Step();
    EXPECT_EQ(Ready(bound), 0u);
    // A full life writes five lines: created, active, first frame, inactive and destroyed.
    EXPECT_EQ(OneLife().size(), 5u);  // and spawning still works without a ready copy
}

TEST_F(SpawnPoolTest, APoolFigureOutOfRangeFailsTheLoadWhereItIsWritten) {
    EXPECT_FALSE(world->LoadTemplate("templates/Crowd"));
    // The message locates the figure by file and by its path inside the JSON, and gives the
    // allowed range.
    EXPECT_EQ(test::LastError(*world),
              "assets/templates/Crowd.json: /pool: expected a number of copies from 0 to 256");
}

// A walking level's loot is reserved when the level loads, once per load.
TEST(SpawnPool, LootIsReservedWhenItsLevelLoads) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Walk1"));
    const TemplateRef coin = world.LoadTemplate("templates/Coin");
    ASSERT_TRUE(world->PoolOf(*coin));
    EXPECT_EQ(world->PoolOf(*coin)->Ready(), 13u);  // 3 + 4 + 6 thrown by the three enemies
    // Loading the level a second time must leave 13 copies ready, not 26.
    ASSERT_TRUE(world.LoadScene("Walk1"));
    EXPECT_EQ(world->PoolOf(*coin)->Ready(), 13u);
}

// A coin spawned into a body kept from a destroyed one, or into one its pool
// made when the coins were reserved, falls exactly like the first.
TEST(SpawnPool, AReusedCopyAndBodyMoveExactlyLikeFreshOnes) {
    const char* floor = R"({"objects": [{"name": "Floor", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})";
    enum class Body { Fresh, Destroyed, Reserved };
    // Drops one coin in a world of its own and returns its position after each of 90 steps. The
    // argument chooses whether the copy and its body are new, left by a destroyed coin or reserved
    // ahead.
    const auto fall = [&](Body body) {
        TestWorld world;
        test::RegisterSceneText(world, "Floor", floor);
        EXPECT_TRUE(world.LoadScene("Floor"));
        const TemplateRef coin = world.LoadTemplate("templates/Coin");
        // This coin lives and dies away from the drop point, so a position left over in its body
        // would show in the path.
        if (body == Body::Destroyed) world->Destroy(*world->Spawn(*coin, {8, 1, 8}));
        if (body == Body::Reserved) world->ReserveSpawns(*coin, 1);
        // All three cases take the same two steps, so each drop starts at the same frame of its
        // world.
        world.Step();
        world.Step();
        if (body != Body::Fresh) {
            EXPECT_EQ(world->PoolOf(*coin)->Ready(), 1u);
            EXPECT_EQ(world->GetPhysics().Bullet().SpareCount(), 1u);
        }
        SceneObject* copy = world->Spawn(*coin, {0, 1.5f, 0});
        // The spare count falling from 1 to 0 shows that the spawn really took the kept body;
        // otherwise the comparison of paths would prove nothing about reuse.
        if (body != Body::Fresh) {
            EXPECT_EQ(world->GetPhysics().Bullet().SpareCount(), 0u);
        }
        copy->GetComponent<PhysicsBody>()->AddForce({3, 6, 1});
        std::vector<Vec3> path;
        for (int i = 0; i < 90; ++i) {
            world.Step();
            path.push_back(copy->GetNode().WorldPosition());
        }
        // The floor and the coin: reuse must not leave a second coin body in the world.
        EXPECT_EQ(world->GetPhysics().BodyCount(), 2u);
        return path;
    };
    const std::vector<Vec3> fresh = fall(Body::Fresh);
    EXPECT_LT(fresh.back().y, 1.0f);  // it did fall
    // Compares all 90 positions, not just where the coin ends up.
    EXPECT_EQ(fall(Body::Destroyed), fresh);
    EXPECT_EQ(fall(Body::Reserved), fresh);
}

// Reserved loot spawns into copies and bodies made at the load: the first
// coins of a level allocate nothing, and their bodies go back to be spares.
TEST(SpawnPool, ReservedCopiesSpawnIntoBodiesMadeAtTheLoadWithoutAllocating) {
    if (!SequenceFramePool::kPooled)
        GTEST_SKIP() << "sanitized builds give every routine frame its own block";
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Walk1"));
    const TemplateRef coin = world.LoadTemplate("templates/Coin");
    BulletWorld& bullet = world->GetPhysics().Bullet();
    // There may be more spares than coins, so the later checks are relative to this number and not
    // to 13.
    const size_t spares = bullet.SpareCount();
    EXPECT_GE(spares, 13u);  // one for each coin the three enemies throw
    const size_t bodies = world->GetPhysics().BodyCount();
    // Runs before the counter exists, so whatever the level allocates in this step is not counted.
    world.Step();
    std::vector<SceneObject*> coins;
    // Makes room beforehand, as a growing vector would allocate inside the counted block.
    coins.reserve(13);
    {
        // Counts until the end of the block, which covers the thirteen spawns and the first step
        // of the coins.
        test::AllocationCounter allocations;
        for (int i = 0; i < 13; ++i)
            coins.push_back(world->Spawn(*coin, {0.3f * static_cast<float>(i), 1.0f, 0.0f}));
        world.Step();
        EXPECT_EQ(allocations.Count(), 0u);
    }
    // Both counts move by 13, so each coin's body came from the spares and none had to be added.
    EXPECT_EQ(world->GetPhysics().BodyCount(), bodies + 13);
    EXPECT_EQ(bullet.SpareCount(), spares - 13);
    for (SceneObject* copy : coins)
        world->Destroy(*copy);
    world.Step();
    EXPECT_EQ(bullet.SpareCount(), spares);
}

}  // namespace
}  // namespace ff
