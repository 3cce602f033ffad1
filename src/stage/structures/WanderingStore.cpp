/*
 * Runs the wandering store's stand: a repeating work animation, a news mark and the tap that opens
 * the popup. Awake finds the parts and subscribes to the refresh event, and Init starts the
 * animation loop and sets the mark for the first time. The store's state comes through hooks in
 * StructureLinks, which may be unset.
 */
#include "stage/structures/WanderingStore.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "stage/structures/StructureLinks.h"

const engine::FieldList<WanderingStore>& WanderingStore::Fields() {
    static const engine::FieldList<WanderingStore> none;
    return none;
}

void WanderingStore::Awake() {
    animator = GetComponentInChildren<engine::Animator>(true);
    engine::Transform* own = GetTransform();
    if (own->ChildCount() > 0) {
        // Children are found by position: the first carries the sorting group, the second holds
        // the mark.
        modelSortingGroup = own->GetChild(0)->GetGameObject()->GetComponent<engine::SortingGroup>();
    }
    if (own->ChildCount() > 1) {
        notiMark = own->GetChild(1)->Find(":notiMark");
    }
    StructureLinks::OnWanderingStoreRefresh().Add(this, [this] { RefreshNoti(); });
}

void WanderingStore::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    // Every call starts another endless loop, so Init should run once per stand.
    WorkLoop().Forget();
    RefreshNoti();
}

void WanderingStore::InitModelRenderers(const std::vector<EditorStructureData::ModelData>& modelDatas) {
    (void)modelDatas;
}

void WanderingStore::RefreshSortingOrder(int sortingOrder) {
    if (engine::SortingGroup* group = modelSortingGroup.Get()) {
        group->sortingOrder = sortingOrder;
    }
}

engine::Task<> WanderingStore::WorkLoop() {
    for (;;) {
        // Waiting first puts the first play a full interval after Init.
        co_await engine::Tasks::Delay(kWorkIntervalMilliseconds);
        if (engine::Animator* found = animator.Get()) {
            found->SetTrigger(kWorkTrigger);
        }
    }
}

void WanderingStore::OnTouch() {
    const StructureLinks::WanderingStoreService& service = StructureLinks::wanderingStoreService;
    if (service.isUnlocked && !service.isUnlocked() && service.unlock) {
        service.unlock();
    }
    // The popup can outlive the stand, so its callback holds a reference and checks it.
    engine::Ref<WanderingStore> self(this);
    StructureLinks::OpenWanderingStorePopup([self] {
        if (WanderingStore* alive = self.Get()) {
            alive->RefreshNoti();
        }
    });
}

void WanderingStore::RefreshNoti() {
    engine::Transform* mark = notiMark.Get();
    if (mark == nullptr) {
        return;
    }
    const StructureLinks::WanderingStoreService& service = StructureLinks::wanderingStoreService;
    // An unset hook counts as no news.
    const bool noOffers = service.hasOfferList && !service.hasOfferList();
    const bool adsNoti = service.isShowAdsNoti && service.isShowAdsNoti();
    mark->GetGameObject()->SetActive(noOffers || adsNoti);
}

engine::GameObject* WanderingStore::NotiMark() const {
    engine::Transform* mark = notiMark.Get();
    return mark != nullptr ? mark->GetGameObject() : nullptr;
}
