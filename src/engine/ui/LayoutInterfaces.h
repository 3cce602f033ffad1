#pragma once

namespace engine {

// The layout system's roles. A component takes a role by deriving from the interface; the rebuilder finds them
// with dynamic_cast on active, enabled components. Sizes are in canvas units; a negative value means "not set".

// Something that states how big it wants to be: graphics, layout groups, LayoutElement.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, horizontal before vertical, so a value may depend on the children's.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // The highest priority that sets a value wins.
    virtual int LayoutPriority() const { return 0; }
};

// Something that sizes or places rects: layout groups (their children) and size fitters (their own rect).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own children; a chain of them is rebuilt from the top.
class ILayoutGroup : public ILayoutController {};

// A controller of its own rect; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace engine
