/*
 * Checks how named sounds are played through audio channels, how one manager per world survives
 * scene loads, and how fists sound when they touch another hand. Managers are built detached,
 * filled with sounds and then attached or staged in a scene. Results are read mostly from the test
 * audio's call list, which records clip names, not sound names. The fist tests share a rig that
 * creates contacts by placing a sphere on the fist and removing it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/testing/TestWorld.hpp"
#include "presentation/AudioManager.hpp"
#include "presentation/FistSoundComponent.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// Name and clip are separate on purpose: sounds are looked up by name but logged by clip, so two
// sounds both named "Hit" can still be told apart as Hit1 and Hit2.
Sound MakeSound(TestWorld& world, const char* name, const char* clip, float volume = 1.0f, float pitch = 1.0f,
                bool loop = false) {
    Sound sound;
    sound.name = name;
    sound.clip = world.LoadAsset<SoundClip>(std::string("sounds/") + clip);
    sound.volume = volume;
    sound.pitch = pitch;
    sound.loop = loop;
    return sound;
}

// Returns the object detached and owned by the caller, so sounds and master volume are in place
// before the manager enters a world and its channels are needed.
std::unique_ptr<SceneObject> MakeManager(World& world, std::vector<Sound> sounds, float volume = 1.0f) {
    auto object = world.CreateDetached("Audio");
    auto& manager = object->AddComponent<AudioManager>();
    manager.sounds = std::move(sounds);
    manager.volume = volume;
    return object;
}

TEST(AudioManager, EachSoundGetsOneChannelAndIsFoundByItsFirstName) {
    TestWorld world;
    std::vector<Sound> sounds = {MakeSound(world, "Hit", "Hit1", 0.5f, 1.0f), MakeSound(world, "Hit", "Hit2"),
                                 MakeSound(world, "Loop", "Click", 1.0f, 0.0f, true)};
    AudioManager& manager =
        *world->Attach(MakeManager(world.GetWorld(), sounds, 0.8f)).GetComponent<AudioManager>();
    ASSERT_EQ(AudioManager::instance(world.GetWorld()).Get(), &manager);
    const AudioChannel& first = *manager.Sounds()[0].source;
    // 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(first.Volume(), 0.4f);  // master × own
    EXPECT_TRUE(manager.Sounds()[2].source->Loop());
    EXPECT_FLOAT_EQ(manager.Sounds()[2].source->Pitch(), 0.0f);

    manager.Play("Hit");
    manager.Play("Hit");  // again on the same channel
    manager.Play("hit");  // names are exact
    manager.Stop("Hit");
    manager.Play("Loop");
    manager.StopAll();
    // The misspelt "hit" leaves no entry, and Stop reaches only the first "Hit". StopAll runs
    // through the channels in list order and also stops Hit2, which was never played.
    EXPECT_EQ(world.Audio().Calls(),
              (std::vector<std::string>{"play Hit1", "play Hit1", "stop Hit1", "play Click", "stop Hit1",
                                        "stop Hit2", "stop Click"}));

    // The configured pitch is 1, so both calls give 1 + 0.5 = 1.5; adding to the current pitch
    // would have reached 2.
    manager.AddPitch("Hit", 0.5f);
    manager.AddPitch("Hit", 0.5f);  // from the same base each time
    EXPECT_FLOAT_EQ(first.Pitch(), 1.5f);
    // Configured as 0, the pitch takes 2 as its base, and the next call gives 2 + 0.25 = 2.25.
    manager.SetPitch("Loop", 2.0f);  // no configured pitch: this becomes the base
    manager.AddPitch("Loop", 0.25f);
    EXPECT_FLOAT_EQ(manager.Sounds()[2].source->Pitch(), 2.25f);

    manager.volume = 0.3f;
    manager.ChangeVolume();  // the master alone, without the records' own factors
    // Including the sound's own factor would have given 0.15.
    EXPECT_FLOAT_EQ(first.Volume(), 0.3f);
    const auto found = manager.GetAudioForName("Hit");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->first, sounds[0].clip);
    // This is the sound's configured volume, not the 0.3 its channel now has.
    EXPECT_FLOAT_EQ(found->second, 0.5f);
    EXPECT_FALSE(manager.GetAudioForName("Nothing").has_value());
}

TEST(AudioManager, TheFirstManagerOutlivesLoadsAndALaterOneRemovesItself) {
    TestWorld world;
    for (const char* name : {"One", "Two"}) {
        world->Scenes().Register(name, [&world, name](World& w, StagedScene& staged, std::string&) {
            // Both scenes name their sound "Hit1" but give it different clips, so the last entry
            // in the call list reveals which manager played it.
            auto manager = MakeManager(w, {MakeSound(world, "Hit1", name[0] == 'O' ? "Hit1" : "Hit2")});
            manager->name = std::string("Audio") + name;
            staged.roots.push_back(std::move(manager));
            return true;
        });
    }
    ASSERT_TRUE(world.LoadScene("One"));
    AudioManager* first = AudioManager::instance(world.GetWorld()).Get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(world.LoadScene("Two"));
    // A frame is run so that the second manager's removal is complete before the objects are
    // looked up.
    world.Step(kFrame);
    EXPECT_EQ(AudioManager::instance(world.GetWorld()).Get(), first);
    EXPECT_NE(world->FindObject("AudioOne"), nullptr);
    EXPECT_EQ(world->FindObject("AudioTwo"), nullptr);
    first->Play("Hit1");
    EXPECT_EQ(world.Audio().Calls().back(), "play Hit1");
}

// A world with an audio manager and one fist that sounds clashes.
struct ClashingFistRig {
    // Without gravity the fist stays at the origin, where Bump expects it. The fist is activated
    // only after its sound component has been added.
    ClashingFistRig() {
        world->GetPhysics().SetGravity(Vec3::Zero());
        world->Attach(MakeManager(world.GetWorld(), {MakeSound(world, "Hands1", "Hands1")}));
        fist = &MakeSphere("RightHand", {0, 0, 0}, true);
        fist->AddComponent<FistSoundComponent>();
        fist->SetActive(true);
        world.Step(kFrame);
    }
    // The object is returned inactive, so the caller can add to it before calling SetActive.
    // Without the dynamic flag it has a collider but no physics body.
    SceneObject& MakeSphere(const char* name, Vec3 at, bool dynamic) {
        SceneObject& o = world->CreateObject(name, nullptr, false);
        o.GetNode().SetLocalPosition(at);
        if (dynamic) {
            auto& body = o.AddComponent<PhysicsBody>();
            body.useGravity = false;
        }
        o.AddComponent<SphereCollider>().radius = 0.3f;
        return o;
    }
    // Something named `name` placed on the fist, then taken away again.
    void Bump(const char* name) {
        // Two spheres of radius 0.3 with centres 0.2 apart overlap, since 0.2 is less than 0.6.
        // The step after the removal lets the contact end, so the next Bump counts as a new one.
        SceneObject& other = MakeSphere(name, {0.2f, 0, 0}, false);
        other.SetActive(true);
        world.Step(0.02f);
        world->Destroy(other);
        world.Step(0.02f);
    }
    // Counts over the whole call list, so results add up across a test and are not per bump.
    int Clashes() {
        int n = 0;
        for (const std::string& call : world.Audio().Calls())
            n += call == "play Hands1" ? 1 : 0;
        return n;
    }

    TestWorld world;
    SceneObject* fist = nullptr;
};

// The rig is a plain struct of its own so that another test can create two of them side by side.
class FistSoundTest : public ::testing::Test, public ClashingFistRig {};

TEST_F(FistSoundTest, AClashWithAHandSoundsOnceUntilThePauseHasPassed) {
    Bump("Wall");
    EXPECT_EQ(Clashes(), 0);
    // The wall made no sound, so the first clash here does not fall into a pause. The second
    // follows within a few hundredths of a second and stays silent.
    Bump("LeftHand");
    Bump("LeftHand");  // inside the pause
    EXPECT_EQ(Clashes(), 1);
    world.RunFor(0.25f);
    Bump("EnemyRightHand");
    EXPECT_EQ(Clashes(), 2);

    // Paused, the pause itself never ends.
    world->GetTime().SetTimeScale(0.0f);
    // A quarter of a second was enough above, yet a whole second at time scale 0 is not: the pause
    // is measured in game time.
    world.RunFor(1.0f);
    world->GetTime().SetTimeScale(1.0f);
    world.Step(0.02f);
    Bump("LeftHand");
    EXPECT_EQ(Clashes(), 2);
}

TEST(AudioManager, TwoWorldsSideBySideKeepTheirOwnManagerAndTheirOwnClashPause) {
    ClashingFistRig a;
    ClashingFistRig b;
    AudioManager* managerA = AudioManager::instance(a.world.GetWorld()).Get();
    AudioManager* managerB = AudioManager::instance(b.world.GetWorld()).Get();
    ASSERT_NE(managerA, nullptr);
    ASSERT_NE(managerB, nullptr);  // b's is the first of its world, so it stays
    EXPECT_NE(managerA, managerB);

    // Each rig steps only its own world. A pause kept in common would leave b's count at 0.
    a.Bump("LeftHand");
    b.Bump("LeftHand");  // inside a's pause, but b's fists have their own
    EXPECT_EQ(a.Clashes(), 1);
    EXPECT_EQ(b.Clashes(), 1);
}

}  // namespace
}  // namespace ff
