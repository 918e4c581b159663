#include "engine/core/Object.h"

namespace engine {
namespace {
int g_nextInstanceId = 1;
}

Object::Object() : m_instanceId(g_nextInstanceId++) {}

Object::~Object() {
    if (m_anchor) {
        m_anchor->object = nullptr;
        if (m_anchor->onGone != nullptr) {
            m_anchor->onGone(*this);
        }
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

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// Reads the plain names of a mangled nesting from `at` ("N6engine9TransformE" or "4Game") and
// gives the last one, leaving `at` on the first character it does not read (template arguments,
// the nesting's end, or anything else). Empty when the names are broken.
std::string_view LastPlainName(std::string_view mangled, std::size_t& at) {
    std::string_view last;
    if (at < mangled.size() && mangled[at] == 'N') {
        ++at;
    }
    while (at < mangled.size()) {
        if (mangled[at] == 'S' && at + 1 < mangled.size() && IsLower(mangled[at + 1])) {
            at += 2; // an abbreviated standard namespace, "St"
            continue;
        }
        if (!IsDigit(mangled[at])) {
            break;
        }
        std::size_t length = 0;
        while (at < mangled.size() && IsDigit(mangled[at])) {
            length = length * 10 + static_cast<std::size_t>(mangled[at] - '0');
            ++at;
        }
        if (length == 0 || length > mangled.size() - at) {
            return {};
        }
        last = mangled.substr(at, length);
        at += length;
    }
    if (at < mangled.size() && mangled[at] == 'E') {
        ++at;
    }
    return last;
}

// True when all that is left from `at` is a local name's discriminator ("", "_3" or "__12_").
bool OnlyDiscriminatorLeft(std::string_view mangled, std::size_t at) {
    const std::string_view rest = mangled.substr(at);
    return rest.empty() || (rest.size() == 2 && rest[0] == '_' && IsDigit(rest[1])) ||
           (rest.size() > 3 && rest.starts_with("__") && rest.ends_with('_'));
}

} // namespace

// The name a class's mangled type name ends on: the last plain name of its nesting, before any
// template arguments ("N6engine6HandleIN4game6PlayerEEE" gives "Handle"); for a class declared in a
// function ("ZN4Test4BodyEvE5Local"), its own name. This much of the mangling needs no demangler,
// which would be the largest part of the runtime the page downloads. A name it cannot read is
// given as it stands.
std::string SimpleTypeName(const std::type_info& type) {
    const std::string_view mangled = type.name();
    if (!mangled.starts_with('Z')) {
        std::size_t at = 0;
        const std::string_view last = LastPlainName(mangled, at);
        return std::string(last.empty() ? mangled : last);
    }
    // The function's own encoding ends on some 'E'; the local class's name follows the right one.
    for (std::size_t end = mangled.find('E'); end != std::string_view::npos;
         end = mangled.find('E', end + 1)) {
        std::size_t at = end + 1;
        const std::string_view last = LastPlainName(mangled, at);
        if (!last.empty() && OnlyDiscriminatorLeft(mangled, at)) {
            return std::string(last);
        }
    }
    return std::string(mangled);
}

} // namespace engine
