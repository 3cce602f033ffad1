#pragma once

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace UI {

// What ReuseScrollArraySource::Destroy looks for among its items, whatever their data type.
class ReuseScrollItemPresenterBase : public engine::Component {
public:
    // Made on first read; cancelled when the presenter is destroyed.
    engine::CancellationSource& CancellationTokenOnDestroy() {
        if (!cancellationTokenOnDestroy) {
            cancellationTokenOnDestroy = std::make_unique<engine::CancellationSource>();
        }
        return *cancellationTokenOnDestroy;
    }

    virtual void Bind() = 0;
    // Destroys this component.
    virtual void Destroy() { engine::GameObject::Destroy(this); }

protected:
    void OnDestroy() override {
        if (cancellationTokenOnDestroy) {
            cancellationTokenOnDestroy->Cancel();
        }
    }

private:
    std::unique_ptr<engine::CancellationSource> cancellationTokenOnDestroy;
};

// A component that presents one item of a list; a scroller's array source destroys those in its list when it is
// replaced.
template <class T> class ReuseScrollItemPresenter : public ReuseScrollItemPresenterBase {
public:
    const T& Data() const { return data; }
    void SetData(T value) { data = std::move(value); }

private:
    T data{};
};

} // namespace UI
