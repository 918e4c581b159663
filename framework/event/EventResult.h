// The answer a subscriber gives to an event; it ends the dispatch and goes back to the sender.
#pragma once

#include <any>
#include <utility>

namespace Zor::Event {

class EventResult {
public:
    explicit EventResult(std::any response) : m_response(std::move(response)) {}

    const std::any& Response() const { return m_response; }

private:
    std::any m_response;
};

} // namespace Zor::Event
