/*
 * Runs the recycling scroller as a plain list and as a grid of rows, with test cells that record
 * what is bound to them. InitData takes a list and GridInitData cuts one into rows; the scroller
 * then copies the ItemPrefab for the cells in view and binds them again as the position changes.
 * With 100-unit cells in a 400-unit view, the expected positions and indices can be worked out by
 * hand. Later tests edit the data through the scroller and compare the list or the rows, where
 * items are matched by pointer and not by id.
 */
#include "ui/scroller/ReuseScroller.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"
#include "ui/framework/FieldTable.h"
#include "ui/scroller/IGridItem.h"
#include "ui/scroller/ReuseScrollItemPresenter.h"
#include "ui/scroller/ReuseScrollerListItem.h"
#include "ui/scroller/ReuseScrollerRowListItem.h"
#include "ui/scroller/ScrollerComponents.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UI {
namespace {

// The items the test lists: compared by identity, as the screens' rows and states are.
struct Item : IGridItem {
    explicit Item(int itemId, bool isGroup = false) : id(itemId), group(isGroup) {}
    bool IsGroupItem() const override { return group; }
    int id;
    bool group;
};
using ItemPtr = const Item*;

// A list cell with a label bound by name; it counts its binds and starts a routine per item.
class ItemCell : public ReuseScrollerListItem<ItemPtr> {
public:
    // The screen template in a later test names this component by the same text, so the two must
    // be changed together.
    std::string_view TypeName() const override { return "ReuseScrollerTestItemCell"; }
    // Being listed as a field lets a flag set on the template reach the cells copied from it. The
    // routine test relies on this, as it sets the flag on the template only.
    static const engine::FieldList<ItemCell>& Fields() {
        static const auto list = engine::FieldList<ItemCell>().Add("startRoutine", &ItemCell::startRoutine);
        return list;
    }

    // The data may be null, as grids can have empty slots, and the label then reads "-". The
    // routine is started and forgotten, so the reuse token is the only thing that can stop it.
    void Bind(const ItemPtr& data) override {
        item = data;
        ++binds;
        if (label) {
            label->SetText(data != nullptr ? std::to_string(data->id) : "-");
        }
        if (startRoutine) {
            Finish(data, CancellationTokenOnReuse()).Forget();
        }
    }
    // The base version must still run, since the reuse handling is there. The counter is compared
    // with binds to show that the two go in pairs.
    void MakeReusable() override {
        ReuseScrollerListItem::MakeReusable();
        ++reuses;
    }

    // Marks the item done half a second after it was bound, unless the cell moved on first.
    engine::Task<> Finish(ItemPtr forItem, engine::CancellationToken token) {
        // When the token is cancelled, the wait does not carry on to the next line, so the item is
        // never recorded. Item and token are taken by value and so outlive the Bind call that
        // started the routine.
        co_await engine::Tasks::Delay(500, token);
        finished.push_back(forItem);
    }

    ItemPtr item = nullptr;
    int binds = 0;
    int reuses = 0;
    bool startRoutine = false;
    std::vector<ItemPtr> finished;
    engine::Ref<engine::Text> label;

protected:
    void DeclareFields(FieldTable& table) override {
        // The name "label" is matched with the child called ":label", so the child names in the
        // templates and this entry belong together.
        table.Add("label", label);
        ReuseScrollerListItem::DeclareFields(table);
    }
};

class ItemRow : public ReuseScrollerRowListItem<ItemCell, ItemPtr> {
public:
    std::string_view TypeName() const override { return "ReuseScrollerTestItemRow"; }
};

// A 400x400 list at (100, 100) of the screen over the ReuseScroller, with 100-unit cells.
class ReuseScrollerTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The component types are registered before the scroller copies any template, so that
        // copies and parsed templates can create them by name.
        RegisterScrollerComponents();
        engine::ComponentRegistry::Register<ItemCell>();
        engine::ComponentRegistry::Register<ItemRow>();
        canvas = MakeCanvas();
        engine::Image* viewImage = MakeImage("List", canvas, {100, 100, 400, 400});
        engine::GameObject* view = viewImage->GetGameObject();
        view->AddComponent<engine::Mask>();
        auto* scrollRect = view->AddComponent<engine::ScrollRect>();
        // Clamping and no inertia keep the view at the position a test sets, so positions can be
        // compared exactly after further steps.
        scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
        scrollRect->inertia = false;
        scrollRect->SetContent(MakeRect("Content", view->GetTransform(), {0, 0, 400, 400}));
        scroller = view->AddComponent<ReuseScroller>();
        listTemplate = MakeCellTemplate("ItemCell", view->GetTransform(), {0, 0, 400, 100});
        rowTemplate = MakeRowTemplate(3);
        // The id equals the index, which ExpectListBound depends on. The items are held by
        // unique_ptr, so the raw pointers in the lists stay valid while this vector grows.
        for (int i = 0; i < 10000; ++i) {
            items.push_back(std::make_unique<Item>(i));
        }
    }

    // An inactive cell with a ":label" text child, as a screen template holds it.
    ItemCell* MakeCellTemplate(const std::string& name, engine::Transform* parent, engine::Rect area) {
        engine::GameObject* object = MakeRect(name, parent, area)->GetGameObject();
        // The template must stay inactive, so that it is not itself visible next to the cells
        // copied from it.
        object->SetActive(false);
        auto* cell = object->AddComponent<ItemCell>();
        MakeRect(":label", object->GetTransform(), {0, 0, area.width, area.height})
            ->GetGameObject()
            ->AddComponent<engine::Text>();
        return cell;
    }

    ItemRow* MakeRowTemplate(int cells) {
        engine::GameObject* object = MakeRect("ItemRow", canvas, {0, 0, 400, 100})->GetGameObject();
        object->SetActive(false);
        auto* row = object->AddComponent<ItemRow>();
        for (int i = 0; i < cells; ++i) {
            // Cells are 120 wide and start 130 apart, so three of them lie at 0, 130 and 260 and
            // end at 380, inside the 400 of the row.
            ItemCell* cell = MakeCellTemplate("Cell" + std::to_string(i), object->GetTransform(),
                                              {static_cast<float>(i) * 130, 0, 120, 100});
            // MakeCellTemplate switches the cell off, but here only the row is to be inactive. The
            // cell is switched on again so that it shows as soon as a copied row is activated.
            cell->GetGameObject()->SetActive(true);
        }
        return row;
    }

    // The range must lie within the 10000 items of the fixture. The list is new, but its pointers
    // are the fixture's own, so two overlapping ranges share items.
    std::vector<ItemPtr> Items(int first, int count) const {
        std::vector<ItemPtr> out;
        for (int i = first; i < first + count; ++i) {
            out.push_back(items[static_cast<size_t>(i)].get());
        }
        return out;
    }

    // A cell of another type comes out as null, which ExpectListBound checks for. The tests read
    // the front as the topmost cell in view.
    std::vector<ItemCell*> ShownCells() const {
        std::vector<ItemCell*> cells;
        for (engine::RecyclingCell* cell : scroller->ActiveCellViews()) {
            cells.push_back(dynamic_cast<ItemCell*>(cell));
        }
        return cells;
    }
    std::vector<ItemRow*> ShownRows() const {
        std::vector<ItemRow*> rows;
        for (engine::RecyclingCell* cell : scroller->ActiveCellViews()) {
            rows.push_back(dynamic_cast<ItemRow*>(cell));
        }
        return rows;
    }

    // Each shown cell holds the item of its data index, its label says so and its object is named after it.
    void ExpectListBound() const {
        for (ItemCell* cell : ShownCells()) {
            ASSERT_NE(cell, nullptr);
            SCOPED_TRACE("data index " + std::to_string(cell->dataIndex));
            ASSERT_NE(cell->item, nullptr);
            EXPECT_EQ(cell->item->id, cell->dataIndex);
            ASSERT_TRUE(cell->label) << "the label was not bound by name";
            EXPECT_EQ(cell->label->GetText(), std::to_string(cell->dataIndex));
            EXPECT_EQ(cell->Name(), "ReuseItemPresenter " + std::to_string(cell->dataIndex));
        }
    }

    engine::RectTransform* canvas = nullptr;
    ReuseScroller* scroller = nullptr;
    ItemCell* listTemplate = nullptr;
    ItemRow* rowTemplate = nullptr;
    std::vector<std::unique_ptr<Item>> items;
};

TEST_F(ReuseScrollerTest, TenThousandItemsKeepAtMostTheVisibleCellsPlusOne) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 10000), 0);
    EXPECT_EQ(scroller->GetNumberOfCells(*scroller), 10000);
    EXPECT_EQ(ShownCells().size(), 4u);
    ExpectListBound();
    // The last position is 10000 * 100 - 400 = 999600. The step of 3331 is no multiple of 100, so
    // most stops cut through a cell and need five cells instead of four; at 3331, for example,
    // cell 33 is the first in view.
    for (int position = 0; position <= 999600; position += 3331) {
        scroller->SetScrollPosition(static_cast<float>(position));
        ASSERT_LE(scroller->CreatedCellCount(), 400 / 100 + 1) << "at " << position;
        ASSERT_EQ(ShownCells().front()->dataIndex, position / 100);
    }
    ExpectListBound();
}

TEST_F(ReuseScrollerTest, ScrollingToTheEndAndBackRebindsTheRightItems) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 10000), 0);
    // At the end of the list the last four cells, 9996 to 9999, fill the view exactly.
    scroller->SetScrollPosition(scroller->ScrollSize());
    ASSERT_EQ(ShownCells().size(), 4u);
    EXPECT_EQ(ShownCells().front()->dataIndex, 9996);
    ExpectListBound();
    scroller->SetScrollPosition(1234);
    EXPECT_EQ(ShownCells().front()->dataIndex, 12);
    ExpectListBound();
    scroller->SetScrollPosition(0);
    EXPECT_EQ(ShownCells().front()->dataIndex, 0);
    ExpectListBound();
    for (ItemCell* cell : ShownCells()) {
        EXPECT_EQ(cell->reuses, cell->binds) << "every bind is preceded by MakeReusable";
        // A cell is renamed after its data index on each bind, so its pool identifier has to be
        // independent of the object's current name.
        EXPECT_EQ(cell->cellIdentifier, "ItemCell") << "renaming on bind keeps the template's identifier";
    }
}

TEST_F(ReuseScrollerTest, GridRowsOfNWithAPartialLastRow) {
    scroller->ItemPrefab = rowTemplate;
    scroller->GridInitData(3, Items(0, 9), 0);
    ASSERT_EQ(ShownRows().size(), 3u);
    // What each row cell showed before the grid shrinks to 7 items, 3 a row.
    std::map<ItemCell*, ItemPtr> before;
    for (ItemRow* row : ShownRows()) {
        for (ItemCell* cell : row->ListItems()) {
            before[cell] = cell->item;
        }
    }

    std::vector<ItemPtr> seven = Items(0, 7);
    // Seven items at three a row give rows of 3, 3 and 1. The last row is kept short and not
    // filled up with empty slots.
    scroller->GridInitData(3, seven, 0);
    EXPECT_EQ(scroller->RowCellCount(), 3);
    auto rows = scroller->GetDataList<std::vector<ItemPtr>>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].size(), 3u);
    EXPECT_EQ((*rows)[1].size(), 3u);
    EXPECT_EQ((*rows)[2].size(), 1u);

    for (ItemRow* row : ShownRows()) {
        SCOPED_TRACE("row " + std::to_string(row->dataIndex));
        std::vector<ItemCell*> cells = row->ListItems();
        ASSERT_EQ(cells.size(), 3u);
        for (size_t i = 0; i < cells.size(); ++i) {
            // MakeCellTemplate adds no CanvasGroup, so finding one here means that it was supplied
            // while the row was set up.
            auto* group = cells[i]->GetGameObject()->GetComponent<engine::CanvasGroup>();
            ASSERT_NE(group, nullptr);
            // Turns row and column back into a place in the flat list: row 2, cell 1 is 2 * 3 + 1
            // = 7, the first place past the seven items.
            const size_t index = static_cast<size_t>(row->dataIndex) * 3 + i;
            EXPECT_TRUE(cells[i]->GetGameObject()->ActiveSelf()) << "hidden cells stay active";
            if (index < 7) {
                EXPECT_FLOAT_EQ(group->Alpha(), 1);
                EXPECT_TRUE(group->blocksRaycasts);
                EXPECT_EQ(cells[i]->item, seven[index]);
            } else {
                EXPECT_FLOAT_EQ(group->Alpha(), 0) << "cell " << i << " of the short row shows";
                EXPECT_FALSE(group->blocksRaycasts);
                EXPECT_EQ(cells[i]->item, before[cells[i]]) << "an invisible cell keeps its old data";
            }
        }
    }

    seven.push_back(items[7].get());
    EXPECT_EQ(scroller->GetDataList<std::vector<ItemPtr>>()->at(2).size(), 1u)
        << "the rows are the scroller's own: the screen's list is not shared";
}

TEST_F(ReuseScrollerTest, ALargeGridKeepsItsRowsInView) {
    scroller->ItemPrefab = rowTemplate;
    scroller->GridInitData(3, Items(0, 10000), 0);
    // 10000 items fill 3333 rows and leave one item over, so the last row has index 3333 and
    // starts with item 3333 * 3 = 9999.
    EXPECT_EQ(scroller->GetDataCount(), 3334); // the last row holds one item
    scroller->SetScrollPosition(scroller->ScrollSize());
    ASSERT_FALSE(ShownRows().empty());
    ItemRow* last = ShownRows().back();
    EXPECT_EQ(last->dataIndex, 3333);
    EXPECT_EQ(last->ListItems()[0]->item, items[9999].get());
    EXPECT_LE(scroller->CreatedCellCount(), 5);
}

TEST_F(ReuseScrollerTest, MovingToAnItemPutsItsCellAtTheTop) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 100), 0);
    // Item 42 starts at 42 * 100 = 4200. The second argument is added to that, so -50 leaves half
    // a cell of item 41 in view above it.
    scroller->InitMoveScroll<ItemPtr>(items[42].get(), 0.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 4200);
    EXPECT_EQ(ShownCells().front()->item, items[42].get());
    scroller->InitMoveScroll<ItemPtr>(items[42].get(), -50.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 4150);

    engine::LogCapture capture;
    Item stranger(5000);
    scroller->InitMoveScroll<ItemPtr>(&stranger, 0.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 4150) << "an item not in the list leaves the view where it is";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not in the list"));

    scroller->ItemPrefab = rowTemplate;
    scroller->GridInitData(3, Items(0, 30), 0);
    // Item 1 is in row 0, and 0 - 50 would lie before the start, so the position is held at 0.
    // Item 17 is in row 17 / 3 = 5, which starts at 500 and is within the scroll range of 10 * 100
    // - 400 = 600.
    scroller->GridMoveScroll<ItemPtr>(items[1].get(), -50.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 0) << "the first row less 50 is the start";
    scroller->GridMoveScroll<ItemPtr>(items[17].get(), 0.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 500);
}

TEST_F(ReuseScrollerTest, ARebindStopsTheRoutinesOfThePreviousItem) {
    scroller->ItemPrefab = listTemplate;
    // Must be set before InitData, as the cells are copied from the template at that point and
    // take the flag from it.
    listTemplate->startRoutine = true;
    scroller->InitData(Items(0, 100), 0);
    std::vector<ItemCell*> cells = ShownCells();
    ASSERT_EQ(cells.size(), 4u);
    // The routine needs 0.5 seconds, so after 0.2 it is still waiting when the scroll binds the
    // cells to other items. One more second is enough for the new routines to finish, and for the
    // old ones too if they had not been stopped.
    StepSeconds(0.2);
    scroller->SetScrollPosition(400); // the same four cells now show items 4 to 7
    StepSeconds(1);
    for (ItemCell* cell : ShownCells()) {
        SCOPED_TRACE("data index " + std::to_string(cell->dataIndex));
        ASSERT_EQ(cell->finished.size(), 1u) << "the routine of the first item was not stopped by the rebind";
        EXPECT_EQ(cell->finished[0], cell->item);
    }
}

TEST_F(ReuseScrollerTest, AnEmptyListShowsNoCells) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(std::vector<ItemPtr>{}, 0);
    EXPECT_EQ(scroller->GetNumberOfCells(*scroller), 0);
    EXPECT_TRUE(ShownCells().empty());
    EXPECT_EQ(scroller->CreatedCellCount(), 0);
}

TEST_F(ReuseScrollerTest, ReloadingAtTheCurrentPositionKeepsTheView) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 200), 0);
    scroller->SetScrollPosition(7350);
    // The scroll range is 200 * 100 - 400 = 19600. The position goes through a normalised float
    // and back, so the result is compared with a small tolerance.
    const float factor = scroller->NormalizedScrollPosition();
    scroller->InitData(Items(0, 200), factor);
    EXPECT_NEAR(scroller->ScrollPosition(), 7350, 0.05);
    EXPECT_EQ(ShownCells().front()->dataIndex, 73);
    ExpectListBound();
}

TEST_F(ReuseScrollerTest, SizesComeFromTheTemplateOrTheGivenFunction) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 10), 0);
    EXPECT_FLOAT_EQ(scroller->GetCellViewSize(*scroller, 3), 100);
    // The size function gives 50, 60, 70 and 80 for the first four cells. Cell 3 is therefore 80
    // long and starts after the three before it, at 180.
    scroller->InitData(Items(0, 10), 0, [](int index) { return 50.0f + static_cast<float>(index) * 10; });
    EXPECT_FLOAT_EQ(scroller->GetCellViewSize(*scroller, 3), 80);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForDataIndex(3), 50 + 60 + 70);
    scroller->InitData(Items(0, 10), 0);
    EXPECT_FALSE(scroller->GetListItemSize()) << "each InitData states its sizes";

    // The direction and the template's size are changed before the next InitData, which is the
    // call that takes the new sizes over.
    scroller->scrollDirection = engine::RecyclingScrollView::ScrollDirection::Horizontal;
    static_cast<engine::RectTransform*>(listTemplate->GetTransform())->SetSizeDelta({150, 100});
    scroller->InitData(Items(0, 10), 0);
    EXPECT_FLOAT_EQ(scroller->GetCellViewSize(*scroller, 0), 150) << "a horizontal list is sized by width";
}

TEST_F(ReuseScrollerTest, BindingAnIndexOutsideTheListLogsAndLeavesTheCell) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 10), 0);
    ItemCell* cell = ShownCells().front();
    const int binds = cell->binds;
    engine::LogCapture capture;
    // Index 10 is the first one past a list of ten and -1 the first one before it, so both ends of
    // the range check are covered.
    scroller->DataSource()->ProvideData(cell->GetTransform(), 10);
    scroller->DataSource()->ProvideData(cell->GetTransform(), -1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "ReuseItemPresenter 0,  Data List is Strange DataList.Count : 10, idx : 10"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "idx : -1"));
    EXPECT_EQ(cell->binds, binds);
    EXPECT_EQ(cell->item, items[0].get());
}

TEST_F(ReuseScrollerTest, ListEditingChangesTheSharedList) {
    scroller->ItemPrefab = listTemplate;
    auto list = std::make_shared<std::vector<ItemPtr>>(Items(0, 3));
    scroller->InitData(list, 0);
    EXPECT_EQ(scroller->GetDataList<ItemPtr>(), list);
    EXPECT_EQ(scroller->GetDataList<int>(), nullptr) << "another item type finds no list";

    // Adding the same item twice leaves one copy. The list goes from 0 1 2 to 0 1 2 10, then 11 0
    // 1 2 10, then 11 0 20 21 1 2 10, and ends without item 1. The false at the end of the calls
    // holds back the view's update, so cells and data differ until an update is asked for.
    scroller->AddData<ItemPtr>(items[10].get(), false);
    scroller->AddData<ItemPtr>(items[10].get(), false);
    scroller->InsertData<ItemPtr>(0, items[11].get(), false);
    scroller->InsertDatas<ItemPtr>(2, Items(20, 2), false);
    scroller->RemoveData<ItemPtr>(items[1].get(), false);
    std::vector<int> ids;
    for (ItemPtr item : *list) {
        ids.push_back(item->id);
    }
    EXPECT_EQ(ids, (std::vector<int>{11, 0, 20, 21, 2, 10}));
    EXPECT_EQ(ShownCells().size(), 3u) << "without an update the view shows the old count";

    // Items 20 and 21 go, which leaves 11, 0, 2 and 10. With true the view is updated at once.
    scroller->RemoveDatas<ItemPtr>([](const ItemPtr& item) { return item->id >= 20; }, true);
    EXPECT_EQ(scroller->GetDataCount(), 4);
    ASSERT_EQ(ShownCells().size(), 4u);
    EXPECT_EQ(ShownCells()[0]->item->id, 11) << "the update rebinds the cells in view";
    EXPECT_EQ(ShownCells()[3]->item->id, 10);

    list->push_back(items[30].get()); // the screen's own change shows on the next update
    scroller->UpdateScroller();
    EXPECT_EQ(scroller->GetNumberOfCells(*scroller), 5);

    engine::LogCapture capture;
    // Inserting at 5 would still append to a list of five, but 9 lies beyond its end, so the list
    // must stay as it is.
    scroller->InsertData<ItemPtr>(9, items[40].get(), true);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "insert at 9 in a list of 5 items ignored"));
    EXPECT_EQ(list->size(), 5u);
}

TEST_F(ReuseScrollerTest, RemoveAllLetsGoOfTheDataAndTheCells) {
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(Items(0, 20), 0);
    // Ref tells whether an object is still alive, which a raw pointer could not do once the cells
    // have been destroyed.
    std::vector<engine::Ref<engine::GameObject>> cells;
    for (ItemCell* cell : ShownCells()) {
        cells.emplace_back(cell->GetGameObject());
    }
    scroller->RemoveAll();
    EXPECT_EQ(scroller->GetDataCount(), 0);
    EXPECT_EQ(scroller->DataSource(), ReuseScrollSendIndexSource::Instance());
    EXPECT_EQ(scroller->GetDataList<ItemPtr>(), nullptr);
    EXPECT_TRUE(ShownCells().empty());
    // The objects are checked a step later, since destroying them need not take effect within
    // RemoveAll itself.
    Step();
    for (const auto& cell : cells) {
        EXPECT_FALSE(cell.IsAlive());
    }
}

// A screen template sets the scroller up: its view, its direction and spacing, and the cell template it copies.
TEST_F(ReuseScrollerTest, AScreenTemplateSetsTheScrollerAndItsItemPrefab) {
    // The cell template sits below an inactive "Templates" object, so it is never seen itself, and
    // ItemPrefab refers to it by its path. Its component type is the name ItemCell returns from
    // TypeName.
    auto screen = engine::ObjectTemplate::Parse(R"({
      "name": "Screen", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 300]},
      "components": [
        {"type": "Image"},
        {"type": "ScrollRect", "content": {"ref": "Content"}, "movementType": "Clamped", "inertia": false},
        {"type": "ReuseScroller", "ItemPrefab": {"ref": "Templates/Entry"}, "spacing": 20,
         "padding": {"top": 10}}
      ],
      "children": [
        {"name": "Content", "rect": {}},
        {"name": "Templates", "active": false, "rect": {}, "children": [
          {"name": "Entry", "rect": {"sizeDelta": [400, 80]}, "components": [{"type": "ReuseScrollerTestItemCell"}],
           "children": [{"name": ":label", "rect": {}, "components": [{"type": "Text"}]}]}
        ]}
      ]
    })",
                                                "screen test");
    ASSERT_NE(screen, nullptr);
    engine::GameObject* built = engine::Instantiate(*screen, canvas);
    ASSERT_NE(built, nullptr);
    auto* fromTemplate = built->GetComponent<ReuseScroller>();
    ASSERT_NE(fromTemplate, nullptr);
    ASSERT_TRUE(fromTemplate->ItemPrefab);
    EXPECT_EQ(fromTemplate->ItemPrefab->GetGameObject()->Name(), "Entry");

    fromTemplate->InitData(Items(0, 50), 0);
    EXPECT_FLOAT_EQ(fromTemplate->GetCellViewSize(*fromTemplate, 0), 80) << "sized by the template's rect";
    // The padding of 10 comes first, then each cell takes its 80 and a gap of 20. Cell 2 thus
    // covers 210 to 290, and cell 3 would start at 310, outside the view of 300.
    EXPECT_FLOAT_EQ(fromTemplate->GetScrollPositionForDataIndex(2), 10 + 2 * 100);
    std::vector<int> shown;
    for (engine::RecyclingCell* cell : fromTemplate->ActiveCellViews()) {
        auto* item = dynamic_cast<ItemCell*>(cell);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->label);
        EXPECT_EQ(item->label->GetText(), std::to_string(cell->dataIndex));
        EXPECT_EQ(cell->cellIdentifier, "Entry");
        shown.push_back(cell->dataIndex);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2})) << "10 + 3 cells of 80 and gaps of 20 cover the 300 of the view";
}

// A presenter item of the old list is destroyed when the scroller takes a new list.
class CountPresenter : public ReuseScrollItemPresenter<int> {
public:
    // Nothing needs to be bound, as the test only watches when the presenter is destroyed.
    void Bind() override {}
};

TEST_F(ReuseScrollerTest, ANewListDestroysThePresentersOfTheOld) {
    auto* presenter = engine::GameObject::Create("Presenter")->AddComponent<CountPresenter>();
    // The token is fetched while the presenter exists, because the presenter cannot be asked for
    // it once it has been destroyed.
    engine::CancellationToken token = presenter->CancellationTokenOnDestroy().Token();
    engine::Ref<CountPresenter> held = presenter;
    scroller->ItemPrefab = listTemplate;
    scroller->InitData(std::vector<CountPresenter*>{presenter}, 0);
    scroller->InitData(Items(0, 2), 0);
    Step();
    EXPECT_FALSE(held.IsAlive());
    EXPECT_TRUE(token.IsCancellationRequested());
}

// Grid editing, written as rows of ids (0 is an empty slot, a negative id a group item).
class ReuseScrollerGridTest : public ReuseScrollerTest {
protected:
    using Rows = std::vector<std::vector<int>>;

    // Clearing the pool destroys the items of the previous grid, so pointers taken from ItemOf
    // before this call must not be used after it. The rows are handed over by InitData as written,
    // so short rows and empty slots are kept and not regrouped into threes.
    void Load(const Rows& rows) {
        pool.clear();
        auto data = std::make_shared<std::vector<std::vector<ItemPtr>>>();
        for (const auto& row : rows) {
            std::vector<ItemPtr> slots;
            for (int id : row) {
                slots.push_back(id == 0 ? nullptr : ItemOf(id));
            }
            data->push_back(std::move(slots));
        }
        scroller->ItemPrefab = rowTemplate;
        scroller->GridInitData(3, std::vector<ItemPtr>{}, 0); // sets three a row
        scroller->InitData(data, 0);
    }
    // The same id gives the same pointer until the next Load, which lets a test name an item
    // already in the grid. ItemOf(-9) makes a group item with id 9, separate from ItemOf(9). Do
    // not pass 0, since that number stands for an empty slot.
    ItemPtr ItemOf(int id) {
        auto& slot = pool[id];
        if (!slot) {
            slot = std::make_unique<Item>(id < 0 ? -id : id, id < 0);
        }
        return slot.get();
    }
    // The reverse of Load, so a grid that is loaded and not edited reads back with the same
    // numbers. A grid must have been loaded, because the row list is used without a null check.
    Rows Current() const {
        Rows out;
        for (const auto& row : *scroller->GetDataList<std::vector<ItemPtr>>()) {
            std::vector<int> ids;
            for (ItemPtr item : row) {
                ids.push_back(item == nullptr ? 0 : (item->group ? -item->id : item->id));
            }
            out.push_back(ids);
        }
        return out;
    }

    std::map<int, std::unique_ptr<Item>> pool;
};

TEST_F(ReuseScrollerGridTest, AddingFillsTheLastRowOrOpensOne) {
    Load({{1, 2, 3}, {4}});
    // The row {4} has one slot and that is taken, so item 5 opens a new row, which is made three
    // slots wide. Item 6 then goes into the first empty slot of that row, and adding it again
    // changes nothing.
    scroller->AddGridData<ItemPtr>(ItemOf(5), false);
    EXPECT_EQ(Current(), (Rows{{1, 2, 3}, {4}, {5, 0, 0}})) << "a short row has no empty slot";
    scroller->AddGridData<ItemPtr>(ItemOf(6), false);
    scroller->AddGridData<ItemPtr>(ItemOf(6), true);
    EXPECT_EQ(Current(), (Rows{{1, 2, 3}, {4}, {5, 6, 0}}));
    EXPECT_EQ(scroller->GetDataCount(), 3);

    Load({{-9, 0, 0}});
    scroller->AddGridData<ItemPtr>(ItemOf(7), false);
    EXPECT_EQ(Current(), (Rows{{-9, 0, 0}, {7, 0, 0}})) << "nothing joins a group's row";
}

// For a refused insert the expected rows equal the starting rows, so a change made before the
// refusal would be noticed.
struct InsertCase {
    const char* name;
    std::vector<std::vector<int>> start;
    int row;
    int col;
    bool checkGroup;
    bool inserted;
    std::vector<std::vector<int>> expected;
};

TEST_F(ReuseScrollerGridTest, InsertingMovesLaterItemsBack) {
    const InsertCase cases[] = {
        {"into an empty slot", {{1, 0, 3}}, 0, 1, false, true, {{1, 50, 3}}},
        {"full grid: the last item opens a row",
         {{1, 2, 3}, {4, 5, 6}},
         0,
         1,
         false,
         true,
         {{1, 50, 2}, {3, 4, 5}, {6, 0, 0}}},
        {"with groups: the move stops at an empty slot",
         {{1, 2, 3}, {4, 0, 6}},
         0,
         0,
         true,
         true,
         {{50, 1, 2}, {3, 4, 6}}},
        {"without groups: everything moves",
         {{1, 2, 3}, {4, 0, 6}},
         0,
         0,
         false,
         true,
         {{50, 1, 2}, {3, 4, 0}, {6, 0, 0}}},
        {"with groups: a full row opens one right after it",
         {{1, 2, 3}, {-7, 0, 0}},
         0,
         2,
         true,
         true,
         {{1, 2, 50}, {3, 0, 0}, {-7, 0, 0}}},
        {"a slot past the row", {{1, 2, 3}, {4}}, 1, 1, false, false, {{1, 2, 3}, {4}}},
        {"a row past the grid", {{1, 2, 3}}, 1, 0, false, false, {{1, 2, 3}}},
        {"an item already there", {{1, 50, 3}}, 0, 0, false, false, {{1, 50, 3}}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.start);
        // With groups checked, inserting at the front of {1, 2, 3}, {4, 0, 6} pushes 3 into the
        // second row and 4 into the empty slot, where the move ends and 6 stays put. Without the
        // check the empty slot moves on like an item and 6 ends up in a new row.
        EXPECT_EQ(scroller->InsertGridData<ItemPtr>(c.row, c.col, ItemOf(50), c.checkGroup, true), c.inserted);
        EXPECT_EQ(Current(), c.expected);
    }
}

struct RemoveCase {
    const char* name;
    std::vector<std::vector<int>> start;
    int id;
    bool checkGroup;
    std::vector<std::vector<int>> expected;
};

TEST_F(ReuseScrollerGridTest, RemovingMovesLaterItemsForward) {
    const RemoveCase cases[] = {
        {"from the middle", {{1, 2, 3}, {4, 5, 0}}, 2, false, {{1, 3, 4}, {5, 0, 0}}},
        {"the last item", {{1, 2, 3}, {4, 5, 0}}, 5, false, {{1, 2, 3}, {4, 0, 0}}},
        {"a row left empty goes", {{1, 2, 3}, {4, 0, 0}}, 4, false, {{1, 2, 3}}},
        {"a group stops the move", {{1, 2, -8}, {4, 5, 0}}, 1, true, {{2, 0, -8}, {4, 5, 0}}},
        {"without groups a group item moves too", {{1, 2, -8}, {4, 0, 0}}, 1, false, {{2, -8, 4}}},
        {"an item not there", {{1, 2, 3}}, 9, false, {{1, 2, 3}}},
        {"a first row with no item", {{0, 0, 0}, {4, 0, 0}}, 4, false, {{0, 0, 0}, {4, 0, 0}}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.start);
        // With groups checked, removing 1 from {1, 2, -8}, {4, 5, 0} moves only 2 forward and
        // leaves an empty slot in front of the group item. Without the check the group item moves
        // as well, items from later rows follow, and a last row left without items is dropped.
        scroller->RemoveGridData<ItemPtr>(ItemOf(c.id), c.checkGroup, true);
        EXPECT_EQ(Current(), c.expected);
    }
}

TEST_F(ReuseScrollerGridTest, ReplacingFindingAndRanges) {
    Load({{1, 2, 3}, {4}});
    // The predicates for replacing read the item without a null check, which works because this
    // grid has no empty slots. The new item takes the place of the old one, and nothing else
    // moves.
    EXPECT_TRUE(scroller->ReplaceGridData<ItemPtr>(
        ItemOf(60), [](const ItemPtr& item) { return item->id == 2; }, false));
    EXPECT_FALSE(scroller->ReplaceGridData<ItemPtr>(
        ItemOf(61), [](const ItemPtr& item) { return item->id == 99; }, false));
    EXPECT_EQ(Current(), (Rows{{1, 60, 3}, {4}}));
    EXPECT_EQ(scroller->GetGridData<ItemPtr>([](const ItemPtr& item) { return item && item->id == 3; }), ItemOf(3));
    EXPECT_EQ(scroller->GetGridData<ItemPtr>([](const ItemPtr& item) { return item && item->id == 7; }), nullptr);

    // The column is checked against the length of its own row, not against three: the second row
    // has one slot, so column 0 is valid there and column 1 is not.
    EXPECT_TRUE(scroller->IsValidRange<ItemPtr>(0, 2));
    EXPECT_TRUE(scroller->IsValidRange<ItemPtr>(1, 0));
    EXPECT_FALSE(scroller->IsValidRange<ItemPtr>(1, 1));
    EXPECT_FALSE(scroller->IsValidRange<ItemPtr>(2, 0));
    EXPECT_FALSE(scroller->IsValidRange<ItemPtr>(-1, 0));
    EXPECT_FALSE(scroller->IsValidRange<ItemPtr>(0, -1));
}

} // namespace
} // namespace UI
