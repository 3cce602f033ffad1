#include "stage/characters/EmployeeBase.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ShopUpgradeType.h"
#include "foundation/resources/EmployeeType.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/InGameManager.h"
#include "stage/characters/EquippedCharacterRenderer.h"
#include "stage/characters/MainCharacterRenderer.h"
#include "stage/characters/ProfessionalEmployeeRenderer.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/JobState.h"
#include "stage/map/JobType.h"
#include "stage/map/PlaceFromTemplate.h"
#include "stage/structures/UnlockBox.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace {

constexpr const char* kMainEmployeeKey = "employee_main";

std::string ToUpper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

EmployeeBase::EmployeeBase() = default;
EmployeeBase::~EmployeeBase() = default;

bool EmployeeBase::IsAvailable() const {
    return GetGameObject()->ActiveInHierarchy();
}

engine::SpriteRenderer* EmployeeBase::ProductIconRenderer() const {
    return productIconRenderer.Get();
}

void EmployeeBase::Awake() {
    CharacterBase::Awake();
    SetProductIconVisible(false);
    if (engine::Transform* group = iconPositionGroup.Get()) {
        for (const Direction facing : {Direction::Left, Direction::Right, Direction::Front, Direction::Back}) {
            const int index = static_cast<int>(facing);
            if (index < group->ChildCount()) {
                transformByDirection[facing] = group->GetChild(index);
            }
        }
    }
}

void EmployeeBase::Start() {
    CharacterBase::Start();
    if (InGameManager* manager = InGameManager::Instance()) {
        onAddJobHandle = manager->GetJobController().OnAddJob().Add(this, [this](JobType type) { OnAddJob(type); });
        subscribed = true;
    }
    // Jobs added while the stage was built (a self-pickup stage's endless make jobs) came before this employee
    // listened and before the grid could tell what it reaches: an idle employee asks for them now.
    if (!jobState) {
        AskForWork();
    }
}

void EmployeeBase::OnDestroy() {
    if (subscribed) {
        if (InGameManager* manager = InGameManager::Instance(); manager != nullptr && !manager->IsDestroyed()) {
            manager->GetJobController().OnAddJob().Remove(onAddJobHandle);
        }
        subscribed = false;
    }
    CharacterBase::OnDestroy();
}

void EmployeeBase::Init(const EditorStructureData& data) {
    key = data.key;
    customKey = data.customKey;
    spawnCell = data.cell;
    if (!customKey.empty()) {
        // Flag by flag, so "CashDesk, Serve" gives both. Layouts are checked before they are built, so an unknown
        // name here is a programming error upstream.
        if (const std::optional<JobType> parsed = engine::EnumFromName<JobType>(customKey)) {
            professionalJobType = professionalJobType | *parsed;
        } else {
            engine::Log::Error("Employee {}: '{}' names no job type", key, customKey);
        }
    }
    RefreshSortingOrder(Utils::CoordinateUtil::GetOrder(spawnCell));
    const InGameManager* manager = InGameManager::Instance();
    const bool locked = manager != nullptr && manager->IsUpgradeLocked(key, Dataset::ShopUpgradeType::AddNewEmployee);
    GetGameObject()->SetActive(!locked);
    if (!locked) {
        AskForWork();
    }
}

void EmployeeBase::Unlock() {
    UnlockBox* box = UnlockBox::Take(PoolType::UnlockBoxEmployee, GetTransform()->Position());
    engine::Ref<EmployeeBase> self(this);
    const auto reveal = [self] {
        if (EmployeeBase* employee = self.Get()) {
            employee->UnlockImmediate();
        }
    };
    if (box == nullptr) {
        // No box to tap: the bought employee must still come to work.
        reveal();
        return;
    }
    box->Init(SortingOrder(), reveal);
}

void EmployeeBase::UnlockImmediate() {
    GetGameObject()->SetActive(true);
    AskForWork();
}

EmployeeBase* EmployeeBase::Create(const EditorStructureData& data, engine::Transform* parent) {
    const ResourceLoader::TemplatePtr found = ResourceLoader::LoadEmployee(EmployeeType::Normal);
    if (!found) {
        engine::Log::Error("No employee template for {}", data.key);
        return nullptr;
    }
    auto* employee = PlaceFromTemplate<EmployeeBase>(*found, parent, data.cell, "the employee");
    if (employee == nullptr) {
        return nullptr;
    }
    employee->Init(data);
    return employee;
}

std::string EmployeeBase::GetSpriteNameKey() const {
    const std::string jobName = JobTypeName(professionalJobType);
    std::string constantKey = "EMPLOYEE_CHARACTER_NUMBER_";
    if (key == kMainEmployeeKey) {
        constantKey += "MAIN";
    } else if (jobName.find(',') != std::string::npos) {
        constantKey += "ALL";
    } else {
        constantKey += ToUpper(jobName);
    }
    const auto number = static_cast<long long>(std::trunc(Dataset::ConstInfoGameData::GetValue(constantKey)));
    // "D3": at least three digits, the sign in front of them.
    return number < 0 ? fmt::format("-{:03}", -number) : fmt::format("{:03}", number);
}

std::string EmployeeBase::GetDefaultConcept() const {
    // One job's outfit: an employee of several jobs dresses as the first of them, like its uniform.
    const JobType job = professionalJobType == JobType::None
                            ? JobType::None
                            : ProfessionalEmployeeRenderer::UniformJobOf(professionalJobType);
    return job == JobType::None ? std::string("Common") : JobTypeName(job);
}

std::unique_ptr<CharacterRenderer> EmployeeBase::CreateCharacterRenderer() {
    engine::Transform* root = ModelRoot();
    if (key == kMainEmployeeKey) {
        return std::make_unique<MainCharacterRenderer>(root, GetSpriteNameKey(), GetDefaultConcept());
    }
    if (professionalJobType != JobType::None) {
        return std::make_unique<ProfessionalEmployeeRenderer>(root, GetSpriteNameKey(), professionalJobType);
    }
    return std::make_unique<EquippedCharacterRenderer>(root, GetSpriteNameKey(), "Common", true);
}

void EmployeeBase::RefreshSortingOrder(int order) {
    CharacterBase::RefreshSortingOrder(order);
    if (engine::SpriteRenderer* icon = productIconRenderer.Get()) {
        icon->sortingOrder = GetDirection() == Direction::Back ? order - 1 : order + 1;
    }
}

void EmployeeBase::RefreshDirection(Direction newDirection) {
    CharacterBase::RefreshDirection(newDirection);
    // A turn on the spot moves the icon behind or in front of the employee at once, not at its next step.
    if (engine::SpriteRenderer* icon = productIconRenderer.Get()) {
        const int order = SortingOrder();
        icon->sortingOrder = newDirection == Direction::Back ? order - 1 : order + 1;
    }
    if (jobState != nullptr && jobState->IsOnEmployeeProductIcon()) {
        MoveIconToAnchor(newDirection);
    }
}

void EmployeeBase::MoveIconToAnchor(Direction facing) {
    engine::SpriteRenderer* icon = productIconRenderer.Get();
    const auto anchor = transformByDirection.find(facing);
    if (icon == nullptr || anchor == transformByDirection.end() || !anchor->second) {
        return;
    }
    icon->GetTransform()->SetPosition(anchor->second->Position());
}

void EmployeeBase::SetProductIconVisible(bool visible) {
    if (engine::SpriteRenderer* icon = productIconRenderer.Get()) {
        icon->GetGameObject()->SetActive(visible);
    }
}

void EmployeeBase::RefreshProductIcon() {
    if (jobState == nullptr || !jobState->IsOnEmployeeProductIcon()) {
        SetProductIconVisible(false);
        return;
    }
    if (engine::SpriteRenderer* icon = productIconRenderer.Get()) {
        icon->sprite = ResourceLoader::LoadProductSprite(jobState->CustomKey());
        MoveIconToAnchor(GetDirection());
    }
    SetProductIconVisible(true);
}

std::optional<ProductState> EmployeeBase::ServeProduct() {
    std::optional<ProductState> served = std::move(productState);
    productState.reset();
    return served;
}

void EmployeeBase::AskForWork() {
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    TryAcceptJob(manager->GetJobController().Get(professionalJobType, Cell()));
}

void EmployeeBase::OnAddJob(JobType jobType) {
    if (jobState != nullptr) {
        return;
    }
    // Specialists answer the typed call; generalists (None) only the untyped one that follows it.
    if (jobType != JobType::None && !HasAllFlags(professionalJobType, jobType)) {
        return;
    }
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    std::shared_ptr<JobState> job = manager->GetJobController().Get(professionalJobType, Cell());
    if (job == nullptr || !job->IsAccepted()) {
        TryAcceptJob(std::move(job));
    }
}

void EmployeeBase::TryAcceptJob(std::shared_ptr<JobState> job) {
    jobState = job;
    if (job == nullptr) {
        SetProductIconVisible(false);
        return;
    }
    job->OnAccept(this);
    if (Cell() != job->Cell()) {
        // The old walk (back to the spawn cell) is dropped: the new one starts from this cell's centre.
        ResetMoveParameters();
        Action onArrive;
        if (job->RequireTime() == 0) {
            // A make time of 0 still ends the make: OnEnd frees the crafting station.
            std::weak_ptr<JobState> held = job;
            onArrive = [this, held] {
                const std::shared_ptr<JobState> arrived = held.lock();
                if (arrived != nullptr && arrived == jobState) {
                    arrived->OnEnd();
                    CompleteJob();
                }
            };
        }
        Move(job->Cell(), std::move(onArrive));
    } else {
        // Already there: any walk in progress is over, and its end action must not run later.
        StopMove();
        if (job->RequireTime() == 0) {
            job->OnEnd();
            CompleteJob();
        }
    }
    // The job held now: a completion on arrival above may have chained into another job, or into none.
    RefreshProductIcon();
}

void EmployeeBase::CompleteJob() {
    progressTime = 0;
    const std::shared_ptr<JobState> job = jobState;
    if (job == nullptr) {
        return;
    }
    job->OnComplete();
    job->ClearEmployee();
    const int generation = ++completionCount;
    if (job->HasLinkedJob()) {
        TryAcceptJob(job->GetLinkedJob(this));
    } else {
        InGameManager* manager = InGameManager::Instance();
        TryAcceptJob(manager != nullptr ? manager->GetJobController().Get(professionalJobType, Cell()) : nullptr);
    }
    // A job taken above that completed at once has already sent the employee on, or home.
    if (generation != completionCount || jobState != nullptr) {
        return;
    }
    if (Cell() == spawnCell) {
        SetDirection(Direction::Front);
    } else {
        Move(spawnCell, [this] { SetDirection(Direction::Front); });
    }
}
