// Shows the obstacles of the book page that falls next and hides those of the other pages, so the
// stacked pages' obstacles never show through one another's gaps; once that page has swung clear of
// the stack, the obstacles of the page after it show too, so the player can read them in time.
// While the book is closed and while it opens, no obstacle shows. Each page may have a footprint:
// marks on the cover where its teeth will land, shown while that page is the one to fall next.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <vector>

class BookLevel;

// On the object of a BookLevel. An obstacle's look is the children of its object (the obstacle's
// own object keeps its trigger live whatever is shown).
class PageReveal : public engine::Component {
public:
    // One per page, in falling order; missing ones are skipped.
    std::vector<engine::Handle<engine::GameObject>> m_footprints;

    void OnStart() override;
    void OnLateUpdate() override;

    static void Reflect(engine::TypeBuilder<PageReveal>& t);

private:
    void Show(std::int32_t page, bool withNext);
    bool HasLeftStack(std::int32_t page) const;
    // The page whose obstacles show: the falling one, or none (-1) before the book has opened.
    std::int32_t ShownPage() const;

    engine::Handle<BookLevel> m_level;
    std::int32_t m_shown = -1;
    bool m_withNext = false;
};
