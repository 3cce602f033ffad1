/*
 * Answers point and ray queries by testing colliders one by one, with no spatial index. Each query
 * gathers a fresh list of enabled colliders on the wanted layers, sorted newest first, and asks
 * the shapes in that order. The cost therefore grows with the number of colliders in the scenes,
 * and the order of the list decides between overlapping shapes.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>

namespace engine {
namespace {

// Instance ids grow with creation, so comparing them is comparing creation order.
bool NewerFirst(const Collider2D* a, const Collider2D* b) {
    int64_t objectA = a->GetGameObject()->InstanceId();
    int64_t objectB = b->GetGameObject()->InstanceId();
    if (objectA != objectB) {
        return objectA > objectB;
    }
    // Two colliders on one object tie on the object id, so their own ids decide, which keeps the
    // order the same from call to call.
    return a->InstanceId() > b->InstanceId();
}

std::vector<Collider2D*> Candidates(int layerMask) {
    std::vector<Collider2D*> out;
    LayerMask mask(layerMask);
    for (Collider2D* collider : SceneManager::FindObjectsOfType<Collider2D>()) {
        if (collider->Enabled() && mask.Contains(collider->GetGameObject()->Layer())) {
            out.push_back(collider);
        }
    }
    std::sort(out.begin(), out.end(), NewerFirst);
    return out;
}

} // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    for (Collider2D* collider : Candidates(layerMask)) {
        if (collider->OverlapPoint(point)) {
            out.push_back(collider);
        }
    }
    return out;
}

// The list is already newest first, so the first shape that contains the point is the answer and
// the rest need no test.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    for (Collider2D* collider : Candidates(layerMask)) {
        if (collider->OverlapPoint(point)) {
            return collider;
        }
    }
    return nullptr;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    // Length 1 makes the result of IntersectRay a world distance that can be compared with the
    // limit; a direction of (0, 4) becomes (0, 1).
    Vector2 unit = direction.Normalized();
    // NaN compares false everywhere; fold it into the point query with the zero-length rays.
    bool pointQuery = !(distance > 0) || unit == Vector2::Zero();
    for (Collider2D* collider : Candidates(layerMask)) {
        if (pointQuery) {
            if (collider->OverlapPoint(origin)) {
                hits.push_back({collider, origin, 0});
            }
            continue;
        }
        if (std::optional<float> t = collider->IntersectRay(origin, unit, distance)) {
            hits.push_back({collider, origin + unit * *t, *t});
        }
    }
    // Stable: equal distances keep the newest-first order of the candidates.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    // The default hit has a null collider and so tests false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

} // namespace engine
