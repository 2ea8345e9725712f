#include <gtest/gtest.h>

#include <memory>

#include "platform/signal/Signal.hpp"

namespace ff {
namespace {

struct Listener : Object {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    Signal<int>* signal = nullptr;
    std::unique_ptr<Listener>* victim = nullptr;

    void OnValue(int v) { journal->push_back(name + std::to_string(v)); }
    void UnsubscribeSelf(int v) {
        journal->push_back(name + " leaves at " + std::to_string(v));
        signal->Unsubscribe(this, &Listener::UnsubscribeSelf);
    }
    void KillVictim(int) { victim->reset(); }
};

struct SignalTest : ::testing::Test {
    std::unique_ptr<Listener> Make(const std::string& name) {
        auto l = std::make_unique<Listener>();
        l->journal = &journal;
        l->name = name;
        l->signal = &signal;
        return l;
    }
    std::vector<std::string> journal;
    Signal<int> signal;
};

TEST_F(SignalTest, DuplicatesAreAllowedAndUnsubscribeRemovesOneOccurrence) {
    auto a = Make("a");
    signal.Subscribe(a.get(), &Listener::OnValue);
    signal.Subscribe(a.get(), &Listener::OnValue);
    signal.Raise(1);
    signal.Unsubscribe(a.get(), &Listener::OnValue);
    signal.Raise(2);
    signal.Unsubscribe(a.get(), &Listener::OnValue);
    signal.Unsubscribe(a.get(), &Listener::OnValue);  // nothing left: harmless
    signal.Raise(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a1", "a2"}));
    EXPECT_FALSE(signal.HasSubscribers());
}

TEST_F(SignalTest, ARaiseRunsASnapshotInSubscriptionOrder) {
    auto a = Make("a");
    auto b = Make("b");
    signal.Subscribe(a.get(), &Listener::UnsubscribeSelf);
    signal.Subscribe(b.get(), &Listener::OnValue);
    signal.Raise(1);
    signal.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a leaves at 1", "b1", "b2"}));
}

TEST_F(SignalTest, ASubscriberThatDiesDuringARaiseIsNotCalled) {
    auto killer = Make("killer");
    auto victim = Make("victim");
    killer->victim = &victim;
    signal.Subscribe(killer.get(), &Listener::KillVictim);
    signal.Subscribe(victim.get(), &Listener::OnValue);
    EXPECT_EQ(signal.SubscriberCount(), 2);
    signal.Raise(1);  // under ASan a call on the dead victim would be caught here
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(signal.SubscriberCount(), 1);
}

TEST_F(SignalTest, FreeFunctionsAndLongListsWork) {
    static int total = 0;
    total = 0;
    std::vector<std::unique_ptr<Listener>> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(Make("l"));
        signal.Subscribe(many.back().get(), &Listener::OnValue);
    }
    signal.Subscribe(+[](int v) { total += v; });
    signal.Raise(5);
    EXPECT_EQ(journal.size(), 20u);
    EXPECT_EQ(total, 5);
}

}  // namespace
}  // namespace ff
