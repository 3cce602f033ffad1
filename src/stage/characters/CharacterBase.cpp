/*
 * Gives a character its walk, facing, sorting order and per-frame behaviour. Awake finds the
 * animator and sorting group and builds the tree, Start creates the renderer, and Update evaluates
 * the tree. Move plans a path, the tree's walk state advances it through UpdateMove, and
 * RunEndMove fires the end action when that state is left. Two stored callbacks link these steps:
 * onChangePathIndex holds a move waiting for the next cell centre, onEndMove what follows the
 * walk. Both are taken out of their fields before they run, because they may start another move.
 */
#include "stage/characters/CharacterBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/time/Time.h"
#include "foundation/save/Const.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/ai/BehaviorTree.h"
#include "stage/characters/CharacterRenderer.h"
#include "stage/map/StageMap.h"
#include "stage/pathfinding/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <utility>

using Utils::CoordinateUtil;

CharacterBase::CharacterBase() = default;
CharacterBase::~CharacterBase() = default;

engine::Transform* CharacterBase::ModelRoot() const {
    engine::Transform* self = GetTransform();
    return self != nullptr && self->ChildCount() > 0 ? self->GetChild(0) : nullptr;
}

engine::SortingGroup* CharacterBase::ModelSortingGroup() const {
    return modelSortingGroup.Get();
}

engine::Animator* CharacterBase::GetAnimator() const {
    return animator.Get();
}

// The parameter is looked up first, so a state may set a bool that this character's controller
// does not have; the call then does nothing.
void CharacterBase::SetAnimatorBool(const char* parameter, bool value) const {
    engine::Animator* found = GetAnimator();
    if (found != nullptr && found->HasParameter(parameter, engine::AnimatorControllerParameterType::Bool)) {
        found->SetBool(parameter, value);
    }
}

int CharacterBase::SortingOrder() const {
    const engine::SortingGroup* group = modelSortingGroup.Get();
    return group != nullptr ? group->sortingOrder : 0;
}

void CharacterBase::Awake() {
    animator = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    if (engine::Transform* root = ModelRoot()) {
        modelSortingGroup = root->GetComponent<engine::SortingGroup>();
    }
    if (!modelSortingGroup) {
        engine::Log::Error("Character {}: its first child carries no sorting group", Name());
    }
    behaviorTree = GetBehaviorTree();
    if (behaviorTree) {
        behaviorTree->Init();
    }
}

void CharacterBase::Start() {
    characterRenderer = CreateCharacterRenderer();
    if (characterRenderer) {
        characterRenderer->Init();
    }
    // The facing a job gave before the first frame stands; otherwise Front.
    RefreshDirection(direction);
}

void CharacterBase::Update() {
    if (behaviorTree) {
        behaviorTree->Evaluate();
    }
}

std::unique_ptr<CharacterRenderer> CharacterBase::CreateCharacterRenderer() {
    return std::make_unique<CharacterRenderer>(ModelRoot(), GetSpriteNameKey(), true);
}

// Derived from the position, not from the path, so during a step it changes from one cell to the
// next on the way.
engine::Vector2Int CharacterBase::Cell() const {
    return CoordinateUtil::ToCell(GetTransform()->Position());
}

bool CharacterBase::IsWalking() const {
    // A path of three cells walks at index 0 and 1 and is done at 2. The cast comes before the
    // subtraction, so an empty path compares with -1 instead of a huge unsigned number.
    return path.has_value() && curPathIndex < static_cast<int>(path->size()) - 1;
}

void CharacterBase::Move(engine::Vector2Int moveCell, Action onEndMoveAction) {
    // Only a walk with cells left can still reach a cell centre where the deferred move is asked for again.
    if (IsWalking()) {
        const engine::Vector3 centre = CoordinateUtil::ToWorld(Cell());
        if (engine::Vector3::Distance(GetTransform()->Position(), centre) > kCellCentreTolerance) {
            // Paths start at whole cells, so a request made between two centres waits until the
            // current step ends. A newer request replaces a waiting one together with its end
            // action.
            onChangePathIndex = [this, moveCell, action = std::move(onEndMoveAction)] { Move(moveCell, action); };
            return;
        }
    }
    onChangePathIndex = nullptr;
    // Empties the old path first, so without a map the move falls into the branch below that ends
    // it at once.
    ResetMoveParameters();
    const engine::Vector2Int from = Cell();
    InGameManager* manager = InGameManager::Instance();
    StageMap* map = manager != nullptr && manager->GetStage() != nullptr ? manager->GetStage()->Map() : nullptr;
    if (map != nullptr) {
        path = map->GetPathFinder().FindPath(from, moveCell);
    } else {
        engine::Log::Error("Character {}: no stage map to walk on", Name());
    }
    // Replaces the end action of an interrupted walk, which then never runs. The path is cleared
    // before the action is called, so a Move made inside it sees no walk and is planned at once.
    onEndMove = [this, action = std::move(onEndMoveAction)] {
        ResetMoveParameters();
        if (action) {
            action();
        }
    };
    // A path of one cell means the character is already there. The end action then runs inside
    // this call, before Move returns to its caller.
    if (!path || path->size() < 2) {
        if (!path && map != nullptr) {
            engine::Log::Warning("Character {}: no path from ({}, {}) to ({}, {}); the move ends where it stands",
                                 Name(), from.x, from.y, moveCell.x, moveCell.y);
        }
        // No walk will begin, so no walk state will end it: finish here, once.
        Action end = std::move(onEndMove);
        onEndMove = nullptr;
        end();
    }
}

void CharacterBase::ResetMoveParameters() {
    path.reset();
    curPathIndex = 0;
    curMoveTime = 0;
    // Back to the plain order of the cell, without the offset a walk adds. The position stays as
    // it is, even between two cells.
    RefreshSortingOrder(CoordinateUtil::GetOrder(Cell()));
}

// Drops both the waiting move and the end action without running them, so leaving the walk state
// afterwards has nothing to fire.
void CharacterBase::StopMove() {
    onChangePathIndex = nullptr;
    onEndMove = nullptr;
    ResetMoveParameters();
}

void CharacterBase::UpdateMove(float movementSpeed) {
    if (!IsWalking()) {
        return;
    }
    const engine::Vector2Int current = (*path)[static_cast<size_t>(curPathIndex)];
    const engine::Vector2Int next = (*path)[static_cast<size_t>(curPathIndex) + 1];
    const engine::Vector3 a = CoordinateUtil::ToWorld(current);
    const engine::Vector3 b = CoordinateUtil::ToWorld(next);
    engine::Transform* transform = GetTransform();
    // Places the character by the time gathered so far, then adds this frame's. At 0.3 cells a
    // frame the calls show 0, 0.3, 0.6 and 0.9; the fourth brings the time to 1.2, which moves on
    // to the next cell and drops the surplus.
    transform->SetPosition(a + (b - a) * std::clamp(curMoveTime, 0.0f, 1.0f));
    // Must follow SetPosition, since the sorting order is worked out from the new position.
    OnMove(next - current);
    curMoveTime += engine::Time::DeltaTime() * movementSpeed;
    if (curMoveTime > 1) {
        ++curPathIndex;
        curMoveTime = 0;
        // Arrived: on the centre, where a deferred move may plan its walk (the last cell of the path included).
        transform->SetPosition(b);
        // Kept last, because a waiting move replaces the path and index used above.
        OnChangPathIndex();
    }
}

int CharacterBase::GetSortingOffset(float dx, float dy) {
    // A change in y weighs five times a change in x, with the sign turned round: dx 0.2 and dy
    // -0.1 give 0.7 of the cell gap, rounded to a whole order.
    const float value = (dx + dy * -5.0f) * static_cast<float>(Const::CellOrderGap);
    return static_cast<int>(std::nearbyint(value));
}

void CharacterBase::OnMove(engine::Vector2Int movement) {
    const engine::Vector3 position = GetTransform()->Position();
    const engine::Vector2Int cell = Cell();
    const engine::Vector3 centre = CoordinateUtil::ToWorld(cell);
    RefreshSortingOrder(GetSortingOffset(position.x - centre.x, position.y - centre.y) +
                        CoordinateUtil::GetOrder(cell));
    OnRefreshDirection(CoordinateUtil::ToDirection(movement));
}

void CharacterBase::OnChangPathIndex() {
    if (onChangePathIndex) {
        // Move clears onChangePathIndex while the request is running, so the request must live in
        // a local or it would destroy itself.
        Action request = std::move(onChangePathIndex);
        onChangePathIndex = nullptr;
        request();
    }
}

void CharacterBase::RunEndMove() {
    if (onEndMove) {
        // Once per walk: taken out first, since the action may start a new walk with its own end action.
        Action end = std::move(onEndMove);
        onEndMove = nullptr;
        end();
    }
}

void CharacterBase::OnRefreshDirection(Direction newDirection) {
    if (newDirection != direction) {
        RefreshDirection(newDirection);
        return;
    }
    // A walk comes here every frame, so an unchanged facing skips the renderer and only puts right
    // an animator whose value has drifted.
    engine::Animator* found = animator.Get();
    if (found != nullptr && found->GetInteger(Const::Animation::Direction) != static_cast<int>(newDirection)) {
        found->SetInteger(Const::Animation::Direction, static_cast<int>(newDirection));
    }
}

// Applies the facing even when it is unchanged, which Start relies on to show the first one on the
// new renderer.
void CharacterBase::RefreshDirection(Direction newDirection) {
    direction = newDirection;
    // Before the first frame there is no renderer yet; Start shows this facing.
    if (characterRenderer) {
        characterRenderer->SetCurDirection(newDirection);
        characterRenderer->RefreshSprites(newDirection);
        characterRenderer->SetLocalOrders(newDirection);
        characterRenderer->RefreshSortingOrder();
    }
    if (engine::Animator* found = animator.Get()) {
        found->SetInteger(Const::Animation::Direction, static_cast<int>(newDirection));
    }
}

void CharacterBase::RefreshSortingOrder(int order) {
    if (engine::SortingGroup* group = modelSortingGroup.Get()) {
        group->sortingOrder = order;
    }
}

void CharacterBase::SetFullSprites() {
    // Has no effect before Start, when there is no renderer yet; the request is not remembered.
    if (characterRenderer) {
        characterRenderer->SetFullSprites();
    }
}
