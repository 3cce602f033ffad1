#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/util/Direction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class SortingGroup;
} // namespace engine

namespace BT {
class BehaviorTree;
}

class CharacterRenderer;

// Every walking figure of the stage, customer or employee. The object's child 0 is the model root (with the
// character's sorting group); an animator sits on the character or below it.
//
// A character walks cell by cell along a path from the stage's path finder; its behaviour tree runs the walking
// step every frame and, when the walk is over, the move's end action. A new move asked for between two cells
// waits until the next cell is reached, so every walk starts from a cell centre. While walking, the sorting order
// follows the offset from the cell's centre, so characters below others draw in front of them.
class CharacterBase : public engine::Component {
public:
    using Path = std::vector<engine::Vector2Int>;
    using Action = std::function<void()>;

    // How far from its cell's centre a walking character may be and still start a new walk at once.
    static constexpr float kCellCentreTolerance = 0.02f;

    CharacterBase();
    ~CharacterBase() override;

    virtual std::string GetSpriteNameKey() const { return "001"; }

    // Walks to the cell, then runs onEndMove (after the move parameters are reset). A target the character
    // already stands on, or one no path reaches, ends the move at once, end action included, so nobody waits
    // for an arrival that never comes. While the character is between two cells the move is deferred to the
    // next cell it reaches; a later move replaces a deferred one.
    void Move(engine::Vector2Int moveCell, Action onEndMove = {});
    // Standing: no path, at the start of it, sorting order of the cell.
    void ResetMoveParameters();
    // Drops the walk, a deferred move and the end action: the character stays where it is and nothing it was
    // walking for runs.
    void StopMove();
    // The walking step, run each frame by the tree's walk state while IsWalking: moves toward the next path cell
    // by scaled frame time x speed (cells per second) and advances the path index on arrival.
    void UpdateMove(float movementSpeed);
    // Sorting order and facing while walking, for one step of `movement` cells.
    void OnMove(engine::Vector2Int movement);
    // The path index advanced: a deferred move is asked for again now.
    void OnChangPathIndex();
    // Turns the character when the facing changes; otherwise keeps the animator's "direction" in step.
    void OnRefreshDirection(Direction newDirection);
    void SetDirection(Direction facing) { OnRefreshDirection(facing); }
    void SetFullSprites();
    // Runs the end action of the walk, if any; the walk state calls it when it is left.
    void RunEndMove();

    // The cell the character's position lies in: it changes at the boundary between two cells.
    engine::Vector2Int Cell() const;
    Direction GetDirection() const { return direction; }
    const std::optional<Path>& GetPath() const { return path; }
    bool HasPath() const { return path.has_value(); }
    // A path with cells left to walk.
    bool IsWalking() const;
    int CurPathIndex() const { return curPathIndex; }
    float CurMoveTime() const { return curMoveTime; }
    engine::Animator* GetAnimator() const;
    // Sets a bool of the character's animator when it has one of that name (a template may leave some out).
    void SetAnimatorBool(const char* parameter, bool value) const;
    const Action& OnEndMove() const { return onEndMove; }
    bool HasDeferredMove() const { return static_cast<bool>(onChangePathIndex); }
    CharacterRenderer* GetCharacterRenderer() const { return characterRenderer.get(); }
    engine::SortingGroup* ModelSortingGroup() const;
    // The sorting groups's order now.
    int SortingOrder() const;

    // ((dx + dy x -5) x 50) in single precision, to the nearest integer, ties to even: the order offset of a
    // character dx right of and dy above its cell's centre.
    static int GetSortingOffset(float dx, float dy);

protected:
    // Built once, when the object is created. Null leaves the character without per-frame behaviour: it walks
    // and works only as far as others step it.
    virtual std::unique_ptr<BT::BehaviorTree> GetBehaviorTree() = 0;
    virtual std::unique_ptr<CharacterRenderer> CreateCharacterRenderer();
    virtual void RefreshSortingOrder(int order);
    virtual void RefreshDirection(Direction newDirection);

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Transform* ModelRoot() const;

private:
    Action onChangePathIndex;
    std::unique_ptr<BT::BehaviorTree> behaviorTree;
    engine::Ref<engine::SortingGroup> modelSortingGroup;
    std::unique_ptr<CharacterRenderer> characterRenderer;
    int curPathIndex = 0;
    float curMoveTime = 0;
    engine::Ref<engine::Animator> animator;
    std::optional<Path> path;
    Action onEndMove;
    // Front until the character is first turned; a turn before the first frame is kept for it.
    Direction direction = Direction::Front;
};
