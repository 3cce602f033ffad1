#pragma once

#include "engine/core/Task.h"
#include "stage/input/ITouchable.h"
#include "stage/structures/StructureBase.h"

namespace engine {
class Animator;
class GameObject;
class SortingGroup;
} // namespace engine

// The wandering merchant's stand. It keeps the model of its template, so its footprint stays empty and the map
// blocks only its anchor cell. A tap opens the wandering store; a mark over it tells that the store has news; the
// merchant works every few seconds.
class WanderingStore : public StructureBase, public ITouchable {
public:
    // Seconds of scaled time between two plays of the merchant's work animation.
    static constexpr int kWorkIntervalMilliseconds = 8000;
    static constexpr const char* kWorkTrigger = "work";

    std::string_view TypeName() const override { return "WanderingStore"; }
    static const engine::FieldList<WanderingStore>& Fields();

    void Init(const EditorStructureData& structureData) override;
    void InitModelRenderers(const std::vector<EditorStructureData::ModelData>& modelDatas) override;
    // The stand draws as one group: its first child's sorting group takes the order.
    void RefreshSortingOrder(int sortingOrder) override;

    // Unlocks the wandering store when it is still locked, then opens its popup.
    void OnTouch() override;
    // The mark shows while the store has no offers yet or an offer wants the advertisement notice.
    void RefreshNoti();

    engine::GameObject* NotiMark() const;

protected:
    void Awake() override;

private:
    engine::Task<> WorkLoop();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> notiMark;
    engine::Ref<engine::SortingGroup> modelSortingGroup;
};
