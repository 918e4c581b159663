/*
 * Numbers objects and lets weak handles notice when one is destroyed. A handle shares an anchor
 * pointing back at the object; the destructor clears that pointer, while the anchor lives on as
 * long as something holds it.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {
namespace {
int g_nextInstanceId = 1;
}

Object::Object() : m_instanceId(g_nextInstanceId++) {}

Object::~Object() {
    if (m_anchor) {
        m_anchor->object = nullptr;
    }
}

const std::shared_ptr<detail::Anchor>& Object::Anchor() const {
    if (!m_anchor) {
        m_anchor = std::make_shared<detail::Anchor>();
        m_anchor->object = const_cast<Object*>(this);
    }
    return m_anchor;
}

std::string Object::TypeName() const {
    return SimpleTypeName(typeid(*this));
}

std::string Object::ToString() const {
    return m_name + " (" + TypeName() + ")";
}

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, because they may contain "::" themselves: a::Box<b::Item>
    // becomes a::Box, then Box.
    if (auto angle = name.find('<'); angle != std::string::npos) {
        name.erase(angle);
    }
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace engine
