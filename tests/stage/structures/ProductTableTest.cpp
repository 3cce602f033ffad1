/*
 * Checks the stock kept on a product table of the sixth stage. Units go in with AddProduct and
 * leave oldest first by key, while the icon follows the newest unit still lying there. Beside the
 * units on the table, the counts also keep units that are promised to a customer and units that
 * are still being carried. Taking a product that is missing must leave these counts as they were.
 */
#include "stage/structures/ProductTable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/structures/StructureFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The sixth stage has product tables.
class ProductTableTest : public stage_testing::StructureFixture {
protected:
    // Loads the whole scene on each call, so a test calls it once and keeps the pointer. It
    // returns null when the stage has no product table, and the tests assert on that.
    ProductTable* Table() {
        Enter("STAGE001006");
        StageMap* map = Map();
        EXPECT_NE(map, nullptr);
        EXPECT_FALSE(map->ProductTables().empty());
        return map != nullptr && !map->ProductTables().empty() ? map->ProductTables().front() : nullptr;
    }
    // Gives "hidden" for a missing renderer or an inactive object, "none" for a visible icon
    // without a sprite, and the sprite's name otherwise.
    static std::string Icon(const ProductTable& table) {
        const engine::SpriteRenderer* icon = table.ProductIcon();
        if (icon == nullptr || !icon->GetGameObject()->ActiveSelf()) {
            return "hidden";
        }
        return icon->sprite ? icon->sprite->name : "none";
    }
};

TEST_F(ProductTableTest, TheIconShowsTheNewestProductStillThere) {
    ProductTable* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Icon(*table), "hidden") << "an empty table shows no icon";
    for (const char* key : {"coffee", "croissant", "coffee"}) {
        table->AddProduct(ProductState(key, 10));
    }
    EXPECT_EQ(Icon(*table), "coffee");
    struct Take {
        const char* key;
        std::vector<std::string> left;
        const char* icon;
    };
    // From coffee, croissant, coffee, the first take removes the oldest coffee and leaves
    // croissant, coffee. The icon stays on coffee because the newest unit is still there. The
    // second take leaves the croissant alone, and the last one hides the icon.
    for (const Take& take : {Take{"coffee", {"croissant", "coffee"}, "coffee"},
                             Take{"coffee", {"croissant"}, "croissant"}, Take{"croissant", {}, "hidden"}}) {
        SCOPED_TRACE(take.key);
        ASSERT_TRUE(table->GetProduct(take.key));
        EXPECT_EQ(table->ProductKeyList(), take.left);
        EXPECT_EQ(Icon(*table), take.icon);
        EXPECT_EQ(table->HasProduct(), !take.left.empty());
    }
}

TEST_F(ProductTableTest, UnitsLeaveInTheOrderTheyCameWithTheirPrices) {
    ProductTable* table = Table();
    ASSERT_NE(table, nullptr);
    // The units share one key, so the prices are what tells them apart and shows the order in
    // which they leave.
    for (const double price : {10.0, 20.0, 30.0}) {
        table->AddProduct(ProductState("coffee", price));
    }
    const std::vector<ProductState> taken = table->GetProducts("coffee", 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_DOUBLE_EQ(taken[0].Price, 10);
    EXPECT_DOUBLE_EQ(taken[1].Price, 20);
    EXPECT_DOUBLE_EQ(table->GetProduct("coffee")->Price, 30);
}

// The numbers are the expected state after the step has run. The steps share one table, so each
// builds on those before it.
struct StockStep {
    const char* what;
    std::function<void(ProductTable&)> run;
    int amount;  // free coffee units
    int waiting; // coffee units on their way
    int total;
};

TEST_F(ProductTableTest, FreeReservedAndWaitingUnitsAreCountedApart) {
    ProductTable* table = Table();
    ASSERT_NE(table, nullptr);
    // A promised unit still lies on the table but counts neither as free nor in the total. After
    // the second unit is put down, two lie there with one promised, so one is free. Taking a unit
    // uses up the promise, and the free amount stays at 1.
    const std::vector<StockStep> steps{
        {"three carrying jobs",
         [](ProductTable& t) {
             for (int i = 0; i < 3; ++i)
                 t.AddWaiting("coffee");
         },
         0, 3, 3},
        {"one is put down", [](ProductTable& t) { t.AddProduct(ProductState("coffee", 5)); }, 1, 2, 3},
        {"and promised to a customer", [](ProductTable& t) { t.Reserve("coffee", 1); }, 0, 2, 2},
        {"a second is put down", [](ProductTable& t) { t.AddProduct(ProductState("coffee", 5)); }, 1, 1, 2},
        {"the promised unit is taken", [](ProductTable& t) { ASSERT_TRUE(t.GetProduct("coffee")); }, 1, 1, 2},
        {"the last carried unit is put down", [](ProductTable& t) { t.AddProduct(ProductState("coffee", 5)); }, 2, 0,
         2},
        // Nothing on its way: the count must not go below zero, or the next carrying job would be lost in it.
        {"a unit nobody carried is put down", [](ProductTable& t) { t.AddProduct(ProductState("coffee", 5)); }, 3, 0,
         3},
        {"another product on its way", [](ProductTable& t) { t.AddWaiting("croissant"); }, 3, 0, 4},
    };
    for (const StockStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(*table);
        const ProductTable::ProductStorageData& coffee = table->GetStorageData("coffee");
        EXPECT_EQ(coffee.Amount(), step.amount);
        EXPECT_EQ(coffee.WaitingAmount, step.waiting);
        EXPECT_EQ(coffee.AmountIncludedWaiting(), step.amount + step.waiting);
        // The total covers all products, free and on their way. In the last step that is 3 free
        // coffees and 1 croissant being carried, which makes 4.
        EXPECT_EQ(table->TotalAmount(), step.total);
    }
    EXPECT_EQ(table->GetStorageData("coffee").ReserveAmount, 0) << "taking the unit released its promise";
}

TEST_F(ProductTableTest, TakingWhatIsNotThereChangesNothing) {
    ProductTable* table = Table();
    ASSERT_NE(table, nullptr);
    table->AddProduct(ProductState("coffee", 5));
    engine::LogCapture capture;
    // A failed take gives an empty result and logs an error. The coffee on the table must still be
    // there for the next take.
    EXPECT_FALSE(table->GetProduct("croissant"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no croissant lies there"));
    // Asks for 3 with 1 on the table: the result is shorter than the request, so a caller has to
    // look at its size.
    EXPECT_EQ(table->GetProducts("coffee", 3).size(), 1u) << "stops when the units run out";
    EXPECT_FALSE(table->HasProduct());
    EXPECT_EQ(table->TotalAmount(), 0);
}

} // namespace
