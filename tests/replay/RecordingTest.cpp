// Recording a played fight and playing it back on a fresh world: the same
// frames, input and state hashes; damaged and cut-off files read as far as
// they can be trusted.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "combat/HealthComponent.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/random/Random.hpp"
#include "platform/replay/FramePlayer.hpp"
#include "platform/replay/FrameRecorder.hpp"
#include "platform/replay/RecordingReader.hpp"
#include "platform/replay/RecordingWriter.hpp"
#include "platform/replay/StateHash.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

// Makes a name, not a file. The process id keeps test processes running side by side apart, and
// the counter keeps apart two calls with the same name in one process.
std::string TempPath(const std::string& name) {
    static int counter = 0;
    return (std::filesystem::path(::testing::TempDir()) /
            ("ff-rec-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name))
        .string();
}

// Opened as binary so that no byte is translated; a file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frame times as a window delivers them: never quite the same twice.
float FrameSeconds(int frame) {
    static const float kTimes[] = {1.0f / 60.0f, 0.0171f, 0.0158f, 1.0f / 60.0f, 0.0333f, 0.0162f};
    return kTimes[frame % std::size(kTimes)];
}

// Presses, holds and releases on the punch area, now and then a key.
void PlayInput(TestWorld& world, int frame) {
    const float x = 400.0f + static_cast<float>(frame % 7) * 40.0f;
    // A round of 50 frames: pointer down at 3, moved at 20 and 28, up at 38, then E held from 44
    // to 46. x depends on frame % 7, so frame 3 presses at 400 + 3 * 40 = 520.
    switch (frame % 50) {
        case 3:
            world.PointerDown(x, 500.0f);
            break;
        case 20:
        case 28:
            world.PointerMove(x + 60.0f, 520.0f);
            break;
        case 38:
            world.PointerUp(x + 60.0f, 520.0f);
            break;
        case 44:
            world.KeyDown(Key::E);
            break;
        case 46:
            world.KeyUp(Key::E);
            break;
        default:
            break;
    }
}

// What outlives RecordFight: the world, the recorder and the file are gone when it returns, so
// bytes and log lines are copied out.
struct Recorded {
    std::vector<uint8_t> bytes;
    int64_t frames = 0;
    int checkpoints = 0;
    std::vector<std::string> log;
};

// Plays the fight scene for `frames` frames while recording it. `during`
// runs before each frame (after the input), for tests that add their own.
Recorded RecordFight(int frames, uint64_t sizeLimit = 0,
                     const std::function<void(TestWorld&, FrameRecorder&, int)>& during = {}) {
    Recorded out;
    const std::string path = TempPath("fight.ffrec");
    TestWorld world(TestWorld::Options{.seed = 7});
    // Set before the header is built, because RecordingHeaderOf takes the store's values along and
    // a replay starts from them.
    world.Store().SetInt("Money", 120);
    RecordingHeader header = RecordingHeaderOf(world.GetWorld());
    header.gameVersion = "test";
    header.mode = "test";
    header.scene = "Fight";
    std::string error;
    auto writer = RecordingWriter::Create(path, header, error);
    EXPECT_TRUE(writer) << error;
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed writer is
    // reported by EXPECT and ends the recording here.
    if (!writer) return out;
    // Takes over the writer. With the default sizeLimit of 0 the recordings here run to their end.
    FrameRecorder recorder(world.GetWorld(), std::move(writer), sizeLimit);
    EXPECT_TRUE(world.LoadScene("Fight"));
    for (int i = 0; i < frames; ++i) {
        // Input goes in before the step, so what is queued at index i is recorded in frame i + 1.
        PlayInput(world, i);
        if (during) during(world, recorder, i);
        world.Step(FrameSeconds(i));
    }
    // Must come before the bytes are read: a recording without its closing record reads as cut
    // short.
    recorder.Finish();
    out.frames = recorder.Frames();
    out.checkpoints = recorder.Checkpoints();
    for (const LogLine& line : world.Log().Lines())
        out.log.push_back(line.text);
    out.bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return out;
}

struct Replayed {
    FramePlayer::Result result = FramePlayer::Result::Played;
    int64_t framesPlayed = 0;
    int matched = 0;
    int64_t differsAt = 0;
};

// `meddle` runs before each replayed frame, to make a replay stray.
Replayed Replay(const RecordingReader& reader, const std::function<void(TestWorld&, int64_t)>& meddle = {}) {
    TestWorld world(TestWorld::Options{.seed = 99});  // the header's seed must win
    // The header's seed and store are put in before the scene loads, as in RecordFight, where both
    // were set before loading.
    PrepareWorldForReplay(world.GetWorld(), reader.Header());
    EXPECT_TRUE(world.LoadScene(reader.Header().scene));
    FramePlayer player(world.GetWorld(), reader);
    Replayed out;
    // Goes on while frames play; Done, Differs and Failed end it. NextFrameNumber counts from 1,
    // so meddle sees 1 before the first step.
    do {
        if (meddle) meddle(world, player.NextFrameNumber());
        out.result = player.Step();
    } while (out.result == FramePlayer::Result::Played);
    out.framesPlayed = player.FramesPlayed();
    out.matched = player.CheckpointsMatched();
    out.differsAt = player.DiffersAt();
    return out;
}

TEST(Recording, AReplayedFightMatchesEveryCheckpointWithTheRecordedFramesAndInput) {
    const Recorded recorded = RecordFight(330);  // about six seconds
    const RecordingReader reader = RecordingReader::FromBytes(recorded.bytes, "r.ffrec");
    ASSERT_EQ(reader.GetStatus(), RecordingReader::Status::Whole) << reader.Problem();
    EXPECT_EQ(reader.FrameCount(), 330);
    EXPECT_EQ(reader.CheckpointCount(), recorded.checkpoints);
    double seconds = 0.0;  // summed as the frame loop sums them
    for (int i = 0; i < 330; ++i)
        seconds += FrameSeconds(i);
    // The six frame times add up to about 0.1157 seconds, so 330 frames last about 6.37 seconds
    // and the cast gives 6 checkpoints.
    EXPECT_EQ(reader.CheckpointCount(), static_cast<int>(seconds));  // one a second of the frames' time
    ASSERT_TRUE(reader.End());
    EXPECT_EQ(reader.Header().seed, 7u);
    EXPECT_EQ(reader.Header().scene, "Fight");
    ASSERT_EQ(reader.Header().store.size(), 1u);
    EXPECT_EQ(reader.Header().store[0], std::make_pair(std::string("Money"), 120));

    // Input queued before frame N's tick is frame N + 1's, with its seconds bit for bit.
    RecordedFrame frame;
    // Frames count from 1 here and from 0 in RecordFight: frame 4 is index 3, the press at 520;
    // frame 45 is index 44, where E goes down; frame 6 is index 5, where PlayInput does nothing.
    reader.ReadFrame(4, frame);
    EXPECT_EQ(frame.seconds, FrameSeconds(3));
    ASSERT_EQ(frame.events.size(), 1u);
    EXPECT_EQ(frame.events[0].kind, RecordedEvent::Kind::Pointer);
    EXPECT_EQ(frame.events[0].pointer.kind, PointerEvent::Kind::Down);
    EXPECT_EQ(frame.events[0].pointer.x, 400.0f + 3 * 40.0f);
    reader.ReadFrame(45, frame);
    ASSERT_EQ(frame.events.size(), 1u);
    EXPECT_EQ(frame.events[0].kind, RecordedEvent::Kind::Key);
    EXPECT_EQ(frame.events[0].key.key, Key::E);
    EXPECT_TRUE(frame.events[0].key.down);
    reader.ReadFrame(6, frame);
    EXPECT_TRUE(frame.events.empty());

    const Replayed replayed = Replay(reader);
    EXPECT_EQ(replayed.result, FramePlayer::Result::Done);
    EXPECT_EQ(replayed.framesPlayed, 330);
    EXPECT_EQ(replayed.matched, reader.CheckpointCount() + 1);  // and the end
}

TEST(Recording, AReplayThatStraysIsCaughtAtTheFirstCheckpointAfterIt) {
    const RecordingReader reader = RecordingReader::FromBytes(RecordFight(200).bytes, "r.ffrec");
    ASSERT_EQ(reader.GetStatus(), RecordingReader::Status::Whole) << reader.Problem();
    int64_t firstCheckAfter = 0;
    // The health is changed before frame 91, so the search for the checkpoint that must notice it
    // starts there. The frame times pass one second at frame 53 and two at frame 104, so just one
    // checkpoint lies before the change and matches.
    for (int64_t n = 91; n <= reader.FrameCount() && firstCheckAfter == 0; ++n) {
        RecordedFrame frame;
        reader.ReadFrame(n, frame);
        if (frame.hasCheckpoint) firstCheckAfter = n;
    }
    ASSERT_GT(firstCheckAfter, 0);
    // One point of health off in frame 91: nothing a player would see at once.
    const Replayed replayed = Replay(reader, [](TestWorld& world, int64_t next) {
        if (next == 91) world->FindObject("Enemy")->GetComponent<HealthComponent>()->TakeHit(1);
    });
    EXPECT_EQ(replayed.result, FramePlayer::Result::Differs);
    EXPECT_EQ(replayed.differsAt, firstCheckAfter);
    EXPECT_EQ(replayed.matched, 1);
}

TEST(Recording, TheStateHashSeesPoseHealthStoreRandomAndActivity) {
    // One world at a time: the audio manager's instance is shared by the process.
    auto hashAfter = [](const std::function<void(World&)>& change) {
        TestWorld world;
        EXPECT_TRUE(world.LoadScene("Fight"));
        world.Steps(30);
        // An empty function means no change, which is how the base hash is taken.
        if (change) change(world.GetWorld());
        const uint64_t hash = HashWorldState(world.GetWorld());
        // Taken twice on an untouched world, so a hash that drew a random number or altered the
        // state it reads would give itself away.
        EXPECT_EQ(hash, HashWorldState(world.GetWorld())) << "taking the hash changes nothing";
        return hash;
    };
    const uint64_t base = hashAfter({});
    EXPECT_EQ(base, hashAfter({})) << "two worlds given the same are the same";

    // One change per entry, each tried on a fresh world, so a kind of state that the hash misses
    // is named by its own failure.
    const struct {
        const char* what;
        std::function<void(World&)> change;
    } changes[] = {
        {"a position by a hair",
         [](World& w) {
             Node& n = w.FindObject("Enemy")->GetNode();
             Vec3 p = n.LocalPosition();
             // Moves x to the next float toward 100, the smallest change a float can hold, so the
             // hash may not round positions.
             p.x = std::nextafter(p.x, 100.0f);
             n.SetLocalPosition(p);
         }},
        {"a rotation", [](World& w) { w.FindObject("Player")->GetNode().Rotate(Vec3::Up(), 0.01f); }},
        {"health", [](World& w) { w.FindObject("Player")->GetComponent<HealthComponent>()->TakeHit(1); }},
        {"a stored value", [](World& w) { w.GetStore().SetInt("Money", 1); }},
        {"a random draw", [](World& w) { w.GetRandom().Range(0, 10); }},
        {"an object switched off", [](World& w) { w.FindObject("Enemy")->SetActive(false); }},
        {"a component disabled",
         [](World& w) { w.FindObject("Player")->GetComponent<HealthComponent>()->SetEnabled(false); }},
        {"the time scale", [](World& w) { w.GetTime().SetTimeScale(0.5f); }},
    };
    for (const auto& c : changes)
        EXPECT_NE(hashAfter(c.change), base) << c.what;
}

// Queues a key inside its frames, as a game component might.
class KeyQueuer : public Component {
  protected:
    // Queues from inside a frame: Q goes down at frame counts divisible by 20 and up ten frames
    // later. In a replay the component does the same again, so a recorded copy would arrive twice.
    void EveryFrame() override {
        if (GetTime().FrameCount() % 20 == 0) GetWorld().GetKeyboard().QueueDown(Key::Q);
        if (GetTime().FrameCount() % 20 == 10) GetWorld().GetKeyboard().QueueUp(Key::Q);
    }
};

TEST(Recording, InputTheGameQueuesItselfIsLeftToTheReplayedGame) {
    const Recorded recorded = RecordFight(150, 0, [](TestWorld& world, FrameRecorder&, int frame) {
        // Added after the scene has loaded and before the first step; the replay below does it at
        // frame number 1, the same moment.
        if (frame == 0) world->CreateObject("Queuer").AddComponent<KeyQueuer>();
    });
    const RecordingReader reader = RecordingReader::FromBytes(recorded.bytes, "r.ffrec");
    ASSERT_EQ(reader.GetStatus(), RecordingReader::Status::Whole) << reader.Problem();
    RecordedFrame frame;
    for (int64_t n = 1; n <= reader.FrameCount(); ++n) {
        reader.ReadFrame(n, frame);
        // PlayInput's own events may well be here, E included; only Q must be missing.
        for (const RecordedEvent& e : frame.events)
            EXPECT_FALSE(e.kind == RecordedEvent::Kind::Key && e.key.key == Key::Q) << "frame " << n;
    }
    // The queuer itself is the application's doing: the replay adds it the same way.
    const Replayed replayed = Replay(reader, [](TestWorld& world, int64_t next) {
        if (next == 1) world->CreateObject("Queuer").AddComponent<KeyQueuer>();
    });
    EXPECT_EQ(replayed.result, FramePlayer::Result::Done);
    EXPECT_EQ(replayed.matched, reader.CheckpointCount() + 1);
}

TEST(Recording, ActionsAndFocusChangesTravelInTheirFrame) {
    const Recorded recorded = RecordFight(90, 0, [](TestWorld&, FrameRecorder& recorder, int frame) {
        // Index 9 is frame 10, where PlayInput queues nothing, so the two events read back below
        // are these, in the order they were added.
        if (frame == 9) recorder.AddFocus(false);
        if (frame == 9) recorder.AddAction("{\"do\": \"call\"}");
        if (frame == 10) recorder.AddFocus(true);
    });
    const RecordingReader reader = RecordingReader::FromBytes(recorded.bytes, "r.ffrec");
    RecordedFrame frame;
    reader.ReadFrame(10, frame);
    ASSERT_EQ(frame.events.size(), 2u);
    EXPECT_EQ(frame.events[0].kind, RecordedEvent::Kind::Focus);
    EXPECT_FALSE(frame.events[0].focused);
    EXPECT_EQ(frame.events[1].action, "{\"do\": \"call\"}");
    reader.ReadFrame(11, frame);
    ASSERT_EQ(frame.events.size(), 1u);
    EXPECT_TRUE(frame.events[0].focused);

    // A replay must be able to run the actions, or it stops where the first one is.
    TestWorld world;
    PrepareWorldForReplay(world.GetWorld(), reader.Header());
    ASSERT_TRUE(world.LoadScene("Fight"));
    std::vector<std::string> ran;
    FramePlayer player(world.GetWorld(), reader, [&](const std::string& action, std::string&) {
        ran.push_back(action);
        return true;
    });
    while (player.Step() == FramePlayer::Result::Played) {
    }
    EXPECT_EQ(ran, std::vector<std::string>{"{\"do\": \"call\"}"});
    // Runs in the same, already played world. The first checkpoint is not due until a second has
    // passed, long after frame 10, so the changed state cannot end this replay before the lack of
    // a handler does.
    FramePlayer without(world.GetWorld(), reader);
    FramePlayer::Result result = FramePlayer::Result::Played;
    while (result == FramePlayer::Result::Played)
        result = without.Step();
    EXPECT_EQ(result, FramePlayer::Result::Failed);
    EXPECT_EQ(without.FramesPlayed(), 9);
    EXPECT_NE(without.Error().find("frame 10"), std::string::npos) << without.Error();
}

TEST(Recording, AtItsSizeLimitTheRecordingStopsWithOneLogLineAndStaysPlayable) {
    // 400 frames need more than 2000 bytes, so the recording stops early; the limit bounds the
    // whole file, header included.
    const Recorded recorded = RecordFight(400, 2000);
    int stops = 0;
    for (const std::string& line : recorded.log)
        stops += line.find("Session recording stopped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(stops, 1);
    EXPECT_LE(recorded.bytes.size(), 2000u);
    const RecordingReader reader = RecordingReader::FromBytes(recorded.bytes, "r.ffrec");
    // Stopped at its limit, the file lacks the closing record and reads like one that was cut.
    EXPECT_EQ(reader.GetStatus(), RecordingReader::Status::CutShort) << reader.Problem();
    EXPECT_GT(reader.FrameCount(), 60);
    EXPECT_LT(reader.FrameCount(), 400);
    const Replayed replayed = Replay(reader);
    EXPECT_EQ(replayed.result, FramePlayer::Result::Done);
    // Without a closing record there is no end hash to match, hence no + 1 here.
    EXPECT_EQ(replayed.matched, reader.CheckpointCount());
}

class RecordingFile : public ::testing::Test {
  protected:
    // One fight is recorded for the whole suite, since two of the tests go through it byte by
    // byte; changes are made to copies.
    static void SetUpTestSuite() { bytes_ = RecordFight(140).bytes; }
    static RecordingReader Prefix(size_t size) {
        return RecordingReader::FromBytes(
            {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size)}, "r.ffrec");
    }
    static std::vector<uint8_t> bytes_;
};
std::vector<uint8_t> RecordingFile::bytes_;

TEST_F(RecordingFile, CutAtAnyByteItReadsAsCutShortUpToItsLastWholeFrame) {
    ASSERT_GT(bytes_.size(), 200u);
    const RecordingReader whole = Prefix(bytes_.size());
    ASSERT_EQ(whole.GetStatus(), RecordingReader::Status::Whole);
    int64_t previousFrames = 0;
    bool headerRead = false;
    // Ends one byte short of the whole file, so not one of these prefixes is complete.
    for (size_t size = 0; size < bytes_.size(); ++size) {
        const RecordingReader cut = Prefix(size);
        if (cut.GetStatus() == RecordingReader::Status::Unreadable) {
            // Unreadable is allowed only while the cut lies in the header; once a prefix is long
            // enough to be read, longer ones must be readable too.
            ASSERT_FALSE(headerRead) << "unreadable after the header, at " << size;
            continue;
        }
        headerRead = true;
        ASSERT_EQ(cut.GetStatus(), RecordingReader::Status::CutShort) << size;
        ASSERT_GE(cut.FrameCount(), previousFrames) << size;
        ASSERT_NE(cut.Problem().find("cut short at frame " + std::to_string(cut.FrameCount() + 1)),
                  std::string::npos)
            << cut.Problem();
        previousFrames = cut.FrameCount();
    }
    EXPECT_EQ(previousFrames, whole.FrameCount()) << "only the closing record was cut";
    // Whatever is left plays, and its checkpoints still hold.
    for (size_t size : {bytes_.size() / 3, bytes_.size() / 2, bytes_.size() - 1}) {
        const RecordingReader cut = Prefix(size);
        const Replayed replayed = Replay(cut);
        EXPECT_EQ(replayed.result, FramePlayer::Result::Done) << size;
        EXPECT_EQ(replayed.framesPlayed, cut.FrameCount());
        EXPECT_EQ(replayed.matched, cut.CheckpointCount());
    }
}

TEST_F(RecordingFile, AChangedByteAnywhereIsFoundAndEverythingBeforeItPlays) {
    for (size_t at = 0; at < bytes_.size(); ++at) {
        std::vector<uint8_t> changed = bytes_;
        // XOR with a value other than zero changes the byte whatever it held.
        changed[at] ^= 0x5A;
        const RecordingReader reader = RecordingReader::FromBytes(std::move(changed), "r.ffrec");
        // The bytes before the change serve as the measure: the damaged file must give as many
        // whole frames as the file cut at that byte.
        const RecordingReader before = Prefix(at);
        if (before.GetStatus() == RecordingReader::Status::Unreadable) {
            ASSERT_EQ(reader.GetStatus(), RecordingReader::Status::Unreadable) << at;
            continue;
        }
        ASSERT_EQ(reader.GetStatus(), RecordingReader::Status::Damaged) << at << ": " << reader.Problem();
        // Frames after the changed byte are not counted, even where their own bytes are intact.
        ASSERT_EQ(reader.FrameCount(), before.FrameCount()) << at;
        ASSERT_NE(
            reader.Problem().find("r.ffrec: damaged at frame " + std::to_string(before.FrameCount() + 1)),
            std::string::npos)
            << reader.Problem();
    }
}

TEST_F(RecordingFile, ForeignFilesAndOtherVersionsSayWhatTheyAre) {
    std::vector<uint8_t> otherVersion = bytes_;
    // Byte 6 holds the format version, as the expected message below shows.
    otherVersion[6] = 2;
    const struct {
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {{}, "r.ffrec: not a recording"},
        {{'{', '"', 'a', '"', '}'}, "r.ffrec: not a recording"},
        {otherVersion, "r.ffrec: recorded in format version 2, this game reads version 1"},
        {{bytes_.begin(), bytes_.begin() + 12}, "r.ffrec: cut short inside its header"},
    };
    for (const auto& c : cases) {
        const RecordingReader reader = RecordingReader::FromBytes(c.bytes, "r.ffrec");
        EXPECT_EQ(reader.GetStatus(), RecordingReader::Status::Unreadable) << c.says;
        EXPECT_EQ(reader.FrameCount(), 0);
        // rfind with position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(reader.Problem().rfind(c.says, 0), 0u) << reader.Problem();
    }
    // TempPath only names a file, so nothing is there to load; the failure comes back as a status
    // and a text.
    const RecordingReader missing = RecordingReader::Load(TempPath("none.ffrec"));
    EXPECT_EQ(missing.GetStatus(), RecordingReader::Status::Unreadable);
    EXPECT_NE(missing.Problem().find("cannot read the file"), std::string::npos);
}

}  // namespace
}  // namespace ff
