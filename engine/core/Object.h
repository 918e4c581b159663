// Base of every engine object: an instance id, a name, and the anchor that weak handles watch.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object goes away.
struct Anchor {
    Object* object = nullptr;
    // Told when the object goes, after `object` is cleared: for one cache that holds the object
    // without a handle and must forget it at once (a service's singleton).
    void (*onGone)(const Object&) = nullptr;
};
} // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique among live objects; ids are never reused within a run.
    int GetInstanceID() const { return m_instanceId; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The simple type name, without namespace.
    virtual std::string TypeName() const;
    // "name (Type)", the text form used in log lines.
    virtual std::string ToString() const;

    // Made on first use: most objects are never the target of a handle.
    const std::shared_ptr<detail::Anchor>& Anchor() const;

protected:
    Object();

private:
    mutable std::shared_ptr<detail::Anchor> m_anchor;
    int m_instanceId;
    std::string m_name;
};

// A type's own name, without its namespaces, enclosing classes or template arguments.
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return SimpleTypeName(typeid(T));
}

} // namespace engine
