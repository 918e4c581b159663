/*
 * Flattens the active tree under a root into draw items in drawing order, with clip boxes and
 * screen corners, and finds the items under a point. Update does as little as it can: nothing if
 * all is unchanged, Place if only transforms moved, Rebuild if an element or the tree's shape
 * changed. Rebuild records the visited nodes and their versions, which Walk compares on later
 * updates. Raycast reads the geometry left by the last Update.
 */
#include "engine/ui/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace engine::ui {
namespace {

const RectTransform* AsRect(const Transform& transform) {
    return typeid(transform) == typeid(RectTransform) ? static_cast<const RectTransform*>(&transform)
                                                      : nullptr;
}

} // namespace

bool DrawList::Update(const Transform& root) {
    bool moved = false;
    // Walk may fail after storing some new versions; that does no harm, as Rebuild then fills
    // m_nodes afresh.
    if (m_built && m_changes == UiElement::Changes() && Walk(root, moved)) {
        if (!moved) {
            return false;
        }
        Place();
    } else {
        Rebuild(root);
    }
    ++m_version;
    return true;
}

// Repeats Rebuild's traversal against the recorded nodes, so both must visit in the same order.
// With root, B and C recorded, hiding B makes C turn up in B's place and fails at once; hiding C
// ends the walk at 2 of 3, which the final count catches.
bool DrawList::Walk(const Transform& root, bool& moved) {
    std::size_t count = 0;
    m_walk.clear();
    m_walk.push_back(&root);
    while (!m_walk.empty()) {
        const Transform* node = m_walk.back();
        m_walk.pop_back();
        if (!node->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        if (count >= m_nodes.size() || m_nodes[count].transform != node) {
            return false;
        }
        const std::uint64_t version = node->Version();
        if (version != m_nodes[count].version) {
            // The walk goes on after the first moved node, because the versions left unstored
            // would make the next update place everything again.
            m_nodes[count].version = version;
            moved = true;
        }
        ++count;
        const auto& children = node->Children();
        // Pushed last to first, since the stack pops the newest: the first child and all below it
        // come out before the second child.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            m_walk.push_back(*it);
        }
    }
    return count == m_nodes.size();
}

void DrawList::Rebuild(const Transform& root) {
    m_changes = UiElement::Changes();
    m_built = true;
    m_nodes.clear();
    m_items.clear();
    m_clipSources.clear();
    m_frames.clear();
    // The root starts with no clip (-1), full opacity and hits allowed.
    m_frames.push_back({&root, -1, 1.0f, true});
    while (!m_frames.empty()) {
        // A copy, because the pop ends the stored frame and pushing children reuses its storage.
        Frame frame = m_frames.back();
        m_frames.pop_back();
        const GameObject& object = frame.transform->GetGameObject();
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        m_nodes.push_back({frame.transform, frame.transform->Version()});
        // Groups and masks act on the graphics of their own object too.
        for (const auto& component : object.Components()) {
            const auto* element = dynamic_cast<const UiElement*>(component.get());
            if (element == nullptr || !element->Enabled()) {
                continue;
            }
            if (element->ElementKind() == UiElement::Kind::Group) {
                const auto& group = static_cast<const CanvasGroup&>(*element);
                // Nested alphas of 0.5 and 0.5 give 0.25, but an inner group that ignores its
                // parents starts again at 0.5. Likewise, a group that does not block turns hits
                // off for everything below until an ignoring group resets the flag.
                if (group.IgnoreParentGroups()) {
                    frame.alpha = group.Alpha();
                    frame.blocks = group.BlocksRaycasts();
                } else {
                    frame.alpha *= group.Alpha();
                    frame.blocks = frame.blocks && group.BlocksRaycasts();
                }
            } else if (element->ElementKind() == UiElement::Kind::Mask) {
                if (const RectTransform* rect = AsRect(*frame.transform)) {
                    // The clip in force so far becomes the parent, so a parent's index is lower
                    // than its child's; Place relies on this.
                    m_clipSources.push_back({rect, frame.clip});
                    frame.clip = static_cast<int>(m_clipSources.size()) - 1;
                }
            }
        }
        // A second pass, so that a group or mask listed after a graphic on the same object still
        // applies to it.
        for (const auto& component : object.Components()) {
            const auto* element = dynamic_cast<const UiElement*>(component.get());
            if (element == nullptr || !element->Enabled() ||
                element->ElementKind() != UiElement::Kind::Graphic) {
                continue;
            }
            const auto& graphic = static_cast<const Graphic&>(*element);
            DrawItem item;
            item.graphic = &graphic;
            item.rect = AsRect(*frame.transform);
            item.color = graphic.GetColor();
            item.color.a *= frame.alpha;
            item.clip = frame.clip;
            item.raycastTarget = frame.blocks && graphic.RaycastTarget();
            m_items.push_back(item);
        }
        const auto& children = frame.transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            m_frames.push_back({*it, frame.clip, frame.alpha, frame.blocks});
        }
    }
    Place();
}

// Recomputes positions from the current transforms: clip boxes first, then items. Colours, clip
// indices and raycast flags stay as Rebuild set them, which is why a change to an element needs a
// rebuild.
void DrawList::Place() {
    m_clips.resize(m_clipSources.size());
    for (std::size_t i = 0; i < m_clipSources.size(); ++i) {
        // Starts inside out, so the first corner sets both ends. A rotated mask clips to the
        // upright box around its corners.
        ClipRect box{glm::vec2(std::numeric_limits<float>::max()),
                     glm::vec2(std::numeric_limits<float>::lowest())};
        for (const glm::vec3& corner : m_clipSources[i].rect->WorldCorners()) {
            box.min = glm::min(box.min, glm::vec2(corner));
            box.max = glm::max(box.max, glm::vec2(corner));
        }
        // The parent's box is already final, having a lower index. A parent spanning 0 to 100 and
        // a mask spanning 50 to 150 leave 50 to 100; masks that do not overlap leave min above
        // max.
        if (const int parent = m_clipSources[i].parent; parent >= 0) {
            box.min = glm::max(box.min, m_clips[static_cast<std::size_t>(parent)].min);
            box.max = glm::min(box.max, m_clips[static_cast<std::size_t>(parent)].max);
        }
        m_clips[i] = box;
    }
    for (DrawItem& item : m_items) {
        const Transform& transform = item.graphic->GetTransform();
        const glm::mat4& toScreen = transform.LocalToWorldMatrix();
        // glm matrices are stored by column: column 3 is the translation, columns 0 and 1 are
        // where the local x and y units land.
        item.origin = glm::vec2(toScreen[3]);
        item.axisX = glm::vec2(toScreen[0]);
        item.axisY = glm::vec2(toScreen[1]);
        if (item.rect != nullptr) {
            item.rectSize = item.rect->Size();
            // The pivot is the local origin: a 200 x 100 rectangle with its pivot at (0.5, 0.5)
            // starts at (-100, -50).
            item.rectMin = -item.rectSize * item.rect->Pivot();
        } else {
            item.rectSize = glm::vec2(0.0f);
            item.rectMin = glm::vec2(0.0f);
        }
        glm::vec2 min = item.rectMin;
        glm::vec2 max = item.rectMin + item.rectSize;
        item.uvMin = glm::vec2(0.0f);
        item.uvMax = glm::vec2(1.0f);
        if (item.graphic->GraphicType() == Graphic::Type::Image) {
            const auto& image = static_cast<const Image&>(*item.graphic);
            // Cuts the quad and its texture range together, so the picture is cropped, not
            // squeezed. For x from -100 to 100 and a fill of 0.25, Left keeps -100 to -50 with u
            // from 0 to 0.25, otherwise 50 to 100 with u from 0.75 to 1.
            if (image.GetImageType() == ImageType::Filled) {
                const float fill = image.FillAmount();
                if (image.GetFillOrigin() == FillOrigin::Left) {
                    max.x = min.x + item.rectSize.x * fill;
                    item.uvMax.x = fill;
                } else {
                    min.x = max.x - item.rectSize.x * fill;
                    item.uvMin.x = 1.0f - fill;
                }
            }
        } else {
            // Brings the glyphs up to date with the rectangle's size.
            (void)static_cast<const Text&>(*item.graphic).Glyphs();
        }
        auto at = [&item](float x, float y) { return item.origin + x * item.axisX + y * item.axisY; };
        item.corners = {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
    }
}

// Appends item indices from the topmost down, without clearing `hits`. The whole rectangle is
// tested, so the empty part of a filled image is hit too.
void DrawList::Raycast(const glm::vec2& point, std::vector<int>& hits) const {
    for (int i = static_cast<int>(m_items.size()) - 1; i >= 0; --i) {
        const DrawItem& item = m_items[static_cast<std::size_t>(i)];
        if (!item.raycastTarget ||
            (item.clip >= 0 && !m_clips[static_cast<std::size_t>(item.clip)].Contains(point))) {
            continue;
        }
        const float det = item.axisX.x * item.axisY.y - item.axisY.x * item.axisX.y;
        // The axes are parallel or one has no length, as with a scale of 0, so the point cannot be
        // taken back to local space.
        if (det == 0.0f) {
            continue;
        }
        const glm::vec2 d = point - item.origin;
        // Solves d = x * axisX + y * axisY. With axes (2, 0) and (0, 2), det is 4 and a d of (10,
        // 6) gives the local point (5, 3).
        const glm::vec2 local((d.x * item.axisY.y - item.axisY.x * d.y) / det,
                              (item.axisX.x * d.y - d.x * item.axisX.y) / det);
        const glm::vec2 max = item.rectMin + item.rectSize;
        if (local.x >= item.rectMin.x && local.y >= item.rectMin.y && local.x <= max.x && local.y <= max.y) {
            hits.push_back(i);
        }
    }
}

} // namespace engine::ui
