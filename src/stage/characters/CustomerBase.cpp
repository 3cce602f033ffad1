/*
 * Carries a customer through one visit, from seating or ordering to payment and the way out.
 * SetChair walks to the seat and OnArriveChair orders there, or has the products made if a desk
 * took the order before. OrderProduct stores the order and queues a take-order job; EndOrder then
 * runs callbacks that may queue the make jobs, and ReceiveProducts counts units down and takes the
 * money. EndEat frees the seat and starts the walk to OnExit. Reset must run between visits, since
 * the flags, orders and callback lists live in the object and pooled customers are used again.
 */
#include "stage/characters/CustomerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/resources/AudioName.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/DataUtil.h"
#include "foundation/util/Observer.h"
#include "game/audio/AudioManager.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/ai/CustomerNormalTree.h"
#include "stage/characters/CharacterRenderer.h"
#include "stage/characters/CustomerCanvas.h"
#include "stage/effects/EffectManager.h"
#include "stage/effects/PayEffect.h"
#include "stage/effects/PoolManager.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/ProductState.h"
#include "stage/jobs/ReceiveOrderJob.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerChair.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Null both without a manager and without a stage, so callers have one case to check.
Stage* RunningStage() {
    InGameManager* manager = InGameManager::Instance();
    return manager != nullptr ? manager->GetStage() : nullptr;
}

} // namespace

CustomerBase::CustomerBase() = default;
CustomerBase::~CustomerBase() = default;

bool CustomerBase::HasChair() const {
    return chair.Get() != nullptr;
}

CustomerChair* CustomerBase::Chair() const {
    return chair.Get();
}

CustomerCanvas* CustomerBase::Canvas() const {
    return canvas.Get();
}

std::unique_ptr<BT::BehaviorTree> CustomerBase::GetBehaviorTree() {
    return std::make_unique<BT::CustomerNormalTree>(*this);
}

void CustomerBase::Awake() {
    CharacterBase::Awake();
    orderDataByKey.clear();
    canvas = GetGameObject()->GetComponentInChildren<CustomerCanvas>(true);
    // A missing canvas costs only the bubble: the later uses in this class test for it, and the
    // customer still orders and pays.
    if (!canvas) {
        engine::Log::Error("Customer {}: no CustomerCanvas below it", Name());
    }
}

void CustomerBase::Start() {
    CharacterBase::Start();
    // Reset leaves the stat alone, so the one created here also serves later visits of the same
    // pooled object.
    stat = CreateStatManager();
}

void CustomerBase::Reset() {
    isOrdered = false;
    isFull = false;
    isWaitingEmployee = true;
    hasOrder = false;
    onEndEat.clear();
    onEndOrder.clear();
    // The last visit's walk and its end action must not run in this one.
    StopMove();
    orderDataByKey.clear();
    chair = nullptr;
    if (CustomerCanvas* bubble = canvas.Get()) {
        bubble->Hide(CustomerCanvas::InterfaceType::Order);
        bubble->Hide(CustomerCanvas::InterfaceType::Progress);
    }
    CharacterRenderer* renderer = GetCharacterRenderer();
    if (renderer != nullptr && renderer->HasFull()) {
        renderer->RemoveFullSprites();
    }
}

float CustomerBase::GetOrderTime() {
    return Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerOrderTimeBase);
}

// Without a running stage the answer is false, which selects the desk-and-table behaviour.
bool CustomerBase::IsSelfPickupStage() const {
    const Stage* stage = RunningStage();
    return stage != nullptr && stage->IsSelfPickupMode();
}

// Runs each callback once. Actions added meanwhile land in the member list and wait for the next
// call, and a Reset from inside an action does not disturb the loop, which works on its own local
// list.
void CustomerBase::RunAll(std::vector<std::function<void()>>& actions) {
    // Taken out first: an action may add the next visit's callbacks.
    std::vector<std::function<void()>> taken = std::move(actions);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    actions.clear();
    for (const std::function<void()>& action : taken) {
        if (action) {
            action();
        }
    }
}

void CustomerBase::AddOnEndOrder(std::function<void()> action) {
    onEndOrder.push_back(std::move(action));
}

void CustomerBase::AddOnEndEat(std::function<void()> action) {
    onEndEat.push_back(std::move(action));
}

void CustomerBase::OrderProduct(engine::Vector2Int orderCell) {
    if (hasOrder) {
        engine::Log::Warning("Customer {}: has ordered in this visit already; a second order is refused", Name());
        return;
    }
    const Stage* stage = RunningStage();
    // The draw comes before hasOrder is set: when nothing can be ordered, the visit ends through
    // EndEat without an order on record.
    std::optional<ProductOrderData> order = stage != nullptr ? stage->GetRandomProductOrderData(this) : std::nullopt;
    if (!order) {
        engine::Log::Error("Customer {}: nothing to order; it leaves", Name());
        EndEat();
        return;
    }
    hasOrder = true;
    orderProductCell = orderCell;
    isWaitingEmployee = true;
    order->Amount = stat.GetOrderCount(order->Amount);
    const std::string key = order->Key;
    // try_emplace would keep an existing entry with its old amount and listeners, so the key is
    // removed first.
    orderDataByKey.erase(key);
    ProductOrderData& stored = orderDataByKey.try_emplace(key, key, order->Amount).first->second;
    if (CustomerCanvas* bubble = canvas.Get()) {
        bubble->SetOrder(key, stored.Amount);
        // The listener holds a Ref instead of the raw pointer and checks it on each change,
        // because the canvas may be gone by then.
        engine::Ref<CustomerCanvas> shown(bubble);
        stored.OnChangeAmount.Add(this, [shown](int amount) {
            if (CustomerCanvas* alive = shown.Get()) {
                alive->SetOrderCount(amount);
            }
        });
    }
    // At a desk of a stage without tables no chair will follow the order, so the products are made once the
    // order has been taken and are delivered where it was taken.
    const StageMap* map = stage != nullptr ? stage->Map() : nullptr;
    // A seated customer is excluded because OnArriveChair registers the same callback itself; with
    // both, every unit would be made twice.
    if (!HasChair() && map != nullptr && map->CustomerTables().empty()) {
        AddOnEndOrder([this] { AddMakeProductJobs(); });
    }
    // The job goes in last, when the cell, the count and the bubble are set for whoever takes it.
    if (InGameManager* manager = InGameManager::Instance()) {
        manager->GetJobController().AddJob(std::make_shared<ReceiveOrderJob>(this));
    }
}

// Ends the phase that StartOrder began. Both flags are set before the callbacks run, so one that
// seats the customer through SetChair already finds it ordered and does not lead to a second
// order.
void CustomerBase::EndOrder() {
    isWaitingEmployee = true;
    isOrdered = true;
    if (CustomerCanvas* bubble = canvas.Get()) {
        bubble->Show(CustomerCanvas::InterfaceType::Order);
    }
    RunAll(onEndOrder);
}

void CustomerBase::SetChair(CustomerChair* givenChair) {
    if (givenChair == nullptr) {
        engine::Log::Error("Customer {}: no chair to sit on", Name());
        return;
    }
    // The same chair again is ignored silently and a different one with a warning; in both cases
    // EnterCustomer is not called a second time.
    if (CustomerChair* current = chair.Get()) {
        if (current != givenChair) {
            // Seating it again would leave its first chair taken for good.
            engine::Log::Warning("Customer {}: already has a chair; a second one is refused", Name());
        }
        return;
    }
    // The chair is stored before the move: a customer already on that cell gets its end action at
    // once, and OnArriveChair does nothing without a chair.
    chair = givenChair;
    givenChair->EnterCustomer();
    const bool wasOrdered = isOrdered;
    CharacterBase::Move(givenChair->Cell(), [this, wasOrdered] { OnArriveChair(wasOrdered); });
}

void CustomerBase::OnArriveChair(bool wasOrdered) {
    CustomerChair* seat = chair.Get();
    if (seat == nullptr) {
        return;
    }
    CharacterBase::SetDirection(seat->GetDirection());
    if (wasOrdered) {
        // The order was taken at a desk, so the delivery cell moves from there to the table before
        // the jobs are queued.
        orderProductCell = seat->TableSpotCell();
        AddMakeProductJobs();
        return;
    }
    OrderProduct(seat->TableSpotCell());
    AddOnEndOrder([this] { AddMakeProductJobs(); });
}

void CustomerBase::AddMakeProductJobs() {
    if (IsSelfPickupStage()) {
        return;
    }
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    JobController& jobs = manager->GetJobController();
    // Copied: adding a job may hand it out and deliver at once, which changes the orders.
    std::vector<std::pair<std::string, int>> wanted;
    for (const auto& [key, order] : orderDataByKey) {
        wanted.emplace_back(key, order.Amount);
    }
    // An order of three units gives three separate jobs, each for one unit, so they can be made
    // and delivered independently.
    for (const auto& [key, amount] : wanted) {
        for (int i = 0; i < amount; ++i) {
            jobs.AddMakeProductJob(key, this);
        }
    }
}

std::map<std::string, int> CustomerBase::WantedUnits() const {
    std::map<std::string, int> wanted;
    for (const auto& [key, order] : orderDataByKey) {
        // Finished orders are left out, so a caller sees only products that still have units to
        // come.
        if (order.Amount > 0) {
            wanted[key] += order.Amount;
        }
    }
    return wanted;
}

// Handles one delivery, which may cover part of the order: the units are counted and paid now, and
// the visit goes on until every order is complete.
void CustomerBase::ReceiveProducts(std::span<const ProductState> products) {
    double sum = 0;
    for (const ProductState& product : products) {
        const auto order = orderDataByKey.find(product.Key);
        if (order == orderDataByKey.end() || order->second.Amount <= 0) {
            engine::Log::Error("Customer {}: received {} it did not order", Name(), product.Key);
        } else {
            ProductOrderData& data = order->second;
            --data.Amount;
            // Invoked after the decrement, so the bubble shows what is still missing, down to 0.
            data.OnChangeAmount.Invoke(data.Amount);
        }
        sum += product.Price;
    }
    if (stat.abilityType == Dataset::AbilityType::CUSTOMER_INCREASE_PRICE_RATE) {
        // The ability value is a fraction added to 1: two units at 10 with a value of 0.5 pay 20 x
        // 1.5 = 30. The coin text and the credited amount both use the raised sum.
        sum *= 1 + stat.abilityValue;
    }
    const engine::Vector3 position = GetTransform()->Position();
    if (PoolManager* pool = PoolManager::Current()) {
        if (PayEffect* effect = pool->Get<PayEffect>(PoolType::PayEffect, position)) {
            effect->Set(Utils::DataUtil::ToCoinString(sum));
            effect->Play();
        }
    }
    Observer::IncreaseValue(ObserveType::ReceiveProductCount);
    if (InGameManager* manager = InGameManager::Instance()) {
        manager->IncreaseCoin(sum);
    }
    if (EffectManager* effects = EffectManager::Instance()) {
        effects->PlayOnce(EffectName::ReceiveProduct, position);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(AudioName::ReceiveProduct_Default, false);
    }
    const bool allDelivered = std::all_of(orderDataByKey.begin(), orderDataByKey.end(),
                                          [](const auto& entry) { return entry.second.IsComplete(); });
    if (!allDelivered) {
        return;
    }
    isWaitingEmployee = false;
    orderDataByKey.clear();
    if (CustomerCanvas* bubble = canvas.Get()) {
        bubble->Hide(CustomerCanvas::InterfaceType::Order);
    }
    // On self-pickup stages this method does not end the visit; the customer keeps its seat until
    // EndEat is called.
    if (!IsSelfPickupStage()) {
        // Served at a desk or a table: no eating wait, the customer leaves full at once.
        EndEat();
        SetFullSprites();
    }
}

void CustomerBase::EndEat() {
    isFull = true;
    if (CustomerChair* seat = chair.Get()) {
        // Emptied before ExitCustomer, so anything that call sets off sees a customer without a
        // seat, and a repeated EndEat cannot free the chair twice.
        chair = nullptr;
        seat->ExitCustomer();
    }
    const Stage* stage = RunningStage();
    const StageMap* map = stage != nullptr ? stage->Map() : nullptr;
    const engine::Transform* exit = map != nullptr ? map->ExitPoint() : nullptr;
    if (exit != nullptr) {
        CharacterBase::Move(Utils::CoordinateUtil::ToCell(exit->Position()), [this] { OnExit(); });
    } else {
        engine::Log::Error("Customer {}: the map has no exit; it leaves where it stands", Name());
        // With no exit to walk to, the arrival step runs directly, so the customer does not stay
        // on the map.
        OnExit();
    }
    // Runs as the customer sets off, without waiting for it to reach the exit.
    RunAll(onEndEat);
}

void CustomerBase::OnExit() {
    PoolManager* pool = PoolManager::Current();
    // The current pool may belong to another stage than the one this customer came from, so
    // ownership is checked before the release.
    if (pool != nullptr && pool->Owns(*this)) {
        pool->Release(this);
        return;
    }
    // Not one of the running stage's customers (its stage is gone): it must not stand at the door for good.
    engine::Log::Warning("Customer {}: no pool of the running stage takes it back; it is switched off", Name());
    GetGameObject()->SetActive(false);
}
