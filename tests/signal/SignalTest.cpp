/*
 * Checks whom a raised Signal calls, in which order, and when a subscription ends. Subscribe
 * returns a Connection that owns the subscription, so resetting, overwriting or destroying it
 * unsubscribes, while a signal that is destroyed first leaves its connections empty. Listener
 * writes its calls into the fixture's Journal, and some of its callbacks change the subscriptions
 * of the very signal that is calling them. Leaver merely counts, so that a raise can be checked
 * for allocations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AllocationCounter.hpp"
#include "platform/signal/BoundEvent.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {
namespace {

using Journal = std::vector<std::string>;

struct Listener : Object {
    Journal* journal = nullptr;
    std::string name;
    Signal<int>* signal = nullptr;
    Connection connection;  // what a subscriber keeps
    Connection extra;
    Connection* other = nullptr;  // someone else's, for LeaveOther
    // Points at the test's own unique_ptr, so that KillVictim can free a listener in the middle of
    // a raise.
    std::unique_ptr<Listener>* victim = nullptr;

    void OnValue(int v) { journal->push_back(name + std::to_string(v)); }
    void Leave(int v) {
        journal->push_back(name + " leaves at " + std::to_string(v));
        connection.Reset();
    }
    void LeaveOther(int v) {
        OnValue(v);
        other->Reset();
    }
    void SubscribeAnother(int v) {
        OnValue(v);
        // Without this check each raise would replace the extra subscription with a new one.
        if (!extra.IsConnected()) extra = signal->Subscribe(this, &Listener::OnValue);
    }
    void KillVictim(int) { victim->reset(); }
    void Ping() { journal->push_back(name); }
};

// Leaves on its first call, counting without allocating.
struct Leaver : Object {
    int* calls = nullptr;
    Connection connection;
    void Leave(int) {
        ++*calls;
        connection.Reset();
    }
};

struct SignalTest : ::testing::Test {
    std::unique_ptr<Listener> Make(const std::string& name) {
        auto l = std::make_unique<Listener>();
        l->journal = &journal;
        l->name = name;
        l->signal = &signal;
        return l;
    }
    Journal journal;
    Signal<int> signal;
};

TEST_F(SignalTest, TheSameCallbackTwiceIsCalledTwiceAndEachConnectionRemovesItsOwn) {
    auto a = Make("a");
    Connection first = signal.Subscribe(a.get(), &Listener::OnValue);
    Connection second = signal.Subscribe(a.get(), &Listener::OnValue);
    signal.Raise(1);
    first.Reset();
    EXPECT_FALSE(first.IsConnected());
    EXPECT_TRUE(second.IsConnected());
    signal.Raise(2);
    first.Reset();  // already empty: harmless
    // Assigning an empty connection unsubscribes just as Reset does.
    second = Connection{};
    signal.Raise(3);
    // The raise of 1 reaches both subscriptions, 2 reaches only the second, and 3 reaches nobody.
    EXPECT_EQ(journal, (Journal{"a1", "a1", "a2"}));
    EXPECT_FALSE(signal.HasSubscribers());
}

TEST_F(SignalTest, ADestroyedConnectionUnsubscribesAndAMovedOneKeepsTheSubscription) {
    auto a = Make("a");
    auto b = Make("b");
    {
        const Connection scoped = signal.Subscribe(a.get(), &Listener::OnValue);
        signal.Raise(1);
    }
    Connection moved = signal.Subscribe(b.get(), &Listener::OnValue);
    std::vector<Connection> held;
    held.push_back(std::move(moved));
    for (int i = 0; i < 10; ++i)  // reallocations move the connection again
        held.push_back(signal.Subscribe(a.get(), &Listener::OnValue));
    EXPECT_FALSE(moved.IsConnected());
    // One subscription of b and ten of a; the scoped one ended with its block.
    EXPECT_EQ(signal.SubscriberCount(), 11);
    // Drops a's ten connections and keeps b's, which is why 2 is heard by b alone.
    held.erase(held.begin() + 1, held.end());
    signal.Raise(2);
    held.clear();
    signal.Raise(3);
    EXPECT_EQ(journal, (Journal{"a1", "b2"}));
}

TEST_F(SignalTest, AssigningANewSubscriptionReplacesTheOldOne) {
    auto a = Make("a");
    Connection c = signal.Subscribe(a.get(), &Listener::OnValue);
    // The right side is evaluated first, so the new subscription exists before the old one is
    // given up; one is left afterwards.
    c = signal.Subscribe(a.get(), &Listener::OnValue);  // as a component re-activated
    signal.Raise(1);
    EXPECT_EQ(journal, (Journal{"a1"}));
    EXPECT_EQ(signal.SubscriberCount(), 1);
}

TEST_F(SignalTest, ARaiseCallsTheSubscribersOfItsStartInOrderAndNoneRemovedBeforeItsTurn) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    auto d = Make("d");
    a->connection = signal.Subscribe(a.get(), &Listener::Leave);
    b->connection = signal.Subscribe(b.get(), &Listener::LeaveOther);
    c->connection = signal.Subscribe(c.get(), &Listener::OnValue);
    d->connection = signal.Subscribe(d.get(), &Listener::SubscribeAnother);
    b->other = &c->connection;
    signal.Raise(1);  // a leaves, b removes c before its turn, d adds itself again
    // Reaches b, d and the subscription d added. SubscribeAnother writes one d2 and adds nothing
    // more, as its extra connection is still held, and OnValue writes the other. By now b resets a
    // connection that is already empty.
    signal.Raise(2);
    EXPECT_EQ(journal, (Journal{"a leaves at 1", "b1", "d1", "b2", "d2", "d2"}));
}

TEST_F(SignalTest, ASubscriberThatDiesDuringARaiseIsNotCalled) {
    auto killer = Make("killer");
    auto victim = Make("victim");
    killer->victim = &victim;
    // The killer subscribes first, so the victim is freed before its turn. The count then drops to
    // 1 even though the test still holds the victim's connection.
    const Connection k = signal.Subscribe(killer.get(), &Listener::KillVictim);
    const Connection v = signal.Subscribe(victim.get(), &Listener::OnValue);
    EXPECT_EQ(signal.SubscriberCount(), 2);
    signal.Raise(1);  // under ASan a call on the dead victim would be caught here
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(signal.SubscriberCount(), 1);
}

TEST_F(SignalTest, ASignalThatGoesFirstLeavesItsConnectionsEmpty) {
    auto a = Make("a");
    auto shortLived = std::make_unique<Signal<int>>();
    Connection c = shortLived->Subscribe(a.get(), &Listener::OnValue);
    Connection moved;
    {
        BoundEvent event;
        // The event is destroyed at the end of this block, while its connection lives on outside.
        moved = event.AddListener(a.get(), &Listener::Ping);
    }
    shortLived.reset();
    EXPECT_FALSE(c.IsConnected());
    EXPECT_FALSE(moved.IsConnected());
    c.Reset();  // under ASan, a reach into the freed signal would be caught here
}

TEST_F(SignalTest, ClearingEmptiesEveryConnectionAndACopyStartsWithoutSubscribers) {
    auto a = Make("a");
    Connection c = signal.Subscribe(a.get(), &Listener::OnValue);
    // Copied while a listener is subscribed, so an empty copy shows that subscribers stay with the
    // original.
    const Signal<int> copy = signal;
    EXPECT_FALSE(copy.HasSubscribers());
    signal.Clear();
    EXPECT_FALSE(c.IsConnected());
    signal.Raise(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SignalTest, FreeFunctionsAndLongListsRaiseWithoutAllocating) {
    // Static because a lambda that becomes a function pointer cannot capture a local. The
    // assignment below resets it when the test is repeated in one process.
    static int total = 0;
    total = 0;
    int calls = 0;
    std::vector<std::unique_ptr<Leaver>> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(std::make_unique<Leaver>());
        many.back()->calls = &calls;
        many.back()->connection = signal.Subscribe(many.back().get(), &Leaver::Leave);
    }
    // The unary plus turns the lambda into a plain function pointer.
    const Connection function = signal.Subscribe(+[](int v) { total += v; });
    {
        test::AllocationCounter allocations;
        signal.Raise(5);  // every listener leaves on the way: removals are swept after
        EXPECT_EQ(allocations.Count(), 0u);
    }
    // All forty leavers were called although each removed itself during the raise, and the
    // function subscribed after them still got its 5.
    EXPECT_EQ(calls, 40);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(signal.SubscriberCount(), 1);
}

}  // namespace
}  // namespace ff
