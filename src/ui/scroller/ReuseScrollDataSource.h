#pragma once

namespace engine {
class Transform;
} // namespace engine

namespace UI {

// Where a ReuseScroller's cells take their data from.
class ReuseScrollDataSource {
public:
    virtual ~ReuseScrollDataSource() = default;

    virtual int Count() const { return 0; }
    // Binds the cell on the transform to item idx.
    virtual void ProvideData(engine::Transform* transform, int idx) = 0;
    // Called when the scroller lets go of the source.
    virtual void Destroy() = 0;
};

} // namespace UI
