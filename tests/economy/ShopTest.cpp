/*
 * Loads a small scene written as JSON text, buys upgrades by calling the shop directly, and checks
 * what a purchase touches: the stored money and level, the labels and buttons, the error log and
 * the raised event. Load puts the money into the store, loads the scene, subscribes a Listener and
 * steps one frame; a test then calls Upgrade with 0 for health, 1 for speed or 2 for force and
 * reads the results through the small helpers. A test that needs stored levels has to write them
 * before it calls Load. The last test needs no shop and drives a MoneyView alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgressKeys.hpp"
#include "economy/MoneyView.hpp"
#include "economy/Shop.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

using test::kFrame;

// Health sells two steps, speed one, force none. Each price label sits under
// its buy button; the money label is apart.
const char* const kShopScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Shop", "id": "shop", "components": [
      {"type": "Shop", "healthPrice": [50, 100], "speedPrice": [30], "forcePrice": [], "shopView": "#shop"},
      {"type": "ShopView", "levelsTextFields": ["#healthLevel", "#speedLevel", "#forceLevel"],
       "pricesTextFields": ["#healthPrice", "#speedPrice", "#forcePrice"]}],
     "children": [
       {"name": "HealthLevel", "id": "healthLevel", "components": [{"type": "TextLabel"}]},
       {"name": "SpeedLevel", "id": "speedLevel", "components": [{"type": "TextLabel"}]},
       {"name": "ForceLevel", "id": "forceLevel", "components": [{"type": "TextLabel"}]},
       {"name": "BuyHealth", "components": [{"type": "UiRect"}, {"type": "ButtonWidget"}], "children": [
         {"name": "HealthPrice", "id": "healthPrice", "components": [{"type": "TextLabel"}]}]},
       {"name": "BuySpeed", "components": [{"type": "UiRect"}, {"type": "ButtonWidget"}], "children": [
         {"name": "SpeedPrice", "id": "speedPrice", "components": [{"type": "TextLabel"}]}]},
       {"name": "BuyForce", "components": [{"type": "UiRect"}, {"type": "ButtonWidget"}], "children": [
         {"name": "ForcePrice", "id": "forcePrice", "components": [{"type": "TextLabel"}]}]}]},
    {"name": "Money", "components": [{"type": "TextLabel"}, {"type": "MoneyView"}]}]}
]})";

// What each UpgradeHandler raise saw in the store at that moment.
struct Heard {
    UpradableValue value;
    ShopEvent outcome;
    int32_t money;
    // The stored level counts bought steps from 0, so it is one below the number on the level
    // label.
    int32_t level;
};

// Copies the store's state at the moment of each raise. Reading the store after the test's
// purchases would show just the final amounts and could not prove that a raise came after the
// writes.
class Listener : public Component {
  public:
    std::vector<Heard> heard;
    void Listen() { connection = Shop::UpgradeHandler.Subscribe(GetWorld(), this, &Listener::On); }

  private:
    Connection connection;
    void On(UpradableValue value, ShopEvent outcome) {
        const ProgressStore& store = GetWorld().GetStore();
        // NameOf gives the store key of the raised value, so one handler serves health, speed and
        // force alike.
        heard.push_back({value, outcome, store.GetInt(ProgressKeys::Money), store.GetInt(NameOf(value))});
    }
};

// GoogleTest builds a new fixture for each test, so money and levels stored by one test do not
// reach the next. The shop and listener pointers are null until Load has run.
class ShopTest : public ::testing::Test {
  protected:
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Load(int32_t money) {
        world.Store().SetInt(ProgressKeys::Money, money);
        test::RegisterSceneText(world, "Shop", kShopScene);
        ASSERT_TRUE(world.LoadScene("Shop")) << test::LastError(world);
        shop = world->FindFirst<Shop>();
        listener = &world->CreateObject("Listener").AddComponent<Listener>();
        listener->Listen();
        world.Step(kFrame);
        // Cleared last, so that Errors holds what the test's own calls logged and nothing from
        // loading.
        world.Log().Clear();
    }
    std::string Label(const char* name) { return world->FindObject(name)->GetComponent<TextLabel>()->text; }
    bool Buyable(const char* button) {
        return world->FindObject(button)->GetComponent<ButtonWidget>()->interactive;
    }
    // Error lines in the order they were logged. The shop reports successful purchases at this
    // level too, so a line here does not by itself mean a refusal.
    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const LogLine& l : world.Log().Lines())
            if (l.level == LogLevel::Error) lines.push_back(l.text);
        return lines;
    }
    int32_t Stored(std::string_view key) { return world.Store().GetInt(key); }

    TestWorld world;
    Shop* shop = nullptr;
    Listener* listener = nullptr;
};

// The level label shows the stored level plus one, and the price is the list entry at the stored
// level. Force has an empty list, so level 0 is already past its end and reads Max.
TEST_F(ShopTest, NothingBoughtShowsLevelOneAndFirstPricesAndAnEmptyListIsMaxFromTheStart) {
    Load(150);
    EXPECT_EQ(Label("HealthLevel"), "LVL 1");
    EXPECT_EQ(Label("HealthPrice"), "$ 50");
    EXPECT_EQ(Label("SpeedLevel"), "LVL 1");
    EXPECT_EQ(Label("SpeedPrice"), "$ 30");
    EXPECT_EQ(Label("ForceLevel"), "LVL 1");
    EXPECT_EQ(Label("ForcePrice"), "Max");
    EXPECT_TRUE(Buyable("BuyHealth"));
    EXPECT_FALSE(Buyable("BuyForce"));
    EXPECT_EQ(Label("Money"), "$ 150");
    // The view and the shop hold the same map.
    ASSERT_NE(shop->Prices(), nullptr);
    EXPECT_EQ(shop->Prices()->at(UpradableValue::HealthLevel), (std::vector<int32_t>{50, 100}));

    // The 150 in the store rules out a lack of money, so the refusal comes from the empty price
    // list.
    shop->Upgrade(2);
    EXPECT_EQ(Errors(), std::vector<std::string>{"ForceLevel cant be upgraded - Max Level "});
    EXPECT_EQ(Stored(ProgressKeys::ForceLevel), 0);
    EXPECT_EQ(Stored(ProgressKeys::Money), 150);
}

// The 150 covers both health steps exactly: 50 leaves 100, then 100 leaves 0. The second purchase
// also shows that a price equal to the money is accepted.
TEST_F(ShopTest, BuyingEveryStepEndsAtMaxWithTheButtonOffAndEachPurchaseRaisesOnceAfterBothWrites) {
    Load(150);
    shop->Upgrade(0);
    EXPECT_EQ(Stored(ProgressKeys::HealthLevel), 1);
    EXPECT_EQ(Stored(ProgressKeys::Money), 100);
    EXPECT_EQ(Label("HealthLevel"), "LVL 2");
    EXPECT_EQ(Label("HealthPrice"), "$ 100");
    EXPECT_EQ(Label("Money"), "$ 100");

    shop->Upgrade(0);  // exactly the money left
    EXPECT_EQ(Stored(ProgressKeys::Money), 0);
    EXPECT_EQ(Stored(ProgressKeys::HealthLevel), 2);
    EXPECT_EQ(Label("HealthLevel"), "LVL 3");
    EXPECT_EQ(Label("HealthPrice"), "Max");
    EXPECT_FALSE(Buyable("BuyHealth"));
    // Speed costs 30 and the money is 0, yet its button stays on: reaching the last level switches
    // a button off, being short of money does not.
    EXPECT_TRUE(Buyable("BuySpeed"));
    // The log names the stored level after the purchase, so the line with 2 belongs to the label
    // LVL 3.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"HealthLevel was upgraded to 1 lvl",
                                                  "HealthLevel was upgraded to 2 lvl"}));
    ASSERT_EQ(listener->heard.size(), 2u);
    for (const Heard& h : listener->heard)
        EXPECT_EQ(h.outcome, ShopEvent::Success);
    EXPECT_EQ(listener->heard[0].money, 100);  // both writes came before the raise
    EXPECT_EQ(listener->heard[0].level, 1);
    EXPECT_EQ(listener->heard[1].money, 0);
    EXPECT_EQ(listener->heard[1].level, 2);

    // With 1000 in the store the refusal can only come from the level limit.
    world.Store().SetInt(ProgressKeys::Money, 1000);
    shop->Upgrade(0);
    EXPECT_EQ(listener->heard.back().outcome, ShopEvent::MaxLevel);
    EXPECT_EQ(Stored(ProgressKeys::HealthLevel), 2);
    EXPECT_EQ(Stored(ProgressKeys::Money), 1000);
    EXPECT_EQ(Label("Money"), "$ 1000");  // rewritten by the refusal too
}

// 29 is one short of the first speed price of 30, the closest amount that must be refused.
TEST_F(ShopTest, TooLittleMoneyIsRefusedWithAnEventThatRewritesTheMoneyLabel) {
    Load(29);
    // The refusal leaves the amount at 29, so without a wrong text in the label the check below
    // would pass even if nothing rewrote it.
    world->FindObject("Money")->GetComponent<TextLabel>()->text = "stale";
    shop->Upgrade(1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"SpeedLevel cant be upgraded - NO MONEY "});
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].value, UpradableValue::SpeedLevel);
    EXPECT_EQ(listener->heard[0].outcome, ShopEvent::NoMoney);
    EXPECT_EQ(Stored(ProgressKeys::Money), 29);
    EXPECT_EQ(Stored(ProgressKeys::SpeedLevel), 0);
    EXPECT_EQ(Label("Money"), "$ 29");
    EXPECT_EQ(Label("SpeedPrice"), "$ 30");
}

// The shop opens with 0 stored. Had it kept that amount, it would refuse the purchase; reading the
// store at purchase time gives 5030 - 30 = 5000.
TEST_F(ShopTest, MoneyStoredAfterTheShopOpenedIsSpentAndNotOverwritten) {
    Load(0);
    world.Store().SetInt(ProgressKeys::Money, 5030);  // a result collected, the cheat key
    shop->Upgrade(1);
    EXPECT_EQ(Stored(ProgressKeys::SpeedLevel), 1);
    EXPECT_EQ(Stored(ProgressKeys::Money), 5000);
    EXPECT_EQ(shop->Money(), 5000);
}

// 3 is the first number past the three values and -1 lies just below them.
TEST_F(ShopTest, ANumberThatIsNoValueLogsOneLineAndChangesNothing) {
    Load(500);
    for (int32_t number : {3, -1}) {
        SCOPED_TRACE(number);
        // Cleared in each pass, or the second number would find the first one's line as well and
        // count two.
        world.Log().Clear();
        shop->Upgrade(number);
        EXPECT_EQ(Errors().size(), 1u);
    }
    // Unlike a refusal for money or for the last level, a number without a value raises no event.
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(Stored(ProgressKeys::Money), 500);
    for (std::string_view key :
         {ProgressKeys::HealthLevel, ProgressKeys::SpeedLevel, ProgressKeys::ForceLevel})
        EXPECT_EQ(Stored(key), 0);
}

// Speed is stored exactly at the end of its one-step list, health well beyond its two steps. The
// level label does not clamp: a stored 7 shows as LVL 8.
TEST_F(ShopTest, AStoredLevelAtOrBeyondItsListShowsMaxAtOnce) {
    world.Store().SetInt(ProgressKeys::HealthLevel, 7);
    world.Store().SetInt(ProgressKeys::SpeedLevel, 1);
    world.Store().SetInt(ProgressKeys::ForceLevel, INT32_MAX);  // a damaged store
    Load(100);
    EXPECT_EQ(Label("HealthPrice"), "Max");
    EXPECT_EQ(Label("HealthLevel"), "LVL 8");
    EXPECT_FALSE(Buyable("BuyHealth"));
    EXPECT_EQ(Label("SpeedPrice"), "Max");
    EXPECT_EQ(Label("SpeedLevel"), "LVL 2");
    // INT32_MAX plus one does not fit in int32_t, so this text needs the addition done in a wider
    // type.
    EXPECT_EQ(Label("ForceLevel"), "LVL 2147483648");
}

// The label starts as a question mark, so the zero proves that the view wrote it during the first
// step.
TEST(MoneyView, ShowsTheStoredMoneyFromTheFirstFrameAndWhatSetMoneyIsGiven) {
    TestWorld world;
    SceneObject& label = world->CreateObject("Money");
    label.AddComponent<TextLabel>().text = "?";
    auto& view = label.AddComponent<MoneyView>();
    world.Step(kFrame);
    EXPECT_EQ(label.GetComponent<TextLabel>()->text, "$ 0");  // nothing stored yet
    // No step follows, so SetMoney has to write the label at once. A negative amount keeps its
    // sign after the dollar.
    view.SetMoney(-42);
    EXPECT_EQ(label.GetComponent<TextLabel>()->text, "$ -42");
}

}  // namespace
}  // namespace ff
