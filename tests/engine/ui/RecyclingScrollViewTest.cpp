/*
 * Drives a scrolling list that shows a long run of items with a handful of reused cells.
 * ReloadData asks the ListDelegate for the item count and sizes, and for items in view the
 * delegate asks the list for a cell made from a template, then records the item in the TestCell.
 * The fixture compares the shown items and the cells' world corners with the scroll position. Item
 * sizes live in the delegate, so a change to them counts only after ReloadData or ResizeCells, and
 * the tests set spacing, padding and direction before a reload.
 */
#include "engine/ui/RecyclingScrollView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IRecyclingScrollViewDelegate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingCell.h"
#include "engine/ui/ScrollRect.h"
#include "support/UiFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// A cell that remembers the item it was last given.
class TestCell : public Component, public RecyclingCell {
public:
    std::string_view TypeName() const override { return "RecyclingScrollViewTestCell"; }
    // Only kind is listed, as the value a cell takes over from its template. The item and the
    // counters describe a single cell's history and are left out. The list is built once, on the
    // first call.
    static const FieldList<TestCell>& Fields() {
        static const auto list = FieldList<TestCell>().Add("kind", &TestCell::kind);
        return list;
    }
    void RefreshCellView() override { ++refreshes; }

    std::string kind; // copied from the template, so the test sees which template made a cell
    // No item has index -1, so a cell shown without being bound fails the comparison with its
    // slot.
    int item = -1;
    int binds = 0;
    int refreshes = 0;
};

// The list the view asks for: a size per item, the template of each item, a log of the cells it bound.
class ListDelegate : public IRecyclingScrollViewDelegate {
public:
    int GetNumberOfCells(RecyclingScrollView&) override { return static_cast<int>(sizes.size()); }
    float GetCellViewSize(RecyclingScrollView&, int dataIndex) override {
        // There is no range check: the index must be below the current length of sizes, even if a
        // test has shortened the list since the last reload.
        return sizes[static_cast<size_t>(dataIndex)];
    }
    // The hook runs before a cell is taken, so a test can change the list in the middle of a
    // binding pass. The cell itself comes from the scroller, which may reuse one or build one. If
    // the scroller returns null or a cell of another type, the cast yields null, nothing is
    // recorded, and the null goes back to the list as an empty slot.
    RecyclingCell* GetCellView(RecyclingScrollView& scroller, int dataIndex, int) override {
        if (onGetCellView) {
            onGetCellView(dataIndex);
        }
        GameObject* model = templateOf ? templateOf(dataIndex) : cellTemplate;
        auto* cell = dynamic_cast<TestCell*>(scroller.GetCellView(*model));
        if (cell != nullptr) {
            cell->item = dataIndex;
            ++cell->binds;
            bound.push_back(dataIndex);
        }
        return cell;
    }

    // The length of this vector is the item count, so there is no separate number to keep in step.
    std::vector<float> sizes;
    GameObject* cellTemplate = nullptr;
    // When left empty, every item uses cellTemplate.
    std::function<GameObject*(int)> templateOf;
    std::function<void(int)> onGetCellView;
    // Grows by one entry per binding, in binding order and with repeats. Tests clear it before the
    // step they measure.
    std::vector<int> bound;
};

// A vertical list in a 400x400 view at (100, 100) of the screen, so the view's top edge is at y = 500.
class RecyclingScrollViewTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Register<TestCell>();
        canvas = MakeCanvas();
        Image* viewImage = MakeImage("List", canvas, {100, 100, 400, 400});
        view = viewImage->GetGameObject();
        view->AddComponent<Mask>();
        scrollRect = view->AddComponent<ScrollRect>();
        // Clamped movement without inertia makes the scroll position depend only on what a test
        // does, so it can be compared with exact numbers.
        scrollRect->movementType = ScrollRect::MovementType::Clamped;
        scrollRect->inertia = false;
        content = MakeRect("Content", view->GetTransform(), {0, 0, 400, 400});
        scrollRect->SetContent(content);
        list = view->AddComponent<RecyclingScrollView>();
        cellTemplate = MakeTemplate("Row", "row");
        items.cellTemplate = cellTemplate;
        list->SetDelegate(&items);
    }

    // The name matters as well as the kind, because cells are expected to carry it as their
    // cellIdentifier. The template hangs under the canvas, not the content, so tests that count
    // the content's children do not count it. It is inactive, so it is not shown as a row itself.
    GameObject* MakeTemplate(const std::string& name, const std::string& kind) {
        GameObject* model = MakeRect(name, canvas, {0, 0, 400, 100})->GetGameObject();
        model->AddComponent<TestCell>()->kind = kind;
        model->SetActive(false);
        return model;
    }

    // Replaces all sizes in the delegate only. The list still works with its old layout until it
    // is reloaded or resized.
    void Fill(int count, float size) { items.sizes.assign(static_cast<size_t>(count), size); }

    // Follows the order of the active cells, which the tests expect to be ascending. An item whose
    // slot stayed empty has no entry, so a gap shows up as {0, 2, 3}.
    std::vector<int> ShownItems() const {
        std::vector<int> shown;
        for (RecyclingCell* cell : list->ActiveCellViews()) {
            shown.push_back(cell->dataIndex);
        }
        return shown;
    }

    // Both ends are included, and a last below first gives an empty vector.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) {
            out.push_back(i);
        }
        return out;
    }

    static TestCell* AsTest(RecyclingCell* cell) { return dynamic_cast<TestCell*>(cell); }

    // Every shown cell holds its own item, is active, and sits where its item lies in the content: the top edge
    // at the view's top less how far the item starts below the scroll position.
    void ExpectCellsInPlace() const {
        // An empty list passes without a single check, so a test that needs cells has to compare
        // ShownItems as well.
        for (RecyclingCell* cell : list->ActiveCellViews()) {
            TestCell* test = AsTest(cell);
            // A failed ASSERT leaves only this helper. The test that called it goes on, already
            // marked as failed.
            ASSERT_NE(test, nullptr);
            SCOPED_TRACE("item " + std::to_string(cell->dataIndex));
            EXPECT_EQ(test->item, cell->dataIndex) << "the cell shows another item than its slot";
            EXPECT_TRUE(test->GetGameObject()->ActiveInHierarchy());
            EXPECT_TRUE(cell->active);
            auto* rect = static_cast<RectTransform*>(test->GetTransform());
            auto corners = rect->GetWorldCorners();
            // Screen y grows upwards while scroll positions grow downwards, hence the subtraction.
            // With rows of 100 and the list at 250, item 4 starts at 400, so its top edge is at
            // 500 - (400 - 250) = 350.
            float expectedTop = 500 - (list->GetScrollPositionForDataIndex(cell->dataIndex) - list->ScrollPosition());
            EXPECT_NEAR(corners[1].y, expectedTop, 0.01f);
            EXPECT_NEAR(corners[1].y - corners[0].y, list->CellSize(cell->dataIndex), 0.01f);
        }
    }

    RectTransform* canvas = nullptr;
    GameObject* view = nullptr;
    ScrollRect* scrollRect = nullptr;
    RectTransform* content = nullptr;
    RecyclingScrollView* list = nullptr;
    GameObject* cellTemplate = nullptr;
    ListDelegate items;
};

TEST_F(RecyclingScrollViewTest, TenThousandItemsKeepOnlyTheCellsInViewPlusOneRow) {
    Fill(10000, 100);
    list->ReloadData(0);
    EXPECT_EQ(ShownItems(), Range(0, 3));
    EXPECT_FLOAT_EQ(list->ContentSize(), 1000000);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 999600);

    // 400 / 100 cells fill the view, one more while a row is cut at both edges; never a cell for the rest.
    const int bound = 400 / 100 + 1;
    int maxAlive = 0;
    // The step is no multiple of the row height, so rows are cut at many different depths along
    // some 395 positions. The positions are whole numbers below 2^24, which a float holds exactly.
    for (int position = 0; position <= 999600; position += 2537) {
        list->SetScrollPosition(static_cast<float>(position));
        maxAlive = std::max(maxAlive, list->CreatedCellCount());
        int first = position / 100;
        // 399 rather than 400, because a row that starts exactly at the bottom edge is not in
        // view: at 0 the last row is 3, at 2537 it is 2936 / 100 = 29.
        int last = (position + 399) / 100;
        ASSERT_EQ(ShownItems(), Range(first, last)) << "at " << position;
        ExpectCellsInPlace();
    }
    EXPECT_LE(maxAlive, bound);
    // Without a lower limit, a counter stuck at zero would pass the check above.
    EXPECT_GE(maxAlive, 4);
}

TEST_F(RecyclingScrollViewTest, ScrollingToTheEndAndBackRebindsTheRightItems) {
    Fill(10000, 100);
    list->ReloadData(0);
    std::set<RecyclingCell*> firstCells;
    for (RecyclingCell* cell : list->ActiveCellViews()) {
        firstCells.insert(cell);
    }

    // The first four and last four items do not overlap, so all four cells have to change their
    // item in one jump.
    list->SetScrollPosition(list->ScrollSize());
    EXPECT_EQ(ShownItems(), Range(9996, 9999));
    ExpectCellsInPlace();
    for (RecyclingCell* cell : list->ActiveCellViews()) {
        EXPECT_TRUE(firstCells.count(cell)) << "the end of the list is shown by new cells instead of reused ones";
    }

    items.bound.clear();
    list->SetScrollPosition(0);
    EXPECT_EQ(ShownItems(), Range(0, 3));
    EXPECT_EQ(items.bound, Range(0, 3)) << "each item coming back into view is bound once";
    ExpectCellsInPlace();
    EXPECT_EQ(list->CreatedCellCount(), 4);
}

TEST_F(RecyclingScrollViewTest, DraggingMovesTheCellsWithTheContent) {
    Fill(50, 100);
    list->ReloadData(0);
    events->PointerDown({300, 300});
    // A move of exactly the threshold starts the drag without scrolling. Only the five moves of 50
    // that follow count, which gives 250. The view then covers 250..650 and cuts items 2 and 6.
    Vector2 at{300, 300 + static_cast<float>(events->pixelDragThreshold)};
    events->PointerMove(at);
    for (int i = 0; i < 5; ++i) {
        at.y += 50;
        events->PointerMove(at);
        Step();
    }
    events->PointerUp(at);
    Step();
    EXPECT_NEAR(list->ScrollPosition(), 250, 0.01f);
    EXPECT_EQ(ShownItems(), Range(2, 6));
    ExpectCellsInPlace();
}

TEST_F(RecyclingScrollViewTest, JumpingToAnIndexShowsItsCellAtTheTopOfTheView) {
    items.sizes = {50, 150, 100, 100, 200, 80, 120, 100, 100, 100, 100, 100};
    // Spacing and padding go in before the reload that lays out the items, since the expected
    // positions include them.
    list->spacing = 10;
    list->padding.top = 20;
    list->padding.bottom = 30;
    list->ReloadData(0);
    // 20 + sizes + 11 gaps of 10 + 30.
    EXPECT_FLOAT_EQ(list->ContentSize(), 20 + 1300 + 110 + 30);
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(0), 20);
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(4), 20 + 50 + 150 + 100 + 100 + 40);

    list->JumpToDataIndex(4);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 460);
    ASSERT_FALSE(ShownItems().empty());
    EXPECT_EQ(ShownItems().front(), 4);
    ExpectCellsInPlace();

    // The offset is added to the item's start: 460 - 50 = 410. Item 3 covers 350..450, so its last
    // 40 units are in view.
    list->JumpToDataIndex(4, -50);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 410);
    EXPECT_EQ(ShownItems().front(), 3) << "an offset shows the end of the item before";

    list->JumpToDataIndex(0, -50);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "never before the start";
    // Item 11 starts at 1330, but the list can scroll no further than 1460 - 400 = 1060, so it
    // cannot reach the top of the view.
    list->JumpToDataIndex(11);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "never past the end";
    list->JumpToDataIndex(500);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "an index past the list is its last item";
}

TEST_F(RecyclingScrollViewTest, HorizontalListsRunLeftToRight) {
    list->scrollDirection = RecyclingScrollView::ScrollDirection::Horizontal;
    list->padding.left = 10;
    list->spacing = 5;
    Fill(20, 120);
    list->ReloadData(0);
    EXPECT_TRUE(scrollRect->horizontal);
    EXPECT_FALSE(scrollRect->vertical);
    EXPECT_EQ(ShownItems(), Range(0, 3)); // 10 + 4 * 125 covers 400

    // Items start at 10 + 125 * i. The view covers 300..700, item 1 ends at 255 and item 6 starts
    // at 760, which leaves items 2 to 5. The content moves left, so its x is negative.
    list->SetScrollPosition(300);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -300);
    EXPECT_EQ(ShownItems(), Range(2, 5));
    for (RecyclingCell* cell : list->ActiveCellViews()) {
        auto corners = static_cast<RectTransform*>(AsTest(cell)->GetTransform())->GetWorldCorners();
        // The view's left edge is at x = 100. Item 2 starts at 260, so its cell begins at 100 +
        // 260 - 300 = 60, partly outside the view.
        float left = 100 + list->GetScrollPositionForDataIndex(cell->dataIndex) - 300;
        EXPECT_NEAR(corners[0].x, left, 0.01f) << "item " << cell->dataIndex;
        EXPECT_NEAR(corners[2].x - corners[0].x, 120, 0.01f);
        EXPECT_NEAR(corners[1].y - corners[0].y, 400, 0.01f) << "cells fill the list's height";
    }
}

TEST_F(RecyclingScrollViewTest, ReloadingAtTheCurrentNormalisedPositionKeepsTheView) {
    Fill(100, 100);
    list->ReloadData(0);
    list->SetScrollPosition(2400);
    // The range is 100 * 100 - 400 = 9600, so 2400 becomes 0.25. ReloadData takes the same kind of
    // factor, which is why the value can be handed straight back to it.
    float normalized = list->NormalizedScrollPosition();
    EXPECT_NEAR(normalized, 2400.0f / 9600.0f, 1e-6f);
    std::vector<int> before = ShownItems();
    items.bound.clear();
    list->ReloadData(normalized);
    EXPECT_NEAR(list->ScrollPosition(), 2400, 0.01f);
    EXPECT_EQ(ShownItems(), before);
    EXPECT_EQ(items.bound, before) << "a reload binds every shown item again";
    list->ReloadData(7);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "a factor past 1 is the end";
}

TEST_F(RecyclingScrollViewTest, CellsOfOneTemplateAreNeverHandedOutForAnother) {
    GameObject* header = MakeTemplate("Header", "header");
    // Every fifth item is a header, so scrolling keeps freeing cells of one template while the
    // other is needed.
    items.templateOf = [&](int i) { return i % 5 == 0 ? header : cellTemplate; };
    Fill(200, 100);
    list->ReloadData(0);
    for (float position = 0; position <= list->ScrollSize(); position += 130) {
        list->SetScrollPosition(position);
        for (RecyclingCell* cell : list->ActiveCellViews()) {
            EXPECT_EQ(AsTest(cell)->kind, cell->dataIndex % 5 == 0 ? "header" : "row") << "item " << cell->dataIndex;
            EXPECT_EQ(cell->cellIdentifier, cell->dataIndex % 5 == 0 ? "Header" : "Row");
        }
    }
    // At most five items are in view at a time, so 7 leaves room for two parked cells that fit
    // only the other template.
    EXPECT_LE(list->CreatedCellCount(), 7);
}

TEST_F(RecyclingScrollViewTest, ResizingKeepsThePositionAndMovesTheShownCells) {
    Fill(30, 100);
    list->ReloadData(0);
    list->SetScrollPosition(1000);
    std::vector<RecyclingCell*> before = list->ActiveCellViews();

    items.sizes[5] = 300; // above the view: everything in view moves down by 200
    items.bound.clear();
    // Item 8 now starts at 1000, where item 10 did. Items 10 and 11 stay in view and keep their
    // cells, while 8 and 9 have to be bound.
    list->ResizeCells(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1000);
    EXPECT_EQ(ShownItems(), Range(8, 11));
    ExpectCellsInPlace();
    for (int item : items.bound) {
        EXPECT_TRUE(item == 8 || item == 9) << "cells still in view keep their item: " << item;
    }

    items.sizes.resize(9);
    // Nine items now take 8 * 100 + 300 = 1100, so the largest position is 700 and the old 1000
    // has to come down to it.
    list->ResizeCells(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "a shorter list clamps the position";
    for (int item : ShownItems()) {
        EXPECT_LT(item, 9);
    }
    ExpectCellsInPlace();

    list->RefreshActiveCellViews();
    for (RecyclingCell* cell : list->ActiveCellViews()) {
        // Exactly one: the reload and the resizes before it bind cells but do not refresh them.
        EXPECT_EQ(AsTest(cell)->refreshes, 1);
    }
}

TEST_F(RecyclingScrollViewTest, AnEmptyListShowsNothing) {
    list->ReloadData(0);
    EXPECT_EQ(list->NumberOfCells(), 0);
    EXPECT_TRUE(ShownItems().empty());
    EXPECT_EQ(list->CreatedCellCount(), 0);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 0);
    // With no range to scroll, the factor must be 0 and not the result of dividing 0 by 0.
    EXPECT_FLOAT_EQ(list->NormalizedScrollPosition(), 0);

    Fill(3, 100);
    list->ReloadData(0);
    items.sizes.clear();
    list->ReloadData(0);
    EXPECT_TRUE(ShownItems().empty());
    // Parked cells remain children of the content, so being inactive is what hides them.
    for (int i = 0; i < content->ChildCount(); ++i) {
        EXPECT_FALSE(content->GetChild(i)->GetGameObject()->ActiveSelf()) << "parked cells stay out of sight";
    }
}

TEST_F(RecyclingScrollViewTest, ClearAllDestroysEveryCell) {
    Fill(40, 100);
    list->ReloadData(0);
    list->SetScrollPosition(1000);
    // A Ref can still be asked whether its object is alive after the object is gone, which a raw
    // pointer cannot.
    std::vector<Ref<GameObject>> cells;
    for (RecyclingCell* cell : list->ActiveCellViews()) {
        cells.emplace_back(cell->CellObject());
    }
    list->ClearAll();
    EXPECT_EQ(list->CreatedCellCount(), 0);
    EXPECT_TRUE(ShownItems().empty());
    // The objects are asked only after a frame has run, so ClearAll may leave their destruction to
    // the end of the frame.
    Step();
    for (const Ref<GameObject>& cell : cells) {
        EXPECT_FALSE(cell.IsAlive());
    }
    list->ReloadData(0);
    EXPECT_EQ(ShownItems(), Range(0, 3)) << "the list builds new cells after a clear";
}

// What the view does with a delegate that misbehaves: it logs, leaves the slot empty and keeps going.
TEST_F(RecyclingScrollViewTest, BadDelegateAnswersLeaveSlotsEmpty) {
    Fill(10, 100);
    // This object has no cell component, so the list cannot make a cell from it. The delegate then
    // returns null for item 1, and items 2 and 3 must still appear in their own places.
    GameObject* bare = MakeRect("Bare", canvas, {0, 0, 10, 10})->GetGameObject();
    items.templateOf = [&](int i) { return i == 1 ? bare : cellTemplate; };
    LogCapture capture;
    list->ReloadData(0);
    EXPECT_EQ(ShownItems(), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "has no cell component"));

    // A negative size is reported and counted as 0, so it cannot pull the later items back over
    // the earlier ones.
    items.sizes[4] = -5;
    list->ReloadData(0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cell 4 has size -5"));
    EXPECT_FLOAT_EQ(list->CellSize(4), 0);
}

TEST_F(RecyclingScrollViewTest, ACellDestroyedElsewhereIsReplaced) {
    Fill(10, 100);
    list->ReloadData(0);
    RecyclingCell* victim = list->GetCellViewAtDataIndex(1);
    ASSERT_NE(victim, nullptr);
    // The slot is empty at once, but the list does not fill it by itself. The next reload brings
    // in a replacement.
    GameObject::DestroyImmediate(victim->CellObject());
    EXPECT_EQ(ShownItems(), (std::vector<int>{0, 2, 3}));
    list->ReloadData(0);
    EXPECT_EQ(ShownItems(), Range(0, 3));
    ExpectCellsInPlace();
}

TEST_F(RecyclingScrollViewTest, AReloadAskedWhileBindingWaitsForTheBindingToEnd) {
    Fill(10, 100);
    bool asked = false;
    items.onGetCellView = [&](int i) {
        // The flag lets the reload be asked once. Item 2 is bound again by the postponed reload,
        // and without the flag it would ask for another one each time.
        if (i == 2 && !asked) {
            asked = true;
            items.sizes.resize(3);
            list->ReloadData(0);
        }
    };
    list->ReloadData(0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(list->NumberOfCells(), 3);
    EXPECT_EQ(ShownItems(), Range(0, 2));
    // The first pass still finishes with items 0 to 3 and makes four cells. The postponed reload
    // shows three items with them and parks the fourth.
    EXPECT_EQ(list->CreatedCellCount(), 4) << "no cell is lost or left visible by the nested reload";
    int visible = 0;
    for (int i = 0; i < content->ChildCount(); ++i) {
        visible += content->GetChild(i)->GetGameObject()->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(visible, 3);
}

TEST_F(RecyclingScrollViewTest, ACellTakenButNotShownGoesBackToWait) {
    Fill(10, 100);
    list->ReloadData(0);
    // The four existing cells are all in use, so this call has to build a fifth, and no slot takes
    // it.
    RecyclingCell* stray = list->GetCellView(*cellTemplate);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(list->CreatedCellCount(), 5) << "a cell handed out is still the list's";
    // The position does not change, yet the call still has to collect the stray cell.
    list->SetScrollPosition(0);
    EXPECT_FALSE(stray->CellObject()->ActiveSelf()) << "a cell nobody showed is parked, not left in sight";
    // At 50 the rows are cut at both edges and item 4 comes into view, which needs exactly one
    // more cell.
    list->SetScrollPosition(50);
    EXPECT_EQ(list->GetCellViewAtDataIndex(4), stray) << "the parked cell is the next one reused";
    EXPECT_EQ(list->CreatedCellCount(), 5);
}

TEST_F(RecyclingScrollViewTest, ADestroyedDelegateIsForgotten) {
    GameObject* owner = GameObject::Create("Owner");
    // Being a component as well, this delegate dies with its game object while the list still
    // refers to it.
    struct OwnedDelegate : Component, ListDelegate {};
    auto* owned = owner->AddComponent<OwnedDelegate>();
    owned->sizes.assign(5, 100);
    owned->cellTemplate = cellTemplate;
    list->SetDelegate(owned);
    list->ReloadData(0);
    EXPECT_EQ(ShownItems(), Range(0, 3));
    GameObject::DestroyImmediate(owner);
    EXPECT_EQ(list->Delegate(), nullptr);
    LogCapture capture;
    // Reloading without a delegate empties the view and logs a warning. The cells bound by the old
    // delegate must not stay in sight.
    list->ReloadData(0);
    EXPECT_TRUE(ShownItems().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "without a delegate"));
}

} // namespace
} // namespace engine
